// The control panel of the real program, driven by real X input events and observed as a
// user would, by its windows and what they show, and by the values it holds. The fixture,
// and the cases that the Windows build passes too, are in support/program_panel.h and
// support/panel_cases.h.

#include <gtest/gtest.h>

#include <X11/Xutil.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <csignal>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/eventually.h"
#include "support/live_settings.h"
#include "support/program_panel.h"
#include "support/program_path.h"
#include "support/program_values.h"
#include "support/x_selection.h"

namespace {

using namespace std::chrono_literals;

// The program this build made, whose panel is a child window of its own.
class Panel : public ProgramPanel {
protected:
  Panel() : ProgramPanel({programPath(), {}, 30, PanelPlace::OwnXWindow}) {}

  const ProgramValues values{program.pid(), programPath()};

  // Waits until the picture has changed this many times: frames drawn while the balls
  // move, and so passes of the program's loop.
  bool framesDrawn(int count) {
    for (int k = 0; k < count; ++k) {
      const Capture before = scene();
      if (!eventually([&] { return scene().pixels != before.pixels; }))
        return false;
    }
    return true;
  }

  // The number from lowest to highest that the box shows, or none.
  std::optional<int> shownNumber(Which which, int lowest, int highest) {
    const Capture c = panelPicture();
    for (int n = lowest; n <= highest; ++n)
      if (boxShows(c, spots[which], std::to_string(n)))
        return n;
    return std::nullopt;
  }

  // Whether the spinner's arrow buttons look as in the other picture of the panel.
  static bool arrowsAsIn(const Capture &a, const Capture &b, const SpinnerSpot &s) {
    for (int y = s.top - 1; y <= s.bottom + 1; ++y)
      for (int x = s.right + 2; x <= s.right + 15; ++x)
        if (a.at(x, y) != b.at(x, y))
          return false;
    return true;
  }

  void waitForMapState(int state) {
    ASSERT_TRUE(eventually([&] {
      XWindowAttributes a;
      return XGetWindowAttributes(display, window, &a) && a.map_state == state;
    }));
  }
};

#include "support/panel_cases.h"

TEST_F(Panel, IsDockedAlongTheBottomWithItsSpinnersSideBySide) {
  const Geometry g = geometryOf(display, panel);
  EXPECT_EQ(g.x, 0);
  EXPECT_EQ(g.width, 800);
  EXPECT_EQ(g.y + g.height, 600);
  EXPECT_GE(g.height, 20);
  EXPECT_LE(g.height, 60) << "only as tall as its controls";
  EXPECT_EQ(spots[Velocity].top, spots[Radius].top) << "side by side, in two columns";
}

struct EntryCase {
  Which which;
  std::string keys;
  const char *commitKey; // null: a click elsewhere in the panel commits
  std::string shown;
};

// The toolkit's value tests hold every parsing and clamping rule; here the program's own
// limits, each way a user commits (Return, Tab, a click, Escape) and what is drawn.
TEST_F(Panel, TypedEntriesAreClampedToTheLimitsWhenCommitted) {
  using live::shownHigh, live::shownLow, live::typed;
  const live::Setting &v = live::velocity, &r = live::radius;
  const EntryCase cases[] = {
      {Velocity, typed(v.high + 15), "Return", shownHigh(v)},
      {Velocity, typed(v.low - 4), "Return", shownLow(v)},
      {Velocity, "12.5", nullptr, "12.5"},
      {Velocity, std::string(120, '9'), "Return", shownHigh(v)},
      {Velocity, "1a.b5", "Tab", "1.5"},
      {Radius, typed(r.low - 1), "Return", shownLow(r)},
      {Radius, typed(r.low - 6), "Return", shownLow(r)},
      {Radius, typed(r.high + 50), "Tab", shownHigh(r)},
      {Radius, "99999999999999999999", "Return", shownHigh(r)},
      {Radius, "4x2", "Return", "42"},
      {Radius, "7", "Escape", "42"},
      {Radius, "4.2", "Return", "4"},
      {Radius, "12.5", "Return", "13"},
      {Radius, "50.7", "Return", "51"},
      {Radius, "1,2", "Return", "1"},
      {Radius, typed(r.high - 0.5), "Tab", shownHigh(r)}, // rounds up to the limit
  };
  for (const EntryCase &e : cases) {
    SCOPED_TRACE(e.keys.substr(0, 24) + (e.commitKey ? e.commitKey : " click"));
    enter(e.which, e.keys, e.commitKey);
    EXPECT_TRUE(shows(e.which, e.shown));
  }
}

TEST_F(Panel, AHeldArrowRepeatsFasterAndStopsAtTheLimit) {
  input.moveTo(panel, spots[Radius].arrowX(), spots[Radius].upY());
  const auto pressed = std::chrono::steady_clock::now();
  input.press();
  // The usual wait, not a few seconds: a hold takes at most 50 ms' worth of steps a pass
  // of the program's loop, so on a loaded machine it climbs only as often as the program
  // gets to run. Its schedule is the behaviour tests', on a clock of their own.
  EXPECT_TRUE(shows(Radius, live::shownHigh(live::radius)));
  // The first repeat waits 0.4 s; a loaded machine only makes it later.
  EXPECT_GE(std::chrono::steady_clock::now() - pressed, 400ms);
  ASSERT_TRUE(framesDrawn(3));
  EXPECT_TRUE(shows(Radius, live::shownHigh(live::radius), 0ms)) << "stays at the limit";
  input.release();

  input.moveTo(panel, spots[Velocity].arrowX(), spots[Velocity].downY());
  input.press();
  EXPECT_TRUE(shows(Velocity, live::shownLow(live::velocity)));
  input.release();
}

TEST_F(Panel, AHeldArrowSlidOffStopsRepeatingAndRepeatsAgainBackOverIt) {
  const Capture untouched = capture(display, panel);
  const int x = spots[Radius].arrowX(), y = spots[Radius].upY();
  input.moveTo(panel, x, y);
  input.press(); // steps up, then waits to repeat
  ASSERT_TRUE(eventually([&] {
    return !arrowsAsIn(capture(display, panel), untouched, spots[Radius]);
  })) << "the arrow drawn pressed";
  // Sideways off the arrow, off the panel and out of the window, the button still down.
  const int right = geometryOf(display, panel).width + 100;
  for (int to = x + 10; to <= right; to += 10)
    input.moveTo(panel, to, y);
  EXPECT_TRUE(eventually([&] {
    return arrowsAsIn(capture(display, panel), untouched, spots[Radius]);
  })) << "the arrow drawn raised";
  std::optional<int> stopped;
  ASSERT_TRUE(eventually([&] {
    stopped = shownNumber(Radius, static_cast<int>(live::radius.start) + 1,
                          static_cast<int>(live::radius.high));
    return stopped.has_value();
  }));
  // Frames go on being drawn for a second and a half: a hold still running would step
  // some tens of times meanwhile.
  const auto offSince = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - offSince < 1500ms)
    ASSERT_TRUE(framesDrawn(1));
  EXPECT_TRUE(shows(Radius, std::to_string(*stopped), 0ms)) << "no repeat while off the arrow";

  input.moveTo(panel, x, y);
  EXPECT_TRUE(eventually([&] {
    return !arrowsAsIn(capture(display, panel), untouched, spots[Radius]);
  })) << "drawn pressed again back over it";
  EXPECT_TRUE(shows(Radius, live::shownHigh(live::radius), 8s)) << "and repeating again";
  input.release();
}

TEST_F(Panel, DraggingFromAnArrowChangesTheValueWithTheDistance) {
  const int x = spots[Radius].arrowX(), y = spots[Radius].upY();
  input.moveTo(panel, x, y);
  input.press(); // steps once
  for (int dy = 1; dy <= 20; ++dy)
    input.moveTo(panel, x, y - dy);
  input.release();
  EXPECT_TRUE(shows(Radius, live::shown(live::radius, live::radius.start + 1 + 20)))
      << "one step a pixel from where the drag began";
}

TEST_F(Panel, TheWheelAndTheArrowKeysStepToo) {
  const live::Setting &v = live::velocity, &r = live::radius;
  input.wheel(panel, spots[Radius].boxX(), spots[Radius].boxY(), 3);
  EXPECT_TRUE(shows(Radius, live::shown(r, r.start + 3)));
  input.wheel(panel, spots[Velocity].boxX(), spots[Velocity].boxY(), -2);
  EXPECT_TRUE(shows(Velocity, live::shown(v, v.start - 2 * live::step(v))));

  input.click(panel, spots[Radius].boxX(), spots[Radius].boxY());
  input.key("Up");
  input.key("Prior"); // Page Up: ten steps
  clickBackground();
  EXPECT_TRUE(shows(Radius, live::shown(r, r.start + 3 + 1 + 10)));
}

TEST_F(Panel, KeysTypedOverThePictureGoToTheFocusedBoxAndAClickThereCommits) {
  selectAllIn(Radius);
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
  for (int x = box.left; x <= box.right; ++x) {
    int dark = 0;
    for (int y = box.top; y <= box.bottom; ++y)
      dark += c.at(x, y) == 0;
    if (dark >= caretHeight)
      return x - box.left;
  }
  return -1;
}

// Columns of the box with dark pixels, but fewer than the caret's: the strokes of the
// text's characters.
int textColumns(const Capture &c, const SpinnerSpot &box) {
  int columns = 0;
  for (int x = box.left; x <= box.right; ++x) {
    int dark = 0;
    for (int y = box.top; y <= box.bottom; ++y)
      dark += c.at(x, y) == 0;
    columns += dark >= 3 && dark < caretHeight;
  }
  return columns;
}

TEST_F(Panel, AFocusedBoxShowsACaretThatALongEntryScrollsIntoViewWithTheTextAroundIt) {
  const SpinnerSpot &box = spots[Velocity];
  const int width = box.right - box.left;
  const Capture untouched = capture(display, panel);
  EXPECT_EQ(caretColumn(untouched, box), -1) << "no caret without focus";
  // The text is clipped to the box: the strip between the label and the box stays.
  const auto besideTheBox = [&](const Capture &c) {
    std::vector<unsigned long> strip;
    for (int y = box.top - 2; y <= box.bottom + 2; ++y)
      for (int x = box.left - 5; x < box.left - 1; ++x)
        strip.push_back(c.at(x, y));
    return strip;
  };

  input.click(panel, box.boxX(), box.boxY());
  int typed = 0;
  for (const int length : {19, 40, 1000}) { // 1000: the longest entry a box takes
    SCOPED_TRACE(length);
    input.type(std::string(static_cast<size_t>(length - typed), '1'));
    typed = length;
    EXPECT_TRUE(eventually(
        [&] {
          const Capture c = capture(display, panel);
          const int at = caretColumn(c, box);
          return at > width / 2 && at <= width && textColumns(c, box) >= 6 &&
                 besideTheBox(c) == besideTheBox(untouched);
        },
        10s))
        << "the caret at the end of a long entry stays inside the box, the digits before it show";
  }

  input.key("Home");
  EXPECT_TRUE(eventually([&] {
    const Capture c = capture(display, panel);
    const int at = caretColumn(c, box);
    return at >= 0 && at < 6 && textColumns(c, box) >= 6;
  })) << "and at its start after Home";
  input.key("Escape");
  clickBackground();
  EXPECT_TRUE(shows(Velocity, live::shownStart(live::velocity)));
}

TEST_F(Panel, VelocityZeroFreezesThePictureWhileItKeepsBeingDrawn) {
  enter(Velocity, "0");
  ASSERT_TRUE(shows(Velocity, "0.0"));
  ASSERT_TRUE(sceneStill());
  const Capture frozen = scene();
  const double cpuBefore = program.cpuSeconds();
  // A program that stopped drawing would sleep in its event loop instead.
  EXPECT_TRUE(eventually([&] { return program.cpuSeconds() - cpuBefore > 0.05; }, 10s))
      << "still drawing frame after frame";
  EXPECT_EQ(scene().pixels, frozen.pixels);

  enter(Velocity, "3.5");
  EXPECT_TRUE(eventually([&] { return scene().pixels != frozen.pixels; }))
      << "moving again: frames were still being drawn";
}

struct SizeCase {
  int width, height;
};

TEST_F(Panel, StaysDockedAndFullWidthAfterResizesAndTheViewportFollows) {
  enter(Velocity, "0"); // a still picture to compare with
  ASSERT_TRUE(shows(Velocity, "0.0"));
  ASSERT_TRUE(sceneStill());
  const Capture reference = scene();
  const SizeCase cases[] = {{1000, 750}, {400, 300}, {30, 20}, {3, 3}, {640, 700}, {800, 600}};
  for (const SizeCase &c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    XResizeWindow(display, window, static_cast<unsigned>(c.width), static_cast<unsigned>(c.height));
    XSync(display, False);
    ASSERT_TRUE(eventually([&] {
      const Geometry g = geometryOf(display, panel);
      return g.x == 0 && g.width == c.width && g.y + g.height == c.height;
    })) << "docked along the bottom edge at the full width";
    if (c.width < 100)
      continue;
    // The picture is the same, scaled to the window: compare where the background shows.
    EXPECT_TRUE(eventually([&] {
      const Capture now = scene();
      return now.width == c.width && backgroundAgreement(reference, 600, now, c.height) > 0.95;
    }));
  }
  ASSERT_TRUE(findSpotsWhenDrawn());
  clickArrow(Radius, true);
  EXPECT_TRUE(shows(Radius, "26")) << "the panel still works";
}

TEST_F(Panel, AHoldEndsWhenTheWindowIsHiddenBeforeTheButtonGoesUp) {
  const Capture untouched = capture(display, panel);
  input.moveTo(panel, spots[Radius].arrowX(), spots[Radius].upY());
  input.press();
  ASSERT_TRUE(eventually([&] {
    return !arrowsAsIn(capture(display, panel), untouched, spots[Radius]);
  })) << "the arrow drawn pressed";
  // Minimised by a shortcut, or another desktop shown: the window goes, the button is
  // let go elsewhere, and the window comes back.
  XUnmapWindow(display, window);
  XSync(display, False);
  waitForMapState(IsUnmapped);
  input.release();
  XMapWindow(display, window);
  XSync(display, False);
  waitForMapState(IsViewable);

  EXPECT_TRUE(eventually([&] {
    return arrowsAsIn(capture(display, panel), untouched, spots[Radius]);
  })) << "the arrow drawn raised again";
  enter(Radius, "50");
  EXPECT_TRUE(shows(Radius, "50"));
  ASSERT_TRUE(framesDrawn(3));
  EXPECT_TRUE(shows(Radius, "50", 0ms)) << "not pulled back to the limit by a hold still running";
  input.wheel(panel, spots[Radius].boxX(), spots[Radius].boxY(), -1);
  EXPECT_TRUE(shows(Radius, "49"));
}

TEST_F(Panel, MovingThePanelUnderAHeldArrowMakesNoDragOfANudge) {
  const Capture untouched = capture(display, panel);
  const int x = spots[Radius].arrowX(), y = spots[Radius].upY();
  int rootX, rootY;
  toRoot(display, panel, x, y, rootX, rootY);
  input.moveTo(panel, x, y);
  input.press(); // steps up, then repeats upwards
  ASSERT_TRUE(
      eventually([&] { return !arrowsAsIn(capture(display, panel), untouched, spots[Radius]); }));
  // The window shrinks: its panel moves 200 pixels up, away from the pointer.
  XResizeWindow(display, window, 800, 400);
  XSync(display, False);
  ASSERT_TRUE(eventually([&] {
    const Geometry g = geometryOf(display, panel);
    return g.y + g.height == 400;
  }));
  input.moveTo(DefaultRootWindow(display), rootX, rootY + 1); // a one-pixel nudge
  input.release();
  std::optional<int> shown;
  EXPECT_TRUE(eventually([&] {
    shown = shownNumber(Radius, static_cast<int>(live::radius.low),
                        static_cast<int>(live::radius.high));
    return shown.has_value();
  }));
  EXPECT_GE(shown.value_or(0), live::radius.start + 1)
      << "only the arrow's steps up, no drag down by 200";
}

TEST_F(Panel, TabOverThePanelWithNothingFocusedFocusesTheFirstBox) {
  const Geometry g = geometryOf(display, panel);
  input.moveTo(panel, g.width - 4, 3);
  input.key("Tab");
  input.type("7");
  input.key("Return");
  clickBackground();
  EXPECT_TRUE(shows(Velocity, "7.0"));
}

TEST_F(Panel, TabOverThePictureWithNothingFocusedFocusesTheFirstBox) {
  input.moveTo(window, 400, 200);
  input.type("9"); // nothing focused: the picture drops it
  input.key("Tab");
  input.type("7"); // over the text, selected
  input.key("Return");
  clickBackground();
  EXPECT_TRUE(shows(Velocity, "7.0"));
  EXPECT_TRUE(shows(Radius, live::shownStart(live::radius)));
}

// The value tests hold the comma's rules; here the comma key as X and freeglut deliver it.
TEST_F(Panel, ACommaTypedInTheVelocityBoxIsItsDecimalPoint) {
  selectAllIn(Velocity);
  input.type("2");
  input.key("comma");
  input.type("5");
  input.key("Return");
  clickBackground();
  EXPECT_TRUE(shows(Velocity, "2.5")) << "not 25, ten times the speed meant";
}

// The behaviour tests time the clicks and hold the rules; here real clicks, a drag and keys.
TEST_F(Panel, TextInABoxIsSelectedByADoubleClickOrADragAndAfterEscape) {
  const SpinnerSpot &v = spots[Velocity];
  doubleClickInPanel(v.boxX(), v.boxY());
  input.type("7");
  input.key("Return");
  clickBackground();
  EXPECT_TRUE(shows(Velocity, "7.0")) << "the double-click selected it all";

  input.click(panel, v.boxX(), v.boxY());
  input.click(panel, v.right - 2, v.boxY()); // far from the first: the caret goes to the end
  input.moveTo(panel, v.left + 1, v.boxY());
  input.press();
  for (int x = v.left + 1; x <= v.right - 1; x += 4)
    input.moveTo(panel, x, v.boxY());
  input.release();
  input.type("8");
  input.key("Return");
  clickBackground();
  EXPECT_TRUE(shows(Velocity, "8.0")) << "the drag selected what it covered";

  input.click(panel, spots[Radius].boxX(), spots[Radius].boxY());
  input.type("7");
  input.key("Escape");
  input.type("9");
  input.key("Return");
  clickBackground();
  EXPECT_TRUE(shows(Radius, "9")) << "the restored text was selected";
}

TEST_F(Panel, TheWheelOverThePictureLeavesAnEntryOpen) {
  selectAllIn(Radius);
  input.type("7");
  input.wheel(window, 400, 200, 1);
  input.type("0");
  input.key("Return");
  clickBackground();
  EXPECT_TRUE(shows(Radius, "70"));
}

// An arrow or the wheel leaves its spinner's box with the keyboard focus and its text
// selected, so that what is typed next replaces the value and Up and Down step it.
TEST_F(Panel, AnArrowClickOrTheWheelLeavesTheKeyboardFocusInItsBox) {
  const live::Setting &v = live::velocity, &r = live::radius;
  const double threeUpFromSeven = 7 + 3 * live::step(v);
  const struct {
    const char *what;
    Which box;
    std::vector<std::string> keys; // after the arrow or the wheel
    double value;
  } cases[] = {
      {"Velocity's box, then its up arrow",
       Velocity,
       {"7", "Return", "Up", "Up", "Up"},
       threeUpFromSeven},
      {"the wheel over Radius, unfocused", Radius, {"4", "Return", "Up"}, 5},
      {"Radius's down arrow, Velocity's entry open", Radius, {"9", "Return", "Down", "Down"}, 7},
  };
  clickInPanel(spots[Velocity].boxX(), spots[Velocity].boxY());
  clickArrow(Velocity, true);
  ASSERT_TRUE(values.holds(Velocity, v.start + live::step(v)));
  pressKeys(cases[0].keys);
  EXPECT_TRUE(values.holds(Velocity, cases[0].value)) << cases[0].what;
  clickBackground();

  input.wheel(panel, spots[Radius].boxX(), spots[Radius].boxY(), 1);
  ASSERT_TRUE(values.holds(Radius, r.start + 1));
  pressKeys(cases[1].keys);
  EXPECT_TRUE(values.holds(Radius, cases[1].value)) << cases[1].what;
  clickBackground();

  clickInPanel(spots[Velocity].boxX(), spots[Velocity].boxY());
  input.key("End");
  input.type("1"); // one more digit, not committed yet
  clickArrow(Radius, false);
  ASSERT_TRUE(values.holds(Radius, 4));
  EXPECT_TRUE(values.holds(Velocity, std::stod(live::shown(v, threeUpFromSeven) + "1")))
      << "the other box's entry committed";
  pressKeys(cases[2].keys);
  EXPECT_TRUE(values.holds(Radius, cases[2].value)) << cases[2].what;
  EXPECT_TRUE(shows(Radius, "7"));
}

// A text with no digit is no number: the box shows its value again and the program keeps
// it, where it used to be read as 0 and clamped to the lower limit.
TEST_F(Panel, AnEmptiedBoxOrOneWithoutADigitKeepsTheValue) {
  const struct {
    Which box;
    std::vector<std::string> keys; // in the focused box, before the commit
    const char *commitKey;
  } cases[] = {
      {Velocity, {"Ctrl+a", "BackSpace"}, "Return"}, // emptied
      {Radius, {"Ctrl+a", "BackSpace"}, "Return"},
      {Velocity, {"Ctrl+a", "Delete"}, "Tab"},
      {Velocity, {"Ctrl+a", "-"}, "Return"}, // a lone minus
      {Radius, {"Ctrl+a", "-"}, "Return"},
      {Velocity, {"Ctrl+a", "."}, "Return"}, // a lone point
      {Velocity, {"Ctrl+a", "-."}, "Return"},
      {Radius, {"Ctrl+a", ","}, "Return"},
      {Radius, {"End", "Ctrl+BackSpace"}, nullptr},
  };
  for (const auto &c : cases) {
    std::string trace = c.commitKey ? c.commitKey : "a click";
    for (const std::string &k : c.keys)
      trace += " " + k;
    SCOPED_TRACE(trace);
    clickInPanel(spots[c.box].boxX(), spots[c.box].boxY());
    pressKeys(c.keys);
    if (c.commitKey)
      input.key(c.commitKey);
    clickBackground();
    const live::Setting &s = c.box == Velocity ? live::velocity : live::radius;
    EXPECT_TRUE(shows(c.box, live::shownStart(s)));
    EXPECT_TRUE(values.holds(c.box, s.start));
  }
  EXPECT_TRUE(framesDrawn(2)) << "the balls still move";
}

// The first click into a box puts the caret where it lands, as the next clicks do; only
// Tab, an arrow and the wheel select the whole text by themselves.
TEST_F(Panel, TheFirstClickIntoABoxPutsTheCaretWhereItLands) {
  const SpinnerSpot &v = spots[Velocity];
  const struct {
    const char *what;
    int x; // in the box, after the text or before it
    bool otherFocused;
    const char *typed;
    double value;
  } cases[] = {
      {"after the text", v.right - 2, false, "2", 3.52},
      {"before the text", v.left + 1, false, "1", 13.52},
      {"after the text, Radius focused", v.right - 2, true, "4", 13.524},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    if (c.otherFocused)
      clickInPanel(spots[Radius].boxX(), spots[Radius].boxY());
    clickInPanel(c.x, v.boxY());
    input.type(c.typed);
    input.key("Return");
    clickBackground();
    EXPECT_TRUE(values.holds(Velocity, c.value));
  }
}

// A stopped process, a busy machine: the pass that comes after takes no more steps than
// the hold's rate allows in 50 ms, instead of the whole stall's worth at once.
TEST_F(Panel, AHeldArrowDoesNotMakeUpForAStopOfTheProcess) {
  enter(Velocity, "0.5"); // far below the limit: a burst would not be cut off there
  ASSERT_TRUE(values.holds(Velocity, 0.5));
  const double step = live::step(live::velocity);
  // The hold's rate: 20 steps a second after 0.4 s, four times as many each second on.
  const auto rateAfter = [](std::chrono::duration<double> held) {
    return std::min(1000.0, 20 * std::pow(4.0, held.count() - 0.4));
  };
  const struct {
    std::chrono::milliseconds into, stopped; // the stop, that far into the hold
  } cases[] = {{1400ms, 800ms}, {900ms, 1500ms}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.into.count()) + " ms into the hold");
    input.moveTo(panel, spots[Velocity].arrowX(), spots[Velocity].upY());
    const auto pressed = std::chrono::steady_clock::now();
    input.press();
    std::this_thread::sleep_for(c.into);
    ASSERT_EQ(kill(program.pid(), SIGSTOP), 0);
    std::this_thread::sleep_for(c.stopped);
    const double before = values.value(Velocity); // the process stopped: it holds still
    const auto resumed = std::chrono::steady_clock::now();
    kill(program.pid(), SIGCONT);
    std::this_thread::sleep_for(30ms); // passes of the program's loop, a few frames
    kill(program.pid(), SIGSTOP);
    const auto stoppedAgain = std::chrono::steady_clock::now();
    const double after = values.value(Velocity);
    kill(program.pid(), SIGCONT);
    input.release();
    // What a hold at its fastest so far may do from the pass after the stop on: one pass of
    // 50 ms' worth, then the time it ran, with a step to spare for one that carries a
    // fraction over.
    const double running = std::chrono::duration<double>(stoppedAgain - resumed).count();
    const double allowed = rateAfter(stoppedAgain - pressed) * (0.05 + running) + 2;
    EXPECT_LE((after - before) / step, allowed)
        << "from " << before << " to " << after << " in " << running << " s running";
    EXPECT_LT(after, live::velocity.high) << "not at the limit";
    enter(Velocity, "0.5");
    ASSERT_TRUE(values.holds(Velocity, 0.5));
  }
}

// Pixels of the box drawn in the colour of a selection, the active one or the grey one, to
// a unit of each channel: the driver may round the colour either way.
int selectionPixels(const Capture &c, const SpinnerSpot &box, unsigned long colour) {
  const auto near = [&](unsigned long pixel) {
    constexpr std::array<int, 3> shifts{0, 8, 16};
    return std::all_of(shifts.begin(), shifts.end(), [&](int shift) {
      return std::abs(static_cast<int>((pixel >> shift) & 0xff) -
                      static_cast<int>((colour >> shift) & 0xff)) <= 1;
    });
  };
  int count = 0;
  for (int y = box.top; y <= box.bottom; ++y)
    for (int x = box.left; x <= box.right; ++x)
      count += near(c.at(x, y));
  return count;
}
constexpr unsigned long activeSelection = 0xb3ccff, inactiveSelection = 0xd1d1d1;

// While another window has the keyboard focus, the focused box shows no caret and its
// selection grey; back, both are where they were. Before, two windows showed a caret.
TEST_F(Panel, AnInactiveWindowShowsNoCaretAndAGreySelection) {
  const Window elsewhere =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 1000, 900, 50, 50, 0, 0, 0);
  XMapWindow(display, elsewhere);
  XSync(display, False);
  const SpinnerSpot &box = spots[Velocity];
  XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
  input.click(panel, box.left + 2, box.boxY()); // the caret before "3.5"
  ASSERT_TRUE(eventually([&] { return caretColumn(capture(display, panel), box) >= 0; }));
  const int caret = caretColumn(capture(display, panel), box);
  const auto focusOn = [&](Window w) {
    EXPECT_TRUE(eventually([&] {
      XWindowAttributes a;
      return XGetWindowAttributes(display, elsewhere, &a) && a.map_state == IsViewable;
    }));
    XSetInputFocus(display, w, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
  };
  focusOn(elsewhere);
  EXPECT_TRUE(eventually([&] { return caretColumn(capture(display, panel), box) == -1; }))
      << "no caret while inactive";
  focusOn(window);
  EXPECT_TRUE(eventually([&] { return caretColumn(capture(display, panel), box) == caret; }))
      << "the caret where it was";

  input.keyWith("Control_L", "a");
  ASSERT_TRUE(eventually(
      [&] { return selectionPixels(capture(display, panel), box, activeSelection) > 50; }));
  focusOn(elsewhere);
  EXPECT_TRUE(eventually([&] {
    const Capture c = capture(display, panel);
    return selectionPixels(c, box, activeSelection) == 0 &&
           selectionPixels(c, box, inactiveSelection) > 50;
  })) << "the selection grey";
  focusOn(window);
  EXPECT_TRUE(eventually(
      [&] { return selectionPixels(capture(display, panel), box, activeSelection) > 50; }));
  EXPECT_TRUE(values.holds(Velocity, 3.5));

  // The focus comes back while no box is focused, so while the toolkit does not follow it:
  // to the window, or to the pointer's window (PointerRoot) with the pointer over it. The
  // next box clicked shows its caret all the same. Before, it showed none until the window
  // had lost the focus and got it back again, typed into all the while.
  for (const Window back : {window, static_cast<Window>(PointerRoot)}) {
    SCOPED_TRACE(back == window ? "back to the window" : "back to PointerRoot");
    input.keyWith("Control_L", "a");
    focusOn(elsewhere);
    ASSERT_TRUE(eventually(
        [&] { return selectionPixels(capture(display, panel), box, inactiveSelection) > 50; }));
    input.click(window, 400, 200); // no box focused: no selection shows, and nobody watches
    ASSERT_TRUE(eventually(
        [&] { return selectionPixels(capture(display, panel), box, inactiveSelection) == 0; }));
    // Nothing to wait for: unwatched, the program is told nothing of the focus, and the
    // server has set it before it takes the click.
    focusOn(back);
    input.click(panel, box.left + 2, box.boxY());
    EXPECT_TRUE(eventually([&] { return caretColumn(capture(display, panel), box) >= 0; }, 5s))
        << "the caret of a box clicked after the focus came back";
  }
  XDestroyWindow(display, elsewhere);
  XSync(display, False);
}

// The window manager is told the smallest size that keeps both boxes in reach; the window
// starts at the program's own size all the same. Before, it could be shrunk until Radius
// could not be reached.
TEST_F(Panel, TheWindowsMinimumSizeKeepsBothBoxesInReach) {
  XSizeHints hints{};
  long supplied = 0;
  ASSERT_TRUE(XGetWMNormalHints(display, window, &hints, &supplied));
  ASSERT_TRUE(hints.flags & PMinSize) << "a minimum size given";
  const Geometry g = geometryOf(display, window);
  EXPECT_EQ(g.width, 800);
  EXPECT_EQ(g.height, 600);
  EXPECT_GT(hints.min_width, spots[Radius].right + 14) << "Radius's arrows included";
  EXPECT_LE(hints.min_width, 800);
  EXPECT_GE(hints.min_height, geometryOf(display, panel).height);
  EXPECT_LT(hints.min_height, 600);
}

// Ctrl with the wheel steps ten times, as Page Up and Down do.
TEST_F(Panel, CtrlWithTheWheelStepsTenTimes) {
  input.keyDown("Control_L");
  input.wheel(panel, spots[Radius].boxX(), spots[Radius].boxY(), 2);
  input.keyUp("Control_L");
  EXPECT_TRUE(shows(Radius, "45"));
  input.wheel(panel, spots[Radius].boxX(), spots[Radius].boxY(), -1);
  EXPECT_TRUE(shows(Radius, "44")) << "without Ctrl one step";
  EXPECT_EQ(program.output(), "") << "nothing printed";
}

// A right press into a box focuses it and opens the context menu at the pointer, with the
// entries that can act on the box as it is: first Paste, which pastes the clipboard at the
// caret. Before, a right click did nothing.
TEST_F(Panel, TheContextMenusPasteGoesInAtTheCaret) {
  SelectionOwner other;
  other.own("CLIPBOARD", "7");
  // The entry is clicked once the menu shows, not after a set time: a click the server
  // takes before the menu is mapped lands on the panel under it and closes the menu.
  const Window menu = openMenuOn(Radius);
  ASSERT_NE(menu, 0u) << "a menu shown at the pointer";
  input.click(menu, 16, 10); // the first entry, at the top
  EXPECT_TRUE(showsBeside(Radius, "257")) << "pasted at the caret, at the end of 25";
  EXPECT_TRUE(values.holds(Radius, 25)) << "not committed";
  input.key("Return");
  EXPECT_TRUE(values.holds(Radius, 100));
}

} // namespace
