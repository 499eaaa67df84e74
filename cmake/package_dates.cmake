# Run by CPack once the files are staged, before they are packed: every file
# and folder gets the package date, so that archive member times do not
# depend on when the tree was built.
file(GLOB_RECURSE staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
if(staged)
  execute_process(COMMAND touch -h -d @${CPACK_PACKAGE_DATE_EPOCH} ${staged} COMMAND_ERROR_IS_FATAL ANY)
endif()
