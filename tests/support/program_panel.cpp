/*
 * Drives the program's spinner panel with synthetic input and judges it by captured pixels. SetUp
 * waits for the single window, then looks for the panel and its two spinners. The panel, panelTop
 * and spots stored by that search steer the later clicks and captures, so it has to run again once
 * the layout has changed. The checks poll fresh captures until the expected picture appears or the
 * limit passes; the input methods wait for no effect themselves.
 */
#include "program_panel.h"

#include <algorithm>
#include <cctype>

#include "eventually.h"
#include "x_window.h"

// program is declared before input and display, whose initialisers in the class call
// program.display(), so that order must stay.
ProgramPanel::ProgramPanel(const PanelProgram &watched)
    : program(watched.path, watched.arguments), panelPlace_(watched.panelPlace),
      windowSeconds_(watched.windowSeconds) {}

void ProgramPanel::SetUp() {
  const std::vector<Window> windows = program.waitForWindows("Tavrel Balls", windowSeconds_);
  ASSERT_EQ(windows.size(), 1u) << "exactly one window titled Tavrel Balls";
  window = windows.front();
  ASSERT_TRUE(findSpotsWhenDrawn(std::chrono::seconds(60)))
      << "a panel with two spinners along the bottom";
}

// The one place where the panel's two homes differ.
bool ProgramPanel::locatePanel() {
  if (panelPlace_ == PanelPlace::OwnXWindow) {
    const std::vector<Window> children = childrenOf(display, window);
    if (children.size() != 1)
      return false;
    panel = children.front();
    panelTop = 0;
  } else {
    // The panel's rows are those below the picture's last row whose white background
    // reaches the window's left edge.
    const Capture c = capture(display, window);
    if (c.height == 0)
      return false;
    // The search goes upwards from the bottom row in column 2. If row 339 of 400 is the last white
    // one, the panel starts at row 340.
    int y = c.height - 1;
    while (y > 0 && c.at(2, y) != 0xffffff)
      --y;
    panel = window;
    panelTop = y + 1;
  }
  spots = findSpinners(panelPicture());
  // Boxes only 10 pixels tall or less count as not yet drawn, so the caller's polling tries again.
  return spots.size() == 2 && spots[0].bottom - spots[0].top > 10;
}

bool ProgramPanel::findSpotsWhenDrawn(std::chrono::milliseconds limit) {
  return eventually([&] { return locatePanel(); }, limit);
}

Capture ProgramPanel::panelPicture() const {
  Capture c = capture(display, panel);
  // Covers a failed or shrunken capture, where the erase below would run past the end of the
  // pixels.
  if (panelTop >= c.height)
    return {};
  // Pixels lie row by row from the top: with panelTop 340 and width 500, the first 170000 go.
  c.pixels.erase(c.pixels.begin(), c.pixels.begin() + static_cast<long>(panelTop) * c.width);
  c.height -= panelTop;
  return c;
}

Capture ProgramPanel::scene() const {
  // Where the panel's first row lies in the program's window, whichever window shows it.
  int panelX = 0, panelY = 0, windowX = 0, windowY = 0;
  // Both origins are turned into root coordinates, so their difference is the picture's height in
  // either layout: a panel at 390 and a window at 50 leave 340 rows.
  toRoot(display, panel, 0, panelTop, panelX, panelY);
  toRoot(display, window, 0, 0, windowX, windowY);
  Capture c = capture(display, window);
  // The clamp keeps the resize from growing the pixels or getting a negative height.
  c.height = std::max(0, std::min(c.height, panelY - windowY));
  c.pixels.resize(static_cast<size_t>(c.width) * c.height);
  return c;
}

testing::AssertionResult ProgramPanel::shows(Which which, const std::string &text,
                                             std::chrono::milliseconds limit) {
  std::string message;
  if (eventually([&] { return boxShows(panelPicture(), spots[which], text, &message); }, limit))
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << message;
}

testing::AssertionResult ProgramPanel::showsBeside(Which which, const std::string &text,
                                                   std::chrono::milliseconds limit) {
  // The caret is the one thing in a box as tall as this; the characters are shorter.
  constexpr int caretHeight = 12;
  const SpinnerSpot &box = spots[which];
  const auto withoutCaret = [&] {
    Capture c = panelPicture();
    // A column with at least 12 black pixels within the box is painted white in the copy; one with
    // 11 stays. The height test keeps the reads inside a capture that is too short.
    for (int x = box.left; x <= box.right && c.height > box.bottom; ++x) {
      int dark = 0;
      for (int y = box.top; y <= box.bottom; ++y)
        dark += c.at(x, y) == 0;
      if (dark >= caretHeight)
        for (int y = box.top; y <= box.bottom; ++y)
          c.pixels[static_cast<size_t>(y) * c.width + x] = 0xffffff;
    }
    return c;
  };
  std::string message;
  if (eventually([&] { return boxShows(withoutCaret(), box, text, &message); }, limit))
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << message;
}

void ProgramPanel::selectAllIn(Which which) {
  clickInPanel(spots[which].boxX(), spots[which].boxY());
  input.keyWith("Control_L", "a");
}

void ProgramPanel::enter(Which which, const std::string &keys, const char *commitKey) {
  selectAllIn(which);
  input.type(keys);
  if (commitKey)
    input.key(commitKey);
  // Runs after a commit key too, so the box has lost the focus either way.
  clickBackground();
}

void ProgramPanel::emptyBox(Which which) {
  clickInPanel(spots[which].boxX(), spots[which].boxY());
  // BackSpace deletes to the left, so the caret has to stand behind the last character first.
  input.key("End");
  for (int k = 0; k < 12; ++k) // more than any value shown has characters
    input.key("BackSpace");
}

void ProgramPanel::pressKeys(const std::vector<std::string> &steps) {
  for (const std::string &step : steps) {
    const std::size_t plus = step.find('+');
    // Modifier steps are tested first because they start with a capital as well. In "Ctrl+a" plus
    // is 4, so the key passed on is "a".
    if (step.rfind("Shift+", 0) == 0 || step.rfind("Ctrl+", 0) == 0)
      input.keyWith(step[0] == 'S' ? "Shift_L" : "Control_L", step.substr(plus + 1).c_str());
    else if (!step.empty() && std::isupper(static_cast<unsigned char>(step[0])))
      input.key(step.c_str());
    else
      input.type(step);
  }
}

void ProgramPanel::clickBackground() { clickInPanel(geometryOf(display, panel).width - 4, 3); }

void ProgramPanel::clickArrow(Which which, bool up) {
  clickInPanel(spots[which].arrowX(), up ? spots[which].upY() : spots[which].downY());
}

// Callers count y from the panel's first row; the click needs it in the X window that shows the
// panel.
void ProgramPanel::clickInPanel(int x, int y) { input.click(panel, x, panelTop + y); }

bool ProgramPanel::sceneStill() {
  Capture last = scene();
  return eventually([&] {
    Capture now = scene();
    const bool same = now.pixels == last.pixels;
    // Each capture is compared with the one just before it, so a scene that settles late still
    // passes.
    last = std::move(now);
    return same;
  });
}
