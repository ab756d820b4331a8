#!/bin/sh
# Builds the benchmark without sanitizers and runs it natively, under this
# machine's Wine and under Wine 10 in its root (tools/wine10/, made once for
# the machine; as root). The window's speed rests on how Wine answers its
# messages, list boxes, file creations and process starts: the figures of
# both Wines show where one answers differently.
# --no-extraction leaves out the extraction figures.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh"
"$top/tools/build.sh" win64
if [ ! -f "$top/build/bench-host/build.ninja" ]; then
    cmake -S "$top" -B "$top/build/bench-host" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DH4RX_SANITIZE=OFF >/dev/null
fi
cmake --build "$top/build/bench-host" --target h4rx_bench >/dev/null
"$top/build/bench-host/tools/bench/h4rx_bench"
bench="$top/build/win64/tools/bench/h4rx_bench.exe"
echo "Under $(/usr/lib/wine/wine64 --version), this machine's Wine:"
xvfb-run -a -s "-screen 0 1024x768x24" "$top/tools/with-wine.sh" "$top/tools/wine-run.sh" "$bench" "$@"
echo "Under Wine 10, in its root:"
xvfb-run -a -s "-screen 0 1024x768x24" "$top/tools/wine10/session.sh" "$top/tools/wine10/run.sh" \
    "$bench" "$@"
