#!/bin/sh
# Runs a command with the project's Wine prefix ready and its server kept
# alive between programs (a start then costs ~50 ms instead of ~1 s). Expects
# a display (xvfb-run) around it.
top=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX="${WINEPREFIX:-$top/build/wineprefix}"
export WINEDEBUG=-all
"$top/tools/wine-prefix.sh"
# A server left from an earlier display can make windows invisible. The new
# one stays up until the command ends: one that left after some idle time
# (during the host or the 32-bit tests) would be started again by a test
# program, with Wine's services and their pipes, and again after every
# pause of a few seconds.
/usr/lib/wine/wineserver -k 2>/dev/null
/usr/lib/wine/wineserver -w 2>/dev/null
/usr/lib/wine/wineserver -p
trap '/usr/lib/wine/wineserver -k 2>/dev/null' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
# Start Wine's own services now, with no terminal or pipe attached: services
# started by a test would inherit its output pipe and hold CTest up until they end.
"$top/tools/wine-run.sh" cmd /c exit </dev/null >/dev/null 2>&1
echo "win64.* tests run on $(/usr/lib/wine/wine64 --version 2>/dev/null), this machine's own"
"$@"
