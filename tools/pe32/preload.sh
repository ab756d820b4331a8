# Sourced by kind.sh: the preload library that closes qemu's gaps, built
# for i386 on the host and loaded into every process of the root. Built at
# every session start and installed when it changed, so the shared root
# always runs the library of the clone whose session it is; a new build must
# pass the thread check before anything runs on it. Expects $kind, $root,
# $kind_dir and root_chroot (../chroot/steps.sh).
root_install_preload() {
    lib=/usr/local/lib/h4rx-qemu-gaps.so
    check=/usr/local/lib/h4rx-thread-check
    mkdir -p "$root/usr/local/lib"
    if ! gcc -m32 -shared -fPIC -O2 -fno-stack-protector -Wall -Wextra -Werror \
        -o "$root$lib.new" "$kind_dir/qemu-gaps.c" -ldl ||
        ! gcc -m32 -O2 -pthread -Wall -Wextra -Werror -o "$root$check" "$kind_dir/thread-check.c"; then
        echo "$kind: cannot build the i386 preload library (gcc -m32, from gcc-multilib)" >&2
        return 1
    fi
    if cmp -s "$root$lib.new" "$root$lib" && [ -f "$root/etc/ld.so.preload" ]; then
        rm -f "$root$lib.new"
        return 0
    fi
    mv "$root$lib.new" "$root$lib"
    echo "$lib" >"$root/etc/ld.so.preload"
    if ! root_chroot "$check"; then
        rm -f "$root/etc/ld.so.preload"
        echo "$kind: threads in the root do not keep their own data" >&2
        return 1
    fi
}
