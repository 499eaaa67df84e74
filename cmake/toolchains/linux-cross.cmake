# The body of the toolchain files for Linux on another processor. The
# including file sets cross_triplet (the GNU triplet of Debian's cross
# compiler), cross_qemu (qemu-user's program for that processor) and
# CMAKE_SYSTEM_PROCESSOR, and DEBIAN_ARCHITECTURE and RPM_ARCHITECTURE, the
# names Debian and rpm give the processor.
set(CMAKE_SYSTEM_NAME Linux)

# Checked before CMake detects anything, so that a missing compiler leaves no
# cache that a later configure would take over.
find_program(cross_cxx ${cross_triplet}-g++ NO_CACHE)
if(NOT cross_cxx)
  message(FATAL_ERROR "${cross_triplet}-g++ not found; install the cross compiler "
                      "(Debian, Ubuntu: apt-get install g++-${cross_triplet})")
endif()

set(CMAKE_C_COMPILER ${cross_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${cross_triplet}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${cross_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Tests run the executables, all linked statically, through qemu-user; the
# tests say what to install when it is missing.
find_program(cross_emulator ${cross_qemu} NO_CACHE)
if(cross_emulator)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${cross_emulator})
endif()
