#!/usr/bin/env bash
# Runs the program on a private X server and saves a screenshot of its window and a short
# animated GIF, in which the radius is typed into the panel halfway through.
# Usage: scripts/pictures.sh [directory] (default: the app preset's build folder): writes
# screenshot.png and animation.gif there, after installing what is missing and building
# the program if it needs it.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh

install_packages "${run_packages[@]}"
app=$(build_dir app)
cmake --build --preset app >/dev/null
program=$app/bin/tavrel-balls
out=$(realpath -m "${1:-$app}")
mkdir -p "$out"
frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT

# The window is 800 by 600 at (50, 50) on a server with no window manager; the Radius
# box is at (245, 580) in it.
# shellcheck disable=SC2016 # the shell it starts expands them
on_private_display bash -c '
  "$1" & pid=$!
  xdotool search --sync --onlyvisible --name "^Tavrel Balls\$" >/dev/null
  sleep 2
  import -window root -crop 800x600+50+50 +repage "$2/screenshot.png"
  shoot() { for k in $(seq -w "$1" "$2"); do
    import -window root -crop 800x600+50+50 +repage "$3/frame$k.png"; sleep 0.05
  done; }
  shoot 10 29 "$3"
  xdotool mousemove 295 630 click 1 sleep 0.2 type 45
  xdotool key Return mousemove 600 640 click 1
  shoot 30 59 "$3"
  kill "$pid"' pictures "$program" "$out" "$frames"

# Half size, a small undithered palette, and only what changes between frames (nearly
# equal colours count as unchanged) keep the GIF small.
convert -delay 10 -loop 0 "$frames"/frame*.png -resize 50% +dither -colors 32 -fuzz 3% -layers Optimize \
  "$out/animation.gif"
echo "Saved $out/screenshot.png and $out/animation.gif ($(stat -c %s "$out/animation.gif") bytes)"
