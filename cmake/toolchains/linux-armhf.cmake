# Linux on armhf, with Debian's cross compiler; tests under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(cross_triplet arm-linux-gnueabihf)
set(cross_qemu qemu-arm-static)
set(DEBIAN_ARCHITECTURE armhf)
set(RPM_ARCHITECTURE armv7hl)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
