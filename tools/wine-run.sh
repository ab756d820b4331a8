#!/bin/sh
# Runs a program of the win64 build under the project's own Wine prefix, never
# the user's. CTest uses it as the cross-compiling emulator.
top=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX="${WINEPREFIX:-$top/build/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export WINELOADER=/usr/lib/wine/wine64
exec /usr/lib/wine/wine64 "$@"
