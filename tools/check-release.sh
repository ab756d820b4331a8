#!/bin/sh
# Checks that each program given is a 32-bit Windows program (PE32, i386)
# that needs no DLL beyond the system's own.
status=0
for exe in "$@"; do
    kind=$(file -b "$exe")
    case $kind in
        "PE32 executable (GUI) Intel 80386"*|"PE32 executable (console) Intel 80386"*) ;;
        *) echo "$exe: not a PE32 i386 program: $kind"; status=1 ;;
    esac
    for dll in $(i686-w64-mingw32-objdump -p "$exe" | sed -n 's/.*DLL Name: //p'); do
        case $(echo "$dll" | tr 'A-Z' 'a-z') in
            kernel32.dll|user32.dll|gdi32.dll|comctl32.dll|comdlg32.dll|shell32.dll|\
            advapi32.dll|msvcrt.dll|ole32.dll|oleaut32.dll|shlwapi.dll|uxtheme.dll) ;;
            *) echo "$exe: needs $dll, which is not a system DLL"; status=1 ;;
        esac
    done
    [ $status -eq 0 ] && echo "$exe: $kind, system DLLs only"
done
exit $status
