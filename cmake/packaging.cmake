# Install rules and CPack packages: a ZIP for Windows; a .tar.gz and a .deb,
# with the manual pages, for Linux.
set(CPACK_PACKAGE_NAME ${PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The vantrel and morlet developers")
set(CPACK_PACKAGE_CONTACT "The vantrel and morlet developers <subnet-calculators@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "IPv6 and IPv4 subnet calculators for the console")
set(CPACK_PACKAGE_DESCRIPTION "vantrel works out the subnet of an IPv6 address and prefix length, morlet
that of an IPv4 address and a mask or prefix length. Both print the subnet
mask, wildcard mask, first and last address and the host count.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME ${PACKAGE_NAME}-${PROJECT_VERSION}-windows-x86_64)
  # Notepad on an older Windows shows a text only with CR LF line ends.
  file(READ ${PROJECT_SOURCE_DIR}/docs/README.txt readme)
  string(REPLACE "\n" "\r\n" readme "${readme}")
  string(CONFIGURE "${readme}" readme @ONLY)
  file(WRITE ${CMAKE_BINARY_DIR}/README.txt "${readme}")
  install(FILES ${CMAKE_BINARY_DIR}/README.txt DESTINATION .)
else()
  set(CPACK_GENERATOR "TGZ;DEB")
  set(CPACK_PACKAGE_FILE_NAME ${PACKAGE_NAME}-${PROJECT_VERSION}-linux-x86_64)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://example.org/subnet-calculators")
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack_options.cmake)

  # Manual pages and the Debian documents, compressed as Debian wants them.
  set(doc_files)
  foreach(page vantrel.1 morlet.1)
    configure_file(${PROJECT_SOURCE_DIR}/docs/man/${page} ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
    list(APPEND doc_files ${CMAKE_BINARY_DIR}/man/${page})
  endforeach()
  configure_file(${PROJECT_SOURCE_DIR}/docs/changelog ${CMAKE_BINARY_DIR}/man/changelog @ONLY)
  set(compressed)
  foreach(file ${doc_files} ${CMAKE_BINARY_DIR}/man/changelog)
    add_custom_command(OUTPUT ${file}.gz COMMAND gzip -9nkf ${file} DEPENDS ${file} VERBATIM)
    list(APPEND compressed ${file}.gz)
  endforeach()
  add_custom_target(compressed_docs ALL DEPENDS ${compressed})
  install(FILES ${CMAKE_BINARY_DIR}/man/vantrel.1.gz ${CMAKE_BINARY_DIR}/man/morlet.1.gz DESTINATION share/man/man1)
  install(FILES ${PROJECT_SOURCE_DIR}/docs/copyright ${CMAKE_BINARY_DIR}/man/changelog.gz
          DESTINATION share/doc/${PACKAGE_NAME})
  install(FILES ${PROJECT_SOURCE_DIR}/docs/debian/lintian-overrides DESTINATION share/lintian/overrides
          RENAME ${PACKAGE_NAME})
endif()

include(CPack)
