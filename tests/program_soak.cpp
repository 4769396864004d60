// The real program under a stream of random user input: clicks anywhere in the panel,
// arrows clicked, held and dragged, the wheel, garbage and numbers typed and committed
// or dropped, editing keys, and the main window resized at random, down to a pixel. It
// must not crash or report anything (the sanitizer build reports every memory error and
// undefined behaviour); the live values, read out of the process's memory by its
// parent (no debugger, so it works where only a parent may trace), must stay within
// the panel's limits; and its resident memory must stay flat once it has
// settled. Closing the window at the end must end it with status 0.
//
// Usage: program_soak <program> [seconds [seed]]. Prints what it saw; exits 1 on a fault.

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "settings.h"
#include "support/panel_view.h"
#include "support/process_memory.h"
#include "support/program.h"
#include "support/x_input.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

int faults = 0;

void fault(const std::string &what) {
  std::printf("FAULT: %s\n", what.c_str());
  std::fflush(stdout);
  ++faults;
}

class Monkey {
public:
  Monkey(Display *display, Window window, unsigned seed)
      : display_(display), input_(display), window_(window), random_(seed) {}

  // One random thing a user might do.
  void act() {
    const std::vector<Window> children = childrenOf(display_, window_);
    if (children.empty())
      return;
    panel_ = children.front();
    const Geometry g = geometryOf(display_, panel_);
    spots_ = g.width > 0 && g.height > 0 ? findSpinners(capture(display_, panel_))
                                         : std::vector<SpinnerSpot>{};
    switch (pick(10)) {
    case 0:
      input_.click(panel_, pick(g.width), pick(g.height));
      break;
    case 1:
      clickArrows();
      break;
    case 2:
      holdArrow();
      break;
    case 3:
      dragArrow();
      break;
    case 4:
      turnWheel();
      break;
    case 5:
    case 6:
      typeIntoBox();
      break;
    case 7:
      pressKeys();
      break;
    case 8:
      resize();
      break;
    default:
      input_.click(window_, pick(std::max(1, g.width)), pick(std::max(1, g.y)));
    }
    ++actions_;
  }

  long actions() const { return actions_; }
  long resizes() const { return resizes_; }

  // The largest size the soak gives the window.
  static constexpr int maxWidth = 1200, maxHeight = 950;

  void resizeTo(int width, int height) {
    XResizeWindow(display_, window_, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(display_, False);
    ++resizes_;
  }

private:
  int pick(int n) { return n > 0 ? std::uniform_int_distribution<int>(0, n - 1)(random_) : 0; }
  bool chance(int n) { return pick(n) == 0; }

  // A spinner as drawn, or, when the window is too small to show one, any point.
  SpinnerSpot anySpot() {
    if (!spots_.empty())
      return spots_[static_cast<size_t>(pick(static_cast<int>(spots_.size())))];
    const Geometry g = geometryOf(display_, panel_);
    const int x = pick(g.width), y = pick(g.height);
    return {x, x, y, y};
  }

  int arrowY(const SpinnerSpot &s) { return chance(2) ? s.upY() : s.downY(); }

  void clickArrows() {
    const SpinnerSpot s = anySpot();
    const int y = arrowY(s);
    for (int k = 1 + pick(5); k > 0; --k)
      input_.click(panel_, s.arrowX(), y);
  }

  void holdArrow() {
    const SpinnerSpot s = anySpot();
    input_.moveTo(panel_, s.arrowX(), arrowY(s));
    input_.press();
    std::this_thread::sleep_for(std::chrono::milliseconds(50 + pick(2000)));
    input_.release();
  }

  void dragArrow() {
    const SpinnerSpot s = anySpot();
    int y = arrowY(s);
    input_.moveTo(panel_, s.arrowX(), y);
    input_.press();
    for (int k = 1 + pick(20); k > 0; --k) {
      y += pick(121) - 60;
      input_.moveTo(panel_, s.arrowX() + pick(41) - 20, y);
      std::this_thread::sleep_for(10ms);
    }
    input_.release();
  }

  void turnWheel() {
    const SpinnerSpot s = anySpot();
    const int notches = (1 + pick(10)) * (chance(2) ? 1 : -1);
    input_.wheel(panel_, chance(2) ? s.boxX() : s.arrowX(), s.boxY(), notches);
  }

  // Typed text: a number, sometimes absurd, or keys at random, some with Shift held.
  void typeIntoBox() {
    const SpinnerSpot s = anySpot();
    input_.click(panel_, s.boxX(), s.boxY());
    // The limits, the starting value and just beyond the limits, as typed.
    const auto typed = [](double value) {
      char text[32];
      std::snprintf(text, sizeof text, "%g", value);
      return std::string(text);
    };
    static const std::string numbers[] = {typed(velocityRange.low),
                                          typed(velocityRange.high),
                                          typed(radiusRange.high),
                                          typed(radiusRange.low),
                                          "-1",
                                          typed(velocityRange.high + 1),
                                          typed(radiusRange.high + 1),
                                          typed(startingVelocity),
                                          "0.0001",
                                          "-0",
                                          "1e40",
                                          "9999999999999999999999",
                                          "-2147483649",
                                          "..5",
                                          "--3",
                                          "1.2.3",
                                          ""};
    static const char *const keys[] = {"0",         "1",      "5",     "9",     "period", "minus",
                                       "e",         "x",      "space", "comma", "slash",  "plus",
                                       "BackSpace", "Delete", "Left",  "Right", "Home",   "End"};
    if (chance(2)) {
      input_.type(numbers[pick(std::size(numbers))]);
    } else {
      for (int k = pick(40); k > 0; --k) {
        const bool shift = chance(6);
        if (shift)
          input_.keyDown("Shift_L");
        input_.key(keys[pick(std::size(keys))]);
        if (shift)
          input_.keyUp("Shift_L");
      }
    }
    static const char *const endings[] = {"Return", "Tab", "Escape", "KP_Enter"};
    switch (pick(6)) {
    case 4:
      input_.click(panel_, 2, 2); // away from the box
      break;
    case 5:
      break; // left open for whatever comes next
    default:
      input_.key(endings[pick(std::size(endings))]);
    }
  }

  void pressKeys() {
    static const char *const keys[] = {"Up", "Down", "Prior", "Next", "Escape", "Return", "Tab"};
    for (int k = 1 + pick(8); k > 0; --k)
      input_.key(keys[pick(std::size(keys))]);
  }

  // A new size for the main window: often tiny, sometimes the first, else anything up to
  // the largest.
  void resize() {
    switch (pick(4)) {
    case 0:
      resizeTo(1 + pick(8), 1 + pick(8));
      break;
    case 1:
      resizeTo(800, 600);
      break;
    default:
      resizeTo(1 + pick(maxWidth), 1 + pick(maxHeight));
    }
  }

  Display *display_;
  XInput input_;
  Window window_;
  Window panel_ = 0;
  std::vector<SpinnerSpot> spots_;
  std::mt19937 random_;
  long actions_ = 0, resizes_ = 0;
};

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char **argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <program> [seconds [seed]]\n", argv[0]);
    return 2;
  }
  const double seconds = argc > 2 ? std::atof(argv[2]) : 120;
  const unsigned seed = argc > 3 ? static_cast<unsigned>(std::atol(argv[3]))
                                 : static_cast<unsigned>(std::random_device{}());
  std::printf("soak of %s for %.0f s, seed %u\n", argv[1], seconds, seed);

  Program program(argv[1]);
  const std::vector<Window> windows = program.waitForWindows("Tavrel Balls", 30);
  if (windows.size() != 1) {
    fault("the program's window did not appear");
    return 1;
  }
  Monkey monkey(program.display(), windows.front(), seed);
  const ProcessMemory memory(program.pid(), argv[1]);

  // Memory may grow while the program settles: fonts, GL state, and the buffers of the
  // largest and smallest windows it will get, which it gets first. After that it must
  // stay flat.
  for (const auto &[width, height] :
       {std::pair{Monkey::maxWidth, Monkey::maxHeight}, std::pair{1, 1}, std::pair{800, 600}}) {
    monkey.resizeTo(width, height);
    std::this_thread::sleep_for(1s);
  }
  // Resident memory rises and falls by several MiB as windows of new sizes come and go,
  // so the peaks of the two halves of the settled run are compared: a leak makes the
  // second higher.
  const double settled = std::min(15.0, seconds / 4), half = (settled + seconds) / 2;
  constexpr long allowedGrowthKiB = 16L * 1024;
  long firstPeakKiB = -1, secondPeakKiB = -1;
  int reads = 0;
  auto lowestVelocity = static_cast<float>(velocityRange.high);
  auto highestVelocity = static_cast<float>(velocityRange.low);
  auto lowestRadius = static_cast<int>(radiusRange.high);
  auto highestRadius = static_cast<int>(radiusRange.low);

  const auto start = Clock::now();
  auto nextRead = start;
  while (secondsSince(start) < seconds && program.running()) {
    monkey.act();
    if (Clock::now() < nextRead)
      continue;
    nextRead = Clock::now() + 3s;
    float velocity = 0;
    int radius = 0;
    try {
      velocity = memory.read<float>("velocity");
      radius = memory.read<int>("radius");
    } catch (const std::exception &error) {
      if (program.running())
        fault(std::string("the live values could not be read: ") + error.what());
      break;
    }
    ++reads;
    if (!(velocity >= velocityRange.low && velocity <= velocityRange.high) ||
        radius < radiusRange.low || radius > radiusRange.high)
      fault("live values out of their limits: velocity " + std::to_string(velocity) + ", radius " +
            std::to_string(radius));
    lowestVelocity = std::min(lowestVelocity, velocity);
    highestVelocity = std::max(highestVelocity, velocity);
    lowestRadius = std::min(lowestRadius, radius);
    highestRadius = std::max(highestRadius, radius);
    const long rss = program.residentKiB();
    std::printf("%4.0f s: velocity %-9g radius %-3d resident %ld KiB\n", secondsSince(start),
                static_cast<double>(velocity), radius, rss);
    std::fflush(stdout);
    const double now = secondsSince(start);
    if (now >= settled) {
      long &peak = now < half ? firstPeakKiB : secondPeakKiB;
      peak = std::max(peak, rss);
    }
  }

  if (int status = 0; program.waitForExit(0, status)) {
    fault("the program ended under input, status " + std::to_string(status));
  }
  const long endKiB = program.residentKiB(), peakKiB = program.peakResidentKiB();
  std::printf("%ld actions (%ld resizes) in %.0f s; %d reads of the live values: velocity "
              "%g..%g, radius %d..%d\n",
              monkey.actions(), monkey.resizes(), secondsSince(start), reads,
              static_cast<double>(lowestVelocity), static_cast<double>(highestVelocity),
              lowestRadius, highestRadius);
  std::printf("resident memory: highest %ld KiB from %.0f s to %.0f s, %ld KiB after that; "
              "%ld KiB at the end, %ld KiB at the peak\n",
              firstPeakKiB, settled, half, secondPeakKiB, endKiB, peakKiB);
  if (firstPeakKiB > 0 && secondPeakKiB - firstPeakKiB > allowedGrowthKiB)
    fault("resident memory grew by " + std::to_string(secondPeakKiB - firstPeakKiB) +
          " KiB after it had settled");

  // The input never hides the window: one not shown at the end is a fault of its own,
  // and the close that the soak ends with could not be tried.
  const std::vector<Window> left = program.waitForWindows("Tavrel Balls", 5);
  if (left.empty()) {
    fault("the program's window was not shown at the end");
  } else {
    program.requestClose(left.front());
    int status = -1;
    if (!program.waitForExit(30, status))
      fault("the program did not end when its window was closed");
    else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
      fault("closing the window ended the program with status " + std::to_string(status));
  }
  if (!program.output().empty())
    fault("the program printed:\n" + program.output());
  std::printf(faults ? "%d faults\n" : "no faults\n", faults);
  return faults ? 1 : 0;
}
