#!/bin/sh
# check-package.sh ZIP [DRIVEN_DIR]: checks the release package: exactly the
# five files, the three programs 32-bit Windows programs (PE32, i386) that need
# only system DLLs, h4rx-cli.exe a console program, and, if DRIVEN_DIR is given,
# each program byte for byte the one of that folder that the tests drove.
set -e
zip=$1
driven=$2
listed=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
expected="LICENSE.txt USER-GUIDE.txt gzip_win.exe h4rx-cli.exe h4rx.exe "
if [ "$listed" != "$expected" ]; then
    echo "$zip holds: $listed; expected: $expected"
    exit 1
fi
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
unzip -q "$zip" -d "$unpacked"
"$(dirname "$0")/check-release.sh" "$unpacked/h4rx.exe" "$unpacked/gzip_win.exe" \
    "$unpacked/h4rx-cli.exe"
case $(file -b "$unpacked/h4rx-cli.exe") in
    "PE32 executable (console) Intel 80386"*) ;;
    *) echo "h4rx-cli.exe is not a console program"; exit 1 ;;
esac
if [ -n "$driven" ]; then
    for program in h4rx.exe gzip_win.exe h4rx-cli.exe; do
        if ! cmp -s "$unpacked/$program" "$driven/$program"; then
            echo "$zip: its $program is not the program the tests drove ($driven/$program)"
            exit 1
        fi
    done
fi
grep -q "Extract files with GZIP" "$unpacked/USER-GUIDE.txt"
grep -q "MIT License" "$unpacked/LICENSE.txt"
echo "$zip: the five files, the programs PE32 for i386 and the ones the tests drove, h4rx-cli.exe a console program"
