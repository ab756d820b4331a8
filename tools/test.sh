#!/bin/sh
# Builds all three configurations and runs every test: the host tests
# natively, the win64 tests under Wine and Xvfb, the win32 tests (the release
# programs themselves) under 32-bit Wine emulated in an i386 root, and the
# checks of the release programs and package.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh"
# The i386 root for the 32-bit tests is made (once: mostly downloads and
# emulated package installs) while the sources build.
mkdir -p "$top/build"
"$top/tools/pe32/session.sh" --prepare >"$top/build/pe32-setup.log" 2>&1 &
pe32_setup=$!
"$top/tools/build.sh"
if ! wait $pe32_setup; then
    cat "$top/build/pe32-setup.log" >&2
    exit 1
fi
cat "$top/build/pe32-setup.log"
cd "$top/build"
# Wine has, rarely, failed to start a test program at all (no output at all,
# 0.04 s; once in about a dozen full runs). A failed test is run once more, so
# such a start does not fail the run; a real fault fails both times.
exec xvfb-run -a -s "-screen 0 1024x768x24" "$top/tools/with-wine.sh" "$top/tools/pe32/session.sh" \
    ctest --output-on-failure -j2 --repeat until-pass:2
