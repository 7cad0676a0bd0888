#!/usr/bin/env bash
# Installs Debian 12's HTML documentation packages (the real sites the oracle checks) and nginx,
# only when one is missing, and prints "NAME ROOT START" for each site: ROOT is the folder served
# as the site, START the start page's path below it.
# Usage: bench/real_sites/fetch_sites.sh [--list]    (--list: print the sites, install nothing)
set -euo pipefail

packages=(nginx postgresql-doc-15 python3.11-doc libstdc++-12-doc debian-handbook libglib2.0-doc
          libeigen3-doc vim-doc git-doc sqlite3-doc)

if [ "${1:-}" != "--list" ]; then
    missing=()
    for pkg in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        as_root=()
        if [ "$(id -u)" -ne 0 ]; then
            command -v sudo >/dev/null || { echo "fetch_sites.sh: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
            as_root=(sudo)
        fi
        echo "Installing: ${missing[*]}" >&2
        export DEBIAN_FRONTEND=noninteractive
        "${as_root[@]}" apt-get update -qq >&2
        "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
    fi
fi

# NAME and the start page of each site; the site's root is the start page's folder (symbolic links
# in the folder's path resolved; the start page keeps its name, git's index.html is a link itself).
sites=(
    "postgresql /usr/share/doc/postgresql-doc-15/html/index.html"
    "python /usr/share/doc/python3.11/html/index.html"
    "libstdc++ /usr/share/doc/libstdc++-12-doc/libstdc++/index.html"
    "handbook /usr/share/doc/debian-handbook/html/en-US/index.html"
    "glib /usr/share/doc/libglib2.0-doc/glib/index.html"
    "eigen /usr/share/doc/libeigen3-dev/html/index.html"
    "vim /usr/share/doc/vim/html/index.html"
    "git /usr/share/doc/git-doc/index.html"
    "sqlite /usr/share/doc/sqlite3/index.html"
)
for s in "${sites[@]}"; do
    read -r name start <<<"$s"
    if [ ! -f "$start" ]; then
        echo "fetch_sites.sh: $name: no start page at $start" >&2
        continue
    fi
    echo "$name $(readlink -f "$(dirname "$start")") $(basename "$start")"
done
