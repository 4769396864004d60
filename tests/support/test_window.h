#pragma once

#include <vector>

// A real freeglut window on the test's X display (Xvfb in CI), shared by the tests of
// one process.

// Initialises GLUT if needed, opens a double-buffered RGB window with depth, and waits
// until the server has mapped and exposed it. The window is left current.
int openTestWindow(const char *title, int width, int height, int x = 50, int y = 50);

struct Rgb {
  int r, g, b;
  int luminance() const { return (r * 299 + g * 587 + b * 114) / 1000; }
  bool operator==(const Rgb &o) const { return r == o.r && g == o.g && b == o.b; }
};

// The back buffer of the current window, read after the drawing so far has finished.
// Rows run bottom to top, as GL counts them.
struct Frame {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  Rgb at(int x, int y) const;
};
Frame readBackBuffer();
