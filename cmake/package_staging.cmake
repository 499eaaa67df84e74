# Run by CPack once the files are staged, before they are packed: every folder
# gets mode 755 whatever the packer's umask, and every file and folder the
# package date, so that the archives do not depend on who built the tree when.
file(GLOB_RECURSE staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(path ${staged})
  if(IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}")
    file(CHMOD "${path}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
         WORLD_EXECUTE)
  endif()
endforeach()
if(staged)
  execute_process(COMMAND touch -h -d @${CPACK_PACKAGE_DATE_EPOCH} ${staged} COMMAND_ERROR_IS_FATAL ANY)
endif()
