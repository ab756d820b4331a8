# Sourced by ../chroot/session.sh and ../chroot/run.sh: what the session of
# the i386 root needs besides the root itself. This kernel cannot execute
# 32-bit code: qemu-user runs the root's i386 programs, registered with
# binfmt_misc for the session's time, and a small preloaded library
# (preload.sh) closes the gaps of qemu that Wine trips over.
root_title="the i386 Debian 12 root"
# The tests that run there (the win32 configuration's).
kind_tests="win32.* tests"
kind_tools="qemu-i386-static gcc"
# Emulated, every start is some six times slower than native, and so is the
# time within which a start that Wine failed has ended (../wine-start.sh).
kind_start_limit_ms=12000

binfmt=/proc/sys/fs/binfmt_misc
entry=h4rx-i386-$$

kind_begin() {
    qemu=$(command -v qemu-i386-static)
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
}

kind_after_wine() {
    . "$kind_dir/preload.sh"
    root_install_preload
}

# The registration is global to the machine: it goes with the session.
kind_end() {
    if [ -e "$binfmt/$entry" ]; then echo -1 >"$binfmt/$entry"; fi
}
