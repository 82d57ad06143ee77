#!/usr/bin/env bash
# Measures the detector against its peers from a clean Release build and
# writes everything into one folder:
#   quality.md, points.csv, roc.png   detection rate and false positives on the
#                                     labelled validation photos, and the found
#                                     rate by eye distance (tools/eval)
#   losses/                           where tovrinal loses each face (tools/eval/lossreport)
#   speed.md                          time and peak memory per image, one process
#                                     per detector, as ratios to tovrinal (bench/peers)
#   parts.txt, cascade.md             the detector's parts and its stages (bench/)
#   report.md                         all of it, with the date, machine and commit
# Usage: tools/measure.sh [DATA [OUT]]   (defaults ../shared/data and build/measure/results)
# JOBS=N limits the build to N parallel jobs (default: all cores).
# Installs the Debian packages it needs when they are missing.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
data=$(cd "${1:-$root/../shared/data}" && pwd)
out=${2:-$root/build/measure/results}
build="$root/build/measure"

"$root/tools/install_packages.sh" cmake make g++ googletest libbenchmark-dev libstb-dev \
    libopencv-dev opencv-data libdlib-dev gnuplot-nox

rm -rf "$build"
mkdir -p "$build" "$out"
log="$build/build.log"
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTOVRINAL_OCTAVE=OFF \
           -DTOVRINAL_DATA="$data" &&
       cmake --build "$build" -j"${JOBS:-$(nproc)}"; } >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "build failed; full log in $log" >&2
    exit 1
fi

echo "== quality (tools/eval)"
"$build/tools/eval/evaluate" --data "$data" --out "$out"
echo "== where faces are lost (tools/eval/lossreport)"
"$build/tools/eval/lossreport" --data "$data" --out "$out/losses"
echo "== speed and memory, one process per detector (bench/peers)"
"$build/bench/peers/bench_compare" --data "$data" --out "$out/speed.md"
echo "== parts (bench/parts)"
"$build/bench/parts/bench_parts" --data "$data" | tee "$out/parts.txt"
echo "== stages (bench/cascade)"
"$build/bench/cascade/cascade_profile" --data "$data" | tee "$out/cascade.md"

{
    echo "# tovrinal measured"
    echo
    echo "- date: $(date -u '+%Y-%m-%d %H:%M UTC')"
    echo "- commit: $(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo unknown)"
    echo "- machine: $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)," \
         "$(nproc) cores, $(awk '/MemTotal/ {printf "%.0f GiB", $2 / 1048576}' /proc/meminfo)," \
         "$(. /etc/os-release && echo "$PRETTY_NAME"), $(g++ -dumpfullversion 2>/dev/null | sed 's/^/g++ /')"
    echo
    echo "## Quality"
    echo
    sed -e '/^# /d' -e 's/^## /### /' "$out/quality.md"
    echo
    echo "![ROC](roc.png)"
    echo
    echo "## Where faces are lost"
    echo
    sed -e '/^# /d' -e 's/^## /### /' "$out/losses/loss.md"
    echo
    echo "## Speed and memory"
    echo
    sed -e '/^# /d' -e 's/^## /### /' "$out/speed.md"
    echo
    echo "## Stages"
    echo
    sed -e '/^# /d' -e 's/^## /### /' "$out/cascade.md"
} >"$out/report.md"
echo "report: $out/report.md"
