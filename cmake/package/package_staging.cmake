# Run by CPack once the files are staged, before they are packed.

# Only executables of a release build are packed: a tree configured without
# its release options (say, after a configure that went wrong) must not
# hand out an unoptimised or unstripped program with exit code 0.
if(NOT CPACK_BUILT_TYPE STREQUAL "Release" OR NOT CPACK_BUILT_FLAGS MATCHES "-O[23s]")
  message(FATAL_ERROR "not a release build (build type '${CPACK_BUILT_TYPE}', flags '${CPACK_BUILT_FLAGS}'): "
                      "configure it afresh with its preset, e.g. cmake --fresh --preset release")
endif()
file(GLOB_RECURSE executables "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*vantrel*" "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*morlet*")
list(FILTER executables EXCLUDE REGEX "\\.gz$")
if(NOT CPACK_BUILT_OBJDUMP)
  set(executables "")  # the web's pages, which have no symbols to keep
endif()
foreach(executable ${executables})
  execute_process(COMMAND ${CPACK_BUILT_OBJDUMP} -h -t ${executable} OUTPUT_VARIABLE dump COMMAND_ERROR_IS_FATAL ANY)
  if(dump MATCHES "\\.debug" OR NOT dump MATCHES "no symbols")
    message(FATAL_ERROR "${executable} keeps its symbols or debugging sections: not stripped as a release is")
  endif()
endforeach()

# The Windows programs signed before they are packed, where a certificate is given.
if(CPACK_INSTALLER_TEMPLATE)
  include(${CMAKE_CURRENT_LIST_DIR}/code_signing.cmake)
  file(GLOB_RECURSE windows_programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.exe")
  foreach(program ${windows_programs})
    sign_windows_file(${program})
  endforeach()
  if(code_signing_certificate STREQUAL "")
    message(STATUS "unsigned: no code-signing certificate given (RELEASE_SIGNING_PKCS12)")
  endif()
endif()

# Every folder gets mode 755 whatever the packer's umask, and every file and
# folder the package date, so that the archives do not depend on who built
# the tree when.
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
