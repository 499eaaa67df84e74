# Run by CPack after the ZIP, from its staged files: the MSI installer, put
# beside the other packages. wixl builds it from cmake/templates/installer.wxs.in; msibuild then sets the
# package code (wixl would pick one at random) and adds what wixl 0.101
# cannot: the Environment table's entry that appends the install folder to
# the system PATH and removes it on removal, with the two actions that carry
# it out. Both run at the package date, as wixl writes the time it runs.
if(NOT CPACK_GENERATOR STREQUAL "ZIP")
  return()
endif()
set(wixl "${CPACK_INSTALLER_WIXL}")
set(msibuild "${CPACK_INSTALLER_MSIBUILD}")
set(faketime "${CPACK_INSTALLER_FAKETIME}")
foreach(tool wixl msibuild faketime)
  if(NOT EXISTS "${${tool}}")
    message(FATAL_ERROR "${tool} not found, needed for the MSI installer: apt-get install wixl msitools faketime")
  endif()
endforeach()

set(staged ${CPACK_TEMPORARY_DIRECTORY})
set(work ${CPACK_TOPLEVEL_DIRECTORY}/installer)
file(MAKE_DIRECTORY ${work})
configure_file(${CPACK_INSTALLER_TEMPLATE} ${work}/installer.wxs @ONLY)
file(WRITE ${work}/Environment.idt "Environment\tName\tValue\tComponent_\ns72\tl255\tL255\ts72\nEnvironment\tEnvironment\n"
                                   "ProgramsOnPath\t=-*PATH\t[~];[INSTALLDIR]\tPrograms\n")
set(msi ${CPACK_TOPLEVEL_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.msi)
string(TIMESTAMP package_time "%Y-%m-%d %H:%M:%S" UTC)  # SOURCE_DATE_EPOCH, set by cpack_options.cmake
set(at_package_time ${faketime} -f "${package_time}")
execute_process(COMMAND ${at_package_time} ${wixl} -a ${CPACK_INSTALLER_ARCH} -o ${msi} ${work}/installer.wxs
                COMMAND_ERROR_IS_FATAL ANY WORKING_DIRECTORY ${staged})
# The summary's template names the architecture and the language.
execute_process(COMMAND ${at_package_time} ${msibuild} ${msi} -s "${CPACK_INSTALLER_TITLE}" "${CPACK_PACKAGE_VENDOR}"
                        "${CPACK_INSTALLER_PLATFORM};1033" "{${CPACK_INSTALLER_PACKAGE_CODE}}" COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${at_package_time} ${msibuild} ${msi} -i ${work}/Environment.idt COMMAND_ERROR_IS_FATAL ANY)
# The places Windows Installer's suggested sequence gives the two standard
# actions: RemoveEnvironmentStrings before RemoveFiles (3500),
# WriteEnvironmentStrings after WriteRegistryValues (5000) and before
# InstallFinalize (6600).
set(remove_environment_sequence 3300)
set(write_environment_sequence 5200)
foreach(action "RemoveEnvironmentStrings', ${remove_environment_sequence}"
               "WriteEnvironmentStrings', ${write_environment_sequence}")
  execute_process(COMMAND ${at_package_time} ${msibuild} ${msi} -q
                          "INSERT INTO InstallExecuteSequence (Action, Sequence) VALUES ('${action})"
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/code_signing.cmake)
sign_windows_file(${msi})
file(COPY ${msi} DESTINATION ${CPACK_PACKAGE_DIRECTORY})
