# Per generator: the .deb installs below /usr; the .tar.gz holds bin/ and share/
# at its top, to be unpacked under any prefix.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
else()
  set(CPACK_PACKAGING_INSTALL_PREFIX /)
endif()

# The generators read the date of their own headers (the .deb's ar members,
# the ZIP's extra times) from the environment; a ZIP's member times are local
# times, so the packer's time zone must not count.
set(ENV{SOURCE_DATE_EPOCH} ${CPACK_PACKAGE_DATE_EPOCH})
set(ENV{TZ} UTC0)
