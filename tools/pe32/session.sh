#!/bin/sh
# session.sh COMMAND [ARGS...]: runs COMMAND where 32-bit Windows programs
# (PE32) can run, although this kernel cannot execute 32-bit code: qemu-user
# registered for i386 programs through binfmt_misc, an i386 Debian root with
# 32-bit Wine (made once for the machine and kept outside the clone, see
# place.sh), its mounts and its Wine server up. Everything it sets up is
# undone when it ends, on every way out.
# session.sh --prepare: only makes what is missing of the root, then ends.
#
# It needs root (chroot, mounts, binfmt_misc). Where a step cannot work it
# says so in one line and fails: it never skips the 32-bit tests silently.
set -e
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
. "$here/place.sh"

# Inside a session of this clone already (a runner started from one):
# nothing to set up.
if [ "${H4RX_PE32_SESSION:-}" = "$root for $top" ]; then
    exec "$@"
fi

fail() {
    echo "pe32: $*; the 32-bit (PE32) tests cannot run" >&2
    exit 1
}
[ "$(id -u)" -eq 0 ] || fail "needs root (chroot, bind mounts, binfmt_misc) and this is $(id -un)"
qemu=$(command -v qemu-i386-static) || fail "qemu-i386-static is missing (tools/setup.sh installs it)"
for tool in debootstrap unshare chroot flock gcc; do
    command -v $tool >/dev/null || fail "$tool is missing (tools/setup.sh installs it)"
done

# The mounts live in a mount namespace of this session's own: they end with
# it even if it is killed, and are never seen from outside, so deleting
# the root from another shell can never reach through them into /dev or the
# project, and each clone's session sees its own clone inside the shared
# root. In a chroot "/" is no mount point and cannot be made private; there
# the mounts are private already unless something is shared.
if [ -z "${H4RX_PE32_NAMESPACE:-}" ]; then
    export H4RX_PE32_NAMESPACE=1
    if unshare --mount --propagation private true 2>/dev/null; then
        exec unshare --mount --propagation private "$0" "$@"
    fi
    grep -q ' shared:' /proc/self/mountinfo &&
        fail "cannot make a private mount namespace here"
    exec unshare --mount --propagation unchanged "$0" "$@"
fi

# One session at a time in a root, from whichever clone: they would share its
# Wine server and prefix. The lock's time tells when the root was last used.
mkdir -p "$pe32_cache"
exec 9>>"$root.lock"
if ! flock -n 9; then
    echo "pe32: another session is using $root; waiting for it..."
    flock 9
fi
touch "$root.lock"

. "$here/root.sh"
. "$here/mounts.sh"
. "$here/cache.sh"
. "$here/preload.sh"

binfmt=/proc/sys/fs/binfmt_misc
entry=h4rx-i386-$$
cleanup() {
    status=$?
    trap - EXIT INT TERM HUP
    if [ -f "$root/.h4rx-prefix" ] && [ -e "$root/proc/self" ]; then
        pe32_chroot WINEPREFIX=$pe32_prefix wineserver -k 2>/dev/null || true
    fi
    pe32_unmount_all
    # The registration is global to the machine: it goes with the session.
    [ -e "$binfmt/$entry" ] && echo -1 >"$binfmt/$entry"
    exit $status
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

if [ ! -e "$binfmt/register" ]; then
    mount -t binfmt_misc binfmt_misc "$binfmt" 2>/dev/null ||
        fail "this machine has no binfmt_misc (cannot mount $binfmt)"
fi
# Entries of sessions that were killed before they could remove theirs.
for old in "$binfmt"/h4rx-i386-*; do
    [ -e "$old" ] || continue
    kill -0 "${old##*-}" 2>/dev/null || echo -1 >"$old"
done
# i386 ELF programs run through qemu. F: the interpreter is opened now, so it
# also works inside the root, which has no qemu of its own.
magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
printf ':%s:M::%s:%s:%s:F\n' "$entry" "$magic" "$mask" "$qemu" >"$binfmt/register" 2>/dev/null ||
    fail "cannot register qemu-i386-static with binfmt_misc"

started=$(date +%s)
damage=$(pe32_damage)
if [ -n "$damage" ]; then
    echo "pe32: the root $root is not whole ($damage); making it again"
    pe32_remove_root "$root"
fi
pe32_remove_old_roots
pe32_bootstrap
pe32_mount_all
pe32_install_wine
pe32_install_preload
pe32_make_prefix
if [ -n "$pe32_made" ]; then
    echo "pe32: the i386 root $root is ready, made in $(($(date +%s) - started)) s"
else
    echo "pe32: the i386 root $root is ready, made before"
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
export H4RX_PE32_SESSION="$root for $top"
pe32_chroot WINEPREFIX=$pe32_prefix wineserver -k 2>/dev/null || true
pe32_chroot WINEPREFIX=$pe32_prefix wineserver -w 2>/dev/null || true
# Only this shell holds the lock: a server or program that outlives a killed
# session must not keep the next one waiting.
pe32_chroot WINEPREFIX=$pe32_prefix wineserver -p 9>&-
"$here/run.sh" cmd /c exit </dev/null >/dev/null 2>&1 9>&- || true

set +e
"$@" 9>&-
