#include "program_panel.h"

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <thread>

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

namespace {

// How long a panel that is not as expected must show the same before it counts as drawn:
// one still being drawn may show fewer boxes, or shorter ones, for a moment.
constexpr auto settleTime = std::chrono::seconds(3);

std::string describe(const std::vector<SpinnerSpot> &spots) {
  std::string text = std::to_string(spots.size()) + (spots.size() == 1 ? " spinner" : " spinners");
  for (const SpinnerSpot &s : spots)
    text += ", a box " + std::to_string(s.right - s.left + 1) + "x" +
            std::to_string(s.bottom - s.top + 1) + " at " + std::to_string(s.left) + "," +
            std::to_string(s.top);
  return text;
}

} // namespace

// The one place where the panel's two homes differ.
ProgramPanel::Found ProgramPanel::locatePanel() {
  if (panelPlace_ == PanelPlace::OwnXWindow) {
    const std::vector<Window> children = childrenOf(display, window);
    if (children.size() != 1) {
      const std::string what = std::to_string(children.size()) + " child windows, not one";
      // None may be the panel not shown yet; more are an answer.
      return {children.empty() ? Found::NotYet : Found::Other, what, {}};
    }
    panel = children.front();
    panelTop = 0;
  } else {
    // The panel's rows are those below the picture's last row whose white background
    // reaches the window's left edge.
    const Capture c = capture(display, window);
    if (c.height == 0)
      return {Found::NotYet, "no window to read", {}};
    int y = c.height - 1;
    while (y > 0 && c.at(2, y) != 0xffffff)
      --y;
    panel = window;
    panelTop = y + 1;
  }
  Capture picture = panelPicture();
  spots = findSpinners(picture);
  if (spots.size() == 2 && spots[0].bottom - spots[0].top > 10)
    return {Found::Expected, describe(spots), {}};
  return {spots.empty() ? Found::NotYet : Found::Other, describe(spots), std::move(picture)};
}

testing::AssertionResult ProgramPanel::findSpotsWhenDrawn(std::chrono::milliseconds limit) {
  // What was found last, and since when it has shown the same.
  Found last{Found::NotYet, "no panel", {}};
  auto since = std::chrono::steady_clock::now();
  bool settled = false;
  const bool expected = eventually(
      [&] {
        Found found = locatePanel();
        if (found.kind == Found::Expected)
          return true;
        const auto now = std::chrono::steady_clock::now();
        if (found.kind != last.kind || found.what != last.what ||
            found.picture.pixels != last.picture.pixels)
          since = now;
        last = std::move(found);
        settled = last.kind == Found::Other && now - since >= settleTime;
        return settled;
      },
      limit);
  if (expected && !settled)
    return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << "the program's window shows " << last.what
         << (settled ? ", unchanged for 3 s" : ", still after the wait");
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
  const SpinnerSpot &box = spots[which];
  const auto withoutCaret = [&] {
    Capture c = panelPicture();
    eraseCaret(c, box);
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
  deleteText();
}

void ProgramPanel::deleteText() {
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

void ProgramPanel::doubleClickInPanel(int x, int y) {
  // The toolkit times a double click by when it handles the two presses. Sent at once,
  // they may still reach the program apart, in two passes of its loop that a loaded
  // machine can hold more than the 500 ms apart.
  whileStopped([&] {
    clickInPanel(x, y);
    clickInPanel(x, y);
  });
}

void ProgramPanel::whileStopped(const std::function<void()> &send) {
  const pid_t pid = program.pid();
  if (pid <= 0) { // no process to stop, and kill must not be given -1
    ADD_FAILURE() << "the program has ended";
    return;
  }
  kill(pid, SIGSTOP);
  siginfo_t stopped{}; // once it stands still, or has ended
  waitid(P_PID, static_cast<id_t>(pid), &stopped, WSTOPPED | WEXITED | WNOWAIT);
  // Let go whatever way `send` is left.
  struct Resume {
    pid_t pid;
    ~Resume() { kill(pid, SIGCONT); }
  } resume{pid};
  send();
  // The second round trip is answered only after the server has written out to the
  // program what the first left.
  XSync(display, False);
  XSync(display, False);
}

namespace {

std::vector<Window> viewableTopLevels(Display *display) {
  std::vector<Window> shown;
  for (Window w : childrenOf(display, DefaultRootWindow(display))) {
    XWindowAttributes a;
    if (XGetWindowAttributes(display, w, &a) && a.map_state == IsViewable)
      shown.push_back(w);
  }
  return shown;
}

} // namespace

Window ProgramPanel::openMenuOn(Which which) {
  const SpinnerSpot &box = spots[which];
  const int x = box.boxX(), y = panelTop + box.boxY();
  // The menu goes with the pointer's place as the toolkit last heard it, from a motion.
  input.moveTo(panel, x - 1, y);
  input.moveTo(panel, x, y);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const std::vector<Window> before = viewableTopLevels(display);
  int pointerX = 0, pointerY = 0;
  toRoot(display, panel, x, y, pointerX, pointerY);
  input.press(3);
  Window menu = 0;
  eventually([&] {
    for (Window w : viewableTopLevels(display)) {
      if (std::find(before.begin(), before.end(), w) != before.end())
        continue;
      int left = 0, top = 0;
      toRoot(display, w, 0, 0, left, top);
      const Geometry g = geometryOf(display, w);
      if (left <= pointerX + 2 && pointerX < left + g.width && top <= pointerY + 2 &&
          pointerY < top + g.height)
        menu = w;
    }
    return menu != 0;
  });
  input.release(3);
  return menu;
}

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
