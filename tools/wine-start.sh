# Sourced by wine-run.sh and pe32/run.sh: starts a Windows program under
# Wine and, in the one case where Wine itself did not start it, once more.
#
# That case, seen rarely in full test runs: the process ends almost at once
# with a failure status, having written nothing at all, not one byte on
# stdout or stderr. A program that Wine did start and that failed has said
# something first (every test program prints its banner before its first
# case) or has taken longer; it is never started again, nor is one that
# succeeded. Each retry says so in a line of its own on stderr, which CTest
# keeps in the test's output; the second start's result is final.
#
# The output goes through as it comes (a test killed for hanging still shows
# what it printed): two relays copy it on and note whether any came.

# wine_start WHO LIMIT_MS PROGRAM COMMAND...: runs COMMAND, which starts
# PROGRAM under Wine, and exits with its status. WHO names the script in the
# retry line; LIMIT_MS is how soon a start that Wine failed has ended.
wine_start() {
    who=$1
    limit_ms=$2
    program=$3
    shift 3
    relay=$(mktemp -d "${TMPDIR:-/tmp}/h4rx-wine-start.XXXXXX") &&
        mkfifo "$relay/out" "$relay/err" || exec "$@"
    tee "$relay/out.seen" <"$relay/out" &
    out_relay=$!
    tee "$relay/err.seen" <"$relay/err" >&2 &
    err_relay=$!
    begun=$(date +%s%N)
    # In a subshell of its own: the shell's note of a program killed by a
    # signal ("Quit") then goes to the real stderr, not into the relay.
    ("$@") >"$relay/out" 2>"$relay/err"
    status=$?
    took_ms=$((($(date +%s%N) - begun) / 1000000))
    # Whatever the program wrote is through the relays once they end, which
    # is at once unless a process it left behind holds its output open. Such
    # a process is Wine's desktop (explorer.exe) where this program was the
    # one to start it: it stays while any Wine program runs, a long test
    # beside this one too, and the test's output would stay open with it.
    # The relays have two seconds for what the program wrote, then end.
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        kill -0 $out_relay 2>/dev/null || kill -0 $err_relay 2>/dev/null || break
        sleep 0.2
    done
    kill $out_relay $err_relay 2>/dev/null
    if [ $status -eq 0 ] || [ $took_ms -ge "$limit_ms" ]; then
        rm -rf "$relay"
        exit $status
    fi
    if [ -s "$relay/out.seen" ] || [ -s "$relay/err.seen" ]; then
        rm -rf "$relay"
        exit $status
    fi
    rm -rf "$relay"
    echo "$who: Wine did not start $program (status $status after $took_ms ms, no output); starting it once more" >&2
    exec "$@"
}
