# Sourced by ../chroot/session.sh and ../chroot/run.sh: the session of the
# Wine 10 root needs nothing besides the root itself; its 64-bit Wine runs
# natively.
root_title="the Debian 13 root with Wine 10"
# The tests that run there: the win64 build's window, robot and twin tests again.
kind_tests="wine10.* tests"
kind_tools=""
kind_start_limit_ms=2000
kind_begin() { :; }
kind_after_wine() { :; }
kind_end() { :; }
