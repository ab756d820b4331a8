#!/bin/sh
# Builds all three configurations and runs every test: the host tests
# natively, the win64 tests under Wine and Xvfb, the checks of the release program.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh"
"$top/tools/build.sh"
cd "$top/build"
# Wine has, rarely, failed to start a test program at all (no output at all,
# 0.04 s; once in about a dozen full runs). A failed test is run once more, so
# such a start does not fail the run; a real fault fails both times.
exec xvfb-run -a -s "-screen 0 1024x768x24" "$top/tools/with-wine.sh" \
    ctest --output-on-failure -j2 --repeat until-pass:2
