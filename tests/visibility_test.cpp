// The real program while its window cannot be seen: unmapped, as a window manager unmaps
// a window it iconifies, or fully covered by another window. Then it must ask for no
// frames and sleep; shown again, it draws at once, and its simulation goes on from where
// it stopped: no step lost or added. Its table is read out of its memory.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <memory>
#include <ostream>
#include <thread>

#include "balls.h"
#include "support/ball_table.h"
#include "support/eventually.h"
#include "support/process_memory.h"
#include "support/program.h"
#include "support/program_path.h"
#include "support/sim_frame.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// What the simulation works on: the ball table and the two live settings.
struct Table {
  Ball balls[numBalls];
  float velocity;
  int radius;

  bool operator==(const Table &o) const { // exactly, not nearly
    return sameBalls(balls, o.balls) && velocity == o.velocity && radius == o.radius;
  }
  bool operator!=(const Table &o) const { return !(*this == o); }
};

// How many frames of the simulation take the table from `from` to `to`, counting from
// 1; 0 when none up to the limit does.
long framesBetween(const Table &from, const Table &to, long limit) {
  std::memcpy(balls, from.balls, sizeof balls);
  velocity = from.velocity;
  radius = from.radius;
  for (long n = 1; n <= limit; ++n) {
    simulateFrame();
    if (sameBalls(balls, to.balls))
      return n;
  }
  return 0;
}

enum class Hiding { Unmapped, Covered };

void PrintTo(Hiding hiding, std::ostream *out) {
  *out << (hiding == Hiding::Unmapped ? "unmapped" : "covered");
}

// The program with its window shown, and the means to cover it and read its table.
class ProgramWindow : public testing::Test {
protected:
  Program program{programPath()};
  Display *display = program.display();
  Window window = 0, cover = 0;
  std::unique_ptr<ProcessMemory> memory;

  void SetUp() override {
    const std::vector<Window> windows = program.waitForWindows("Tavrel Balls", 30);
    ASSERT_EQ(windows.size(), 1u);
    window = windows.front();
    memory = std::make_unique<ProcessMemory>(program.pid(), programPath());
    const Table now = snapshot();
    ASSERT_EQ(now.velocity, 3.5f) << "the program's starting settings, read out of it";
    ASSERT_EQ(now.radius, 25);
  }

  // The table as it stands between two of the program's instructions: the program is
  // stopped while it is read.
  Table snapshot() {
    Table t{};
    kill(program.pid(), SIGSTOP);
    siginfo_t info{};
    waitid(P_PID, static_cast<id_t>(program.pid()), &info, WSTOPPED | WEXITED | WNOWAIT);
    memory->read("balls", t.balls, sizeof t.balls);
    t.velocity = memory->read<float>("velocity");
    t.radius = memory->read<int>("radius");
    kill(program.pid(), SIGCONT);
    return t;
  }

  // Waits until the program draws no more frames: the table holds still for a second,
  // far longer than a frame takes, and is then the table after a whole frame.
  testing::AssertionResult standsStill(Table &table) {
    table = snapshot();
    const auto deadline = Clock::now() + 15s;
    while (Clock::now() < deadline) {
      std::this_thread::sleep_for(1s);
      const Table later = snapshot();
      if (later == table)
        return testing::AssertionSuccess();
      table = later;
    }
    return testing::AssertionFailure() << "the program keeps drawing frames";
  }

  // Frame after frame, not just the one that an expose asks for: the table changes
  // again and again.
  testing::AssertionResult keepsDrawing(Table last) {
    for (int change = 0; change < 5; ++change) {
      if (!eventually([&] { return snapshot() != last; }))
        return testing::AssertionFailure() << "no new frame after " << change << " changes";
      last = snapshot();
    }
    return testing::AssertionSuccess();
  }

  bool ballsShow() {
    const Capture c = capture(display, window);
    for (int y = 0; y < c.height; y += 4)
      for (int x = 0; x < c.width; x += 4)
        if (coloured(c.at(x, y)))
          return true;
    return false;
  }
};

class Hidden : public ProgramWindow, public testing::WithParamInterface<Hiding> {
protected:
  void hide() {
    if (GetParam() == Hiding::Unmapped) {
      XUnmapWindow(display, window);
      XSync(display, False);
    } else {
      const Geometry g = geometryOf(display, window);
      cover = coverPart(display, window, -10, -10, g.width + 20, g.height + 20);
    }
  }

  void show() {
    if (GetParam() == Hiding::Unmapped) {
      XMapWindow(display, window);
    } else {
      XDestroyWindow(display, cover);
      cover = 0;
    }
    XSync(display, False);
  }
};

TEST_P(Hidden, ItSleepsAndWhenShownGoesOnFromWhereItStopped) {
  ASSERT_TRUE(keepsDrawing(snapshot())) << "while shown";

  hide();
  Table before{};
  ASSERT_TRUE(standsStill(before));
  const double hidden = program.cpuShareOver(3s);
  EXPECT_LT(hidden, 0.05) << "share of a core used while nothing can be seen";
  EXPECT_TRUE(snapshot() == before) << "no step while hidden";

  show();
  EXPECT_TRUE(keepsDrawing(before)) << "once shown again";
  EXPECT_TRUE(eventually([&] { return ballsShow(); })) << "the balls are on screen";

  hide(); // the next table read is again one between frames
  Table after{};
  ASSERT_TRUE(standsStill(after));
  const long frames = framesBetween(before, after, 2'000'000);
  EXPECT_GE(frames, 1) << "the table after the window came back is the table before it "
                          "went, advanced by whole frames of the simulation";
  show();
}

// Some of the window can still be seen: it goes on drawing.
TEST_F(ProgramWindow, PartlyCoveredItKeepsDrawing) {
  const Geometry g = geometryOf(display, window);
  cover = coverPart(display, window, -10, -10, g.width / 2, g.height + 20);
  EXPECT_TRUE(keepsDrawing(snapshot()));
}

INSTANTIATE_TEST_SUITE_P(Program, Hidden, testing::Values(Hiding::Unmapped, Hiding::Covered),
                         [](const testing::TestParamInfo<Hiding> &info) {
                           return info.param == Hiding::Unmapped ? "Unmapped" : "Covered";
                         });

} // namespace
