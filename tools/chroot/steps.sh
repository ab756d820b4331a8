# Sourced by session.sh: the steps that make a Debian root with Wine and its
# prefix, for the settings of the kind's root.sh (release, architecture,
# packages). The root's name is a hash of this file and of root.sh without
# their comments (place.sh): whatever changes what these steps make must
# change a line of one of them, so that it gets a root of its own. Each step
# leaves a mark when it is done, so a run that finds everything ready does
# nothing and a step cut short is done again (cache.sh finds a root that is
# damaged although its marks are there). Expects $root, $kind, root.sh's
# settings, kind.sh's $root_title and mounts.sh.

root_prefix=/root/wineprefix

# debootstrap's own mirror choice: the machine's Debian mirror, else the default.
root_mirror() {
    mirror=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1)
    [ -n "$mirror" ] || mirror=$(awk '$1 == "deb" {print $2; exit}' /etc/apt/sources.list 2>/dev/null)
    echo "${mirror:-http://deb.debian.org/debian}"
}

root_bootstrap() {
    [ -f "$root/.h4rx-debootstrap" ] && return 0
    [ -e "$root" ] && root_remove "$root"
    root_made=1
    echo "$kind: making $root_title $root (once for the machine; a few minutes)..."
    mkdir -p "$root"
    if ! debootstrap --arch="$root_arch" --variant=minbase "$root_suite" "$root" "$(root_mirror)" \
        >"$root.log" 2>&1; then
        echo "$kind: debootstrap failed; see $root.log" >&2
        return 1
    fi
    touch "$root/.h4rx-debootstrap"
}

# Runs a command inside the root, with a plain environment.
root_chroot() {
    chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin:/usr/lib/wine \
        DEBIAN_FRONTEND=noninteractive LANG=C.UTF-8 "$@"
}

root_install_wine() {
    [ -f "$root/.h4rx-wine" ] && return 0
    root_made=1
    echo "$kind: installing Wine in $root_title (once)..."
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    # An install cut short leaves dpkg waiting to be finished first.
    root_chroot dpkg --configure -a >>"$root.log" 2>&1 || true
    # shellcheck disable=SC2086
    if ! { root_chroot apt-get update -qq &&
        root_chroot apt-get install -y -qq --no-install-recommends $root_packages; } \
        >>"$root.log" 2>&1; then
        echo "$kind: installing Wine in the root failed; see $root.log" >&2
        return 1
    fi
    root_chroot apt-get clean
    touch "$root/.h4rx-wine"
}

# A network share for tests of programs and files on a UNC path, as in the
# 64-bit prefix: \\h4rxtest\c is the prefix's drive C:.
root_share() {
    mkdir -p "$root$root_prefix/dosdevices/unc/h4rxtest"
    ln -sfn ../../../drive_c "$root$root_prefix/dosdevices/unc/h4rxtest/c"
}

# The root's own Wine prefix, tuned for tests like the 64-bit one. The share
# is made also in prefixes that are ready already. A prefix cut short is
# begun again from nothing.
root_make_prefix() {
    if [ -f "$root/.h4rx-prefix" ]; then
        root_share
        return 0
    fi
    root_made=1
    echo "$kind: creating the Wine prefix of $root_title (once)..."
    rm -rf --one-file-system "${root:?}$root_prefix"
    wine_env="WINEPREFIX=$root_prefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=,winemenubuilder.exe=d DISPLAY="
    # shellcheck disable=SC2086
    root_chroot $wine_env wineboot -i >>"$root.log" 2>&1 || true
    # Under Xvfb there is no window manager: unmanaged windows avoid a 2 s wait
    # whenever one is hidden or destroyed. A crash ends the process with its
    # exception code instead of opening a dialog.
    # shellcheck disable=SC2086
    root_chroot $wine_env wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
        >>"$root.log" 2>&1
    # shellcheck disable=SC2086
    root_chroot $wine_env wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD \
        /d 0 /f >>"$root.log" 2>&1
    # shellcheck disable=SC2086
    root_chroot $wine_env wineserver -w
    if [ ! -d "$root$root_prefix/drive_c/windows/Fonts" ]; then
        echo "$kind: the Wine prefix was not created; see $root.log" >&2
        return 1
    fi
    # The window is designed in "MS Sans Serif": the prefix gets Wine's own copy.
    cp "$root"/usr/share/wine/fonts/* "$root$root_prefix/drive_c/windows/Fonts/"
    root_share
    touch "$root/.h4rx-prefix"
}
