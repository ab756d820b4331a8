#!/bin/sh
# Builds the fuzz targets (tests/fuzz/) with clang's libFuzzer and runs them.
#   tools/fuzz.sh [TARGET] [SECONDS]
# TARGET: index-walk, naming, extraction or pack (default: each in turn); SECONDS per target
# (default 600). Inputs that reach new code collect in build/fuzz/corpus-TARGET;
# an input that fails a check lands in build/fuzz/: copy it into
# tests/fuzz-corpus/TARGET/, which the test command replays for ever.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
case "${1:-}" in
    index-walk | naming | extraction | pack) targets=$1; shift ;;
    *) targets="index-walk naming extraction pack" ;;
esac
seconds=${1:-600}
H4RX_EXTRA_PACKAGES="clang libclang-rt-dev" "$top/tools/setup.sh"
out="$top/build/fuzz"
if [ ! -f "$out/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$top" -B "$out" -G Ninja -DH4RX_FUZZ=ON -DH4RX_SANITIZE=OFF >/dev/null
fi
for target in $targets; do
    program=$(echo "$target" | tr - _)_fuzz
    cmake --build "$out" --target "$program"
    mkdir -p "$out/corpus-$target"
    # The extraction and pack report each refused entry on standard error: closed.
    mask=0
    case $target in extraction | pack) mask=3 ;; esac
    "$out/tests/$program" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
        -close_fd_mask=$mask \
        -artifact_prefix="$out/" "$out/corpus-$target" "$top/tests/fuzz-corpus/$target"
done
