#!/bin/sh
# Creates the project's own Wine prefix inside the build folder, once, and
# tunes it for tests: no window manager wait, no crash dialog.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX="${WINEPREFIX:-$top/build/wineprefix}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINELOADER=/usr/lib/wine/wine64
# A network share for tests of programs and files on a UNC path: \\h4rxtest\c
# is the prefix's drive C:. Made also in prefixes that are ready already.
share() {
    mkdir -p "$WINEPREFIX/dosdevices/unc/h4rxtest"
    ln -sfn ../../../drive_c "$WINEPREFIX/dosdevices/unc/h4rxtest/c"
}
if [ -f "$WINEPREFIX/.h4rx-ready" ]; then
    share
    exit 0
fi

echo "Creating the Wine prefix $WINEPREFIX (once; about half a minute)..."
mkdir -p "$WINEPREFIX"
# No display is needed to create a prefix; keep wineboot from looking for one.
DISPLAY= /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1 || true
reg() { DISPLAY= /usr/lib/wine/wine64 reg add "$@" /f >/dev/null 2>&1; }
# Under Xvfb there is no window manager; unmanaged windows avoid a 2 s wait
# whenever a window is hidden or destroyed.
reg 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N
# A crash ends the process with its exception code instead of opening a dialog.
reg 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0
/usr/lib/wine/wineserver -w
# The window is designed in "MS Sans Serif". Wine's own copy (fonts-wine) is
# not found outside the prefix here, so the prefix gets its own; without it
# every text falls back to a wider font and fixed-size labels cut their text.
cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
share
touch "$WINEPREFIX/.h4rx-ready"
