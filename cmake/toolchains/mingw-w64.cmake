# The body of the toolchain files for Windows, cross-compiled with Debian's
# MinGW-w64. The including file sets CMAKE_SYSTEM_PROCESSOR, mingw_triplet
# (the compiler's triplet) and mingw_package (its Debian package).
set(CMAKE_SYSTEM_NAME Windows)

# Checked before CMake detects anything, so that a missing compiler leaves no
# cache that a later configure would take over.
find_program(mingw_cxx ${mingw_triplet}-g++-posix NO_CACHE)
if(NOT mingw_cxx)
  message(FATAL_ERROR "${mingw_triplet}-g++-posix not found; install MinGW-w64 "
                      "(Debian, Ubuntu: apt-get install ${mingw_package})")
endif()

set(CMAKE_C_COMPILER ${mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triplet}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# The tests run under Wine, found by the configure (cmake/configure/wine.cmake).
