#!/bin/sh
# check-package.sh ZIP [H4RX_EXE]: checks the release package: exactly the
# four files, both programs 32-bit Windows programs (PE32, i386) that need only
# system DLLs, and, if given, its h4rx.exe byte for byte the program the tests drove.
set -e
zip=$1
driven=$2
listed=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
expected="LICENSE.txt USER-GUIDE.txt gzip_win.exe h4rx.exe "
if [ "$listed" != "$expected" ]; then
    echo "$zip holds: $listed; expected: $expected"
    exit 1
fi
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
unzip -q "$zip" -d "$unpacked"
"$(dirname "$0")/check-release.sh" "$unpacked/h4rx.exe" "$unpacked/gzip_win.exe"
if [ -n "$driven" ] && ! cmp -s "$unpacked/h4rx.exe" "$driven"; then
    echo "$zip: its h4rx.exe is not the program the tests drove ($driven)"
    exit 1
fi
grep -q "Extract files with GZIP" "$unpacked/USER-GUIDE.txt"
grep -q "MIT License" "$unpacked/LICENSE.txt"
echo "$zip: the four files, both programs PE32 for i386"
