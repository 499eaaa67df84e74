#!/bin/sh
# Runs a Windows executable under Wine in the build tree's own quiet prefix,
# so test output holds nothing but the program's own bytes.
: "${WINEPREFIX:=${WINE_TEST_PREFIX:-$HOME/.wine}}"
export WINEPREFIX
export WINEDEBUG=-all
exec "${WINE:-/usr/lib/wine/wine64}" "$@"
