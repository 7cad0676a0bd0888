#!/usr/bin/env bash
# How late a 10 ms timer on the crawl window's user-interface thread fires while the window crawls the
# synthetic benchmark site with 50 workers (offscreen platform), RUNS times.
# Usage: bench/ui_latency.sh [PAGES] [RUNS]      (defaults: 10000 pages, 3 runs)
# Needs the benchmark kit (gen_site.py, serve.sh, stop.sh): $CORVANE_BENCH_KIT, default ../shared/bench.
# CORVANE_NO_BUILD=1 skips the build, for machines where the build folder is shared and built elsewhere.
set -euo pipefail
cd "$(dirname "$0")/.."
pages="${1:-10000}"
runs="${2:-3}"
kit="$(cd "${CORVANE_BENCH_KIT:-../shared/bench}" && pwd)"
data="${CORVANE_BENCH_DATA:-/tmp/corvane-bench-data}/s$pages"

scripts/deps.sh bench
[ "${CORVANE_NO_BUILD:-0}" = 1 ] || CORVANE_TARGETS=ui_latency scripts/build.sh >/dev/null

[ -f "$data/planted.json" ] || python3 "$kit/gen_site.py" "$pages" "$data" >/dev/null
"$kit/stop.sh" >/dev/null 2>&1 || true
"$kit/serve.sh" "$data" >/dev/null
trap '"$kit/stop.sh" >/dev/null 2>&1 || true' EXIT

for run in $(seq "$runs"); do
    echo "run $run (load average $(cut -d' ' -f1-3 /proc/loadavg))"
    QT_QPA_PLATFORM=offscreen build/bench/ui_latency http://127.0.0.1:18080/ --threads 50
done
