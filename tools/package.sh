#!/bin/sh
# Builds the release packages into dist/: h4rx-<version>-win32.zip (the 32-bit
# h4rx.exe, gzip_win.exe and h4rx-cli.exe, the user guide and the licence),
# and h4rx-cli_<version>_<arch>.deb, the native command line (tools/make-deb.sh).
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh"
"$top/tools/build.sh" win32
cmake --build "$top/build/win32" --target release_package
mkdir -p "$top/dist"
cp "$top"/build/win32/h4rx-*-win32.zip "$top/dist/"

cp "$("$top/tools/make-deb.sh")" "$top/dist/"
ls "$top"/dist/h4rx-*-win32.zip "$top"/dist/h4rx-cli_*.deb
