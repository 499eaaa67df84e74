# Run by CPack after each generator: SHA256SUMS beside the packages, for
# `sha256sum -c SHA256SUMS` in that folder. The generator's own packages may
# not be in the folder yet, so they are read where CPack made them.
set(sums_file "${CPACK_PACKAGE_DIRECTORY}/SHA256SUMS")
set(entries "")
if(EXISTS "${sums_file}")
  file(STRINGS "${sums_file}" entries)
endif()
foreach(package ${CPACK_PACKAGE_FILES})
  get_filename_component(name "${package}" NAME)
  list(FILTER entries EXCLUDE REGEX "  ${name}$")
  file(SHA256 "${package}" sum)
  list(APPEND entries "${sum}  ${name}")
endforeach()
list(SORT entries)
list(JOIN entries "\n" sums)
file(WRITE "${sums_file}" "${sums}\n")
