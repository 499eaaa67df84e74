# Linux on s390x, with Debian's cross compiler; tests under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(cross_triplet s390x-linux-gnu)
set(cross_qemu qemu-s390x-static)
set(DEBIAN_ARCHITECTURE s390x)
set(RPM_ARCHITECTURE s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
