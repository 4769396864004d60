/*
 * Finds text boxes in a captured panel by their white insides, and checks a box's text by
 * comparing pictures rather than recognising characters. The box and a reference drawing of the
 * expected text are both cropped to their dark pixels, so where the text stands doesn't matter,
 * only its shape. The spots from findSpinners tell the other two functions where to look, so they
 * hold only for a capture with the same layout.
 */
#include "panel_view.h"

#include <GL/freeglut.h>

#include <algorithm>

#include "test_window.h"

namespace {

constexpr unsigned long white = 0xffffff;
constexpr int minimumBoxWidth = 40;

bool dark(unsigned long rgb) {
  const auto r = static_cast<int>((rgb >> 16) & 0xff), g = static_cast<int>((rgb >> 8) & 0xff),
             b = static_cast<int>(rgb & 0xff);
  // The limit is a mean of 100 per channel: 0x636363 sums to 297 and is dark, 0x646464 sums to 300
  // and is not.
  return r + g + b < 3 * 100;
}

// A black-on-white picture cropped to its dark pixels.
struct DarkShape {
  int width = 0, height = 0;
  std::vector<bool> bits;
  bool operator==(const DarkShape &o) const {
    return width == o.width && height == o.height && bits == o.bits;
  }
  std::string picture() const {
    std::string s;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x)
        s += bits[static_cast<size_t>(y) * width + x] ? '#' : '.';
      s += '\n';
    }
    return s;
  }
};

template <typename IsDark> DarkShape crop(int width, int height, IsDark isDark) {
  int x0 = width, y0 = height, x1 = -1, y1 = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (isDark(x, y)) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  DarkShape m;
  // With nothing dark x1 is still -1, and the shape stays 0 by 0, so an empty box equals the
  // drawing of an empty text.
  if (x1 < 0)
    return m;
  m.width = x1 - x0 + 1;
  m.height = y1 - y0 + 1;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      m.bits.push_back(isDark(x, y));
  return m;
}

DarkShape rendered(const std::string &text) {
  // The window is opened at the first call and reused by later ones; each call leaves it as GLUT's
  // current window.
  static int window = 0;
  constexpr int width = 400, height = 30;
  if (!window)
    window = openTestWindow("text reference", width, height, 860, 960);
  glutSetWindow(window);
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, width, height, 0, -1, 1); // NOLINT(readability-suspicious-call-argument): y grows down
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glColor3f(0, 0, 0);
  glRasterPos2i(4, 20);
  for (char c : text)
    glutBitmapCharacter(GLUT_BITMAP_HELVETICA_12, static_cast<unsigned char>(c));
  const Frame frame = readBackBuffer();
  // Frame rows run bottom to top, so y is turned over to match a Capture's rows.
  return crop(width, height, [&](int x, int y) {
    const Rgb p = frame.at(x, height - 1 - y);
    return p.r + p.g + p.b < 3 * 100;
  });
}

} // namespace

std::vector<SpinnerSpot> findSpinners(const Capture &panel) {
  std::vector<SpinnerSpot> spots;
  // The first row with long white runs is the top of the boxes' inside, above any text.
  for (int y = 0; y < panel.height && spots.empty(); ++y) {
    for (int x = 0; x < panel.width;) {
      int end = x;
      while (end < panel.width && panel.at(end, y) == white)
        ++end;
      if (end - x >= minimumBoxWidth) {
        // The bottom starts at the top row and moves down the box's leftmost column while that
        // stays white.
        SpinnerSpot s{x, end - 1, y, y};
        while (s.bottom + 1 < panel.height && panel.at(x, s.bottom + 1) == white)
          ++s.bottom;
        spots.push_back(s);
      }
      // Skips the pixel that ended the run, which also moves x on when the run was empty.
      x = end + 1;
    }
  }
  return spots;
}

// The focused box's caret is a dark column taller than any character the box shows (its
// digits are 9 pixels tall); it stands in the blank column that begins each character's
// cell, so leaving it out leaves the text whole.
bool boxShows(const Capture &panel, const SpinnerSpot &box, const std::string &text,
              std::string *message) {
  constexpr int caretHeight = 12;
  const int width = box.right - box.left + 1, height = box.bottom - box.top + 1;
  const auto inBox = [&](int x, int y) { return dark(panel.at(box.left + x, box.top + y)); };
  std::vector<bool> caret(static_cast<size_t>(std::max(0, width)), false);
  for (int x = 0; x < width; ++x) {
    int run = 0;
    // Stops at 12 dark pixels in a row, so a light pixel further down cannot reset the run.
    for (int y = 0; y < height && run < caretHeight; ++y)
      run = inBox(x, y) ? run + 1 : 0;
    caret[static_cast<size_t>(x)] = run >= caretHeight;
  }
  const DarkShape shown = crop(
      width, height, [&](int x, int y) { return inBox(x, y) && !caret[static_cast<size_t>(x)]; });
  const DarkShape expected = rendered(text);
  if (shown == expected)
    return true;
  if (message)
    *message =
        "the box shows\n" + shown.picture() + "instead of \"" + text + "\":\n" + expected.picture();
  return false;
}

// Unlike boxShows, this counts purely black pixels anywhere in the column, not an unbroken dark
// run.
void eraseCaret(Capture &panel, const SpinnerSpot &box) {
  constexpr int caretHeight = 12;
  for (int x = box.left; x <= box.right && panel.height > box.bottom; ++x) {
    int black = 0;
    for (int y = box.top; y <= box.bottom; ++y)
      black += panel.at(x, y) == 0;
    if (black >= caretHeight)
      for (int y = box.top; y <= box.bottom; ++y)
        panel.pixels[static_cast<size_t>(y) * panel.width + x] = 0xffffff;
  }
}
