# Sourced by session.sh: the steps that make the i386 Debian root with 32-bit
# Wine and its prefix, inside build/. Each step leaves a mark when it is done,
# so a second run that finds everything ready does nothing; a step cut short
# is done again. Expects $top, $root, $here and a registered binfmt entry.

# debootstrap's own mirror choice: the machine's Debian mirror, else the default.
pe32_mirror() {
    mirror=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1)
    [ -n "$mirror" ] || mirror=$(awk '$1 == "deb" {print $2; exit}' /etc/apt/sources.list 2>/dev/null)
    echo "${mirror:-http://deb.debian.org/debian}"
}

# True when something is mounted at or below the folder (as this namespace sees it).
pe32_has_mounts() {
    awk -v dir="$1" '$5 == dir || index($5, dir "/") == 1 {found = 1} END {exit !found}' \
        /proc/self/mountinfo
}

# Deletes a root that a cut-short debootstrap left. Never while anything is
# mounted inside it: a delete through a bind mount of /dev or of the project
# would remove what lies behind it.
pe32_remove_root() {
    if pe32_has_mounts "$root"; then
        echo "pe32: $root has mounts inside it; not deleting it" >&2
        return 1
    fi
    rm -rf --one-file-system "$root"
}

pe32_bootstrap() {
    [ -f "$root/.h4rx-debootstrap" ] && return 0
    [ -e "$root" ] && pe32_remove_root
    pe32_made=1
    echo "pe32: making the i386 Debian root $root (once; a few minutes)..."
    mkdir -p "$root"
    if ! debootstrap --arch=i386 --variant=minbase bookworm "$root" "$(pe32_mirror)" \
        >"$top/build/pe32root.log" 2>&1; then
        echo "pe32: debootstrap failed; see $top/build/pe32root.log" >&2
        return 1
    fi
    touch "$root/.h4rx-debootstrap"
}

# Runs a command inside the root, with a plain environment.
pe32_chroot() {
    chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin \
        DEBIAN_FRONTEND=noninteractive LANG=C.UTF-8 "$@"
}

pe32_install_wine() {
    [ -f "$root/.h4rx-wine" ] && return 0
    pe32_made=1
    echo "pe32: installing 32-bit Wine in the root (once)..."
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    # An install cut short leaves dpkg waiting to be finished first.
    pe32_chroot dpkg --configure -a >>"$top/build/pe32root.log" 2>&1 || true
    if ! { pe32_chroot apt-get update -qq &&
        pe32_chroot apt-get install -y -qq --no-install-recommends wine wine32 fonts-wine; } \
        >>"$top/build/pe32root.log" 2>&1; then
        echo "pe32: installing Wine in the root failed; see $top/build/pe32root.log" >&2
        return 1
    fi
    pe32_chroot apt-get clean
    touch "$root/.h4rx-wine"
}

# The preload library that closes qemu's gaps, built for i386 on the host and
# loaded into every process of the root. Rebuilt whenever its source changes;
# a new build must pass the thread check before anything runs on it.
pe32_install_preload() {
    lib=/usr/local/lib/h4rx-qemu-gaps.so
    check=/usr/local/lib/h4rx-thread-check
    mkdir -p "$root/usr/local/lib"
    if ! gcc -m32 -shared -fPIC -O2 -fno-stack-protector -Wall -Wextra -Werror \
        -o "$root$lib.new" "$here/qemu-gaps.c" -ldl ||
        ! gcc -m32 -O2 -pthread -Wall -Wextra -Werror -o "$root$check" "$here/thread-check.c"; then
        echo "pe32: cannot build the i386 preload library (gcc -m32, from gcc-multilib)" >&2
        return 1
    fi
    if cmp -s "$root$lib.new" "$root$lib" && [ -f "$root/etc/ld.so.preload" ]; then
        rm -f "$root$lib.new"
        return 0
    fi
    mv "$root$lib.new" "$root$lib"
    echo "$lib" >"$root/etc/ld.so.preload"
    if ! pe32_chroot "$check"; then
        rm -f "$root/etc/ld.so.preload"
        echo "pe32: threads in the root do not keep their own data" >&2
        return 1
    fi
}

# A network share for tests of programs and files on a UNC path, as in the
# 64-bit prefix: \\h4rxtest\c is the prefix's drive C:.
pe32_share() {
    mkdir -p "$root$pe32_prefix/dosdevices/unc/h4rxtest"
    ln -sfn ../../../drive_c "$root$pe32_prefix/dosdevices/unc/h4rxtest/c"
}

# The root's own Wine prefix, tuned for tests like the 64-bit one. The share
# is made also in prefixes that are ready already.
pe32_make_prefix() {
    if [ -f "$root/.h4rx-prefix" ]; then
        pe32_share
        return 0
    fi
    pe32_made=1
    echo "pe32: creating the 32-bit Wine prefix (once)..."
    wine_env="WINEPREFIX=$pe32_prefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=,winemenubuilder.exe=d DISPLAY="
    # shellcheck disable=SC2086
    pe32_chroot $wine_env wineboot -i >>"$top/build/pe32root.log" 2>&1 || true
    # Under Xvfb there is no window manager: unmanaged windows avoid a 2 s wait
    # whenever one is hidden or destroyed. A crash ends the process with its
    # exception code instead of opening a dialog.
    # shellcheck disable=SC2086
    pe32_chroot $wine_env wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
        >>"$top/build/pe32root.log" 2>&1
    # shellcheck disable=SC2086
    pe32_chroot $wine_env wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD \
        /d 0 /f >>"$top/build/pe32root.log" 2>&1
    # shellcheck disable=SC2086
    pe32_chroot $wine_env wineserver -w
    if [ ! -d "$root$pe32_prefix/drive_c/windows/Fonts" ]; then
        echo "pe32: the 32-bit Wine prefix was not created; see $top/build/pe32root.log" >&2
        return 1
    fi
    # The window is designed in "MS Sans Serif": the prefix gets Wine's own copy.
    cp "$root"/usr/share/wine/fonts/* "$root$pe32_prefix/drive_c/windows/Fonts/"
    pe32_share
    touch "$root/.h4rx-prefix"
}

# What the root's programs see of the machine: its own /proc, the devices and
# the X server's sockets, and the project at the same path as outside, so
# that a path handed to Wine as Z:<path> means the same file in both.
pe32_mount_all() {
    pe32_mount_once "$root/proc" -t proc proc
    pe32_mount_once "$root/sys" --bind /sys
    pe32_mount_once "$root/dev" --bind /dev
    [ -d /tmp/.X11-unix ] && pe32_mount_once "$root/tmp/.X11-unix" --bind /tmp/.X11-unix
    pe32_mount_once "$root$top" --bind "$top"
}

pe32_mount_once() {
    target=$1
    shift
    awk -v dir="$target" '$5 == dir {found = 1} END {exit !found}' /proc/self/mountinfo && return 0
    mkdir -p "$target"
    mount "$@" "$target"
}

# Unmounts everything below the root, the deepest first.
pe32_unmount_all() {
    awk -v dir="$root" 'index($5, dir "/") == 1 {print $5}' /proc/self/mountinfo | sort -r |
        while read -r escaped; do
            mounted=$(printf '%b' "$escaped")
            umount "$mounted" 2>/dev/null || umount -l "$mounted"
        done
}
