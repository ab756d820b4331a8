# Sourced by session.sh: the roots kept in the machine's cache (place.sh). A
# root whose marks say a step is done, although what the step made is gone
# (a file deleted by hand, a disk cleaner, a copy cut short), is found at
# every session start, before anything runs in it, and made again. Expects
# $root, $pe32_cache and root.sh's settings.

# Prints the first file that a package installed in the root and that is
# missing now; nothing when all are there. Looks through dpkg's own lists.
pe32_missing_package_file() {
    for package in "$@"; do
        list=$root/var/lib/dpkg/info/$package:$pe32_arch.list
        [ -f "$list" ] || list=$root/var/lib/dpkg/info/$package.list
        if [ ! -f "$list" ]; then
            echo "/var/lib/dpkg/info/$package.list"
            return
        fi
        while IFS= read -r file; do
            if [ ! -e "$root$file" ] && [ ! -L "$root$file" ]; then
                echo "$file"
                return
            fi
        done <"$list"
    done
}

# Prints what is wrong with the parts of the root that its marks say are
# done; nothing when it is whole, or when there is nothing yet.
pe32_damage() {
    [ -f "$root/.h4rx-debootstrap" ] || return 0
    missing=$(pe32_missing_package_file libc6 dash coreutils dpkg apt)
    [ -z "$missing" ] || { echo "$missing is missing"; return; }
    [ -f "$root/.h4rx-wine" ] || return 0
    # shellcheck disable=SC2086
    missing=$(pe32_missing_package_file $pe32_wine_packages libwine)
    [ -z "$missing" ] || { echo "$missing is missing"; return; }
    [ -f "$root/.h4rx-prefix" ] || return 0
    for file in system.reg user.reg drive_c/windows/system32/kernel32.dll \
        drive_c/windows/Fonts/ms_sans_serif.ttf; do
        [ -f "$root$pe32_prefix/$file" ] || { echo "$pe32_prefix/$file is missing"; return; }
    done
}

# Roots of other steps (older or newer clones) stay for those clones: the
# newest other one is kept, any older one is removed, but never while a
# session holds its lock. The time of a root's lock file is its last use.
pe32_remove_old_roots() {
    kept=0
    # shellcheck disable=SC2012
    ls -t "$pe32_cache" | sed -n 's/^\(pe32root-[0-9a-f]*\)\.lock$/\1/p' | while read -r other; do
        [ "$pe32_cache/$other" = "$root" ] && continue
        [ -d "$pe32_cache/$other" ] || continue
        if [ $kept -lt 1 ]; then
            kept=$((kept + 1))
            continue
        fi
        (
            flock -n 8 || exit 0
            echo "pe32: removing $pe32_cache/$other, a root no clone has used since $(date -r "$pe32_cache/$other.lock" '+%F %R')"
            pe32_remove_root "$pe32_cache/$other" && rm -f "$pe32_cache/$other.log"
        ) 8<"$pe32_cache/$other.lock"
    done
}
