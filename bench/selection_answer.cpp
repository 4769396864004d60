// How long another program waits for the real program's answer when it asks for the text
// the user selected in a box, while the program animates: the median and the worst of
// many requests, each at a moment of its own in the program's frame.
//
//   selection-answer [requests [program]]   (needs an X display; scripts/bench.sh starts one)

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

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

} // namespace

int main(int argc, char **argv) {
  const int requests = argc > 1 ? std::atoi(argv[1]) : 100;
  Program program(argc > 2 ? argv[2] : TAVREL_BALLS);
  Display *display = program.display();
  const std::vector<Window> windows = program.waitForWindows("Tavrel Balls", 30);
  if (windows.empty()) {
    std::fprintf(stderr, "no window within 30 s\n");
    return 1;
  }
  const Window window = windows.front();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const std::vector<Window> panels = childrenOf(display, window);
  const std::vector<SpinnerSpot> spots = panels.size() == 1
                                             ? findSpinners(capture(display, panels.front()))
                                             : std::vector<SpinnerSpot>{};
  if (spots.empty()) {
    std::fprintf(stderr, "no panel with spinners found\n");
    return 1;
  }
  // Ctrl+A in a box offers its text as the primary selection; a click on the picture then
  // closes the entry, as a user goes on to paste it elsewhere.
  XInput input(display);
  input.click(panels.front(), spots.front().boxX(), spots.front().boxY());
  input.keyWith("Control_L", "a");
  const Geometry g = geometryOf(display, window);
  input.click(window, g.width / 2, g.height / 3);
  XSync(display, False);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  if (selectionOwner(display, "PRIMARY") == None) {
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
  std::sort(times.begin(), times.end());
  std::printf("selection answered: median %.1f ms, worst %.1f ms, of %d requests; %d unanswered\n",
              times[times.size() / 2], times.back(), requests, unanswered);
  return 0;
}
