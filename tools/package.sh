#!/bin/sh
# Builds the release packages into dist/: h4rx-<version>-win32.zip (the 32-bit
# h4rx.exe, gzip_win.exe and h4rx-cli.exe, the user guide and the licence),
# and h4rx-cli_<version>_<arch>.deb, the native command line with its man page.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh"
"$top/tools/build.sh" win32
cmake --build "$top/build/win32" --target release_package
mkdir -p "$top/dist"
cp "$top"/build/win32/h4rx-*-win32.zip "$top/dist/"

# The Debian package is built apart from the host tests' build: no sanitizers.
deb="$top/build/deb"
if [ ! -f "$deb/build.ninja" ]; then
    cmake -S "$top" -B "$deb" -G Ninja -DCMAKE_BUILD_TYPE=Release -DH4RX_SANITIZE=OFF \
        -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
fi
cmake --build "$deb" --target h4rx-cli h4rx_cli_man
rm -f "$deb"/package/*.deb
(cd "$deb" && cpack -G DEB -B "$deb/package" >/dev/null)
cp "$deb"/package/*.deb "$top/dist/"
ls "$top"/dist/h4rx-*-win32.zip "$top"/dist/h4rx-cli_*.deb
