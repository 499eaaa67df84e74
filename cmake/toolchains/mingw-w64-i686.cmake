# 32-bit Windows (x86), which Windows on ARM runs too, with Debian's
# MinGW-w64; tests under 32-bit Wine.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(mingw_triplet i686-w64-mingw32)
set(mingw_package g++-mingw-w64-i686-posix)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
