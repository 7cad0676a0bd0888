#!/usr/bin/env bash
# Configures and builds out of source in build/ (or $CORVANE_BUILD_DIR). Extra arguments go to cmake;
# $CORVANE_TARGETS (space-separated) limits the build to those targets.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${CORVANE_BUILD_DIR:-build}"
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
targets=()
for target in ${CORVANE_TARGETS:-}; do
    targets+=(--target "$target")
done
cmake --build "$dir" -j "$(nproc)" "${targets[@]}" -- --no-print-directory -s
