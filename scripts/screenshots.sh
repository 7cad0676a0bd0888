#!/usr/bin/env bash
# Pictures of every window and dialog of the desktop program, in English and in German: the screenshot tour
# (tests/desktop/tour) crawls a small website on 127.0.0.1 and takes them under a virtual X server.
# Usage: scripts/screenshots.sh [-o OUTPUT_DIR] [--scale 1|2]
#   OUTPUT_DIR gets <lang>-<nn>-<what>.png (default build/screenshots); --scale 2 doubles every pixel.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"

usage() { sed -n '4,5s/^# \{0,1\}//p' "$0" >&2; exit 2; }

out="$here/build/screenshots"
scale=1
while [ $# -gt 0 ]; do
    case "$1" in
        -o) [ $# -ge 2 ] || usage; out="$2"; shift 2 ;;
        --scale) [ $# -ge 2 ] || usage; scale="$2"; shift 2 ;;
        *) usage ;;
    esac
done
case "$scale" in
    1) screen=1280x800x24 ;;
    2) screen=2560x1600x24 ;;
    *) usage ;;
esac

mkdir -p "$out"
out="$(cd "$out" && pwd)"
cd "$here"
scripts/deps.sh core desktop screenshots
dir="${CORVANE_BUILD_DIR:-build}"
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" --target desktop_screenshot_tour -j "$(nproc)" -- --no-print-directory -s
tour="$(cd "$dir" && pwd)/tests/desktop_screenshot_tour"

rm -f "$out"/en-[0-9][0-9]-*.png "$out"/de-[0-9][0-9]-*.png
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
workspace="$scratch/workspace"

# The web view runs without its sandbox and GPU; the fixture site is on loopback, never behind a proxy.
export QT_QPA_PLATFORM=xcb QTWEBENGINE_DISABLE_SANDBOX=1 QT_LOGGING_RULES="qt.webenginecontext.info=false"
export QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --no-sandbox --disable-background-networking --disable-component-update --disable-sync --disable-quic"
export no_proxy="127.0.0.1,localhost" NO_PROXY="127.0.0.1,localhost" XDG_RUNTIME_DIR="$scratch"
unset QT_SCREEN_SCALE_FACTORS QT_SCALE_FACTOR_ROUNDING_POLICY
if [ "$scale" = 2 ]; then export QT_SCALE_FACTOR=2; else unset QT_SCALE_FACTOR; fi

started=$SECONDS
for language in english deutsch; do
    rm -rf "$workspace" && mkdir "$workspace"
    xvfb-run -a -s "-screen 0 $screen" "$tour" "$workspace" "$out" "$language.lang"
done
optipng -quiet -o1 "$out"/en-[0-9][0-9]-*.png "$out"/de-[0-9][0-9]-*.png
echo "$(ls "$out"/en-[0-9][0-9]-*.png "$out"/de-[0-9][0-9]-*.png | wc -l) pictures in $out ($((SECONDS - started)) s)"
