// The Windows build of the program, run under Wine on the test's X display and watched
// from outside as a user would: its window, its pixels, real input and how it ends.
// TAVREL_BALLS_EXE names the .exe; Wine runs with the prefix and driver it is given.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "support/ball_colours.h"
#include "support/eventually.h"
#include "support/live_settings.h"
#include "support/program.h"
#include "support/program_panel.h"
#include "support/x_selection.h"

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
  const auto r = static_cast<double>((rgb >> 16) & 0xff),
             g = static_cast<double>((rgb >> 8) & 0xff), b = static_cast<double>(rgb & 0xff);
  const int ball = nearestBallColour(r, g, b);
  return hueCosine(r, g, b, ball) > 0.99 ? ball : -1;
}

// How many pixels show each ball's colour.
std::array<int, ballColourCount> ballPixels(const Capture &c) {
  std::array<int, ballColourCount> count{};
  for (unsigned long p : c.pixels)
    if (const int ball = ballColourOf(p); ball >= 0)
      ++count[static_cast<size_t>(ball)];
  return count;
}

std::string describe(const std::array<int, ballColourCount> &count) {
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
  std::array<int, ballColourCount> count{};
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

// UI Automation, as a screen reader on Windows reads the panel: a client of its own, a
// Windows program that TAVREL_AUTOMATION_CLIENT names, run in the same prefix, asks the
// window through WM_GETOBJECT and navigation for its children and prints each one's
// control type, name, whether it takes the keyboard focus and whether it has it. Wine
// answers no more than these; the values the providers give are the accessible panel's,
// held by its own tests.
using Automation = UnderWine;

// What the client prints of the two spinners; 50016 is UI Automation's control type Spinner.
const char *const noneFocused = "50016\tVelocity:\t1\t0\n50016\tRadius:\t1\t0\nend\n";
const char *const velocityFocused = "50016\tVelocity:\t1\t1\n50016\tRadius:\t1\t0\nend\n";

// The client's output, its lines ended as on Linux, up to the line "end" it prints once it
// has described every child, or all of it should the client stop or a minute pass first.
// The client is then ended whatever it does: the test asks what it printed, not how Wine
// takes it down, which on a busy machine has been seen to hang.
std::string runClient(const std::string &client) {
  int out[2];
  if (pipe(out) != 0)
    return "";
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0); // with the Wine processes it starts, ended together below
    dup2(out[1], STDOUT_FILENO);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDERR_FILENO);
    close(out[0]);
    execlp("wine", "wine", client.c_str(), static_cast<char *>(nullptr));
    _exit(127);
  }
  close(out[1]);
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (text.find("end\n") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd ready{out[0], POLLIN, 0};
    if (poll(&ready, 1, 500) <= 0)
      continue;
    std::array<char, 256> chunk{};
    const ssize_t got = read(out[0], chunk.data(), chunk.size());
    if (got <= 0)
      break;
    text.append(chunk.data(), static_cast<std::size_t>(got));
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end()); // Windows' line ends
  }
  close(out[0]);
  if (pid > 0) {
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  return text;
}

TEST_F(Automation, AClientFindsBothSpinnersByNameAndControlTypeThroughTheWindow) {
  const char *client = std::getenv("TAVREL_AUTOMATION_CLIENT");
  ASSERT_TRUE(client && *client) << "TAVREL_AUTOMATION_CLIENT names the client's .exe";
  ASSERT_TRUE(eventually([&] { return ballPixels(capture(display, window))[0] > 0; }))
      << "the program draws";
  EXPECT_EQ(runClient(client), noneFocused);
  const Capture after = capture(display, window);
  EXPECT_TRUE(eventually([&] { return capture(display, window).pixels != after.pixels; }))
      << "the program goes on drawing once it has answered";
}

// The Windows build, whose panel is drawn into the band along the bottom of its window.
class Panel : public ProgramPanel {
protected:
  // The prefix is made beforehand, but the first program in it still starts Wine's own
  // services.
  Panel() : ProgramPanel({"wine", {exePath()}, 120, PanelPlace::BottomBand}) {}
};

#include "support/panel_cases.h"

// Once a screen reader has asked, the panel's changes are told to UI Automation: the
// focus a click gives is seen there, and the program goes on taking entries and
// answering while it raises the events of the focus, the texts and the values.
TEST_F(Panel, UIAutomationSeesTheFocusAClickGivesAndThePanelGoesOn) {
  const char *client = std::getenv("TAVREL_AUTOMATION_CLIENT");
  ASSERT_TRUE(client && *client) << "TAVREL_AUTOMATION_CLIENT names the client's .exe";
  EXPECT_EQ(runClient(client), noneFocused);
  selectAllIn(Velocity);
  EXPECT_TRUE(eventually([&] { return runClient(client) == velocityFocused; }))
      << "Velocity focused";
  enter(Radius, "7");
  EXPECT_TRUE(shows(Radius, "7"));
  EXPECT_EQ(runClient(client), noneFocused);
}

// The Linux build's tests commit a whole table of entries; one shows that the Windows
// build's keys reach the box and commit.
TEST_F(Panel, ATypedEntryIsClampedToTheLimitWhenCommitted) {
  enter(Velocity, live::typed(live::velocity.high + 15));
  EXPECT_TRUE(shows(Velocity, live::shownHigh(live::velocity)));
}

} // namespace
