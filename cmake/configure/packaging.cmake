# Install rules and CPack packages: a ZIP for Windows; a .tar.gz and a .deb,
# with the manual pages, for Linux. Every package is reproducible: the same
# commit gives the same bytes in any folder, at any time, for any user.

# Placeholders until the team has a contact address and a homepage of its own;
# every package document takes them from here.
set(PACKAGE_CONTACT "The subnet calculators authors <subnet-calculators@example.org>")
set(PACKAGE_HOMEPAGE "https://example.org/subnet-calculators")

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
# What the staging script checks the executables by.
set(CPACK_BUILT_TYPE "${CMAKE_BUILD_TYPE}")
set(CPACK_BUILT_FLAGS "${CMAKE_CXX_FLAGS_RELEASE}")
set(CPACK_BUILT_OBJDUMP "${CMAKE_OBJDUMP}")
# Read when the packages are made (cmake/package/cpack_options.cmake), not when the
# tree is configured, so that a tree configured at an older commit still
# dates its packages by the commit it packs.
set(CPACK_PACKAGE_SOURCE_TREE ${PROJECT_SOURCE_DIR})
set(CPACK_RELEASE_DATE ${RELEASE_DATE})
set(CPACK_RELEASE_EPOCH ${RELEASE_EPOCH})
# Owners root where CPack can set them (CMake 4.3 and later for the archives).
set(CPACK_ARCHIVE_UID 0)
set(CPACK_ARCHIVE_GID 0)

# The licence text as a Debian copyright file's paragraph: each line indented
# by one blank, an empty line as a lone point.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX REPLACE "^MIT License\n\nCopyright[^\n]*\n\n" "" licence "${licence}")
string(STRIP "${licence}" licence)
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " LICENSE_PARAGRAPH " ${licence}")

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME ${PACKAGE_NAME}-${PROJECT_VERSION}-windows-${CMAKE_SYSTEM_PROCESSOR})
  # Notepad on an older Windows shows a text only with CR LF line ends.
  foreach(text README LICENSE)
    if(text STREQUAL README)
      file(READ ${PROJECT_SOURCE_DIR}/docs/README.txt content)
      string(CONFIGURE "${content}" content @ONLY)
    else()
      file(READ ${PROJECT_SOURCE_DIR}/LICENSE content)
    endif()
    string(REPLACE "\n" "\r\n" content "${content}")
    file(WRITE ${CMAKE_BINARY_DIR}/${text}.txt "${content}")
    install(FILES ${CMAKE_BINARY_DIR}/${text}.txt DESTINATION .)
  endforeach()
else()
  set(CPACK_GENERATOR "TGZ;DEB")
  # A cross build names its machine as Debian does; CPack would ask this one's dpkg.
  if(DEFINED DEBIAN_ARCHITECTURE)
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${DEBIAN_ARCHITECTURE})
    set(CPACK_PACKAGE_FILE_NAME ${PACKAGE_NAME}-${PROJECT_VERSION}-linux-${DEBIAN_ARCHITECTURE})
  else()
    set(CPACK_PACKAGE_FILE_NAME ${PACKAGE_NAME}-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
  endif()
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PACKAGE_HOMEPAGE})
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

  # Manual pages and the Debian documents, compressed as Debian wants them.
  set(doc_files)
  foreach(page vantrel.1 morlet.1)
    configure_file(${PROJECT_SOURCE_DIR}/docs/man/${page} ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
    list(APPEND doc_files ${CMAKE_BINARY_DIR}/man/${page})
  endforeach()
  configure_file(${PROJECT_SOURCE_DIR}/docs/changelog ${CMAKE_BINARY_DIR}/man/changelog @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/docs/copyright ${CMAKE_BINARY_DIR}/man/copyright @ONLY)
  set(compressed)
  foreach(file ${doc_files} ${CMAKE_BINARY_DIR}/man/changelog)
    add_custom_command(OUTPUT ${file}.gz COMMAND gzip -9nkf ${file} DEPENDS ${file} VERBATIM)
    list(APPEND compressed ${file}.gz)
  endforeach()
  add_custom_target(compressed_docs ALL DEPENDS ${compressed})
  install(FILES ${CMAKE_BINARY_DIR}/man/vantrel.1.gz ${CMAKE_BINARY_DIR}/man/morlet.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${CMAKE_BINARY_DIR}/man/copyright ${CMAKE_BINARY_DIR}/man/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${PACKAGE_NAME})
  install(FILES ${PROJECT_SOURCE_DIR}/docs/debian/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME ${PACKAGE_NAME})
endif()

include(CPack)
