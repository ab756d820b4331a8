# Sourced by ../chroot/session.sh and ../chroot/run.sh: the session of the
# Wine 10 root needs nothing besides the root itself; its 64-bit Wine runs
# natively.
root_title="the Debian 13 root with Wine 10"
kind_tools=""
kind_start_limit_ms=2000
kind_begin() { :; }
kind_after_wine() { :; }
kind_end() { :; }
