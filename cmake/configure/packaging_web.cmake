# The web package: a ZIP of both pages with README.txt and LICENSE.txt, for
# any system with a browser. The pages are installed by add_program_page.
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME ${PACKAGE_NAME}-${PROJECT_VERSION}-web)
# Pages, not executables: nothing for the staging check to read symbols of.
set(CPACK_BUILT_OBJDUMP "")
configure_file(${PROJECT_SOURCE_DIR}/docs/web/README.txt.in ${CMAKE_BINARY_DIR}/README.txt @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_BINARY_DIR}/LICENSE.txt COPYONLY)
install(FILES ${CMAKE_BINARY_DIR}/README.txt ${CMAKE_BINARY_DIR}/LICENSE.txt ${THIRD_PARTY_NOTICES_FILE} DESTINATION .
        COMPONENT documents)
