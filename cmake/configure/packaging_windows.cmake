# The Windows packages: a ZIP of both programs with README.txt and
# LICENSE.txt, and an MSI installer (cmake/package/windows_installer.cmake)
# that puts the same files under Program Files, that folder on the system
# PATH, and takes both away on removal. The installer is made from the ZIP's
# staged files, after the ZIP: CPack's External generator would leave its
# metadata beside the packages.
set(CPACK_GENERATOR ZIP)
list(PREPEND CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/package/windows_installer.cmake)
set(CPACK_PACKAGE_FILE_NAME ${PACKAGE_NAME}-${PROJECT_VERSION}-windows-${CMAKE_SYSTEM_PROCESSOR})

# Notepad on an older Windows shows a text only with CR LF line ends. Read,
# not configured: an edit of either must configure the tree again.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/README.txt.in
                                                              ${PROJECT_SOURCE_DIR}/LICENSE)
foreach(text README LICENSE)
  if(text STREQUAL README)
    file(READ ${PROJECT_SOURCE_DIR}/docs/README.txt.in content)
    string(CONFIGURE "${content}" content @ONLY)
  else()
    file(READ ${PROJECT_SOURCE_DIR}/LICENSE content)
  endif()
  string(REPLACE "\n" "\r\n" content "${content}")
  file(WRITE ${CMAKE_BINARY_DIR}/${text}.txt "${content}")
  install(FILES ${CMAKE_BINARY_DIR}/${text}.txt DESTINATION . COMPONENT documents)
endforeach()
install(FILES ${THIRD_PARTY_NOTICES_FILE} DESTINATION . COMPONENT documents)

# The installer, built with Debian's wixl and msibuild (msitools) at a fixed
# time (faketime), so that two builds give the same bytes.
set(CPACK_INSTALLER_TEMPLATE ${PROJECT_SOURCE_DIR}/cmake/templates/installer.wxs.in)
set(CPACK_INSTALLER_TITLE "${PACKAGE_TITLE}")
find_program(WIXL wixl)
find_program(MSIBUILD msibuild)
find_program(FAKETIME faketime)
set(CPACK_INSTALLER_WIXL "${WIXL}")
set(CPACK_INSTALLER_MSIBUILD "${MSIBUILD}")
set(CPACK_INSTALLER_FAKETIME "${FAKETIME}")
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(CPACK_INSTALLER_ARCH x64)
  set(CPACK_INSTALLER_PLATFORM x64)
  set(CPACK_INSTALLER_PROGRAM_FILES ProgramFiles64Folder)
  set(CPACK_INSTALLER_WIN64 yes)
else()
  set(CPACK_INSTALLER_ARCH x86)
  set(CPACK_INSTALLER_PLATFORM Intel)  # as the installer's summary names 32-bit x86
  set(CPACK_INSTALLER_PROGRAM_FILES ProgramFilesFolder)
  set(CPACK_INSTALLER_WIN64 no)
endif()
# The installer's identifiers, fixed and never random: the upgrade code and
# the component's for each architecture once for all versions, so that a
# newer version replaces an older one; the product and package codes for each
# release and architecture. Each is a name-based UUID in the project's own
# namespace.
set(installer_namespace 5d0c4c86-61d2-4e6b-9a43-8e7f3b2a1c90)
foreach(code UPGRADE COMPONENT PRODUCT PACKAGE)
  if(code MATCHES "UPGRADE|COMPONENT")
    set(name "${PACKAGE_NAME} ${CPACK_INSTALLER_ARCH} ${code}")
  else()
    set(name "${PACKAGE_NAME} ${PROJECT_VERSION} ${CPACK_INSTALLER_ARCH} ${code}")
  endif()
  string(UUID CPACK_INSTALLER_${code}_CODE NAMESPACE ${installer_namespace} NAME "${name}" TYPE SHA1 UPPER)
endforeach()
