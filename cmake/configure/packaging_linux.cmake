# The Linux packages: a .tar.gz to unpack under any prefix, a .deb and an
# .rpm, each with the programs and their manual pages, and the licence where
# that platform looks for it.
set(CPACK_GENERATOR "TGZ;DEB;RPM")
# A cross build names its machine as Debian and rpm do; CPack would ask this one's tools.
if(DEFINED DEBIAN_ARCHITECTURE)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${DEBIAN_ARCHITECTURE})
  set(CPACK_RPM_PACKAGE_ARCHITECTURE ${RPM_ARCHITECTURE})
  set(CPACK_PACKAGE_FILE_NAME ${PACKAGE_NAME}-${PROJECT_VERSION}-linux-${DEBIAN_ARCHITECTURE})
else()
  set(CPACK_RPM_PACKAGE_ARCHITECTURE ${CMAKE_SYSTEM_PROCESSOR})
  set(CPACK_PACKAGE_FILE_NAME ${PACKAGE_NAME}-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PACKAGE_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# rpm's own file name (name-version-release.arch.rpm), changelog and licence
# marking; no system folder owned; nothing of the building machine or time in
# the package (the build host, the build time, build-id links); and none of
# rpm's own steps after the install (stripping and compressing with the
# tools of this machine, which a cross build's files are not for: CPack has
# stripped them already, and the pages are compressed).
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_RELEASE 1)
set(CPACK_RPM_PACKAGE_LICENSE MIT)
if(PACKAGE_HOMEPAGE)
  set(CPACK_RPM_PACKAGE_URL ${PACKAGE_HOMEPAGE})
endif()
set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_RPM_CHANGELOG_FILE ${CMAKE_BINARY_DIR}/rpm/changelog)
set(rpm_licence ${CMAKE_INSTALL_DATAROOTDIR}/licenses/${PACKAGE_NAME})
set(CPACK_RPM_USER_FILELIST "%license /usr/${rpm_licence}/LICENSE")
if(THIRD_PARTY_NOTICES_FILE)
  list(APPEND CPACK_RPM_USER_FILELIST "%license /usr/${rpm_licence}/THIRD-PARTY-NOTICES")
endif()
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION /usr/share/man /usr/share/man/man1 /usr/share/licenses)
set(CPACK_RPM_SPEC_INSTALL_POST /bin/true)
# What the programs need of the system. Static ones need nothing (rpm would
# take a static-pie one for a dynamic program and make it require the
# dynamic loader); where only the C library is linked dynamically, the
# packages name its oldest version that will do; a distribution's dynamic
# ones depend on what they are linked against, as the systems' tools find it.
if(NOT STATIC_PROGRAMS OR SANITIZE)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_RPM_PACKAGE_AUTOREQ yes)
else()
  set(CPACK_RPM_PACKAGE_AUTOREQ no)
  if(NOT HAVE_STATIC_PIE)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= ${OLDEST_C_LIBRARY})")
    set(CPACK_RPM_PACKAGE_REQUIRES "glibc >= ${OLDEST_C_LIBRARY}")
  endif()
endif()
string(JOIN "\n" CPACK_RPM_SPEC_MORE_DEFINE "%define packager ${PACKAGE_CONTACT}" "%define _buildhost reproducible"
       "%define use_source_date_epoch_as_buildtime 1" "%define clamp_mtime_to_source_date_epoch 1"
       "%define _build_id_links none")

# The manual pages, compressed as both distributions want them.
foreach(page vantrel.1 morlet.1)
  configure_file(${PROJECT_SOURCE_DIR}/docs/man/${page}.in ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.gz COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/man/${page}
                     DEPENDS ${CMAKE_BINARY_DIR}/man/${page} VERBATIM)
  list(APPEND compressed ${CMAKE_BINARY_DIR}/man/${page}.gz)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/man/vantrel.1.gz ${CMAKE_BINARY_DIR}/man/morlet.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT programs)
# The .tar.gz's licence; cmake --install's only where asked.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${PACKAGE_NAME}
        COMPONENT licence EXCLUDE_FROM_ALL)
if(INSTALL_LICENSE_DIR)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${INSTALL_LICENSE_DIR} COMPONENT installed_licence)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${rpm_licence} COMPONENT rpm_licence EXCLUDE_FROM_ALL)
# The notices of what the self-contained programs carry, beside the licence in every package.
if(THIRD_PARTY_NOTICES_FILE)
  install(FILES ${THIRD_PARTY_NOTICES_FILE} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${PACKAGE_NAME}
          COMPONENT licence EXCLUDE_FROM_ALL)
  install(FILES ${THIRD_PARTY_NOTICES_FILE} DESTINATION ${rpm_licence} COMPONENT rpm_licence EXCLUDE_FROM_ALL)
  install(FILES ${THIRD_PARTY_NOTICES_FILE} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${PACKAGE_NAME}
          COMPONENT debian EXCLUDE_FROM_ALL)
  if(INSTALL_LICENSE_DIR)
    install(FILES ${THIRD_PARTY_NOTICES_FILE} DESTINATION ${INSTALL_LICENSE_DIR} COMPONENT installed_licence)
  endif()
endif()

# The Debian documents, for the .deb alone: the copyright file with the licence
# as its paragraph (each line indented by one blank, an empty line as a lone
# point), the changelog in Debian's format, and the lintian overrides.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
string(REGEX REPLACE "^MIT License\n\nCopyright[^\n]*\n\n" "" licence "${licence}")
string(STRIP "${licence}" licence)
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " LICENSE_PARAGRAPH " ${licence}")
# The copyright file's upstream fields, the source's only where there is a homepage.
set(UPSTREAM_FIELDS "Upstream-Contact: ${PACKAGE_CONTACT}")
if(PACKAGE_HOMEPAGE)
  string(APPEND UPSTREAM_FIELDS "\nSource: ${PACKAGE_HOMEPAGE}")
endif()
configure_file(${PROJECT_SOURCE_DIR}/docs/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/docs/copyright.in ${CMAKE_BINARY_DIR}/debian/copyright @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/debian/changelog.gz COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/debian/changelog
                   DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog VERBATIM)
list(APPEND compressed ${CMAKE_BINARY_DIR}/debian/changelog.gz)
add_custom_target(compressed_docs ALL DEPENDS ${compressed})
install(FILES ${CMAKE_BINARY_DIR}/debian/copyright ${CMAKE_BINARY_DIR}/debian/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${PACKAGE_NAME} COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/docs/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
        RENAME ${PACKAGE_NAME} COMPONENT debian EXCLUDE_FROM_ALL)

# What a user of cmake --install or of the .tar.gz reads beside the programs
# (a distribution's package too: Debian's tools take a file of this name for
# the upstream changelog): every release of the changelog in plain text, its
# version and date over its items; and who holds the copyright.
file(STRINGS ${CMAKE_BINARY_DIR}/debian/changelog changelog_lines)
set(user_changelog "${PACKAGE_TITLE}: what each release brings\n")
set(items "")
foreach(line IN LISTS changelog_lines)
  if(line MATCHES "^${PACKAGE_NAME} \\(([^)]+)\\)")
    set(version ${CMAKE_MATCH_1})
  elseif(line MATCHES "^ -- .*  [A-Z][a-z][a-z], ([0-9]+ [A-Z][a-z][a-z] [0-9]+) ")
    string(APPEND user_changelog "\n${version}, ${CMAKE_MATCH_1}\n${items}")
    set(items "")
  elseif(line MATCHES "^  ")
    string(APPEND items "${line}\n")
  endif()
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/notes/changelog "${user_changelog}")
install(FILES ${CMAKE_BINARY_DIR}/notes/changelog ${PROJECT_SOURCE_DIR}/AUTHORS
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${PACKAGE_NAME} COMPONENT notes)

# The same release in rpm's changelog format, from the newest entry of the
# Debian changelog: its date and its items.
file(STRINGS ${PROJECT_SOURCE_DIR}/docs/changelog.in changelog_lines)
set(rpm_changelog "* ${RELEASE_RPM_DATE} ${PACKAGE_CONTACT} - ${PROJECT_VERSION}-1\n")
foreach(line IN LISTS changelog_lines)
  if(line MATCHES "^ -- ")
    break()
  elseif(line MATCHES "^  \\* (.*)")
    string(APPEND rpm_changelog "- ${CMAKE_MATCH_1}\n")
  elseif(line MATCHES "^    (.*)")
    string(APPEND rpm_changelog "  ${CMAKE_MATCH_1}\n")
  endif()
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/rpm/changelog "${rpm_changelog}")
