#!/usr/bin/env bash
# Crawl speed against GNU wget on the synthetic benchmark site, same nginx, same run.
# Usage: bench/crawl_vs_wget.sh [PAGES] [RUNS]      (defaults: 10000 pages, 3 runs each)
# Needs the benchmark kit (gen_site.py, serve.sh, stop.sh): $CORVANE_BENCH_KIT, default ../shared/bench.
set -euo pipefail
cd "$(dirname "$0")/.."
pages="${1:-10000}"
runs="${2:-3}"
. bench/bench_site.sh

start="http://127.0.0.1:18080/"
wget_cmd="cd \$(mktemp -d) && wget --spider -r -q -o /dev/null $start; true"
workspace="$(mktemp -d)"
ours_cmd="$corvane crawl $start --threads 20 --quiet --workspace $workspace >/dev/null; true"

hyperfine --warmup 1 --runs "$runs" --export-json "$out/crawl_vs_wget_$pages.json" \
    -n wget "$wget_cmd" -n corvane "$ours_cmd"

# Peak memory and request counts of one crawl of ours.
log="${BENCH_RUN:-/tmp/corvane-bench-run}/access-18080.log"
: > "$log"
/usr/bin/time -f '%M' -o "$out/rss_$pages.txt" "$corvane" crawl "$start" --threads 20 --quiet --workspace "$workspace" > "$out/stats_$pages.txt" || true
echo "corvane: peak RSS $(grep -v Command "$out/rss_$pages.txt") KiB; requests $(wc -l < "$log") (HEAD $(grep -c $'\tHEAD\t' "$log"), GET $(grep -c $'\tGET\t' "$log"))"
cat "$out/stats_$pages.txt"
python3 - "$out/crawl_vs_wget_$pages.json" <<'PY'
import json, sys
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
w, c = r["wget"]["median"], r["corvane"]["median"]
print(f"median wall time: wget {w:.2f} s, corvane {c:.2f} s, ratio corvane/wget {c / w:.2f}")
PY
