# Install rules and CPack packages: for Windows a ZIP and an MSI installer;
# for Linux a .tar.gz, a .deb and an .rpm, with the manual pages; for the web
# a ZIP of the two pages. Every
# package is reproducible: the same commit gives the same bytes in any
# folder, at any time, for any user.
#
# What is installed comes in components, and each package takes those its
# platform wants (cmake/package/cpack_options.cmake): programs (with the
# manual pages); licence (a plain LICENSE, where INSTALL_LICENSE_DIR says; the
# .tar.gz's in share/doc); notes (the changelog in plain text and AUTHORS,
# for cmake --install and the .tar.gz); and, only for their own package, debian (the copyright file,
# the Debian changelog and the lintian overrides) and rpm_licence (LICENSE
# where rpm looks for it); on Windows documents (README.txt, LICENSE.txt).

set(CPACK_PACKAGE_NAME ${PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The subnet calculators authors")
set(CPACK_PACKAGE_CONTACT ${PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "IPv6 and IPv4 subnet calculators for the console")
set(CPACK_PACKAGE_DESCRIPTION "vantrel works out the subnet of an IPv6 address and prefix length, morlet
that of an IPv4 address and a mask or prefix length. Both print the subnet
mask, wildcard mask, first and last address and the host count.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/package/cpack_options.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/package/package_staging.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/package/package_checksums.cmake)
# What the scripts inside CPack need of this tree: where it is, how it was built.
set(CPACK_BUILT_DIR ${CMAKE_BINARY_DIR})
set(CPACK_BUILT_PROJECT ${PROJECT_NAME})
set(CPACK_BUILT_TYPE "${CMAKE_BUILD_TYPE}")
# Both the environment's flags and the release type's: a distribution puts
# its optimisation in the first (Fedora's release flags are -DNDEBUG alone).
set(CPACK_BUILT_FLAGS "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_RELEASE}")
set(CPACK_BUILT_OBJDUMP "${CMAKE_OBJDUMP}")
# The packages' date, unless SOURCE_DATE_EPOCH gives one when they are made
# (cmake/package/cpack_options.cmake).
set(CPACK_RELEASE_EPOCH ${RELEASE_EPOCH})
# Owners root where CPack can set them (CMake 4.3 and later for the archives).
set(CPACK_ARCHIVE_UID 0)
set(CPACK_ARCHIVE_GID 0)

if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/packaging_windows.cmake)
elseif(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/packaging_web.cmake)
else()
  include(${CMAKE_CURRENT_LIST_DIR}/packaging_linux.cmake)
endif()

include(CPack)
