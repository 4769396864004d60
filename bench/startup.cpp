// How long the real program takes from being started to its first frame on screen, and
// how much memory it holds once running. The first frame counts as shown when the
// window's pixels hold the balls' colours, read back from the X server.
//
//   startup [runs]   (needs an X display; scripts/bench.sh starts one)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "support/eventually.h"
#include "support/program.h"

namespace {

using Clock = std::chrono::steady_clock;

bool showsBalls(Display *display, Window window) {
  const Capture c = capture(display, window);
  return std::any_of(c.pixels.begin(), c.pixels.end(), coloured);
}

} // namespace

int main(int argc, char **argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  std::vector<double> milliseconds;
  long peakKiB = 0;
  for (int run = 0; run < runs; ++run) {
    const auto start = Clock::now();
    Program program(TAVREL_BALLS);
    // Looked for every millisecond: a coarser poll would blur a figure of tens of
    // milliseconds.
    const bool shown = eventually(
        [&] {
          const std::vector<Window> windows =
              viewableWindowsTitled(program.display(), "Tavrel Balls");
          return !windows.empty() && showsBalls(program.display(), windows.front());
        },
        std::chrono::seconds(30), std::chrono::milliseconds(1));
    if (!shown) {
      std::fprintf(stderr, "no frame within 30 s\n");
      return 1;
    }
    milliseconds.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (run == 0) { // how much it holds after a few seconds of drawing
      std::this_thread::sleep_for(std::chrono::seconds(5));
      peakKiB = program.peakResidentKiB();
    }
  }
  std::sort(milliseconds.begin(), milliseconds.end());
  std::printf("start to first frame: median %.0f ms, fastest %.0f ms, slowest %.0f ms (%d runs)\n",
              milliseconds[milliseconds.size() / 2], milliseconds.front(), milliseconds.back(),
              runs);
  std::printf("peak resident memory after 5 s of drawing: %.1f MiB\n",
              static_cast<double>(peakKiB) / 1024);
  return 0;
}
