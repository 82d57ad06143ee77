#!/usr/bin/env bash
# Installs what the tests need on Debian 12 and runs every test suite in five
# builds: 64-bit with the Octave plug-in and the tools, 32-bit x86 (the
# plug-in's reference platform: the same numbers must come out), the 32-bit
# and 64-bit Windows plug-ins and suites cross-built with MinGW-w64 and run
# under Wine (their plug-ins must answer as the 64-bit build does), and
# 64-bit under AddressSanitizer and UndefinedBehaviorSanitizer. Then it
# fuzzes the core for a bounded time (FUZZ_SECONDS, default 60) in a clang
# build under both sanitizers.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install_packages.sh" cmake make g++ g++-multilib googletest libbenchmark-dev \
    libstb-dev octave octave-dev libopencv-dev opencv-data libdlib-dev gnuplot-nox \
    clang libclang-rt-14-dev \
    g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix wine wine64 wine32:i386

jobs=${JOBS:-$(nproc)}  # parallel build and test jobs
run_suite() {
    local dir=$1
    shift
    echo "== $(basename "$dir")"
    suite_start=$(date +%s)
    mkdir -p "$dir"
    local log="$dir/suite.log"
    if ! { cmake -S "$root" -B "$dir" "$@" && cmake --build "$dir" -j"$jobs"; } >"$log" 2>&1; then
        tail -n 60 "$log"
        echo "build failed: $dir"
        exit 1
    fi
    if ! ctest --test-dir "$dir" --output-on-failure -j"$jobs" >"$log" 2>&1; then
        cat "$log"
        exit 1
    fi
    tail -n 3 "$log"
    echo "   $(( $(date +%s) - suite_start )) s"
}

start=$(date +%s)
run_suite "$root/build/test-64"
run_suite "$root/build/test-32" -DCMAKE_CXX_FLAGS="-m32 -msse2 -mfpmath=sse" \
    -DTOVRINAL_OCTAVE=OFF -DTOVRINAL_TOOLS=OFF
# One Wine prefix (1.3 GB once created) serves both Windows suites.
export WINEPREFIX="$root/build/wineprefix"
for arch in i686 x86_64; do
    run_suite "$root/build/test-windows-$arch" \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-$arch.cmake" \
        -DTOVRINAL_LINUX_BUILD="$root/build/test-64"
done
run_suite "$root/build/test-sanitize" -DTOVRINAL_SANITIZE=ON -DTOVRINAL_OCTAVE=OFF
"$root/tools/fuzz.sh" "${FUZZ_SECONDS:-60}"
echo "all suites passed in $(( $(date +%s) - start )) s"
