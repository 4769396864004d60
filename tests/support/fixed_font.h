#pragma once

#include "font.h"

// A font whose every character is 7 pixels wide, for the panel's behaviour without a
// window: where a click falls in a box's text follows from it by hand.
inline glui::Font fixedFont() {
  glui::Font f;
  f.widths.fill(7);
  return f;
}
