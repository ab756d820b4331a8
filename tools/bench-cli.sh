#!/bin/sh
# The command line's benchmark: builds h4rx-cli and the benchmark without
# sanitizers, runs it natively on generated archives (in /tmp, removed after)
# and estimates the window's run under Wine. Prints figures; passes or fails nothing.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh"
"$top/tools/build.sh" win64
if [ ! -f "$top/build/bench-host/build.ninja" ]; then
    cmake -S "$top" -B "$top/build/bench-host" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DH4RX_SANITIZE=OFF >/dev/null
fi
cmake --build "$top/build/bench-host" --target h4rx-cli h4rx_cli_bench >/dev/null
work=${TMPDIR:-/tmp}/h4rx-cli-bench
window_bench="'$top/tools/wine-run.sh' '$top/build/win64/tools/bench/h4rx_bench.exe'"
xvfb-run -a -s "-screen 0 1024x768x24" "$top/tools/with-wine.sh" \
    "$top/build/bench-host/tools/bench/h4rx_cli_bench" "$top/build/bench-host/cli/h4rx-cli" \
    "$work" "$window_bench"
