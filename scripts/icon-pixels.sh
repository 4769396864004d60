#!/usr/bin/env bash
# Makes the icon that the program gives its X window (_NET_WM_ICON) from the program's SVG:
#   scripts/icon-pixels.sh          writes src/app/icon_pixels.cpp, which is checked in
#   scripts/icon-pixels.sh --check  makes it again in a temporary folder and fails if the
#                                   checked-in one differs (a test runs this)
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

if $check; then
  if ! cmp -s "$output" src/app/icon_pixels.cpp; then
    echo "src/app/icon_pixels.cpp is not data/tavrel-balls.svg's icon as this system draws it:" >&2
    diff "$output" src/app/icon_pixels.cpp | head -20 >&2 || true
    echo "(scripts/icon-pixels.sh makes it again)" >&2
    exit 1
  fi
  echo "src/app/icon_pixels.cpp is data/tavrel-balls.svg at 16, 32, 48 and 64 pixels."
else
  cp "$output" src/app/icon_pixels.cpp
fi
