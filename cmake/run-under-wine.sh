#!/bin/sh
# Runs a Windows executable under Wine, quietly, so that test output holds
# nothing but the program's own bytes.
#
# With --prepare it starts Wine's server for the prefix, kept for a minute
# after its last program, and brings up Wine's own background processes (making
# the prefix if there is none), all apart from the caller's streams: started by
# a test run, those processes would inherit its pipes and keep the reader
# waiting. Test suites prepare once, before their first run.
export WINEDEBUG=-all
wine="${WINE:-/usr/lib/wine/wine64}"
if [ "${1:-}" = --prepare ]; then
  "${WINESERVER:-/usr/lib/wine/wineserver}" -p60 </dev/null >/dev/null 2>&1
  "$wine" wineboot --init </dev/null >/dev/null 2>&1
  exit 0
fi
# Now and then address space randomisation puts something where Wine must map
# its shared user data, and the program never starts; without it that is gone.
exec setarch "$(uname -m)" -R "$wine" "$@"
