#!/bin/sh
# Builds all three configurations and runs every test: the host tests
# natively, the win64 tests under this machine's Wine and Xvfb, the win32
# tests (the release programs themselves) under 32-bit Wine emulated in an
# i386 root, the win64 build's window, robot and twin tests once more under
# Wine 10 in a Debian 13 root (wine10.*), and the checks of the release
# programs and package.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh"
# The roots are made while the sources build: once for the machine (mostly
# downloads and package installs), as they are kept outside the clone
# (tools/chroot/place.sh); later runs only check them.
mkdir -p "$top/build"
for kind in pe32 wine10; do
    "$top/tools/$kind/session.sh" --prepare >"$top/build/$kind-setup.log" 2>&1 &
    eval "${kind}_setup=\$!"
done
"$top/tools/build.sh"
for kind in pe32 wine10; do
    eval "setup=\$${kind}_setup"
    if ! wait "$setup"; then
        cat "$top/build/$kind-setup.log" >&2
        exit 1
    fi
    cat "$top/build/$kind-setup.log"
done
cd "$top/build"
# Every test runs once: a failure is a failure. (The one start that Wine
# itself can fail is tried again where programs are started, in
# tools/wine-run.sh and tools/chroot/run.sh, and each such retry says so.)
# The 64-bit Wine server starts inside the roots' sessions' mount namespace,
# so that it sees what tests mount there (the small disk of the window tests).
# Each session says which Wine its group of tests runs on.
exec xvfb-run -a -s "-screen 0 1024x768x24" "$top/tools/pe32/session.sh" \
    "$top/tools/wine10/session.sh" "$top/tools/with-wine.sh" ctest --output-on-failure -j2
