# Sourced by session.sh: the roots kept in the machine's cache (place.sh). A
# root whose marks say a step is done, although what the step made is gone
# (a file deleted by hand, a disk cleaner, a copy cut short), is found at
# every session start, before anything runs in it, and made again. Expects
# $kind, $root, $root_cache, root.sh's settings and steps.sh.

# Prints the first of the files named in these dpkg lists (the files that
# packages installed) that is missing from the root; nothing when all are
# there. One native pass over some 13,000 names: about half a second.
root_missing_file() {
    cat "$@" | sed "s|^|$root|" | tr '\n' '\0' | xargs -0 ls -d 2>&1 >/dev/null | head -n 1 |
        sed "s|$root||"
}

# The dpkg lists of these packages, wherever the package is of the root's
# own architecture or of none.
root_lists_of() {
    for package in "$@"; do
        for list in "$root/var/lib/dpkg/info/$package:$root_arch.list" \
            "$root/var/lib/dpkg/info/$package.list"; do
            [ -f "$list" ] && echo "$list"
        done
    done
}

# Prints what is wrong with the parts of the root that its marks say are
# done, or that a debootstrap was cut short (no later step can be finished
# on it); nothing when it is whole, or when there is nothing yet. Once Wine is
# installed every package's files must be there; before, only the base
# system's, so that an install cut short is finished instead of begun anew.
root_damage() {
    if [ ! -f "$root/.h4rx-debootstrap" ]; then
        [ -e "$root" ] && echo "debootstrap was cut short"
        return 0
    fi
    if [ -f "$root/.h4rx-wine" ]; then
        set -- "$root"/var/lib/dpkg/info/*.list
    else
        # shellcheck disable=SC2046
        set -- $(root_lists_of libc6 dash coreutils dpkg apt)
    fi
    [ $# -ge 5 ] && [ -f "$1" ] || { echo "dpkg's lists of installed files are missing"; return; }
    missing=$(root_missing_file "$@")
    [ -z "$missing" ] || { echo "$missing"; return; }
    [ -f "$root/.h4rx-prefix" ] || return 0
    for file in system.reg user.reg drive_c/windows/system32/kernel32.dll \
        drive_c/windows/Fonts/ms_sans_serif.ttf; do
        [ -f "$root$root_prefix/$file" ] || { echo "$root_prefix/$file is missing"; return; }
    done
}

# Roots of other steps (older or newer clones) stay for those clones: the
# newest other one is kept, any older one is removed, but never while a
# session holds its lock. The time of a root's lock file is its last use.
root_remove_old() {
    kept=0
    # shellcheck disable=SC2012
    ls -t "$root_cache" | sed -n "s/^\\(${kind}root-[0-9a-f]*\\)\\.lock\$/\\1/p" | while read -r other; do
        [ "$root_cache/$other" = "$root" ] && continue
        [ -d "$root_cache/$other" ] || continue
        if [ $kept -lt 1 ]; then
            kept=$((kept + 1))
            continue
        fi
        (
            flock -n 8 || exit 0
            echo "$kind: removing $root_cache/$other, a root no clone has used since $(date -r "$root_cache/$other.lock" '+%F %R')"
            root_remove "$root_cache/$other" && rm -f "$root_cache/$other.log"
        ) 8<"$root_cache/$other.lock"
    done
}
