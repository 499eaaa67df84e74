# CPack's own source package would take whatever lies in the tree; the
# source release is the files git holds, made reproducibly by the project's
# own command.
if(CPACK_INSTALLED_DIRECTORIES)
  message(FATAL_ERROR "The source release is made by: python3 tools/release.py source")
endif()

# Per generator: the .deb and the .rpm install below /usr; the .tar.gz holds
# bin/ and share/ in its top folder, to be unpacked under any prefix with
# --strip-components=1; the Windows packages hold the files at their top.
# Each takes the install components its platform wants
# (cmake/configure/packaging.cmake).
if(CPACK_GENERATOR MATCHES "^(DEB|RPM)$")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
else()
  set(CPACK_PACKAGING_INSTALL_PREFIX /)
endif()
if(CPACK_GENERATOR STREQUAL "RPM")
  find_program(rpmbuild rpmbuild NO_CACHE)
  if(NOT rpmbuild)
    message(FATAL_ERROR "rpmbuild not found, needed for the .rpm: apt-get install rpm")
  endif()
endif()
if(CPACK_GENERATOR STREQUAL "DEB")
  set(components programs debian)
elseif(CPACK_GENERATOR STREQUAL "RPM")
  set(components programs rpm_licence)
elseif(CPACK_GENERATOR STREQUAL "TGZ")
  set(components programs licence notes)
else()
  set(components programs documents)
endif()
set(CPACK_INSTALL_CMAKE_PROJECTS "")
foreach(component IN LISTS components)
  list(APPEND CPACK_INSTALL_CMAKE_PROJECTS ${CPACK_BUILT_DIR} ${CPACK_BUILT_PROJECT} ${component} /)
endforeach()

# Every date in the packages: SOURCE_DATE_EPOCH when given, else the release
# date of the changelog's newest entry, so that a build from the source
# tarball, which has no git history, gives the bytes a build from git gives.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(CPACK_PACKAGE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  set(CPACK_PACKAGE_DATE_EPOCH ${CPACK_RELEASE_EPOCH})
endif()

# The generators read the date of their own headers (the .deb's ar members,
# the ZIP's extra times) from the environment; a ZIP's member times are local
# times, so the packer's time zone must not count.
set(ENV{SOURCE_DATE_EPOCH} ${CPACK_PACKAGE_DATE_EPOCH})
set(ENV{TZ} UTC0)
