#!/usr/bin/env bash
# Crawls Debian's HTML documentation sites, each served by a private nginx on 127.0.0.1, and compares
# the program's findings with what a browser makes of the same files (oracle.py).
# Usage: bench/real_sites/run_sites.sh [-v] [SITE...]     (default: every site of fetch_sites.sh)
#   -v     list every false and missed finding (up to LIMIT per kind and side, default 40)
# Environment: CORVANE (the program, default build/cli/corvane), PORT_BASE (default 18201; one port a
# site), THREADS (default 8), OUT (default bench/results/real_sites: JSON findings, logs, table.tsv),
# SITES (a file of lines "NAME ROOT START" to check other sites instead).
# Installs the sites and nginx on first use; builds nothing. Traffic goes only to 127.0.0.1: the
# crawl runs with the default setting that leaves external links unchecked, and the script refuses a
# result whose settings say otherwise.
set -euo pipefail
cd "$(dirname "$0")/../.."
here=bench/real_sites

verbose=()
wanted=()
for arg in "$@"; do
    case "$arg" in
        -v) verbose=(-v --limit "${LIMIT:-40}") ;;
        -*) echo "run_sites.sh: unknown option $arg" >&2; exit 2 ;;
        *) wanted+=("$arg") ;;
    esac
done

corvane="${CORVANE:-$PWD/build/cli/corvane}"
[ -x "$corvane" ] || { echo "run_sites.sh: no program at $corvane (build it, or set CORVANE)" >&2; exit 2; }
port_base="${PORT_BASE:-18201}"
out="${OUT:-bench/results/real_sites}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

if [ -n "${SITES:-}" ]; then
    mapfile -t sites < <(grep -v '^#' "$SITES")  # lines NAME ROOT START of sites of your own
else
    mapfile -t sites < <("$here/fetch_sites.sh")
fi
[ ${#sites[@]} -gt 0 ] || { echo "run_sites.sh: no site found" >&2; exit 2; }

tmp="$(mktemp -d /tmp/corvane-real-sites.XXXXXX)"
conf="$tmp/nginx.conf"
# One worker: another build shares the two cores. No charset from the server, as Debian's nginx
# serves these files, so the pages' own declarations decide the charset check.
cat > "$conf" <<EOF
worker_processes 1;
pid $tmp/nginx.pid;
error_log $tmp/error.log;
events { worker_connections 256; }
http {
    include /etc/nginx/mime.types;
    default_type application/octet-stream;
    access_log $tmp/access.log;
    client_body_temp_path $tmp/body;
    proxy_temp_path $tmp/proxy;
    fastcgi_temp_path $tmp/fastcgi;
    uwsgi_temp_path $tmp/uwsgi;
    scgi_temp_path $tmp/scgi;
    sendfile on;
EOF
i=0
for site in "${sites[@]}"; do
    read -r name root start <<<"$site"
    echo "    server { listen 127.0.0.1:$((port_base + i)); root $root; index index.html; }" >> "$conf"
    i=$((i + 1))
done
echo "}" >> "$conf"

nginx -c "$conf" -p "$tmp" -e "$tmp/error.log"
stop() {
    [ -f "$tmp/nginx.pid" ] && kill "$(cat "$tmp/nginx.pid")" 2>/dev/null || true
    sleep 0.5
    rm -rf "$tmp"
}
trap stop EXIT

: > "$out/table.tsv"
i=-1
for site in "${sites[@]}"; do
    i=$((i + 1))
    read -r name root start <<<"$site"
    if [ ${#wanted[@]} -gt 0 ] && ! printf '%s\n' "${wanted[@]}" | grep -qxF "$name"; then
        continue
    fi
    base="http://127.0.0.1:$((port_base + i))/"
    [ "$start" = index.html ] && start=""
    json="$out/$name.json"
    rm -f "$json"
    echo "== $name: $root, $base$start" >&2
    started=$(date +%s)
    # One crawl at a time; depth 500 (the greatest) so that nothing is cut off; exit 1 means findings.
    rc=0
    "$corvane" crawl "$base$start" --workspace "$tmp/ws-$name" --quiet --threads "${THREADS:-8}" \
        --timeout 30 --max-depth 500 --output "json=$json" > "$out/$name.crawl.txt" 2>&1 || rc=$?
    if [ "$rc" -gt 1 ] || [ ! -s "$json" ]; then
        echo "run_sites.sh: $name: the crawl failed (exit $rc), see $out/$name.crawl.txt" >&2
        continue
    fi
    # External links stay unchecked (no status): nothing left this machine.
    if ! python3 -c '
import json, sys
d = json.load(open(sys.argv[1]))
s = d["statistics"]
sys.exit(d["settings"]["checkExternal"] or any(s[f"externalStatus{k}xx"] for k in "2345"))' "$json"; then
        echo "run_sites.sh: $name: the crawl checked external links; refusing its result" >&2
        exit 2
    fi
    echo "$name: crawled in $(( $(date +%s) - started )) s" >&2
    python3 "$here/oracle.py" --root "$root" --base "$base" --start "$start" --findings "$json" \
        --name "$name" --table "$out/table.tsv" --dump "$out/$name.oracle.json" "${verbose[@]}"
done

# Every request the crawls made reached this nginx on 127.0.0.1; the access log counts them.
echo "requests served: $(wc -l < "$tmp/access.log")" >&2
# One line a site, each kind as true / false / missed ("-" where neither side has one).
python3 - "$out/table.tsv" <<'PY'
import collections, sys
kinds = ["broken", "missing-anchor", "client-error", "redirect", "missing-title", "missing-description",
         "missing-charset"]
cells = collections.defaultdict(dict)
for line in open(sys.argv[1]):
    if line.strip():
        site, kind, real, listed, true, false, missed = line.rstrip("\n").split("\t")
        cells[site][kind] = f"{int(true):,} / {int(false):,} / {int(missed):,}"
used = [k for k in kinds if any(k in c for c in cells.values())]
print("\ntrue / false / missed findings per kind:\n")
print("| site | " + " | ".join(used) + " |")
print("|---" * (len(used) + 1) + "|")
for site, c in cells.items():
    print(f"| {site} | " + " | ".join(c.get(k, "-") for k in used) + " |")
PY
