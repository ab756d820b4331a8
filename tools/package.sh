#!/bin/sh
# Builds the release package dist/h4rx-<version>-win32.zip: the 32-bit
# h4rx.exe and gzip_win.exe, the user guide and the licence.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh"
"$top/tools/build.sh" win32
cmake --build "$top/build/win32" --target release_package
mkdir -p "$top/dist"
cp "$top"/build/win32/h4rx-*-win32.zip "$top/dist/"
ls "$top"/dist/h4rx-*-win32.zip
