#!/usr/bin/env bash
# Runs every fuzzer of a CORVANE_FUZZ build for a bounded time over its committed seeds in
# tests/fuzz/corpus/<fuzzer>/. New inputs go to a scratch folder, so the seeds stay as committed; a crash,
# a failed check, a time-out or a leak fails the run and leaves its input in the scratch folder's crashes/.
# Usage: scripts/fuzz-smoke.sh BUILD_DIR [SECONDS_PER_FUZZER]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:?usage: scripts/fuzz-smoke.sh BUILD_DIR [SECONDS_PER_FUZZER]}"
seconds="${2:-60}"
scratch="$build/fuzz-smoke"
rm -rf "$scratch"
failed=0
found=0
for source in tests/fuzz/*Fuzz.cpp; do
    name="$(basename "$source" .cpp)"
    fuzzer="$build/tests/fuzz/$name"
    seeds="tests/fuzz/corpus/$name"
    [ -x "$fuzzer" ] || { echo "fuzz-smoke: $fuzzer is not built" >&2; exit 2; }
    [ -d "$seeds" ] || { echo "fuzz-smoke: no seeds in $seeds" >&2; exit 2; }
    found=$((found + 1))
    mkdir -p "$scratch/$name/corpus" "$scratch/$name/crashes"
    echo "fuzz-smoke: $name for ${seconds}s" >&2
    if ! "$fuzzer" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=8192 -print_final_stats=1 \
            -artifact_prefix="$scratch/$name/crashes/" "$scratch/$name/corpus" "$seeds" \
            >"$scratch/$name/log" 2>&1; then
        echo "fuzz-smoke: $name FAILED, input in $scratch/$name/crashes/; its log:" >&2
        tail -n 60 "$scratch/$name/log" >&2
        failed=1
    else
        grep -E '^stat::number_of_executed_units' "$scratch/$name/log" >&2 || true
    fi
done
[ "$found" -gt 0 ] || { echo "fuzz-smoke: no fuzzers found" >&2; exit 2; }
exit "$failed"
