set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# Checked before CMake detects anything, so that a missing compiler leaves no
# cache that a later configure would take over.
find_program(mingw_cxx x86_64-w64-mingw32-g++-posix NO_CACHE)
if(NOT mingw_cxx)
  message(FATAL_ERROR "x86_64-w64-mingw32-g++-posix not found; install MinGW-w64 "
                      "(Debian, Ubuntu: apt-get install g++-mingw-w64-x86-64-posix)")
endif()

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Tests run the Windows executables through Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/run-under-wine.sh)
