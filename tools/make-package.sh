#!/bin/sh
# make-package.sh ZIP H4RX_EXE GZIP_WIN_EXE H4RX_CLI_EXE GUIDE LICENCE: packs
# the release files under the names a user sees, with Windows line ends for the
# texts. The programs go in as given: the build strips them once, into
# build/win32/release/, and the tests drive those very files.
set -e
zip=$1
staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
cp "$2" "$staging/h4rx.exe"
cp "$3" "$staging/gzip_win.exe"
cp "$4" "$staging/h4rx-cli.exe"
sed 's/$/\r/' "$5" >"$staging/USER-GUIDE.txt"
sed 's/$/\r/' "$6" >"$staging/LICENSE.txt"
rm -f "$zip"
(cd "$staging" && zip -q -X "$zip" h4rx.exe gzip_win.exe h4rx-cli.exe USER-GUIDE.txt LICENSE.txt)
