#pragma once

#include <string>
#include <vector>

#include "x_window.h"

// A panel as a user sees it: white text boxes with arrow buttons at their right, and the
// text in each box.

struct SpinnerSpot {
  int left, right, top, bottom; // the box's white inside
  int boxX() const { return (left + right) / 2; }
  int boxY() const { return (top + bottom) / 2; }
  // The arrow buttons stand just right of the box, up above down.
  int arrowX() const { return right + 9; }
  int upY() const { return top + (bottom - top) / 4; }
  int downY() const { return bottom - (bottom - top) / 4; }
};

// The spinners' boxes, left to right.
std::vector<SpinnerSpot> findSpinners(const Capture &panel);

// Paints the box's caret, if it shows one, over in white: the caret is the one black thing
// in a box that stands as tall as it does, so the text is left whole.
void eraseCaret(Capture &panel, const SpinnerSpot &box);

// Whether the box shows exactly this text, drawn in the panel's font; if not, why is put
// in the message as pictures of both. Opens a small GLUT window of the test's own, away
// from the program's, to draw the text for comparison.
bool boxShows(const Capture &panel, const SpinnerSpot &box, const std::string &text,
              std::string *message = nullptr);
