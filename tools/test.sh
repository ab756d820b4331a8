#!/bin/sh
# Builds all three configurations and runs every test: the host tests
# natively, the win64 tests under Wine and Xvfb, the win32 tests (the release
# programs themselves) under 32-bit Wine emulated in an i386 root, and the
# checks of the release programs and package.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh"
# The i386 root for the 32-bit tests is made while the sources build: once
# for the machine (mostly downloads and emulated package installs), as it is
# kept outside the clone (tools/pe32/place.sh); later runs only check it.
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
# Every test runs once: a failure is a failure. (The one start that Wine
# itself can fail is tried again where programs are started, in
# tools/wine-run.sh and tools/pe32/run.sh, and each such retry says so.)
# The 64-bit Wine server starts inside the 32-bit session's mount namespace,
# so that it sees what tests mount there (the small disk of the window tests).
exec xvfb-run -a -s "-screen 0 1024x768x24" "$top/tools/pe32/session.sh" "$top/tools/with-wine.sh" \
    ctest --output-on-failure -j2
