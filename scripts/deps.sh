#!/usr/bin/env bash
# Installs the Debian packages the build and tests need, only when one is missing.
# Usage: scripts/deps.sh [core|test|bench|desktop|fuzz|format|render|pictures|screenshots]...   (core is always included)
set -euo pipefail

core=(build-essential cmake pkg-config libcurl4-openssl-dev libssl-dev libidn2-dev libgtest-dev libgmock-dev
      libbenchmark-dev libcpp-httplib-dev ccache)
# The validators that check the JSON, SARIF and JUnit outputs against their schemas in the tests, and
# nginx, which serves a fixture folder to compare its check from disk with the same site over HTTP.
test=(python3 python3-jsonschema libxml2-utils nginx)
bench=(nginx hyperfine wget python3 time wrk)
# Liberation Sans has Arial's widths, which the bitmap buttons' captions are laid out for.
# The window-manager tests run the program under a virtual X server with a real window manager.
desktop=(qt6-base-dev qt6-webengine-dev qt6-translations-l10n fonts-liberation2 xvfb xauth openbox)
# .ci/run: the libFuzzer targets, built with clang and its sanitizer and fuzzer run-time.
fuzz=(clang libclang-rt-14-dev)
# scripts/check-format.sh
format=(clang-format-14)
# bench/render_pages.sh: screenshots of the report pages.
render=(chromium python3)
# scripts/make-pictures.sh: the numbered pictures, drawn from the Tango icon theme.
pictures=(tango-icon-theme librsvg2-bin python3 python3-pil fontconfig)
# scripts/screenshots.sh: the desktop windows under a virtual X server, pictures made smaller.
screenshots=(xvfb xauth optipng)

wanted=("${core[@]}")
for group in "$@"; do
    case "$group" in
        core) ;;
        test) wanted+=("${test[@]}") ;;
        bench) wanted+=("${bench[@]}") ;;
        desktop) wanted+=("${desktop[@]}") ;;
        fuzz) wanted+=("${fuzz[@]}") ;;
        format) wanted+=("${format[@]}") ;;
        render) wanted+=("${render[@]}") ;;
        pictures) wanted+=("${pictures[@]}") ;;
        screenshots) wanted+=("${screenshots[@]}") ;;
        *) echo "deps.sh: unknown group '$group'" >&2; exit 2 ;;
    esac
done

missing=()
for pkg in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "deps.sh: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    as_root=(sudo)
fi
echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq >&2
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
