#!/usr/bin/env bash
# Request rate per host: crawls the synthetic benchmark site with --rate R and measures from nginx's
# access log how many requests arrived in each one-second window (whole seconds and sliding), and the
# CPU the crawl used while it waited for its next turn.
# Usage: bench/crawl_rate.sh [RATE] [PAGES]     (defaults: 200 requests a second, 2000 pages)
# Needs the benchmark kit (gen_site.py, serve.sh, stop.sh): $CORVANE_BENCH_KIT, default ../shared/bench.
set -euo pipefail
cd "$(dirname "$0")/.."
rate="${1:-200}"
pages="${2:-2000}"
. bench/bench_site.sh

log="${BENCH_RUN:-/tmp/corvane-bench-run}/access-18080.log"
: > "$log"
workspace="$(mktemp -d)"
/usr/bin/time -f '%U %S %e' -o "$out/rate_time_$rate.txt" \
    "$corvane" crawl http://127.0.0.1:18080/ --threads 20 --rate "$rate" --quiet --workspace "$workspace" \
    > "$out/rate_stats_$rate.txt" || true
# A crawl that found broken links exits 1, and time then writes a line of its own first.
read -r user sys wall < <(tail -n 1 "$out/rate_time_$rate.txt")

python3 - "$log" "$rate" "$user" "$sys" "$wall" <<'PY'
import collections, statistics, sys
log, rate, user, sys_cpu, wall = sys.argv[1], int(sys.argv[2]), *map(float, sys.argv[3:])
times = sorted(float(line.split("\t", 1)[0]) for line in open(log) if line.strip())
per_second = collections.Counter(int(t) for t in times)
full = [per_second[s] for s in sorted(per_second)[1:-1]]  # the first and last seconds are partial
widest, first = 0, 0
for last, t in enumerate(times):  # every window [t - 1 s, t]
    while times[first] <= t - 1.0:
        first += 1
    widest = max(widest, last - first + 1)
print(f"requests {len(times)} in {times[-1] - times[0]:.1f} s at R = {rate}")
print(f"whole-second windows: median {statistics.median(full):.0f}, max {max(full)} ({100 * max(full) / rate - 100:+.1f} % of R)")
print(f"sliding one-second window: max {widest} ({100 * widest / rate - 100:+.1f} % of R)")
print(f"crawl CPU: user {user:.2f} s + system {sys_cpu:.2f} s over {wall:.1f} s wall = {100 * (user + sys_cpu) / wall:.1f} % of one core")
PY
