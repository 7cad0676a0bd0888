#!/usr/bin/env bash
# Checks every tracked C++ file against .clang-format (clang-format 14) without changing any file.
# Lists each file that would change and exits 1 when there is one; `--fix` formats them in place instead.
# Usage: scripts/check-format.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh format
format=clang-format-14
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
    "$format" -i --style=file "${files[@]}"
    exit 0
fi
status=0
report=$("$format" --style=file --dry-run --Werror "${files[@]}" 2>&1 >/dev/null) || status=$?
mapfile -t unformatted < <(sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$report" | sort -u)
if [ "${#unformatted[@]}" -gt 0 ]; then
    printf '%s\n' "${unformatted[@]}"
    echo "check-format: ${#unformatted[@]} of ${#files[@]} files differ from .clang-format (scripts/check-format.sh --fix)" >&2
    exit 1
fi
if [ "$status" -ne 0 ]; then
    echo "$report" >&2
    exit 2
fi
echo "check-format: all ${#files[@]} files follow .clang-format" >&2
