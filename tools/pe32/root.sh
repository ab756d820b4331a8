# Sourced by session.sh: the steps that make the i386 Debian root with 32-bit
# Wine and its prefix. The root's name is a hash of this file without its
# comments (place.sh): whatever changes what these steps make must change a
# line here, so that it gets a root of its own. Each step leaves a mark when
# it is done, so a run that finds everything ready does nothing and a step cut
# short is done again (check.sh finds a root that is damaged although its
# marks are there). Expects $root, $here, mounts.sh and a registered binfmt
# entry.

pe32_suite=bookworm
pe32_arch=i386
pe32_wine_packages="wine wine32 fonts-wine"
pe32_prefix=/root/wineprefix

# debootstrap's own mirror choice: the machine's Debian mirror, else the default.
pe32_mirror() {
    mirror=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1)
    [ -n "$mirror" ] || mirror=$(awk '$1 == "deb" {print $2; exit}' /etc/apt/sources.list 2>/dev/null)
    echo "${mirror:-http://deb.debian.org/debian}"
}

pe32_bootstrap() {
    [ -f "$root/.h4rx-debootstrap" ] && return 0
    [ -e "$root" ] && pe32_remove_root "$root"
    pe32_made=1
    echo "pe32: making the i386 Debian root $root (once for the machine; a few minutes)..."
    mkdir -p "$root"
    if ! debootstrap --arch=$pe32_arch --variant=minbase $pe32_suite "$root" "$(pe32_mirror)" \
        >"$root.log" 2>&1; then
        echo "pe32: debootstrap failed; see $root.log" >&2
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
    pe32_chroot dpkg --configure -a >>"$root.log" 2>&1 || true
    # shellcheck disable=SC2086
    if ! { pe32_chroot apt-get update -qq &&
        pe32_chroot apt-get install -y -qq --no-install-recommends $pe32_wine_packages; } \
        >>"$root.log" 2>&1; then
        echo "pe32: installing Wine in the root failed; see $root.log" >&2
        return 1
    fi
    pe32_chroot apt-get clean
    touch "$root/.h4rx-wine"
}

# A network share for tests of programs and files on a UNC path, as in the
# 64-bit prefix: \\h4rxtest\c is the prefix's drive C:.
pe32_share() {
    mkdir -p "$root$pe32_prefix/dosdevices/unc/h4rxtest"
    ln -sfn ../../../drive_c "$root$pe32_prefix/dosdevices/unc/h4rxtest/c"
}

# The root's own Wine prefix, tuned for tests like the 64-bit one. The share
# is made also in prefixes that are ready already. A prefix cut short is
# begun again from nothing.
pe32_make_prefix() {
    if [ -f "$root/.h4rx-prefix" ]; then
        pe32_share
        return 0
    fi
    pe32_made=1
    echo "pe32: creating the 32-bit Wine prefix (once)..."
    rm -rf --one-file-system "${root:?}$pe32_prefix"
    wine_env="WINEPREFIX=$pe32_prefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=,winemenubuilder.exe=d DISPLAY="
    # shellcheck disable=SC2086
    pe32_chroot $wine_env wineboot -i >>"$root.log" 2>&1 || true
    # Under Xvfb there is no window manager: unmanaged windows avoid a 2 s wait
    # whenever one is hidden or destroyed. A crash ends the process with its
    # exception code instead of opening a dialog.
    # shellcheck disable=SC2086
    pe32_chroot $wine_env wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
        >>"$root.log" 2>&1
    # shellcheck disable=SC2086
    pe32_chroot $wine_env wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD \
        /d 0 /f >>"$root.log" 2>&1
    # shellcheck disable=SC2086
    pe32_chroot $wine_env wineserver -w
    if [ ! -d "$root$pe32_prefix/drive_c/windows/Fonts" ]; then
        echo "pe32: the 32-bit Wine prefix was not created; see $root.log" >&2
        return 1
    fi
    # The window is designed in "MS Sans Serif": the prefix gets Wine's own copy.
    cp "$root"/usr/share/wine/fonts/* "$root$pe32_prefix/drive_c/windows/Fonts/"
    pe32_share
    touch "$root/.h4rx-prefix"
}
