#pragma once

#include <cstddef>
#include <string>

#include "font.h"

// The few 2-D primitives a panel is drawn with, in window pixels with y growing down.

namespace glui::draw {

struct Colour {
  float r, g, b;
};

constexpr Colour background{0.86f, 0.86f, 0.86f};
constexpr Colour ink{0.0f, 0.0f, 0.0f};
constexpr Colour paper{1.0f, 1.0f, 1.0f};
constexpr Colour shadow{0.45f, 0.45f, 0.45f};
constexpr Colour highlight{0.97f, 0.97f, 0.97f};
constexpr Colour pressed{0.70f, 0.70f, 0.70f};
constexpr Colour focus{0.20f, 0.40f, 0.85f};
constexpr Colour selection{0.70f, 0.80f, 1.00f};
constexpr Colour inactiveSelection{0.82f, 0.82f, 0.82f}; // in a window not active

// The widths of the panel's font (GLUT's 12-pixel Helvetica; its baseline sits 9 below
// the top of a 12-pixel line).
Font fontMetrics();

// Sets up a window-pixel projection for a window of this size and clears it. Pixels stay
// one to one at any width, also past the widest viewport the renderer takes.
void begin(int width, int height);
// text[from, to) with its left edge at x + shift: x must lie in the window, shift may
// put the start left of it.
void text(int x, int baseline, int shift, const std::string &text, std::size_t from, std::size_t to,
          Colour colour);
void fill(int x, int y, int width, int height, Colour colour);
void outline(int x, int y, int width, int height, Colour colour);
void raised(int x, int y, int width, int height, bool down);
// A small arrow head centred in the rectangle, pointing up or down.
void arrow(int x, int y, int width, int height, bool up);
// Drawing only inside the rectangle, in a window this tall, until unclip.
void clip(int x, int y, int width, int height, int windowHeight);
void unclip();

} // namespace glui::draw
