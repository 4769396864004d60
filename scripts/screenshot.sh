#!/usr/bin/env bash
# Runs the program for a few seconds on a private X server and saves its window as a PNG.
# Usage: scripts/screenshot.sh [output.png] (default: build/screenshot.png); the program
# must be built (scripts/run.sh builds it).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh

output=$(realpath -m "${1:-build/screenshot.png}")
program=build/app/src/app/tavrel-balls
[ -x "$program" ] || { echo "Build the program first: scripts/run.sh" >&2; exit 1; }
mkdir -p "$(dirname "$output")"

# The window is 800 by 600 at (50, 50) on a server with no window manager.
on_private_display bash -c '
  "$1" & pid=$!
  sleep 4
  import -window root -crop 800x600+50+50 +repage "$2"
  kill "$pid"' shoot "$program" "$output"
echo "Screenshot saved to $output"
