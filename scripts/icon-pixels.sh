#!/usr/bin/env bash
# Makes the icons that are drawn from the program's SVG, data/tavrel-balls.svg:
# - the one that the program gives its X window (_NET_WM_ICON), src/app/icon_pixels.cpp;
# - the raster icons of the desktop's icon theme, which menus, software centres and
#   Debian's AppStream generator want beside the SVG (not every system can draw an SVG),
#   data/icons/hicolor/<size>x<size>/apps/tavrel-balls.png at 16, 32, 48, 64, 128 and 256
#   pixels, which the install puts in place.
#   scripts/icon-pixels.sh          writes them all, which are checked in
#   scripts/icon-pixels.sh --check  makes them again in a temporary folder and fails if a
#                                   checked-in one differs: the C++ file byte for byte, each
#                                   PNG pixel for pixel (a test runs this)
# The program reads no files and its build needs no SVG renderer, so the pixels are
# compiled in: data/tavrel-balls.svg drawn by rsvg-convert at 16, 32 and 48 pixels (title
# bars, task bars and lists) and 64 (switchers), turned into 8-bit RGBA by ImageMagick.
# Only the first form installs what is missing (librsvg2-bin, imagemagick).
set -euo pipefail
cd "$(dirname "$0")/.."

check=false
case "${1:-}" in
  "") ;;
  --check) check=true ;;
  *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac
if $check; then
  for tool in rsvg-convert convert; do
    command -v "$tool" >/dev/null ||
      { echo "$tool is missing (librsvg2-bin, imagemagick): the icon cannot be checked" >&2; exit 1; }
  done
else
  . scripts/common.sh
  install_packages librsvg2-bin imagemagick
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
output=$work/icon_pixels.cpp
{
  echo '// Made by scripts/icon-pixels.sh from data/tavrel-balls.svg: do not edit.'
  echo
  echo '#include "icon_pixels.h"'
  echo
  echo '// clang-format off'
  echo 'const std::uint32_t iconPixels[] = {'
  for size in 16 32 48 64; do
    echo "  $size, $size,"
    rsvg-convert --width=$size --height=$size --format=png data/tavrel-balls.svg |
      convert png:- -depth 8 rgba:- | od -An -v -tx1 | tr -s ' ' '\n' | grep . |
      paste -d ' ' - - - - |
      awk '{ printf "0x%s%s%s%s,%s", $4, $1, $2, $3, (NR % 8 == 0) ? "\n" : " " }' |
      sed 's/ $//; s/^/  /'
  done
  echo '};'
  echo '// clang-format on'
  echo
  echo 'const std::size_t iconPixelsLength = sizeof iconPixels / sizeof iconPixels[0];'
} >"$output"

# pixels PNG: the PNG's size and its pixels as 8-bit RGBA, in hex, a row a line.
pixels() {
  identify -format '%wx%h\n' "$1"
  convert "$1" -depth 8 rgba:- | od -An -v -tx1 -w64 | tr -d ' '
}
raster_sizes=(16 32 48 64 128 256)
status=0
for size in "${raster_sizes[@]}"; do
  png=data/icons/hicolor/${size}x$size/apps/tavrel-balls.png
  mkdir -p "$work/$(dirname "$png")"
  rsvg-convert --width="$size" --height="$size" --format=png data/tavrel-balls.svg >"$work/$png"
  if $check; then
    if [ ! -f "$png" ]; then
      echo "$png is missing" >&2
      status=1
    elif ! cmp -s <(pixels "$png") <(pixels "$work/$png"); then
      echo "$png is not data/tavrel-balls.svg at $size pixels as this system draws it" >&2
      status=1
    fi
  else
    mkdir -p "$(dirname "$png")"
    cp "$work/$png" "$png"
  fi
done
expected=()
for size in "${raster_sizes[@]}"; do expected+=("data/icons/hicolor/${size}x$size/apps/tavrel-balls.png"); done
extra=$(find data/icons -type f | LC_ALL=C sort |
  LC_ALL=C comm -23 - <(printf '%s\n' "${expected[@]}" | LC_ALL=C sort) | tr '\n' ' ')
if [ -n "$extra" ]; then
  echo "data/icons holds files that this script does not make: $extra" >&2
  status=1
fi
if $check && [ $status -ne 0 ]; then
  echo "(scripts/icon-pixels.sh makes them again)" >&2
fi

if $check; then
  if ! cmp -s "$output" src/app/icon_pixels.cpp; then
    echo "src/app/icon_pixels.cpp is not data/tavrel-balls.svg's icon as this system draws it:" >&2
    diff "$output" src/app/icon_pixels.cpp | head -20 >&2 || true
    echo "(scripts/icon-pixels.sh makes it again)" >&2
    exit 1
  fi
  [ $status -eq 0 ] || exit 1
  echo "src/app/icon_pixels.cpp is data/tavrel-balls.svg at 16, 32, 48 and 64 pixels;"
  echo "data/icons/hicolor holds it at ${raster_sizes[*]} pixels."
else
  cp "$output" src/app/icon_pixels.cpp
fi
