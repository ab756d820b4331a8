#!/bin/sh
# make-deb.sh: builds h4rx-cli_<version>_<arch>.deb, the native command line
# with its man page, bash completion, copyright and changelog, and prints its
# path. It is built apart from the host tests' build (build/deb): a Release
# build without sanitizers.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
deb="$top/build/deb"
if [ ! -f "$deb/build.ninja" ]; then
    cmake -S "$top" -B "$deb" -G Ninja -DCMAKE_BUILD_TYPE=Release -DH4RX_SANITIZE=OFF \
        -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
fi
cmake --build "$deb" --target h4rx-cli h4rx_cli_package_files >&2
rm -f "$deb"/package/*.deb
(cd "$deb" && cpack -G DEB -B "$deb/package" >/dev/null)
ls "$deb"/package/h4rx-cli_*.deb
