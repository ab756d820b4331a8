#!/bin/sh
# run.sh PROGRAM.exe [ARGS...]: runs a Windows program under the Wine of this
# kind's root (../chroot/run.sh).
exec "$(dirname "$0")/../chroot/run.sh" pe32 "$@"
