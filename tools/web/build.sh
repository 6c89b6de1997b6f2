#!/usr/bin/env bash
# Builds the browser version: `tools/web/build.sh [objects-folder] [served-folder] [jobs]`.
# The served folder ends up holding only the page and what it loads; objects and Emscripten's
# caches stay in the objects folder. Ends with the download's size against its budget.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
obj=${1:-build-web-obj}
out=${2:-build-web}
jobs=${3:-$(nproc)}
case $obj in /*) ;; *) obj=$root/$obj ;; esac
case $out in /*) ;; *) out=$root/$out ;; esac

# Debian's Emscripten finds its JavaScript tools through NODE_PATH.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# Its library cache lives with the package; where that is not ours to write, beside the objects.
if [ ! -w /usr/share/emscripten/cache ] && [ -z "${EM_CACHE:-}" ]; then export EM_CACHE=$obj/em-cache; fi

if [ ! -f "$obj/CMakeCache.txt" ]; then
    mkdir -p "$obj"
    emcmake cmake -S "$root/platform/web" -B "$obj" -DCMAKE_BUILD_TYPE=Release -DNOODLE_WEB_OUT="$out" \
        > "$obj/configure.log" 2>&1 || { cat "$obj/configure.log"; rm -f "$obj/CMakeCache.txt"; exit 1; }
fi
cmake --build "$obj" -j"$jobs"
node "$root/tools/web/budget.js" size "$out"
