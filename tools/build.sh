#!/bin/sh
# Configures (once) and builds the three configurations: host (native, with
# sanitizers), win64 (runs here under Wine) and win32 (the release program).
# With arguments, builds only the configurations named.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
configs=${*:-"host win64 win32"}
for config in $configs; do
    case $config in
        host) toolchain="" ;;
        win64) toolchain="-DCMAKE_TOOLCHAIN_FILE=$top/cmake/mingw-x86_64.cmake" ;;
        win32) toolchain="-DCMAKE_TOOLCHAIN_FILE=$top/cmake/mingw-i686.cmake" ;;
        *) echo "unknown configuration: $config" >&2; exit 2 ;;
    esac
    if [ ! -f "$top/build/$config/build.ninja" ]; then
        cmake -S "$top" -B "$top/build/$config" -G Ninja $toolchain >/dev/null
    fi
    echo "Building $config..."
    cmake --build "$top/build/$config"
done
# One CTest tree over all three, so that one run ends with one summary.
printf 'subdirs("host" "win64" "win32")\n' >"$top/build/CTestTestfile.cmake"
