# Linux on arm64, with Debian's cross compiler; tests under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(cross_triplet aarch64-linux-gnu)
set(cross_qemu qemu-aarch64-static)
set(DEBIAN_ARCHITECTURE arm64)
set(RPM_ARCHITECTURE aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
