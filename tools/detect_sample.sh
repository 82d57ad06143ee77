#!/usr/bin/env bash
# Builds the GNU Octave plug-in and finds the faces in the sample photo:
# prints one row per face (centre column, centre row, width) and the time
# per call. Installs the Debian packages it needs when they are missing.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/${TOVRINAL_BUILD_DIR:-build}"
sample="$root/tools/sample/astronaut.pgm"

"$root/tools/install_packages.sh" cmake make g++ googletest octave octave-dev

log="$build/detect_sample.log"
mkdir -p "$build"
if ! { cmake -S "$root" -B "$build" -DTOVRINAL_OCTAVE=ON &&
       cmake --build "$build" --target tovrinal_mex -j"$(nproc)"; } >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "build failed; full log in $log" >&2
    exit 1
fi

octave-cli --norc --no-history --quiet --eval "
  addpath('$build/gateway');
  fid = fopen('$sample', 'r');
  fgetl(fid);
  fields = [];
  while numel(fields) < 3
    line = fgetl(fid);
    if line(1) ~= '#', fields = [fields; sscanf(line, '%d')]; end
  end
  img = fread(fid, [fields(1), fields(2)], 'uint8=>uint8')';
  fclose(fid);
  pos = tovrinal(img);
  calls = 50;
  tic; for k = 1:calls, tovrinal(img); end; t = toc / calls;
  printf('%d face(s) in %s (%d x %d):\n', rows(pos), 'astronaut.pgm', columns(img), rows(img));
  printf('  x %4d   y %4d   width %4d\n', pos');
  printf('%.1f ms per call\n', 1000 * t);
"
