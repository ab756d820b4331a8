#!/bin/sh
# Builds h4rx and starts it under Wine on a demo game, in the project's own
# prefix: Open starts in the demo's Data folder, which holds demo.h4r. Returns
# when the window is closed. Needs a display: a desktop session, or xvfb-run.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)

no_display() {
    cat >&2 <<MSG
run.sh: $1
h4rx is a window program and needs an X display. Run this from a desktop
session, or give it a virtual one (nothing will be visible):
    xvfb-run -a tools/run.sh
MSG
    exit 1
}
# Checked first: without a display, Wine would fail only after the build, and obscurely.
[ -n "$DISPLAY" ] || no_display "no display (DISPLAY is not set)."
if command -v xdpyinfo >/dev/null 2>&1 && ! xdpyinfo >/dev/null 2>&1; then
    no_display "cannot open the display $DISPLAY."
fi

"$top/tools/setup.sh"
"$top/tools/build.sh" win64 win32
echo "Starting h4rx (build/run/h4rx.exe) on the demo game C:\\Games\\Heroes4 Demo..."
exec "$top/tools/with-wine.sh" sh -c \
    '"$1/tools/demo/prepare.sh" && exec "$1/tools/wine-run.sh" "$1/build/run/h4rx.exe"' sh "$top"
