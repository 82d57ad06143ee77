#!/usr/bin/env bash
# Runs a Windows program of a cross build under Wine: wine_run.sh PROGRAM ARGS...
# The Wine prefix lies in the build folder that holds the program (the first
# folder above it with a CMakeCache.txt), unless WINEPREFIX is set. The first
# run creates it; parallel runs wait for that instead of racing it.
set -euo pipefail

if [ -z "${WINEPREFIX:-}" ]; then
    dir=$(cd "$(dirname "$1")" && pwd)
    while [ "$dir" != / ] && [ ! -f "$dir/CMakeCache.txt" ]; do
        dir=$(dirname "$dir")
    done
    [ "$dir" != / ] || dir=$HOME
    export WINEPREFIX="$dir/wineprefix"
fi
export WINEDEBUG=-all
# No Mono or Gecko: nothing here needs them, and asking for them would hang.
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
        flock 9
        if [ ! -f "$WINEPREFIX/system.reg" ]; then
            wineboot -i >/dev/null 2>&1
            wineserver -w
        fi
    ) 9>"$WINEPREFIX.lock"
fi
exec wine "$@"
