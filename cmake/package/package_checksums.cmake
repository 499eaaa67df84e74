# Run by CPack after each generator: SHA256SUMS beside the packages, for
# `sha256sum -c SHA256SUMS` in that folder, naming every package there, so
# that after the last generator it names them all. The generator's own
# packages may not be in the folder yet, so they are read where CPack made
# them.
file(GLOB names LIST_DIRECTORIES false RELATIVE "${CPACK_PACKAGE_DIRECTORY}" "${CPACK_PACKAGE_DIRECTORY}/*")
list(REMOVE_ITEM names SHA256SUMS)
foreach(package ${CPACK_PACKAGE_FILES})
  get_filename_component(name "${package}" NAME)
  list(APPEND names ${name})
  set(path_of_${name} "${package}")
endforeach()
list(REMOVE_DUPLICATES names)
list(SORT names)
set(sums "")
foreach(name ${names})
  if(NOT DEFINED path_of_${name})
    set(path_of_${name} "${CPACK_PACKAGE_DIRECTORY}/${name}")
  endif()
  file(SHA256 "${path_of_${name}}" sum)
  string(APPEND sums "${sum}  ${name}\n")
endforeach()
file(WRITE "${CPACK_PACKAGE_DIRECTORY}/SHA256SUMS" "${sums}")
