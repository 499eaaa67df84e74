#!/bin/sh
# Runs a Windows executable under Wine, quietly, so that test output holds
# nothing but the program's own bytes.
export WINEDEBUG=-all
wine="${WINE:-/usr/lib/wine/wine64}"
# Wine's own background processes inherit the standard streams of the run that
# starts them and live on with its server, keeping a reader of those streams
# waiting. So the server is started here, kept for a while, and its processes
# are brought up apart from this run's streams.
# With --prepare it only does that, making the prefix if there is none.
if "${WINESERVER:-/usr/lib/wine/wineserver}" -p60 </dev/null >/dev/null 2>&1 || [ "${1:-}" = --prepare ]; then
  "$wine" wineboot --init </dev/null >/dev/null 2>&1
fi
[ "${1:-}" = --prepare ] && exit 0
exec "$wine" "$@"
