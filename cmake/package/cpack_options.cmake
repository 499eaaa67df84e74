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
  set(components programs licence)
else()
  set(components programs documents)
endif()
set(CPACK_INSTALL_CMAKE_PROJECTS "")
foreach(component IN LISTS components)
  list(APPEND CPACK_INSTALL_CMAKE_PROJECTS ${CPACK_BUILT_DIR} ${CPACK_BUILT_PROJECT} ${component} /)
endforeach()

# Every date in the packages: SOURCE_DATE_EPOCH when given, else the last
# commit's; a tree without git history takes the date of the changelog entry.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(CPACK_PACKAGE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  execute_process(COMMAND git log -1 --format=%ct WORKING_DIRECTORY ${CPACK_PACKAGE_SOURCE_TREE}
                  OUTPUT_VARIABLE CPACK_PACKAGE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE git_failed
                  ERROR_QUIET)
  if(git_failed OR NOT CPACK_PACKAGE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(STATUS "No git history and no SOURCE_DATE_EPOCH: packages dated as the changelog, ${CPACK_RELEASE_DATE}")
    set(CPACK_PACKAGE_DATE_EPOCH ${CPACK_RELEASE_EPOCH})
  endif()
endif()

# The generators read the date of their own headers (the .deb's ar members,
# the ZIP's extra times) from the environment; a ZIP's member times are local
# times, so the packer's time zone must not count.
set(ENV{SOURCE_DATE_EPOCH} ${CPACK_PACKAGE_DATE_EPOCH})
set(ENV{TZ} UTC0)
