#!/usr/bin/env bash
# The check of a built site in a folder against three link checkers people run on such folders, each on
# the same folder, one at a time, in alternating rounds: wall time, CPU time (user + system) and peak RSS
# from /usr/bin/time, and the time `cat` takes to read every file of the folder (the floor). The page
# cache is warmed first. Folders: the Python, libstdc++ and PostgreSQL documentation of Debian 12
# (bench/real_sites/fetch_sites.sh installs them) and a generated site of PAGES pages (make_site.py).
#
# usage: bench/folder_check/run.sh [RUNS] [PAGES]        (3 and 20000 unless given)
# environment: CORVANE (default build/cli/corvane), THREADS (50), NPM_CACHE (/var/tmp/corvane-bench-npm),
#   SITE_CACHE (/var/tmp), PEER_TIMEOUT (seconds, 300: a checker that takes longer is stopped, counted as
#   "more than", and not run again on that folder), SITES (names to run, default "python libstdc++
#   postgresql generated"), TOOLS (default "cat corvane check-html-links hyperlink linkinator"), OUT (the
#   raw figures, default /tmp/folder_check.tsv; appended to when APPEND=1)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
runs="${1:-3}"
pages="${2:-20000}"
corvane="$(readlink -f "${CORVANE:-$repo/build/cli/corvane}")"
threads="${THREADS:-50}"
npm_cache="${NPM_CACHE:-/var/tmp/corvane-bench-npm}"
site_cache="${SITE_CACHE:-/var/tmp}"
peer_timeout="${PEER_TIMEOUT:-300}"
out="${OUT:-/tmp/folder_check.tsv}"
[ -x "$corvane" ] || { echo "run.sh: build the program first ($corvane)" >&2; exit 2; }

# The checkers live outside the repository, pinned to the versions the figures were taken with.
bin="$npm_cache/node_modules/.bin"
if [ ! -x "$bin/check-html-links" ] || [ ! -x "$bin/hyperlink" ] || [ ! -x "$bin/linkinator" ]; then
    mkdir -p "$npm_cache"
    npm install --no-audit --no-fund --prefix "$npm_cache" check-html-links@0.2.4 hyperlink@5.0.4 \
        linkinator@7.6.1 >&2
fi

declare -A roots=()
list="$("$repo/bench/real_sites/fetch_sites.sh" --list 2>/dev/null)"
if ! grep -q '^python ' <<<"$list" || ! grep -q '^libstdc++ ' <<<"$list" || ! grep -q '^postgresql ' <<<"$list"; then
    list="$("$repo/bench/real_sites/fetch_sites.sh")"
fi
while read -r name root _; do roots[$name]="$root"; done <<<"$list"
generated="$site_cache/corvane-folder-site-$pages"
if [ ! -f "$generated/.complete" ]; then
    rm -rf "$generated"
    python3 "$here/make_site.py" "$generated" "$pages"
    touch "$generated/.complete"
fi
roots[generated]="$generated"

workspaces="$(mktemp -d)"
trap 'rm -rf "$workspaces"' EXIT

# The command line of TOOL on folder ROOT. Each checks only the links inside the folder, as the peers
# do by default; the anchors and the style sheets' links are checked by all that can.
command_of() {
    local tool="$1" root="$2"
    case "$tool" in
        cat) echo "find $root -type f -print0 | xargs -0 cat >/dev/null" ;;
        corvane) echo "$corvane crawl $root --workspace $workspaces/ws --quiet --threads $threads --max-depth 500" ;;
        check-html-links) echo "$bin/check-html-links $root" ;;
        hyperlink) echo "$bin/hyperlink --internal --recursive --root $root $root/index.html" ;;
        linkinator) echo "$bin/linkinator $root --recurse --check-fragments --check-css --skip '^(?!http://localhost)'" ;;
    esac
}

read -r -a tools <<<"${TOOLS:-cat corvane check-html-links hyperlink linkinator}"
if [ "${APPEND:-0}" != 1 ]; then
    printf 'site\ttool\trun\twall\tcpu\trss_kb\tstatus\tload\n' >"$out"
fi
echo "# $(date -Is) $(uname -r) $(nproc) cores; load before: $(cut -d' ' -f1-3 /proc/loadavg)" >>"$out"
for site in ${SITES:-python libstdc++ postgresql generated}; do
    root="${roots[$site]:-}"
    [ -n "$root" ] || { echo "run.sh: no folder for $site" >&2; continue; }
    find "$root" -type f -print0 | xargs -0 cat >/dev/null  # warm the page cache
    declare -A given_up=()
    for run in $(seq "$runs"); do
        for tool in "${tools[@]}"; do
            [ -z "${given_up[$tool]:-}" ] || continue
            rm -rf "$workspaces/ws"
            limit=0
            [[ "$tool" == corvane || "$tool" == cat ]] || limit="$peer_timeout"
            status=0
            /usr/bin/time -f '%e %U %S %M' -o "$workspaces/time" \
                timeout --kill-after=5 "$limit" bash -c "$(command_of "$tool" "$root")" \
                >"$workspaces/$tool.out" 2>&1 || status=$?
            read -r wall user sys rss < <(tail -n 1 "$workspaces/time")  # after any "Command exited" line
            [ "$status" -ne 124 ] && [ "$status" -ne 137 ] || given_up[$tool]=1
            cpu="$(echo "$user + $sys" | bc)"
            printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$site" "$tool" "$run" "$wall" "$cpu" "$rss" "$status" \
                "$(cut -d' ' -f1 /proc/loadavg)" | tee -a "$out" >&2
        done
    done
    unset given_up
done
echo "# load after: $(cut -d' ' -f1-3 /proc/loadavg)" >>"$out"
python3 "$here/summary.py" "$out"
echo "commands:"
for tool in "${tools[@]}"; do echo "  $tool: $(command_of "$tool" ROOT)"; done
