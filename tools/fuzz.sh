#!/bin/sh
# Builds the index-walk fuzz target with clang's libFuzzer and runs it.
#   tools/fuzz.sh [SECONDS]      (default 600)
# Crashing inputs land in build/fuzz/; copy them into tests/fuzz-regressions/
# so the test command replays them for ever.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
H4RX_EXTRA_PACKAGES="clang libclang-rt-dev" "$top/tools/setup.sh"
out="$top/build/fuzz"
mkdir -p "$out/corpus"
cp "$top"/tests/fuzz-regressions/* "$out/corpus/" 2>/dev/null || true
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -I"$top" \
    "$top/tools/fuzz/index_fuzz.cpp" "$top"/text/*.cpp \
    "$top/archive/FileSlots.cpp" "$top/archive/IoError.cpp" "$top/archive/EntryTable.cpp" \
    "$top/archive/IndexWalk.cpp" "$top/archive/IndexReader.cpp" "$top/archive/OsFilePosix.cpp" -o "$out/index_fuzz"
cd "$out"
./index_fuzz -max_total_time="${1:-600}" -max_len=4096 -artifact_prefix="$out/" corpus
