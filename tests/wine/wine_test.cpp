// The Windows build of the program, run under Wine on the test's X display and watched
// from outside as a user would: its window, its pixels, real input and how it ends.
// TAVREL_BALLS_EXE names the .exe; Wine runs with the prefix and driver it is given.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/eventually.h"
#include "support/panel_view.h"
#include "support/program.h"
#include "support/x_input.h"

namespace {

using namespace std::chrono_literals;

const char *const title = "Tavrel Balls";

std::string exePath() {
  const char *path = std::getenv("TAVREL_BALLS_EXE");
  return path && *path ? path : "build/windows/tavrel-balls.exe";
}

class UnderWine : public testing::Test {
protected:
  Program program{"wine", {exePath()}};
  Display *display = program.display();
  Window window = 0;

  void SetUp() override {
    // The prefix is made beforehand, but the first program in it still starts Wine's
    // own services.
    const std::vector<Window> windows = program.waitForWindows(title, 120);
    ASSERT_EQ(windows.size(), 1u) << "exactly one window titled " << title;
    window = windows.front();
  }
};

// Which ball's colour a pixel shows, from its hue whatever its lighting, or -1 for the
// greys and white of the walls and background.
int ballColourOf(unsigned long rgb) {
  if (!coloured(rgb))
    return -1;
  const double p[3] = {static_cast<double>((rgb >> 16) & 0xff),
                       static_cast<double>((rgb >> 8) & 0xff), static_cast<double>(rgb & 0xff)};
  const double colours[5][3] = {
      {1.0, 0.5, 0.5}, {0.2, 1.0, 1.0}, {0.5, 0.5, 1.0}, {0.4, 1.0, 0.2}, {0.8, 0.6, 0.3}};
  for (int i = 0; i < 5; ++i) {
    const double *c = colours[i];
    const double cosine = (p[0] * c[0] + p[1] * c[1] + p[2] * c[2]) /
                          std::sqrt((p[0] * p[0] + p[1] * p[1] + p[2] * p[2]) *
                                    (c[0] * c[0] + c[1] * c[1] + c[2] * c[2]));
    if (cosine > 0.99)
      return i;
  }
  return -1;
}

// How many pixels show each ball's colour.
std::array<int, 5> ballPixels(const Capture &c) {
  std::array<int, 5> count{};
  for (unsigned long p : c.pixels)
    if (const int ball = ballColourOf(p); ball >= 0)
      ++count[static_cast<size_t>(ball)];
  return count;
}

std::string describe(const std::array<int, 5> &count) {
  std::string s;
  for (int n : count)
    s += std::to_string(n) + " ";
  return s;
}

using Scene = UnderWine;

TEST_F(Scene, TheWindowIs800By600AndShowsAllFiveBallsInTheBox) {
  const Geometry g = geometryOf(display, window);
  EXPECT_EQ(g.width, 800);
  EXPECT_EQ(g.height, 600);
  // A ball may hide behind another for a moment; they fly apart again.
  std::array<int, 5> count{};
  Capture c;
  EXPECT_TRUE(eventually([&] {
    c = capture(display, window);
    count = ballPixels(c);
    return std::all_of(count.begin(), count.end(), [](int n) { return n >= 100; });
  })) << "pixels of each ball's colour: "
      << describe(count);
  ASSERT_EQ(c.width, 800);
  EXPECT_EQ(c.at(2, 2), 0xffffffu) << "white background in the corner";
  const auto greys = std::count_if(c.pixels.begin(), c.pixels.end(), [](unsigned long p) {
    return !coloured(p) && (p & 0xffffff) != 0xffffff;
  });
  EXPECT_GT(greys, c.width * c.height / 2) << "the box's grey walls fill most of the window";
}

TEST_F(Scene, KeepsDrawingNewFrames) {
  ASSERT_TRUE(eventually([&] { return ballPixels(capture(display, window))[0] > 0; }));
  const Capture first = capture(display, window);
  EXPECT_TRUE(eventually([&] { return capture(display, window).pixels != first.pixels; }))
      << "the balls move";
}

TEST_F(Scene, EndsWithStatusZeroWhenTheWindowIsClosed) {
  ASSERT_TRUE(eventually([&] { return ballPixels(capture(display, window))[0] > 0; }));
  const auto shown = [&] { return exists(display, window); };
  // On a loaded machine a run once went on for a minute after the close. Should Wine not
  // act on a close, the window stays, and the close is asked again, as a user would click
  // again; a program that takes the close and then does not end still fails.
  int status = -1, closes = 0;
  bool ended = false;
  for (int tenSeconds = 0; tenSeconds < 6 && !ended; ++tenSeconds) {
    if (shown()) {
      program.requestClose(window);
      ++closes;
    }
    ended = program.waitForExit(10, status);
  }
  if (closes > 1)
    std::printf("The window took %d closes\n", closes);
  ASSERT_TRUE(ended) << "still running a minute after the close, "
                     << (shown() ? "its window still shown" : "its window gone");
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The panel under Wine is not an X window of its own: Wine draws a child window into its
// top-level window's X window. It is the band along the bottom below the picture, whose
// white background reaches the window's left edge.
class Panel : public UnderWine {
protected:
  enum Which { Velocity = 0, Radius = 1 };
  XInput input{display};
  int top = 0; // the panel's first row in the window
  std::vector<SpinnerSpot> spots;

  void SetUp() override {
    UnderWine::SetUp();
    if (HasFatalFailure())
      return;
    ASSERT_TRUE(eventually([&] { return findPanel(); }, 60s))
        << "a panel with two spinners along the bottom";
  }

  // Until the panel has been drawn at its final size, its boxes may show only partly.
  bool findPanel() {
    const Capture c = capture(display, window);
    if (c.height == 0)
      return false;
    int y = c.height - 1;
    while (y > 0 && c.at(2, y) != 0xffffff)
      --y;
    top = y + 1;
    spots = findSpinners(panel());
    return spots.size() == 2 && spots[0].bottom - spots[0].top > 10;
  }

  Capture panel() {
    Capture c = capture(display, window);
    if (top >= c.height)
      return {};
    c.pixels.erase(c.pixels.begin(), c.pixels.begin() + static_cast<long>(top) * c.width);
    c.height -= top;
    return c;
  }

  Capture scene() {
    Capture c = capture(display, window);
    c.height = std::min(c.height, top);
    c.pixels.resize(static_cast<size_t>(c.width) * c.height);
    return c;
  }

  testing::AssertionResult shows(Which which, const std::string &text) {
    std::string message;
    if (eventually([&] { return boxShows(panel(), spots[which], text, &message); }))
      return testing::AssertionSuccess();
    return testing::AssertionFailure() << message;
  }

  void click(int x, int y) { input.click(window, x, top + y); }

  void clickArrow(Which which, bool up) {
    click(spots[which].arrowX(), up ? spots[which].upY() : spots[which].downY());
  }

  // Clicks into the box, types over its text, commits with Return, and clicks the
  // panel away from any control.
  void enter(Which which, const std::string &keys) {
    click(spots[which].boxX(), spots[which].boxY());
    input.type(keys);
    input.key("Return");
    click(geometryOf(display, window).width - 4, 3);
  }
};

TEST_F(Panel, ShowsBothSpinnersAtTheirStartingValues) {
  EXPECT_LT(spots[Velocity].right, spots[Radius].left) << "velocity left, radius right";
  EXPECT_TRUE(shows(Velocity, "3.5"));
  EXPECT_TRUE(shows(Radius, "25"));
}

TEST_F(Panel, AnArrowClickStepsTheValue) {
  clickArrow(Radius, true);
  EXPECT_TRUE(shows(Radius, "26"));
  clickArrow(Radius, false);
  clickArrow(Radius, false);
  EXPECT_TRUE(shows(Radius, "24"));
  clickArrow(Velocity, true);
  EXPECT_TRUE(shows(Velocity, "3.54375"));
}

TEST_F(Panel, ATypedEntryCommitsClampedAndTheBallsTakeIt) {
  enter(Velocity, "50");
  EXPECT_TRUE(shows(Velocity, "35.0")) << "clamped to the limit when committed";
  enter(Velocity, "0"); // still balls, so their discs can be compared
  ASSERT_TRUE(shows(Velocity, "0.0"));
  const int small = colouredPixels(scene());
  enter(Radius, "60");
  ASSERT_TRUE(shows(Radius, "60"));
  EXPECT_TRUE(eventually([&] { return colouredPixels(scene()) > 2 * small; }))
      << "the balls drawn larger";
}

} // namespace
