#!/bin/sh
# Prepares a demo inside the project's own Wine prefix (never ~/.wine): a demo
# game folder with Data\demo.h4r, made once, registered as the installed game so
# that Open starts in its Data folder; and build/run/, h4rx.exe with gzip_win.exe
# beside it, where h4rx looks for the decompressor. Expects the win64 build.
set -e
top=$(cd "$(dirname "$0")/../.." && pwd)
export WINEPREFIX="${WINEPREFIX:-$top/build/wineprefix}"
"$top/tools/wine-prefix.sh"

game_windows='C:\Games\Heroes4 Demo'
game="$WINEPREFIX/drive_c/Games/Heroes4 Demo"
if [ ! -f "$game/Data/demo.h4r" ] || [ ! -f "$game/Heroes4.exe" ]; then
    "$top/tools/wine-run.sh" "$top/build/win64/tools/demo/make_demo.exe" "$game_windows"
fi
# Written on every run: the window tests in this prefix remove the key. In the
# 32-bit view, where h4rx reads it, as a 32-bit game registers itself.
"$top/tools/wine-run.sh" reg add \
    'HKLM\Software\Microsoft\Windows\CurrentVersion\App Paths\Heroes4.exe' \
    /ve /t REG_SZ /d "$game_windows\\Heroes4.exe" /reg:32 /f >/dev/null

mkdir -p "$top/build/run"
cp "$top/build/win64/app/h4rx.exe" "$top/build/win64/gzip_win/gzip_win.exe" "$top/build/run/"
