// How much processor time the real program takes while its window is shown, unmapped
// (as a window manager unmaps a window it iconifies) and fully covered by another
// window, in seconds of processor time per second of wall time; then covered with an
// entry open in a box, and unmapped while the program owns the selections.
//
//   hidden-cpu [seconds [program]]   (needs an X display; scripts/bench.sh starts one)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "support/panel_view.h"
#include "support/process_memory.h"
#include "support/program.h"
#include "support/x_input.h"
#include "support/x_selection.h"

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
  // Each change reaches the server, then the program gets a second to see it, not measured.
  const auto settle = [&] {
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::seconds(1));
  };
  settle();
  std::printf("shown:         %.3f s of processor time per second\n", program.cpuShareOver(span));

  XUnmapWindow(display, window);
  settle();
  std::printf("unmapped:      %.3f s per second\n", program.cpuShareOver(span));

  XMapWindow(display, window);
  settle();
  std::printf("mapped again:  %.3f s per second\n", program.cpuShareOver(span));

  const Geometry g = geometryOf(display, window);
  const Window cover = coverPart(display, window, -10, -10, g.width + 20, g.height + 20);
  settle();
  std::printf("fully covered: %.3f s per second\n", program.cpuShareOver(span));

  XDestroyWindow(display, cover);
  settle();
  std::printf("uncovered:     %.3f s per second\n", program.cpuShareOver(span));

  // The toolkit's timer runs, 5 times a second, while an entry is open (the window's focus
  // loss would commit it) and while the program owns a selection (others may ask for it).
  // The figures below are that cost while nothing is drawn.
  const std::vector<Window> panels = childrenOf(display, window);
  const std::vector<SpinnerSpot> spots = panels.size() == 1
                                             ? findSpinners(capture(display, panels.front()))
                                             : std::vector<SpinnerSpot>{};
  if (spots.empty()) {
    std::fprintf(stderr, "no panel with spinners found\n");
    return 1;
  }
  const Window panel = panels.front();
  const SpinnerSpot &velocity = spots.front();
  const ProcessMemory memory(program.pid(), argc > 2 ? argv[2] : TAVREL_BALLS);
  XInput input(display);
  // Minimised, the window loses the focus and the entry is committed: an entry stays open
  // only under a cover, with the focus on the window.
  input.click(panel, velocity.boxX(), velocity.boxY());
  XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
  input.key("End");
  input.type("1"); // "3.51", not committed
  const Window coverEntry = coverPart(display, window, -10, -10, g.width + 20, g.height + 20);
  settle();
  std::printf("covered, an entry open:  %.5f s per second\n", program.cpuShareOver(span));
  const bool stillOpen = memory.read<float>("velocity") == 3.5f;
  XDestroyWindow(display, coverEntry);
  XSync(display, False);
  input.key("Return");
  settle();
  if (!stillOpen || memory.read<float>("velocity") != 3.51f) {
    std::fprintf(stderr, "the entry was not open all along\n");
    return 1;
  }

  // Ctrl+A offers the text as the primary selection, Ctrl+C as the clipboard; a click on
  // the picture then leaves no entry open, only the selections owned.
  input.click(panel, velocity.boxX(), velocity.boxY());
  input.keyWith("Control_L", "a");
  input.keyWith("Control_L", "c");
  input.click(window, g.width / 2, g.height / 3);
  XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
  settle();
  if (selectionOwner(display, "PRIMARY") == None || selectionOwner(display, "CLIPBOARD") == None) {
    std::fprintf(stderr, "the program owns no selection\n");
    return 1;
  }
  XUnmapWindow(display, window);
  settle();
  std::printf("unmapped, selections owned: %.5f s per second\n", program.cpuShareOver(span));
  XMapWindow(display, window);
  XSync(display, False);
  return 0;
}
