#!/bin/sh
# The command line's benchmark: builds h4rx-cli and the benchmark without
# sanitizers, runs it natively on generated archives (in /tmp, removed after)
# against tar, unzip, bsdtar and 7zz, which it installs where they are
# missing, and measures the Windows console program and the window's run
# under Wine. Prints figures; passes or fails nothing. Run it on a quiet
# machine: the load average at the start is printed with the figures.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
H4RX_EXTRA_PACKAGES="zip unzip libarchive-tools 7zip" "$top/tools/setup.sh"
"$top/tools/build.sh" win64
if [ ! -f "$top/build/bench-host/build.ninja" ]; then
    cmake -S "$top" -B "$top/build/bench-host" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DH4RX_SANITIZE=OFF >/dev/null
fi
cmake --build "$top/build/bench-host" --target h4rx-cli h4rx_cli_bench >/dev/null
work=${TMPDIR:-/tmp}/h4rx-cli-bench
window_bench="'$top/tools/wine-run.sh' '$top/build/win64/tools/bench/h4rx_bench.exe'"
windows_cli="'$top/tools/wine-run.sh' '$top/build/win64/cli/h4rx-cli.exe'"
xvfb-run -a -s "-screen 0 1024x768x24" "$top/tools/with-wine.sh" \
    "$top/build/bench-host/tools/bench/h4rx_cli_bench" "$top/build/bench-host/cli/h4rx-cli" \
    "$work" "${H4RX_BENCH_WINDOW:-$window_bench}" "$windows_cli"
