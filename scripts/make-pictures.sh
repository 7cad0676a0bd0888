#!/usr/bin/env bash
# Rebuilds the numbered pictures in res/bitmaps and res/icons and their list res/PICTURES-LICENSE.
# The pictures are committed; run this after changing scripts/make-pictures.py.
# Usage: scripts/make-pictures.sh [--preview FILE]   (FILE: a sheet of every picture with its caption drawn in)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh pictures
# Debian's interpreter, which has the imaging module the group above installs.
exec /usr/bin/python3 scripts/make-pictures.py "$@"
