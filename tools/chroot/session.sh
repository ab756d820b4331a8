#!/bin/sh
# session.sh KIND COMMAND [ARGS...]: runs COMMAND where the Windows programs
# of the root of that kind can run (../pe32: 32-bit Wine, emulated;
# ../wine10: Debian 13's Wine 10): the root (made once for the machine and
# kept outside the clone, see place.sh), its mounts and its Wine server up,
# with whatever the kind needs besides (its kind.sh). Everything it sets up
# is undone when it ends, on every way out.
# session.sh KIND --prepare: only makes what is missing of the root, then ends.
#
# It needs root (chroot, mounts). Where a step cannot work it says so in one
# line and fails: it never skips the root's tests silently.
set -e
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
kind=$1
shift
. "$here/place.sh"
. "$kind_dir/kind.sh"

# Inside a session of this kind and clone already (a runner started from
# one): nothing to set up.
session_mark="$root for $top"
eval "session_now=\${H4RX_SESSION_$kind:-}"
if [ "$session_now" = "$session_mark" ]; then
    exec "$@"
fi

fail() {
    echo "$kind: $*; the tests of $root_title cannot run" >&2
    exit 1
}
[ "$(id -u)" -eq 0 ] || fail "needs root (chroot, bind mounts) and this is $(id -un)"
for tool in debootstrap unshare chroot flock $kind_tools; do
    command -v "$tool" >/dev/null || fail "$tool is missing (tools/setup.sh installs it)"
done

# The mounts live in a mount namespace of this session's own: they end with
# it even if it is killed, and are never seen from outside, so deleting
# the root from another shell can never reach through them into /dev or the
# project, and each clone's session sees its own clone inside the shared
# root. In a chroot "/" is no mount point and cannot be made private; there
# the mounts are private already unless something is shared. Inside another
# kind's session (one root's session runs the next), what is shared is that
# session's own copy of the project (mounts.sh), made after it checked the
# machine's mounts.
eval "namespace_now=\${H4RX_NAMESPACE_$kind:-}"
if [ -z "$namespace_now" ]; then
    export "H4RX_NAMESPACE_$kind=1"
    if unshare --mount --propagation private true 2>/dev/null; then
        exec unshare --mount --propagation private "$0" "$kind" "$@"
    fi
    if [ -z "${H4RX_PRIVATE_MOUNTS:-}" ] && grep -q ' shared:' /proc/self/mountinfo; then
        fail "cannot make a private mount namespace here"
    fi
    exec unshare --mount --propagation unchanged "$0" "$kind" "$@"
fi
export H4RX_PRIVATE_MOUNTS=1

# One session at a time in a root, from whichever clone: they would share its
# Wine server and prefix. The lock's time tells when the root was last used.
mkdir -p "$root_cache"
exec 9>>"$root.lock"
if ! flock -n 9; then
    echo "$kind: another session is using $root; waiting for it..."
    flock 9
fi
touch "$root.lock"

. "$kind_dir/root.sh"
. "$here/steps.sh"
. "$here/mounts.sh"
. "$here/cache.sh"

cleanup() {
    status=$?
    trap - EXIT INT TERM HUP
    if [ -f "$root/.h4rx-prefix" ] && [ -e "$root/proc/self" ]; then
        root_chroot WINEPREFIX=$root_prefix wineserver -k 2>/dev/null || true
    fi
    root_unmount_all
    kind_end
    exit $status
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

kind_begin
started=$(date +%s)
damage=$(root_damage)
if [ -n "$damage" ]; then
    echo "$kind: the root $root is not whole ($damage); making it again"
    root_remove "$root"
fi
root_remove_old
root_bootstrap
root_mount_all
root_install_wine
kind_after_wine
root_make_prefix
wine_version=$(root_chroot WINEPREFIX=$root_prefix wine --version 2>/dev/null || echo "no Wine")
if [ -n "$root_made" ]; then
    echo "$kind: $root_title $root is ready, made in $(($(date +%s) - started)) s; $wine_version"
else
    echo "$kind: $root_title $root is ready, made before; $wine_version"
fi
[ "$1" = --prepare ] && exit 0

# The X display of the command (xvfb-run's, usually) for the root's programs.
rm -f "$root/tmp/h4rx-xauthority"
if [ -n "${XAUTHORITY:-}" ] && [ -f "$XAUTHORITY" ]; then
    cp "$XAUTHORITY" "$root/tmp/h4rx-xauthority"
fi

# A server left from an earlier session can make windows invisible; a
# persistent one then keeps program starts fast. Wine's own services start
# now, with no terminal or pipe attached: started by a test, they would hold
# its output pipe open.
export "H4RX_SESSION_$kind=$session_mark"
root_chroot WINEPREFIX=$root_prefix wineserver -k 2>/dev/null || true
root_chroot WINEPREFIX=$root_prefix wineserver -w 2>/dev/null || true
# Only this shell holds the lock: a server or program that outlives a killed
# session must not keep the next one waiting.
root_chroot WINEPREFIX=$root_prefix wineserver -p 9>&-
"$here/run.sh" "$kind" cmd /c exit </dev/null >/dev/null 2>&1 9>&- || true
echo "$kind_tests run on $wine_version, in $root_title"

set +e
"$@" 9>&-
