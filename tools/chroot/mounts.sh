# Sourced by session.sh: what the root's programs see of the machine, and
# removing a root safely. Expects $kind, $root and $top.

# True when something is mounted at or below the folder (as this namespace sees it).
root_has_mounts() {
    awk -v dir="$1" '$5 == dir || index($5, dir "/") == 1 {found = 1} END {exit !found}' \
        /proc/self/mountinfo
}

# Deletes a root (one cut short, damaged or of older steps). Never while
# anything is mounted inside it: a delete through a bind mount of /dev or of
# the project would remove what lies behind it.
root_remove() {
    if root_has_mounts "$1"; then
        echo "$kind: $1 has mounts inside it; not deleting it" >&2
        return 1
    fi
    rm -rf --one-file-system "$1"
}

# Its own /proc, the devices and the X server's sockets, and the clone whose
# session this is at the same path as outside, so that a path handed to Wine
# as Z:<path> means the same file in both. The root is shared by every clone
# on the machine; these mounts live in this session's mount namespace only.
root_mount_all() {
    root_mount_once "$root/proc" -t proc proc
    root_mount_once "$root/sys" --bind /sys
    root_mount_once "$root/dev" --bind /dev
    [ -d /tmp/.X11-unix ] && root_mount_once "$root/tmp/.X11-unix" --bind /tmp/.X11-unix
    # What a test mounts below the project later (the window tests' small
    # disk) is seen inside the root too: the project and its copy in the
    # root are peers, in this namespace only.
    root_mount_once "$top" --bind "$top"
    mount --make-shared "$top"
    root_mount_once "$root$top" --bind "$top"
}

root_mount_once() {
    target=$1
    shift
    awk -v dir="$target" '$5 == dir {found = 1} END {exit !found}' /proc/self/mountinfo && return 0
    mkdir -p "$target"
    mount "$@" "$target"
}

# Unmounts everything below the root, the deepest first.
root_unmount_all() {
    awk -v dir="$root" 'index($5, dir "/") == 1 {print $5}' /proc/self/mountinfo | sort -r |
        while read -r escaped; do
            mounted=$(printf '%b' "$escaped")
            umount "$mounted" 2>/dev/null || umount -l "$mounted"
        done
}
