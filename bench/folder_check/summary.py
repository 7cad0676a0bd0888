#!/usr/bin/env python3
"""Medians of the figures run.sh wrote: per folder and checker the wall time, CPU time and peak RSS, how
many times faster the program was than the fastest other checker, and its wall time over the cat floor.
A checker stopped at the time limit shows as "> LIMIT".

usage: summary.py FIGURES.tsv
"""
import collections
import statistics
import sys

TIMED_OUT = {124, 137}


def main():
    rows = collections.defaultdict(list)
    with open(sys.argv[1], encoding="utf-8") as file:
        lines = [line.rstrip("\n").split("\t") for line in file if not line.startswith(("#", "site\t"))]
    for site, tool, _run, wall, cpu, rss, status, _load in lines:
        rows[(site, tool)].append((float(wall), float(cpu), int(rss), int(status)))
    sites = list(dict.fromkeys(site for site, _ in rows))
    print(f"{'folder':<12} {'checker':<17} {'runs':>4} {'wall s':>9} {'cpu s':>8} {'peak RSS MB':>11}")
    for site in sites:
        walls = {}
        for (row_site, tool), runs in rows.items():
            if row_site != site:
                continue
            timed_out = any(status in TIMED_OUT for *_, status in runs)
            wall = statistics.median(run[0] for run in runs)
            walls[tool] = (wall, timed_out)
            shown = f"> {wall:.0f}" if timed_out else f"{wall:.2f}"
            print(f"{site:<12} {tool:<17} {len(runs):>4} {shown:>9} {statistics.median(r[1] for r in runs):>8.2f} "
                  f"{statistics.median(r[2] for r in runs) / 1024:>11.0f}")
        ours = walls.get("corvane", (None,))[0]
        peers = {tool: wall for tool, (wall, _) in walls.items() if tool not in ("corvane", "cat")}
        if ours and peers:
            fastest = min(peers, key=peers.get)
            print(f"{site:<12} fastest other: {fastest}, {peers[fastest] / ours:.1f}x the program's wall time; "
                  f"the program at {ours / walls['cat'][0]:.1f}x the cat floor")
    return 0


if __name__ == "__main__":
    sys.exit(main())
