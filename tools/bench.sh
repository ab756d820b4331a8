#!/bin/sh
# Builds the benchmark without sanitizers and runs it natively and under Wine.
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
xvfb-run -a -s "-screen 0 1024x768x24" "$top/tools/with-wine.sh" \
    "$top/tools/wine-run.sh" "$top/build/win64/tools/bench/h4rx_bench.exe" "$@"
