// How long another program waits for the real program's answer when it asks for the text
// the user selected in a box, while the program animates: the median and the worst of
// many requests, each at a moment of its own in the program's frame. Then the same from a
// second copy of the program: how long after Ctrl+V in its box the box shows what the
// first copy holds in the clipboard.
//
//   selection-answer [requests [program]]   (needs an X display; scripts/bench.sh starts one)

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/eventually.h"
#include "support/panel_view.h"
#include "support/program.h"
#include "support/x_input.h"
#include "support/x_selection.h"

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds from the request to its answer; negative when none came within 5 s.
double answerTime(Display *display, Window window, Atom property) {
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  const auto asked = Clock::now();
  XConvertSelection(display, XA_PRIMARY, utf8, property, window, CurrentTime);
  XFlush(display);
  const auto deadline = asked + std::chrono::seconds(5);
  for (;;) {
    XEvent e;
    if (XCheckTypedWindowEvent(display, window, SelectionNotify, &e)) {
      const std::chrono::duration<double, std::milli> waited = Clock::now() - asked;
      XDeleteProperty(display, window, property);
      return e.xselection.property == None ? -1 : waited.count();
    }
    if (Clock::now() > deadline)
      return -1;
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, 1);
  }
}

void report(const char *what, std::vector<double> times, int requests, int unanswered) {
  std::sort(times.begin(), times.end());
  std::printf("%s: median %.1f ms, worst %.1f ms, of %d; %d unanswered\n", what,
              times.empty() ? 0.0 : times[times.size() / 2], times.empty() ? 0.0 : times.back(),
              requests, unanswered);
}

// The program's only panel and its spinners, once it has drawn them; empty when it has none.
std::vector<SpinnerSpot> spinnersOf(Display *display, Window window, Window &panel) {
  const std::vector<Window> panels = childrenOf(display, window);
  panel = panels.size() == 1 ? panels.front() : 0;
  return panel ? findSpinners(capture(display, panel)) : std::vector<SpinnerSpot>{};
}

// The box's pixels alone.
std::vector<unsigned long> boxPixels(Display *display, Window panel, const SpinnerSpot &box) {
  const Capture c = capture(display, panel);
  std::vector<unsigned long> pixels;
  for (int y = box.top; y <= box.bottom; ++y)
    for (int x = box.left; x <= box.right; ++x)
      pixels.push_back(c.at(x, y));
  return pixels;
}

// The box's pixels once two looks a little apart agree: what it shows once drawn.
std::vector<unsigned long> settledBox(Display *display, Window panel, const SpinnerSpot &box) {
  std::vector<unsigned long> last = boxPixels(display, panel, box), now;
  eventually(
      [&] {
        now = boxPixels(display, panel, box);
        const bool same = now == last;
        last = now;
        return same;
      },
      std::chrono::seconds(2), std::chrono::milliseconds(50));
  return now;
}

// Whether the box shows what the other box does, and a caret, which is left out. The
// panel's boxes are of one size.
bool showsAsOtherBox(Capture c, const SpinnerSpot &box, const SpinnerSpot &other) {
  eraseCaret(c, box);
  if (box.right - box.left != other.right - other.left ||
      box.bottom - box.top != other.bottom - other.top)
    return false;
  for (int y = 0; y <= box.bottom - box.top; ++y)
    for (int x = 0; x <= box.right - box.left; ++x)
      if (c.at(box.left + x, box.top + y) != c.at(other.left + x, other.top + y))
        return false;
  return true;
}

// Waits up to the limit until the box's pixels are (or, with `same` false, are no longer)
// these; the milliseconds it took, or -1.
double waitForBox(Display *display, Window panel, const SpinnerSpot &box,
                  const std::vector<unsigned long> &pixels, bool same,
                  std::chrono::milliseconds limit, Clock::time_point from = Clock::now()) {
  for (;;) {
    const bool now = boxPixels(display, panel, box) == pixels;
    const std::chrono::duration<double, std::milli> waited = Clock::now() - from;
    if (now == same)
      return waited.count();
    if (waited > limit)
      return -1;
  }
}

// The first copy owns the clipboard with its Radius box's text; a second copy, started
// beside it, pastes that text over the whole of its Velocity box's, again and again, each
// time from Escape, apart by a time of their own. Both Radius boxes show their start, so
// the paste's text is known by its look in the second copy's own Radius box.
int pasteIntoSecondCopy(Display *display, Window first, const std::vector<SpinnerSpot> &spots,
                        Window firstPanel, int pastes, const char *path) {
  XInput input(display);
  input.click(firstPanel, spots[1].boxX(), spots[1].boxY());
  input.keyWith("Control_L", "a");
  input.keyWith("Control_L", "c");
  const Geometry g = geometryOf(display, first);
  input.click(first, g.width / 2, g.height / 3);
  XSync(display, False);
  std::optional<std::string> copied;
  eventually([&] { return (copied = selectionText("CLIPBOARD")).has_value(); });
  if (!copied) {
    std::fprintf(stderr, "the first copy offers no clipboard\n");
    return 1;
  }

  Program second(path);
  const std::vector<Window> windows = second.waitForWindows("Tavrel Balls", 30);
  // Beside the first rather than over it: a window covered whole stops its animation, and
  // the first copy's answers would then wait for its timer.
  if (!windows.empty()) {
    XMoveWindow(display, windows.front(), 850, 0);
    XSync(display, False);
  }
  Window panel = 0;
  std::vector<SpinnerSpot> secondSpots;
  eventually([&] {
    if (!windows.empty())
      secondSpots = spinnersOf(display, windows.front(), panel);
    return secondSpots.size() >= 2;
  });
  if (secondSpots.empty()) {
    std::fprintf(stderr, "the second copy shows no panel with spinners\n");
    return 1;
  }
  const SpinnerSpot &box = secondSpots.front();
  const std::vector<unsigned long> untouched = boxPixels(display, panel, box);
  input.click(panel, box.boxX(), box.boxY());
  waitForBox(display, panel, box, untouched, false, std::chrono::seconds(2));
  const std::vector<unsigned long> clicked = settledBox(display, panel, box);
  input.keyWith("Control_L", "a");
  waitForBox(display, panel, box, clicked, false, std::chrono::seconds(2));
  const std::vector<unsigned long> selected = settledBox(display, panel, box);
  std::vector<unsigned long> pasted;
  std::vector<double> times;
  int unanswered = 0, otherwise = 0;
  std::srand(2);
  for (int k = 0; k < pastes; ++k) {
    input.key("Escape");
    input.keyWith("Control_L", "a");
    if (waitForBox(display, panel, box, selected, true, std::chrono::seconds(2)) < 0) {
      std::fprintf(stderr, "the second copy's box did not come back to its own text\n");
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(std::rand() % 250));
    input.keyDown("Control_L");
    const auto pressed = Clock::now();
    input.key("v");
    input.keyUp("Control_L");
    const double t =
        waitForBox(display, panel, box, selected, false, std::chrono::seconds(3), pressed);
    if (t < 0) {
      ++unanswered;
      continue;
    }
    // What the box shows once the paste is in: the same every time.
    const std::vector<unsigned long> shown = settledBox(display, panel, box);
    if (pasted.empty()) {
      if (!showsAsOtherBox(capture(display, panel), box, secondSpots[1])) {
        std::fprintf(stderr, "the second copy's box shows something else than %s\n",
                     copied->c_str());
        return 1;
      }
      pasted = shown;
    }
    if (shown != pasted)
      ++otherwise;
    else
      times.push_back(t);
  }
  input.key("Escape");
  report("pasted into a second copy", times, pastes, unanswered);
  if (otherwise)
    std::printf("  %d pastes showed something else\n", otherwise);
  return times.empty() ? 1 : 0;
}

} // namespace

int main(int argc, char **argv) {
  const int requests = argc > 1 ? std::atoi(argv[1]) : 100;
  const char *path = argc > 2 ? argv[2] : TAVREL_BALLS;
  Program program(path);
  Display *display = program.display();
  const std::vector<Window> windows = program.waitForWindows("Tavrel Balls", 30);
  if (windows.empty()) {
    std::fprintf(stderr, "no window within 30 s\n");
    return 1;
  }
  const Window window = windows.front();
  Window panel = 0;
  std::vector<SpinnerSpot> spots;
  eventually([&] { return (spots = spinnersOf(display, window, panel)).size() >= 2; });
  if (spots.size() < 2) {
    std::fprintf(stderr, "no panel with spinners found\n");
    return 1;
  }
  // Ctrl+A in a box offers its text as the primary selection; a click on the picture then
  // closes the entry, as a user goes on to paste it elsewhere.
  XInput input(display);
  input.click(panel, spots.front().boxX(), spots.front().boxY());
  input.keyWith("Control_L", "a");
  const Geometry g = geometryOf(display, window);
  input.click(window, g.width / 2, g.height / 3);
  XSync(display, False);
  if (!eventually([&] { return selectionOwner(display, "PRIMARY") != None; })) {
    std::fprintf(stderr, "the program owns no primary selection\n");
    return 1;
  }

  // The asker, on a connection of its own, as another program is.
  Display *asker = XOpenDisplay(nullptr);
  const Window own = XCreateSimpleWindow(asker, DefaultRootWindow(asker), 0, 0, 1, 1, 0, 0, 0);
  const Atom property = XInternAtom(asker, "BENCH_PASTE", False);
  std::vector<double> times;
  int unanswered = 0;
  std::srand(1);
  for (int k = 0; k < requests; ++k) {
    const double t = answerTime(asker, own, property);
    if (t < 0)
      ++unanswered;
    else
      times.push_back(t);
    // Apart by a time of their own, so that they fall anywhere in whatever period the
    // program answers in.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::rand() % 250));
  }
  XCloseDisplay(asker);
  if (times.empty()) {
    std::fprintf(stderr, "no request answered\n");
    return 1;
  }
  report("selection answered", times, requests, unanswered);
  return pasteIntoSecondCopy(display, window, spots, panel, requests, path);
}
