// How much processor time the real program takes while its window is shown, unmapped
// (as a window manager unmaps a window it iconifies) and fully covered by another
// window, in seconds of processor time per second of wall time.
//
//   hidden-cpu [seconds [program]]   (needs an X display; scripts/bench.sh starts one)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "support/program.h"

namespace {

using Clock = std::chrono::steady_clock;

double cpuShare(const Program &program, double seconds) {
  const double cpuBefore = program.cpuSeconds();
  const auto wallBefore = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const std::chrono::duration<double> wall = Clock::now() - wallBefore;
  return (program.cpuSeconds() - cpuBefore) / wall.count();
}

} // namespace

int main(int argc, char **argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 5;
  Program program(argc > 2 ? argv[2] : TAVREL_BALLS);
  Display *display = program.display();
  const std::vector<Window> windows = program.waitForWindows("Tavrel Balls", 30);
  if (windows.empty()) {
    std::fprintf(stderr, "no window within 30 s\n");
    return 1;
  }
  const Window window = windows.front();
  const double settle = 1; // for the program to see the change, not measured
  std::this_thread::sleep_for(std::chrono::duration<double>(settle));
  std::printf("shown:         %.3f s of processor time per second\n", cpuShare(program, seconds));

  XUnmapWindow(display, window);
  XSync(display, False);
  std::this_thread::sleep_for(std::chrono::duration<double>(settle));
  std::printf("unmapped:      %.3f s per second\n", cpuShare(program, seconds));

  XMapWindow(display, window);
  XSync(display, False);
  std::this_thread::sleep_for(std::chrono::duration<double>(settle));
  std::printf("mapped again:  %.3f s per second\n", cpuShare(program, seconds));

  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  const Geometry g = geometryOf(display, window);
  int x = 0, y = 0;
  toRoot(display, window, 0, 0, x, y);
  const Window cover =
      XCreateWindow(display, DefaultRootWindow(display), x - 10, y - 10,
                    static_cast<unsigned>(g.width + 20), static_cast<unsigned>(g.height + 20), 0,
                    CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
  XMapRaised(display, cover);
  XSync(display, False);
  std::this_thread::sleep_for(std::chrono::duration<double>(settle));
  std::printf("fully covered: %.3f s per second\n", cpuShare(program, seconds));

  XDestroyWindow(display, cover);
  XSync(display, False);
  std::this_thread::sleep_for(std::chrono::duration<double>(settle));
  std::printf("uncovered:     %.3f s per second\n", cpuShare(program, seconds));
  return 0;
}
