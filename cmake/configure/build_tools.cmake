# The build tools a configure needs, looked for before project(), which would
# cache what it found or failed to find, each named with its Debian package.
# A cross toolchain file checks its own compiler.
if(CMAKE_GENERATOR MATCHES "Ninja" AND NOT CMAKE_MAKE_PROGRAM)
  find_program(ninja_program NAMES ninja-build ninja NO_CACHE)
  if(NOT ninja_program)
    message(FATAL_ERROR "ninja not found; install it (Debian, Ubuntu: apt-get install ninja-build)")
  endif()
endif()
if(NOT CMAKE_TOOLCHAIN_FILE AND NOT CMAKE_CXX_COMPILER AND NOT DEFINED ENV{CXX})
  find_program(native_cxx NAMES c++ g++ clang++ NO_CACHE)
  if(NOT native_cxx)
    message(FATAL_ERROR "no C++ compiler found; install one (Debian, Ubuntu: apt-get install g++)")
  endif()
endif()
