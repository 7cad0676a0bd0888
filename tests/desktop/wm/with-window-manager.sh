#!/usr/bin/env bash
# Runs a program under a virtual X server of its own, once openbox manages its windows, and exits with
# the program's status. Usage: with-window-manager.sh PROGRAM [ARGUMENT]...
set -euo pipefail
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export QT_QPA_PLATFORM=xcb HOME="$scratch"
# openbox runs its --startup command once it manages the screen.
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
    ready="$1"
    shift
    openbox --startup "touch $ready" &
    wm=$!
    while [ ! -e "$ready" ]; do
        kill -0 "$wm" 2>/dev/null || { echo "openbox did not start" >&2; exit 1; }
        sleep 0.1
    done
    status=0
    "$@" || status=$?
    kill "$wm"
    wait "$wm" 2>/dev/null || true
    exit "$status"' window-manager "$scratch/ready" "$@"
