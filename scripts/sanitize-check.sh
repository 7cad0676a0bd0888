#!/usr/bin/env bash
# Builds the core and its tests in build-check/ (or $CORVANE_BUILD_DIR) with gcc's address and
# undefined-behaviour sanitizers and warnings as errors, then runs every core test there. A sanitizer
# finding ends the process that made it, so the test fails and its output holds the report. The desktop
# tests stay out: Qt WebEngine's own run-time is not built for the sanitizers. Arguments go to ctest.
# Usage: scripts/sanitize-check.sh [CTEST_ARGUMENTS...]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh core test
dir="${CORVANE_BUILD_DIR:-build-check}"
CORVANE_BUILD_DIR="$dir" scripts/build.sh -DCORVANE_WERROR=ON -DCORVANE_SANITIZE=ON -DCORVANE_DESKTOP=OFF \
    -DCORVANE_BENCH=OFF
export no_proxy="127.0.0.1,localhost${no_proxy:+,$no_proxy}" NO_PROXY="127.0.0.1,localhost${NO_PROXY:+,$NO_PROXY}"
# Stack traces for undefined behaviour too; leaks count as findings.
export UBSAN_OPTIONS="print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export ASAN_OPTIONS="detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
cd "$dir" && ctest --no-tests=error --output-on-failure --timeout 600 -j "$(nproc)" "$@"
