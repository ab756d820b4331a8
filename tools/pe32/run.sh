#!/bin/sh
# run.sh PROGRAM.exe [ARGS...]: runs a 32-bit Windows program (PE32) under the
# 32-bit Wine of the i386 root and exits with its exit code. CTest uses it as
# the emulator of the win32 configuration. Outside a session (session.sh) it
# starts one for this program alone.
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
. "$here/place.sh"
if [ "${H4RX_PE32_SESSION:-}" != "$root for $top" ]; then
    exec "$here/session.sh" "$here/run.sh" "$@"
fi
xauthority=""
[ -f "$root/tmp/h4rx-xauthority" ] && xauthority=/tmp/h4rx-xauthority
# The project is mounted at the same path inside the root, so the working
# folder and every path below the project mean the same there. A start that
# Wine failed is tried once more (../wine-start.sh); emulated, every start
# is some six times slower than native, and so is the limit.
. "$here/../wine-start.sh"
wine_start pe32/run.sh 12000 "$1" chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/bin:/bin LANG=C.UTF-8 \
    WINEPREFIX=/root/wineprefix WINEDEBUG="${WINEDEBUG:--all}" \
    WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=,winemenubuilder.exe=d}" \
    DISPLAY="${DISPLAY:-}" XAUTHORITY="$xauthority" \
    /bin/sh -c 'cd "$1" 2>/dev/null || cd /; shift; exec wine "$@"' run.sh "$(pwd)" "$@"
