# Sourced by the crawl benchmarks: builds the program, serves the synthetic site of $pages pages from
# the benchmark kit ($CORVANE_BENCH_KIT, default ../shared/bench) with nginx and stops it on exit.
# Sets kit, data, out and corvane.
kit="$(cd "${CORVANE_BENCH_KIT:-../shared/bench}" && pwd)"
data="${CORVANE_BENCH_DATA:-/tmp/corvane-bench-data}/s$pages"
out="bench/results"
mkdir -p "$out"

scripts/deps.sh bench
scripts/build.sh >/dev/null
corvane="$PWD/build/cli/corvane"

[ -f "$data/planted.json" ] || python3 "$kit/gen_site.py" "$pages" "$data" >/dev/null
"$kit/stop.sh" >/dev/null 2>&1 || true
"$kit/serve.sh" "$data" >/dev/null
trap '"$kit/stop.sh" >/dev/null 2>&1 || true' EXIT
