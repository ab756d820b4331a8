#!/bin/sh
# Builds all three configurations and runs every test: the host tests
# natively, the win64 tests under Wine and Xvfb, the checks of the release program.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh"
"$top/tools/build.sh"
cd "$top/build"
exec xvfb-run -a -s "-screen 0 1024x768x24" "$top/tools/with-wine.sh" \
    ctest --output-on-failure -j2
