# Wine for the tests of a Windows build, found once and handed to every test
# through this build's wrapper (run-under-wine in the build tree), which is
# also the build's emulator. Debian's loader for the build's word size is the
# default, never /usr/bin/wine, whose meaning changes once 32-bit Wine is
# installed; WINE and WINESERVER in a configure's environment override it.
# The server too is the one of the build's word size: the first server of a
# prefix marks it as its own, and a 64-bit one makes a folder that already
# exists a 64-bit prefix, where 32-bit Wine cannot run.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(wine_bits 64)
  set(WINE_ARCH win64)
  set(WINE_PACKAGE wine64)
else()
  set(wine_bits 32)
  set(WINE_ARCH win32)
  set(WINE_PACKAGE "wine32:i386 (after dpkg --add-architecture i386 && apt-get update)")
endif()
if(wine_bits EQUAL 64)
  set(wine_loader /usr/lib/wine/wine64)
else()
  set(wine_loader /usr/lib/wine/wine)
endif()
set(WINE_LOADER ${wine_loader} CACHE FILEPATH "Wine's loader for this build's programs (WINE overrides it)")
set(WINE_SERVER /usr/lib/wine/wineserver${wine_bits} CACHE FILEPATH "Wine's server (WINESERVER overrides it)")
if(DEFINED ENV{WINE})
  set(WINE_LOADER $ENV{WINE} CACHE FILEPATH "Wine's loader for this build's programs (WINE overrides it)" FORCE)
endif()
if(DEFINED ENV{WINESERVER})
  set(WINE_SERVER $ENV{WINESERVER} CACHE FILEPATH "Wine's server (WINESERVER overrides it)" FORCE)
endif()
set(WINE_DEFAULT_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
configure_file(${PROJECT_SOURCE_DIR}/cmake/templates/run-under-wine.sh.in ${CMAKE_BINARY_DIR}/run-under-wine @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/run-under-wine)
