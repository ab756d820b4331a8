#!/bin/sh
# Checks the release package: exactly the four files, and both programs
# 32-bit Windows programs (PE32, i386) that need only system DLLs.
set -e
zip=$1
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
grep -q "Extract files with GZIP" "$unpacked/USER-GUIDE.txt"
grep -q "MIT License" "$unpacked/LICENSE.txt"
echo "$zip: the four files, both programs PE32 for i386"
