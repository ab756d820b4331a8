#!/bin/sh
# cli-twin.sh WINE_RUN ROBOT H4RX GZIP_WIN CLI_EXE CLI_NATIVE ARCHIVE STAGE
#
# Extracts ARCHIVE in full three ways, with each option set the command line
# mirrors: through the real window with gzip_win.exe (driven by the robot),
# with the Windows h4rx-cli.exe under Wine (WINE_RUN starts a program under
# the Wine of the test: ../wine-run.sh, ../wine10/run.sh), and with the
# native h4rx-cli. The
# three trees below STAGE must be the same, name for name and byte for byte,
# empty folders included, and each command line must report as many entries
# not written as the window does.
set -u
run=$1 robot=$2 h4rx=$3 gzip_win=$4 cli_exe=$5 cli_native=$6 archive=$7 stage=$8
if [ ! -x "$cli_native" ]; then
    echo "$cli_native is missing: build the host configuration too (tools/build.sh host)"
    exit 1
fi
rm -rf "$stage"
mkdir -p "$stage"
"$run" "$robot" extract-with-each-option "Z:$h4rx" "Z:$stage" "Z:$gzip_win" "Z:$archive" \
    >"$stage-window.log" || { cat "$stage-window.log"; exit 1; }
cat "$stage-window.log"

status=0
# An exit code above 1 means the command line did not get through the archive.
expect_run() {
    "$@"
    code=$?
    if [ $code -gt 1 ]; then
        echo "FAILED: exit code $code from: $*"
        status=1
    fi
}
for set in defaults flat no-extensions no-gunzip; do
    flag="--$set"
    [ "$set" = defaults ] && flag=""
    expect_run "$run" "$cli_exe" extract -q $flag "Z:$archive" -o "Z:$stage/cli-windows/$set" \
        2>"$stage/cli-windows-$set.err"
    expect_run "$cli_native" extract -q $flag "$archive" -o "$stage/cli-linux/$set" \
        2>"$stage/cli-linux-$set.err"
    window_count=$(sed -n "s/^not written with $set: //p" "$stage-window.log" | tr -d '\r')
    for twin in cli-windows cli-linux; do
        # The entries the window counts as not written: refused names and
        # outputs that could not be made.
        count=$(grep -c -E ': (not written: its (name|path)|cannot create) ' "$stage/$twin-$set.err")
        if [ "$count" = "$window_count" ]; then
            echo "$set: $twin reports $count entries not written, as the window does"
        else
            echo "FAILED: $set: $twin reports $count entries not written, the window $window_count"
            sed 's/^/    /' "$stage/$twin-$set.err"
            status=1
        fi
        if diff -r "$stage/window/$set" "$stage/$twin/$set"; then
            echo "$set: $twin makes the window's tree ($(find "$stage/window/$set" | wc -l) names)"
        else
            echo "FAILED: $set: $twin's tree differs from the window's"
            status=1
        fi
    done
done
exit $status
