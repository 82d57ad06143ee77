#!/usr/bin/env bash
# Builds the core's libFuzzer target with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer and fuzzes it for SECONDS (default 60), starting
# from the checked-in seeds in tests/fuzz/corpus. New inputs go to
# build/fuzz/corpus, which later runs start from as well; a failing input is
# saved in build/fuzz/artifacts/ and printed in base64, and the script fails.
# Usage: tools/fuzz.sh [SECONDS [PROCESSES]]   (parallel fuzzing processes, default 1)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
workers=${2:-1}
dir="$root/build/fuzz"
cxx=$(command -v clang++ || command -v clang++-14 || true)
if [ -z "$cxx" ]; then
    echo "clang++ not found (Debian packages clang and libclang-rt-14-dev)"
    exit 1
fi

echo "== fuzz ($seconds s)"
mkdir -p "$dir/corpus" "$dir/artifacts"
log="$dir/fuzz.log"
if ! { cmake -S "$root" -B "$dir" -DCMAKE_CXX_COMPILER="$cxx" -DTOVRINAL_FUZZ=ON -DTOVRINAL_SANITIZE=ON \
        -DTOVRINAL_OCTAVE=OFF -DTOVRINAL_TOOLS=OFF &&
       cmake --build "$dir" -j"$(nproc)" --target fuzz_detection; } >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz build failed: $dir"
    exit 1
fi

# Inputs up to 16 KiB; slow inputs (large images under the sanitizers take
# seconds) are not findings, inputs that take over 5 minutes are.
options=(-max_total_time="$seconds" -max_len=16384 -timeout=300 -report_slow_units=300
         -rss_limit_mb=4096 -artifact_prefix="$dir/artifacts/" -print_final_stats=1)
[ "$workers" -le 1 ] || options+=(-fork="$workers")
rm -f "$dir"/artifacts/*
if ! "$dir/tests/fuzz/fuzz_detection" "${options[@]}" \
        "$dir/corpus" "$root/tests/fuzz/corpus" >"$log" 2>&1; then
    tail -n 80 "$log"
    for f in "$dir"/artifacts/*; do
        [ -e "$f" ] || continue
        echo "failing input $f, base64:"
        base64 -w 0 "$f"
        echo
    done
    echo "the fuzzer found a failure; replay it with: $dir/tests/fuzz/fuzz_detection FILE"
    exit 1
fi
grep -E '^Done|number_of_executed_units|new_units_added|peak_rss' "$log" || true
