#!/bin/sh
# run.sh KIND PROGRAM.exe [ARGS...]: runs a Windows program under the Wine of
# the root of that kind (../pe32: 32-bit, emulated; ../wine10: Wine 10) and
# exits with its exit code. Outside a session of that kind (session.sh) it
# starts one for this program alone.
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
kind=$1
shift
. "$here/place.sh"
eval "session_now=\${H4RX_SESSION_$kind:-}"
if [ "$session_now" != "$root for $top" ]; then
    exec "$here/session.sh" "$kind" "$here/run.sh" "$kind" "$@"
fi
. "$kind_dir/kind.sh"
xauthority=""
[ -f "$root/tmp/h4rx-xauthority" ] && xauthority=/tmp/h4rx-xauthority
# The project is mounted at the same path inside the root, so the working
# folder and every path below the project mean the same there, a folder of
# locales made in the build tree (LOCPATH) too. A start that Wine failed is
# tried once more (../wine-start.sh), within the kind's time limit.
. "$here/../wine-start.sh"
wine_start "$kind/run.sh" "$kind_start_limit_ms" "$1" chroot "$root" /usr/bin/env -i HOME=/root \
    PATH=/usr/bin:/bin:/usr/lib/wine LANG=C.UTF-8 LC_ALL="${LC_ALL:-}" ${LOCPATH:+"LOCPATH=$LOCPATH"} \
    WINEPREFIX=/root/wineprefix WINEDEBUG="${WINEDEBUG:--all}" \
    WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=,winemenubuilder.exe=d}" \
    DISPLAY="${DISPLAY:-}" XAUTHORITY="$xauthority" \
    /bin/sh -c 'cd "$1" 2>/dev/null || cd /; shift; exec wine "$@"' run.sh "$(pwd)" "$@"
