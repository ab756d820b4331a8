#!/bin/sh
# Runs a program of the win64 build under the project's own Wine prefix, never
# the user's. CTest uses it as the cross-compiling emulator.
top=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX="${WINEPREFIX:-$top/build/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export WINELOADER=/usr/lib/wine/wine64
# A start that Wine failed is tried once more (wine-start.sh): the one seen
# had ended in 0.04 s; 2 s leaves room for a loaded machine.
. "$top/tools/wine-start.sh"
wine_start wine-run 2000 "$1" /usr/lib/wine/wine64 "$@"
