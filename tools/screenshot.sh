#!/bin/sh
# Takes the README's picture of h4rx: the demo archive listed, a few rows
# selected, a type picked; written as a PNG (docs/screenshot.png by default).
# The window runs in Wine's virtual desktop, which draws the title bar that a
# window manager would; the robot poses it through the window's own controls.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)

if [ "$1" != "--inside" ]; then
    out=$(realpath -m "${1:-$top/docs/screenshot.png}")
    H4RX_EXTRA_PACKAGES="imagemagick" "$top/tools/setup.sh"
    "$top/tools/build.sh" win64
    mkdir -p "$(dirname "$out")"
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$top/tools/with-wine.sh" "$0" --inside "$out"
fi

out=$2
run="Z:$top/build/run/h4rx.exe"
robot() {
    scenario=$1
    shift
    "$top/tools/wine-run.sh" "$top/build/win64/tools/robot/h4rx_robot.exe" --attach "$scenario" "$run" "$@"
}
"$top/tools/demo/prepare.sh"
"$top/tools/wine-run.sh" explorer /desktop=h4rx,1024x768 "$run" &
desktop=$!
# The virtual desktop fills the screen from its top-left corner, so the window's
# place on the desktop is its place in the picture.
pose=$(robot screenshot-pose 'C:\Games\Heroes4 Demo\Data\demo.h4r') || {
    echo "screenshot.sh: the robot could not pose the window (its reason is above)." >&2
    kill "$desktop" 2>/dev/null
    exit 1
}
geometry=$(echo "$pose" | sed -n 's/^ready //p')
import -window root -crop "$geometry" +repage "$out"
robot close
wait "$desktop"
echo "Wrote $out ($geometry)"
