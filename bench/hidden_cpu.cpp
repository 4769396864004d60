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

int main(int argc, char **argv) {
  const auto span = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::duration<double>(argc > 1 ? std::atof(argv[1]) : 5));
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
  std::printf("shown:         %.3f s of processor time per second\n", program.cpuShareOver(span));

  XUnmapWindow(display, window);
  XSync(display, False);
  std::this_thread::sleep_for(std::chrono::duration<double>(settle));
  std::printf("unmapped:      %.3f s per second\n", program.cpuShareOver(span));

  XMapWindow(display, window);
  XSync(display, False);
  std::this_thread::sleep_for(std::chrono::duration<double>(settle));
  std::printf("mapped again:  %.3f s per second\n", program.cpuShareOver(span));

  const Geometry g = geometryOf(display, window);
  const Window cover = coverPart(display, window, -10, -10, g.width + 20, g.height + 20);
  std::this_thread::sleep_for(std::chrono::duration<double>(settle));
  std::printf("fully covered: %.3f s per second\n", program.cpuShareOver(span));

  XDestroyWindow(display, cover);
  XSync(display, False);
  std::this_thread::sleep_for(std::chrono::duration<double>(settle));
  std::printf("uncovered:     %.3f s per second\n", program.cpuShareOver(span));
  return 0;
}
