#pragma once

#include <cstddef>
#include <cstdint>

// The program's icon as X window managers take it from a window's _NET_WM_ICON: for each
// size in turn (16, 32, 48 and 64 pixels), its width and height, then its pixels row by
// row from the top, each 0xAARRGGBB with the alpha not premultiplied. Made from
// data/tavrel-balls.svg by scripts/icon-pixels.sh.
extern const std::uint32_t iconPixels[];
extern const std::size_t iconPixelsLength;
