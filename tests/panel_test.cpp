// The control panel of the real program, driven by real X input events and observed as a
// user would: by its windows and what they show.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "support/panel_view.h"
#include "support/program.h"
#include "support/program_path.h"
#include "support/x_input.h"

namespace {

using namespace std::chrono_literals;

// The values index spots, so they must keep the order in which findSpinners lists the boxes:
// Velocity's on the left, then Radius's.
enum Which { Velocity = 0, Radius = 1 };

// Polls every 20 ms. The condition is tried before the clock is read, so even a limit of 0ms gives
// it one try, and a try that follows the last sleep may start slightly after the deadline and
// still succeed.
bool eventually(const std::function<bool()> &condition, std::chrono::milliseconds limit = 3s) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// GoogleTest builds a new fixture for each test, so each one drives a freshly started program with
// 3.5 and 25 in its boxes, and no value carries over between tests.
class Panel : public testing::Test {
protected:
  // Declared first because input and display are initialised from its connection; members are also
  // destroyed in reverse, so input goes before the program does.
  Program program{programPath()};
  XInput input{program.display()};
  Display *display = program.display();
  Window window = 0, panel = 0;
  std::vector<SpinnerSpot> spots;

  // A failed ASSERT here keeps the test body from running, so the tests can index spots[Velocity]
  // and spots[Radius] without checking the size.
  void SetUp() override {
    const std::vector<Window> windows = program.waitForWindows("Tavrel Balls", 10);
    ASSERT_EQ(windows.size(), 1u);
    window = windows.front();
    // The panel has no title to search for: it is recognised as the only child of the main window,
    // hence the wait for exactly one.
    ASSERT_TRUE(eventually([&] { return childrenOf(display, window).size() == 1; }));
    panel = childrenOf(display, window).front();
    ASSERT_TRUE(findSpotsWhenDrawn()) << "two spinners in the panel";
  }

  // Until the panel has been drawn at its final size, its boxes may show only partly.
  bool findSpotsWhenDrawn() {
    // Each try takes a new capture and overwrites spots, so after a failure they hold whatever the
    // last try found. A first box of 10 pixels or less counts as not yet fully drawn.
    return eventually([&] {
      spots = findSpinners(capture(display, panel));
      return spots.size() == 2 && spots[0].bottom - spots[0].top > 10;
    });
  }

  // Waits until the spinner's box shows the text.
  testing::AssertionResult shows(Which which, const std::string &text,
                                 std::chrono::milliseconds limit = 3s) {
    std::string message;
    if (eventually([&] { return boxShows(capture(display, panel), spots[which], text, &message); },
                   limit))
      return testing::AssertionSuccess();
    return testing::AssertionFailure() << message;
  }

  // Clicks into the box, which selects its text, types over it and commits with a key.
  void enter(Which which, const std::string &keys, const char *commitKey = "Return") {
    input.click(panel, spots[which].boxX(), spots[which].boxY());
    input.type(keys);
    if (commitKey)
      input.key(commitKey);
    // With a null commitKey this click is the commit itself. After a key it takes the focus away,
    // so the next entry begins from an unfocused box.
    clickBackground();
  }

  // A click on the panel away from any control, which takes the focus away.
  void clickBackground() {
    const Geometry g = geometryOf(display, panel);
    input.click(panel, g.width - 4, 3);
  }

  void clickArrow(Which which, bool up) {
    input.click(panel, spots[which].arrowX(), up ? spots[which].upY() : spots[which].downY());
  }

  // The 3-D picture above the panel.
  Capture scene() {
    // The window is captured whole and cut at the panel's top edge. Pixels lie row after row, so
    // shortening the vector drops the bottom rows: with a panel at y 570 in a window 800 wide, the
    // first 800 * 570 remain.
    Capture c = capture(display, window);
    c.height = geometryOf(display, panel).y;
    c.pixels.resize(static_cast<size_t>(c.width) * c.height);
    return c;
  }
};

TEST_F(Panel, IsDockedAlongTheBottomWithBothSpinnersAtTheirStartingValues) {
  const Geometry g = geometryOf(display, panel);
  EXPECT_EQ(g.x, 0);
  EXPECT_EQ(g.width, 800);
  EXPECT_EQ(g.y + g.height, 600);
  EXPECT_GE(g.height, 20);
  EXPECT_LE(g.height, 60) << "only as tall as its controls";
  EXPECT_LT(spots[Velocity].right, spots[Radius].left) << "velocity left, radius right";
  EXPECT_EQ(spots[Velocity].top, spots[Radius].top) << "side by side, in two columns";
  EXPECT_TRUE(shows(Velocity, "3.5"));
  EXPECT_TRUE(shows(Radius, "25"));
}

struct Entry {
  Which which;
  const char *keys;
  const char *commitKey; // null: a click elsewhere in the panel commits
  const char *shown;
};

TEST_F(Panel, TypedEntriesAreClampedToTheLimitsWhenCommitted) {
  // The entries keep only a pointer to this text, so it has to outlive them.
  const std::string manyNines(120, '9');
  // The rows run in order in one program. Refused characters are dropped: "1a.b5" leaves 1.5, and
  // the whole-number box turns "4.2" into 42. The last row depends on the one before it: Escape
  // abandons the 7, so 42 stays.
  const Entry entries[] = {
      {Velocity, "50", "Return", "35.0"},
      {Velocity, "-4", "Return", "0.0"},
      {Velocity, "12.5", nullptr, "12.5"},
      {Velocity, manyNines.c_str(), "Return", "35.0"},
      {Velocity, "1a.b5", "Tab", "1.5"},
      {Radius, "0", "Return", "1"},
      {Radius, "-5", "Return", "1"},
      {Radius, "150", "Tab", "100"},
      {Radius, "99999999999999999999", "Return", "100"},
      {Radius, "4.2", "Return", "42"},
      {Radius, "7", "Escape", "42"},
  };
  for (const Entry &e : entries) {
    SCOPED_TRACE(std::string(e.keys).substr(0, 24) + (e.commitKey ? e.commitKey : " click"));
    enter(e.which, e.keys, e.commitKey);
    EXPECT_TRUE(shows(e.which, e.shown));
  }
}

TEST_F(Panel, ArrowClicksStepOnceEach) {
  clickArrow(Radius, true);
  EXPECT_TRUE(shows(Radius, "26"));
  clickArrow(Radius, false);
  clickArrow(Radius, false);
  EXPECT_TRUE(shows(Radius, "24"));
  clickArrow(Velocity, true);
  // The range is 0 to 35, so a step is 35 / 800 = 0.04375, and 3.5 becomes 3.54375.
  EXPECT_TRUE(shows(Velocity, "3.54375")) << "a float steps by 1/800 of its range";
}

TEST_F(Panel, AHeldArrowRepeatsFasterAndStopsAtTheLimit) {
  input.moveTo(panel, spots[Radius].arrowX(), spots[Radius].upY());
  input.press();
  EXPECT_TRUE(shows(Radius, "100", 8s));
  std::this_thread::sleep_for(300ms);
  // The button is still down after the pause, so a value that ran past the limit or wrapped round
  // would show in this single look.
  EXPECT_TRUE(shows(Radius, "100", 0ms)) << "stays at the limit";
  input.release();

  input.moveTo(panel, spots[Velocity].arrowX(), spots[Velocity].downY());
  input.press();
  EXPECT_TRUE(shows(Velocity, "0.0", 8s));
  input.release();
}

TEST_F(Panel, DraggingFromAnArrowChangesTheValueWithTheDistance) {
  const int x = spots[Radius].arrowX(), y = spots[Radius].upY();
  input.moveTo(panel, x, y);
  input.press(); // steps once, to 26
  // Moves one pixel at a time, upwards, as y grows downwards: 26 after the press plus 20 pixels
  // makes 46.
  for (int dy = 1; dy <= 20; ++dy)
    input.moveTo(panel, x, y - dy);
  input.release();
  EXPECT_TRUE(shows(Radius, "46")) << "one step a pixel from where the drag began";
}

TEST_F(Panel, TheWheelAndTheArrowKeysStepToo) {
  input.wheel(panel, spots[Radius].boxX(), spots[Radius].boxY(), 3);
  EXPECT_TRUE(shows(Radius, "28"));
  // Two steps down: 3.5 - 2 * 0.04375 = 3.4125.
  input.wheel(panel, spots[Velocity].boxX(), spots[Velocity].boxY(), -2);
  EXPECT_TRUE(shows(Velocity, "3.4125"));

  // Continues from the 28 the wheel left: Up makes 29 and Page Up 39.
  input.click(panel, spots[Radius].boxX(), spots[Radius].boxY());
  input.key("Up");
  input.key("Prior"); // Page Up: ten steps
  clickBackground();
  EXPECT_TRUE(shows(Radius, "39"));
}

TEST_F(Panel, KeysTypedOverThePictureGoToTheFocusedBoxAndAClickThereCommits) {
  input.click(panel, spots[Radius].boxX(), spots[Radius].boxY());
  // The pointer leaves the panel before the typing, so the keys arrive while it is over the
  // picture.
  input.moveTo(window, 400, 200);
  input.type("64");
  input.click(window, 400, 200);
  EXPECT_TRUE(shows(Radius, "64"));
}

// The caret is the only thing in a box taller than the digits: a column of dark pixels
// at least this high.
constexpr int caretHeight = 12;

// Where the caret stands in the box, from its left edge, or -1 when none shows.
int caretColumn(const Capture &c, const SpinnerSpot &box) {
  // Scans from the left and returns the first column with enough pure black pixels; they are
  // counted, not required to touch.
  for (int x = box.left; x <= box.right; ++x) {
    int dark = 0;
    for (int y = box.top; y <= box.bottom; ++y)
      dark += c.at(x, y) == 0;
    if (dark >= caretHeight)
      return x - box.left;
  }
  return -1;
}

TEST_F(Panel, AFocusedBoxShowsACaretThatALongEntryScrollsIntoView) {
  const SpinnerSpot &box = spots[Velocity];
  const int width = box.right - box.left;
  EXPECT_EQ(caretColumn(capture(display, panel), box), -1) << "no caret without focus";

  input.click(panel, box.boxX(), box.boxY());
  // Forty digits are meant to be wider than the box, so the text must scroll for the caret to
  // show.
  input.type(std::string(40, '1'));
  EXPECT_TRUE(eventually([&] {
    const int at = caretColumn(capture(display, panel), box);
    return at > width / 2 && at <= width;
  })) << "the caret at the end of a long entry stays inside the box";

  input.key("Home");
  EXPECT_TRUE(eventually([&] {
    const int at = caretColumn(capture(display, panel), box);
    return at >= 0 && at < 6;
  })) << "and at its start after Home";
  // Drops the uncommitted digits, so the click that follows has nothing to commit and 3.5 comes
  // back.
  input.key("Escape");
  clickBackground();
  EXPECT_TRUE(shows(Velocity, "3.5"));
}

TEST_F(Panel, VelocityZeroFreezesThePictureWhileItKeepsBeingDrawn) {
  enter(Velocity, "0");
  ASSERT_TRUE(shows(Velocity, "0.0"));
  // The box may show 0.0 before the picture has settled; the pause keeps a last moving frame out
  // of the reference.
  std::this_thread::sleep_for(200ms);
  const Capture frozen = scene();
  // Identical pictures alone cannot tell frozen balls from a stopped program, so processor time is
  // measured too: more than 0.05 s over a wait of half a second.
  const double cpuBefore = program.cpuSeconds();
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(scene().pixels, frozen.pixels);
  // A program that stopped drawing would sleep in its event loop instead.
  EXPECT_GT(program.cpuSeconds() - cpuBefore, 0.05) << "still drawing frame after frame";

  enter(Velocity, "3.5");
  EXPECT_TRUE(eventually([&] { return scene().pixels != frozen.pixels; }))
      << "moving again: frames were still being drawn";
}

// Pixels of the picture that are neither grey (walls) nor white (background).
int colouredPixels(const Capture &c) {
  int count = 0;
  for (unsigned long p : c.pixels)
    count += coloured(p);
  return count;
}

TEST_F(Panel, ALargerRadiusShowsInTheNextFrames) {
  enter(Velocity, "0"); // still balls, so their discs can be compared
  ASSERT_TRUE(shows(Velocity, "0.0"));
  std::this_thread::sleep_for(200ms);
  const int small = colouredPixels(scene());
  enter(Radius, "60");
  ASSERT_TRUE(shows(Radius, "60"));
  // Going from 25 to 60 makes a disc's area grow about (60 / 25)² = 5.8 times; asking only for
  // double leaves room for discs that overlap or are cut off.
  EXPECT_TRUE(eventually([&] { return colouredPixels(scene()) > 2 * small; }));
}

bool white(unsigned long pixel) { return pixel == 0xffffff; }

TEST_F(Panel, StaysDockedAndFullWidthAfterResizesAndTheViewportFollows) {
  std::this_thread::sleep_for(200ms);
  const Capture reference = scene();
  // The sizes are applied in turn to one window, ending at the starting 800x600, where the arrow
  // is tried again.
  const struct {
    int width, height;
  } sizes[] = {{1000, 750}, {400, 300}, {30, 20}, {3, 3}, {640, 700}, {800, 600}};
  for (const auto &size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    XResizeWindow(display, window, static_cast<unsigned>(size.width),
                  static_cast<unsigned>(size.height));
    XSync(display, False);
    ASSERT_TRUE(eventually([&] {
      const Geometry g = geometryOf(display, panel);
      return g.x == 0 && g.width == size.width && g.y + g.height == size.height;
    })) << "docked along the bottom edge at the full width";
    // At 30x20 and 3x3 only the docking is checked, as there is too little picture to compare.
    if (size.width < 100)
      continue;
    // The picture is the same, scaled to the window: compare where the background shows.
    std::this_thread::sleep_for(300ms);
    const Capture now = scene();
    int agree = 0;
    for (int y = 0; y < now.height; ++y)
      for (int x = 0; x < now.width; ++x) {
        const int rx = x * reference.width / now.width;
        // Scaled by the window's height, not the picture's, because the panel does not grow with
        // the window. At 400x300, y 100 maps to row 200 of the reference.
        const int ry = y * 600 / size.height;
        // Rows that the panel covered in the reference have nothing to be compared with and count
        // as agreeing. The test of 95 percent below leaves room for rounding at the edges.
        if (ry < reference.height)
          agree += white(now.at(x, y)) == white(reference.at(rx, ry));
        else
          ++agree;
      }
    EXPECT_GT(agree, 0.95 * now.width * now.height);
  }
  // The panel has been laid out anew since SetUp, so the boxes are located again before one is
  // clicked.
  ASSERT_TRUE(findSpotsWhenDrawn());
  clickArrow(Radius, true);
  EXPECT_TRUE(shows(Radius, "26")) << "the panel still works";
}

} // namespace
