#!/usr/bin/env bash
# Configures (when the build folder is new or cmake arguments are given) and builds out of source in
# build/ (or $CORVANE_BUILD_DIR), with any generator ($CMAKE_GENERATOR). Extra arguments go to cmake;
# $CORVANE_TARGETS (space-separated) limits the build to those targets. Prints nothing when nothing
# had to be built.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${CORVANE_BUILD_DIR:-build}"
if [ ! -f "$dir/CMakeCache.txt" ] || [ $# -gt 0 ]; then
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
fi
targets=()
for target in ${CORVANE_TARGETS:-}; do
    targets+=(--target "$target")
done
native=()
if grep -q '^CMAKE_GENERATOR:INTERNAL=Unix Makefiles$' "$dir/CMakeCache.txt"; then
    native=(-- --no-print-directory)
fi
# The lines that only say a target is up to date or that source folders were looked at are left out;
# compiler messages and progress stay.
cmake --build "$dir" -j "$(nproc)" "${targets[@]}" "${native[@]}" |
    { grep --line-buffered -v -E '(\] Built target |^ninja: no work to do\.$|Re-checking globbed directories)' || true; }
