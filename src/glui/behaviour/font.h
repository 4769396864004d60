#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace glui {

// The widths of a bitmap font's characters, in pixels: all that layout and hit-testing
// need to know of the font. The window-system side fills it in from the real font; tests
// fill it with widths of their own.
struct Font {
  std::array<unsigned char, 256> widths{};

  int width(char c) const { return widths[static_cast<unsigned char>(c)]; }
  // Of text[from, to).
  int width(const std::string &text, std::size_t from = 0,
            std::size_t to = std::string::npos) const {
    int w = 0;
    for (std::size_t i = from; i < text.size() && i < to; ++i)
      w += width(text[i]);
    return w;
  }
};

} // namespace glui
