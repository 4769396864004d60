// The panel's behaviour with no window: press, hold-to-repeat, drag, release, focus and
// keys, fed with events whose times the test chooses.

#include <gtest/gtest.h>

#include <GL/freeglut.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "glut_backend.h"
#include "panel_behaviour.h"
#include "support/fixed_font.h"

namespace {

using glui::Event;
using glui::Key;
using glui::Keystroke;
using glui::Ms;
using glui::PanelBehaviour;
using glui::Point;
using glui::Spinner;
using Kind = Event::Kind;

// Two spinners side by side, as the program has them, over live variables. Public, for the
// tables of cases whose steps are functions of the fixture.
class Behaviour : public testing::Test {
public:
  PanelBehaviour panel{fixedFont()};
  float velocity = 3.5f;
  int radius = 25;
  Spinner &speed = panel.addSpinner("Velocity:", glui::NumberKind::Float, &velocity, -1, {});
  Spinner &size = addSecondColumn();
  Ms clock = 1000; // any start will do
  static constexpr Keystroke ctrlA{Key::Character, 'a', false, true};
  static constexpr Keystroke ctrlV{Key::Character, 'v', false, true};

  Spinner &addSecondColumn() {
    speed.edit()->setLimits(0, 35, glui::Limits::Clamp);
    panel.addColumn(false);
    Spinner &s = panel.addSpinner("Radius:", glui::NumberKind::Int, &radius, -1, {});
    s.edit()->setLimits(1, 100, glui::Limits::Clamp);
    return s;
  }

  static Point up(const Spinner &s) { return {s.arrowX() + 3, s.boxY() + 3}; }
  // The up arrow's lowest row and the down arrow's highest, a pixel apart: no drag.
  static Point upLow(const Spinner &s) {
    return {s.arrowX() + 3, s.boxY() + Spinner::boxHeight / 2 - 1};
  }
  static Point downHigh(const Spinner &s) {
    return {s.arrowX() + 3, s.boxY() + Spinner::boxHeight / 2};
  }
  static Point box(const Spinner &s) { return {s.boxX() + 30, s.boxY() + 10}; }
  static Point textAt(const Spinner &s, int index) {
    return {s.textX() + 7 * index - s.scroll(), s.boxY() + 10};
  }

  // An event at the clock's time; the panel lies at (100, 500) on the screen.
  glui::Reaction send(Kind kind, Point at = {}, int notches = 0) {
    Event e;
    e.kind = kind;
    e.time = clock;
    e.at = at;
    e.screen = {at.x + 100, at.y + 500};
    e.notches = notches;
    return panel.handle(e);
  }
  glui::Reaction middle(Point at) { return send(Kind::MiddlePress, at); }
  glui::Reaction right(Point at) { return send(Kind::RightPress, at); }
  glui::Reaction key(Keystroke k) {
    Event e;
    e.kind = Kind::Key;
    e.time = clock;
    e.key = k;
    return panel.handle(e);
  }
  void type(const std::string &text) {
    for (char c : text)
      key(glui::keyFromCharacter(static_cast<unsigned char>(c)));
  }
  // Lets time pass in idle passes this far apart, as the loop serves them.
  void hold(Ms duration, Ms pass = 10) {
    for (const Ms end = clock + duration; clock < end;) {
      clock += pass;
      panel.serve(clock);
    }
  }
};

TEST_F(Behaviour, APressOnAnArrowStepsOnceThenWaitsBeforeRepeatingFasterAndFaster) {
  const glui::Reaction pressed = send(Kind::Press, up(size));
  EXPECT_TRUE(pressed.changed && pressed.redraw);
  EXPECT_EQ(radius, 26);
  EXPECT_EQ(panel.pressed(size), Spinner::Part::Up);
  EXPECT_TRUE(panel.repeating());
  hold(390);
  EXPECT_EQ(radius, 26) << "no repeat within the first delay";

  size.edit()->setLimits(-1000000, 1000000, glui::Limits::Clamp);
  hold(10);
  const int start = radius;
  hold(1000);
  const int firstSecond = radius - start;
  hold(1000);
  const int secondSecond = radius - start - firstSecond;
  // 20 a second growing four times a second: 20 * 3 / ln 4 = 43 steps, then four times that.
  EXPECT_NEAR(firstSecond, 43, 3);
  EXPECT_NEAR(secondSecond, 4 * 43, 8);
  hold(5000);
  const int before = radius;
  hold(1000);
  EXPECT_NEAR(radius - before, 1000, 10) << "at most a thousand a second";
}

// The process stopped 0.8 s, 1.4 s into a hold: the next pass takes no more than 50 ms at
// the hold's rate then (about 240 a second), where it used to make up for the whole stall.
TEST_F(Behaviour, AfterAStallAHeldArrowTakesNoMoreThanFiftyMillisecondsWorth) {
  speed.edit()->setValue(2.19f);
  send(Kind::Press, up(speed));
  hold(1400);
  const float before = velocity;
  clock += 800;
  panel.serve(clock);
  const double steps = (velocity - before) / speed.model().stepSize();
  // 1.05 s of the hold served past its first delay, not 1.8 s: 86 steps a second, not 243.
  EXPECT_LE(steps, 4.5) << velocity;
  EXPECT_GE(steps, 3.5) << velocity;
  hold(100);
  EXPECT_NEAR((velocity - before) / speed.model().stepSize(), 4 + 9.5, 2)
      << "then at the pace it had";
}

TEST_F(Behaviour, TheWheelStepsAndAnArrowsRepeatStopsAtTheLimit) {
  send(Kind::Wheel, box(size), 1);
  send(Kind::Wheel, box(size), 1);
  EXPECT_EQ(radius, 27);
  send(Kind::Press, up(size));
  hold(6000);
  EXPECT_EQ(radius, 100);
  EXPECT_FALSE(panel.serve(clock + 10).changed) << "at the limit nothing changes";
}

// A hold ends on any sign that the button is up or out of the panel's sight; until then
// the arrow repeats. Each case holds past the first delay, then sends the event.
struct EndCase {
  const char *what;
  Kind kind;
  bool ends; // false: the hold is only unseen until a drag shows the button down
};

TEST_F(Behaviour, AHoldEndsWhenThePanelCanNoLongerSeeTheButton) {
  const EndCase cases[] = {
      {"the release", Kind::Release, true},
      {"motion with no button held", Kind::Hover, true},
      {"the panel hidden", Kind::Hidden, true},
      {"a click in the picture", Kind::ClickOutside, true},
      {"the pointer gone from the panel", Kind::Leave, false},
  };
  for (const EndCase &c : cases) {
    SCOPED_TRACE(c.what);
    radius = 25;
    size.edit()->setValue(25);
    send(Kind::Press, up(size));
    hold(600);
    ASSERT_GT(radius, 26);
    send(c.kind, up(size));
    EXPECT_FALSE(panel.repeating());
    EXPECT_EQ(panel.pressed(size), Spinner::Part::None) << "drawn raised";
    const int after = radius;
    hold(3000);
    EXPECT_EQ(radius, after) << "no more steps";
    send(Kind::Wheel, box(size), -1);
    EXPECT_EQ(radius, after - 1) << "the wheel is not pulled back";

    send(Kind::Drag, up(size)); // the button, if it is still down
    EXPECT_EQ(panel.repeating(), !c.ends);
    if (!c.ends) {
      const int resumed = radius;
      hold(20);
      EXPECT_LE(radius - resumed, 30) << "no burst for the unseen time";
      EXPECT_GT(radius, resumed);
    }
    send(Kind::Release, up(size));
  }
}

TEST_F(Behaviour, AHeldArrowSlidOffStopsRepeatingUntilThePointerIsBackOverIt) {
  size.edit()->setLimits(-1000000, 1000000, glui::Limits::Clamp);
  const Point arrow = up(size);
  send(Kind::Press, arrow); // 26
  hold(200);
  // Sideways, so that no drag begins: past the arrow's right edge, over the box, the
  // label, out of the panel on either side, and over the other spinner's up arrow.
  const Point offs[] = {{arrow.x + 12, arrow.y}, {box(size).x, arrow.y}, {size.x() + 2, arrow.y},
                        {-300, arrow.y},         {5000, arrow.y},        up(speed)};
  for (const Point &off : offs) {
    SCOPED_TRACE(off.x);
    send(Kind::Drag, off);
    EXPECT_EQ(panel.pressed(size), Spinner::Part::None) << "drawn raised";
    EXPECT_FALSE(panel.repeating());
    hold(1000);
    EXPECT_EQ(radius, 26) << "no repeat";
  }

  EXPECT_TRUE(send(Kind::Drag, arrow).redraw);
  EXPECT_EQ(panel.pressed(size), Spinner::Part::Up) << "drawn pressed again";
  EXPECT_TRUE(panel.repeating());
  hold(190);
  EXPECT_EQ(radius, 26) << "the first delay goes on where it was left: 200 ms of 400";
  hold(1010); // a second into the repeat: 20 steps a second growing to 80
  const int beforeOff = radius;
  EXPECT_NEAR(beforeOff - 26, 43, 3);
  send(Kind::Drag, offs[0]);
  hold(3000);
  EXPECT_EQ(radius, beforeOff);
  send(Kind::Drag, arrow);
  hold(100);
  const int resumed = radius;
  EXPECT_NEAR(resumed - beforeOff, 9, 2) << "at the pace it had, 80 a second and growing";

  send(Kind::Drag, offs[0]);
  send(Kind::Drag, {offs[0].x, arrow.y - 10}); // up, off the arrow: a drag all the same
  EXPECT_EQ(radius, resumed + 10);
  EXPECT_EQ(panel.pressed(size), Spinner::Part::Up) << "dragging, drawn pressed";
  send(Kind::Drag, {-300, arrow.y - 20});
  EXPECT_EQ(radius, resumed + 20) << "and goes on dragging wherever it goes";
}

// Only the arrow pressed counts as under the pointer: not the other arrow of its spinner,
// nor either arrow of another.
TEST_F(Behaviour, AHeldArrowRepeatsOnlyWhileThePointerIsOverThatArrow) {
  const Point others[] = {downHigh(size), downHigh(speed), upLow(speed)};
  for (const Point &other : others) {
    SCOPED_TRACE(other.x);
    radius = 25;
    size.edit()->setValue(25);
    send(Kind::Press, upLow(size)); // 26
    send(Kind::Drag, other);
    ASSERT_EQ(size.model().value(), 26) << "no drag";
    EXPECT_FALSE(panel.repeating());
    EXPECT_EQ(panel.pressed(size), Spinner::Part::None);
    hold(2000);
    EXPECT_EQ(radius, 26);
    send(Kind::Drag, upLow(size));
    EXPECT_TRUE(panel.repeating()) << "back over its own arrow";
    send(Kind::Release, upLow(size));
  }
}

// The pointer held still while a window came over the arrow and went again, or the panel
// moved from under it: its time unseen counts no more than time slid off.
TEST_F(Behaviour, AHoldUnseenForAWhileGoesOnAtThePaceItHad) {
  size.edit()->setLimits(-1000000, 1000000, glui::Limits::Clamp);
  const Point arrow = up(size);
  send(Kind::Press, arrow); // 26
  hold(1400);               // a second into the repeat: 80 steps a second
  const int beforeLeave = radius;
  send(Kind::Leave, arrow);
  hold(5000);
  send(Kind::Drag, arrow); // back in sight, still over the arrow
  hold(100);
  EXPECT_NEAR(radius - beforeLeave, 9, 2) << "not at the 1000 a second that 5 s more would give";

  send(Kind::Leave, arrow); // and unseen while off the arrow, counted once
  hold(2000);
  send(Kind::Drag, {arrow.x + 12, arrow.y});
  hold(2000);
  const int beforeBack = radius;
  send(Kind::Drag, arrow);
  hold(100);
  EXPECT_NEAR(radius - beforeBack, 10, 2);
}

TEST_F(Behaviour, ANewPressEndsAHoldWhoseReleaseNeverCame) {
  send(Kind::Press, up(size));
  send(Kind::Press, box(speed)); // the release went elsewhere
  EXPECT_FALSE(panel.repeating());
  EXPECT_EQ(panel.pressed(size), Spinner::Part::None);
  EXPECT_EQ(panel.focused(), &speed);
}

TEST_F(Behaviour, ADragCountsThePointersMotionOnTheScreenNotInAPanelThatMoved) {
  send(Kind::Press, up(size)); // 26
  Event e;
  e.kind = Kind::Drag;
  e.time = clock;
  // The window was resized: the panel moved 200 pixels up, the pointer moved one.
  e.at = {up(size).x, up(size).y + 201};
  e.screen = {up(size).x + 100, up(size).y + 500 + 1};
  panel.handle(e);
  EXPECT_EQ(radius, 26) << "a one-pixel nudge is no drag";
  e.at.y -= 20;
  e.screen.y -= 20;
  panel.handle(e);
  EXPECT_EQ(radius, 26 + 19) << "one step a pixel up from the press, on the screen";
  e.screen.y += 40;
  panel.handle(e);
  EXPECT_EQ(radius, 26 - 21);
}

TEST_F(Behaviour, StepsOfEveryKindCountFromWhereTheirRunBegan) {
  send(Kind::Press, up(speed));                      // 1 step up from 3.5
  hold(300);                                         // within the first delay: no repeat
  send(Kind::Drag, {up(speed).x, up(speed).y - 91}); // 91 more, from the press
  send(Kind::Release);
  EXPECT_EQ(velocity, 7.525f) << "3.5 + 92 steps of 0.04375";
  for (int k = 0; k < 46; ++k) // 46 down
    send(Kind::Wheel, box(speed), -1);
  key({Key::Tab}); // a look round the boxes commits nothing
  key({Key::Tab});
  ASSERT_EQ(panel.focused(), &speed);
  for (int k = 0; k < 4; ++k)
    key({Key::PageDown});
  for (int k = 0; k < 6; ++k)
    key({Key::Down}); // 46 down
  EXPECT_EQ(velocity, 3.5f) << "back exactly where the run began";
  EXPECT_EQ(speed.model().text(), "3.5");
}

TEST_F(Behaviour, TabFocusesTheFirstBoxWhenNoneHasFocusAndMovesOnCommitting) {
  EXPECT_TRUE(key({Key::Tab}).redraw);
  ASSERT_EQ(panel.focused(), &speed);
  EXPECT_TRUE(speed.model().allSelected());
  type("7");
  EXPECT_TRUE(key({Key::Tab}).changed);
  EXPECT_EQ(velocity, 7.0f);
  EXPECT_EQ(panel.focused(), &size);
  EXPECT_TRUE(size.model().allSelected());
  key({Key::Tab});
  EXPECT_EQ(panel.focused(), &speed) << "round to the first again";
}

// The rule, focus and selection included; glui_panel_test sends the real key through GLUT.
TEST(BehaviourAlone, TabInAPanelWithOneSpinnerCommitsTheEntry) {
  PanelBehaviour panel{fixedFont()};
  int value = 25;
  Spinner &only = panel.addSpinner("Value:", glui::NumberKind::Int, &value, -1, {});
  Event tab;
  tab.kind = Kind::Key;
  tab.key = {Key::Tab};
  panel.handle(tab);
  for (char c : std::string("40")) {
    Event e = tab;
    e.key = glui::keyFromCharacter(static_cast<unsigned char>(c));
    panel.handle(e);
  }
  EXPECT_TRUE(panel.handle(tab).changed);
  EXPECT_EQ(value, 40);
  EXPECT_EQ(panel.focused(), &only);
  EXPECT_TRUE(only.model().allSelected());
}

// Typing into the box of an arrow still held: each repeat commits what was typed and steps
// from it, and the next digit typed replaces the stepped value instead of joining it.
TEST_F(Behaviour, TypingIntoTheBoxOfAHeldArrowStartsEachEntryAfresh) {
  send(Kind::Press, up(speed));
  hold(1000); // repeating
  ASSERT_EQ(panel.focused(), &speed) << "the press gave its box the focus";
  for (const char c : {'1', '2'}) {
    hold(100); // a repeat or more between keystrokes
    type(std::string(1, c));
    EXPECT_EQ(speed.model().text(), std::string(1, c));
  }
  hold(100);
  send(Kind::Release, up(speed));
  const double steps = (velocity - 2.0) / speed.model().stepSize();
  EXPECT_GE(steps, 1) << velocity;
  EXPECT_NEAR(steps, std::round(steps), 1e-3) << velocity << ": stepped from the 2 typed";
}

TEST_F(Behaviour, ADoubleClickInTheFocusedBoxSelectsAllOfIt) {
  send(Kind::Press, box(speed)); // focuses, all selected
  send(Kind::Release, box(speed));
  clock += 150;
  send(Kind::Press, box(speed)); // the double-click's second press
  send(Kind::Release, box(speed));
  EXPECT_TRUE(speed.model().allSelected());
  type("7\r");
  EXPECT_EQ(velocity, 7.0f);

  send(Kind::Press, textAt(speed, 1)); // a single click places the caret
  EXPECT_FALSE(speed.model().hasSelection());
  clock += 600;
  send(Kind::Press, textAt(speed, 1)); // too late for a double-click
  EXPECT_FALSE(speed.model().hasSelection());
}

TEST_F(Behaviour, ADragInTheBoxSelectsTheCharactersItCovers) {
  send(Kind::Press, box(size));
  clock += 1000;
  send(Kind::Press, textAt(size, 0)); // caret before the 2 of 25
  send(Kind::Drag, textAt(size, 1));
  send(Kind::Release, textAt(size, 1));
  EXPECT_EQ(size.model().selectionStart(), 0u);
  EXPECT_EQ(size.model().selectionEnd(), 1u);
  type("3");
  EXPECT_EQ(size.model().text(), "35") << "typing replaces the selection";
  send(Kind::ClickOutside);
  EXPECT_EQ(radius, 35);
  EXPECT_EQ(panel.focused(), nullptr);
}

// The panel gives Escape to the focused box and keeps it focused; the value tests restore.
TEST_F(Behaviour, AfterEscapeTheRestoredTextIsSelected) {
  send(Kind::Press, box(size));
  type("7");
  key({Key::Escape});
  EXPECT_EQ(size.model().text(), "25");
  EXPECT_TRUE(size.model().allSelected());
  type("9\r");
  EXPECT_EQ(radius, 9);
}

TEST_F(Behaviour, ALongEntryScrollsAsItChangesToKeepTheCaretInTheBox) {
  key({Key::Tab}); // all selected
  type(std::string(40, '1'));
  const int inner = Spinner::boxWidth - 2 * Spinner::padding;
  EXPECT_EQ(speed.scroll(), 40 * 7 - inner) << "the end shows";
  key({Key::Home});
  EXPECT_EQ(speed.scroll(), 0) << "and the start after Home";
  send(Kind::Press, textAt(speed, 5)); // hit-tested with the scroll as last changed
  EXPECT_EQ(speed.model().caret(), 5u);
}

TEST_F(Behaviour, AnUnfocusedBoxShowsTheBeginningOfTextWiderThanItself) {
  key({Key::Tab});         // all selected
  type("0.00000000001\r"); // wider than the box
  ASSERT_EQ(speed.model().text(), "0.00000000001");
  const int inner = Spinner::boxWidth - 2 * Spinner::padding;
  EXPECT_EQ(speed.scroll(), 13 * 7 - inner) << "focused: the caret at its end shows";
  send(Kind::ClickOutside);
  EXPECT_EQ(speed.scroll(), 0) << "unfocused: its sign and leading digits show";
  speed.edit()->setValue(0.000000000012);
  EXPECT_EQ(speed.scroll(), 0) << "and after the program's change";
  send(Kind::Wheel, box(size), 1);
  EXPECT_EQ(speed.scroll(), 0);
  key({Key::Tab});
  EXPECT_EQ(speed.scroll(), 14 * 7 - inner) << "focused again by Tab: the caret shows";
  key({Key::Tab});
  EXPECT_EQ(speed.scroll(), 0) << "the focus gone to the next box";
  send(Kind::Press, box(speed));
  EXPECT_EQ(panel.focused(), &speed);
  send(Kind::Press, up(size));
  EXPECT_EQ(speed.scroll(), 0) << "the focus gone by a press elsewhere";
}

// The ways a spinner is reached other than by a click into its box: each gives its box the
// focus with its text selected, so that typing replaces the value and Up steps it. Before,
// an arrow or the wheel left the focus where it was, and later keys were dropped.
struct ReachCase {
  const char *what;
  bool onSpeed; // else on Radius
  std::function<glui::Reaction(Behaviour &)> reach;
};

TEST_F(Behaviour, AnArrowPressOrTheWheelGivesTheSpinnersBoxTheFocusWithItsTextSelected) {
  const ReachCase cases[] = {
      {"Velocity's up arrow", true,
       [](Behaviour &t) {
         t.send(Kind::Press, up(t.speed));
         return t.send(Kind::Release, up(t.speed));
       }},
      {"Velocity's down arrow", true,
       [](Behaviour &t) {
         t.send(Kind::Press, downHigh(t.speed));
         return t.send(Kind::Release, downHigh(t.speed));
       }},
      {"the wheel up over Velocity's box", true,
       [](Behaviour &t) { return t.send(Kind::Wheel, box(t.speed), 1); }},
      {"the wheel down over Radius's label", false,
       [](Behaviour &t) {
         return t.send(Kind::Wheel, {t.size.x() + 2, box(t.size).y}, -1);
       }},
      {"Radius's up arrow, held a while", false,
       [](Behaviour &t) {
         t.send(Kind::Press, up(t.size));
         t.hold(600);
         return t.send(Kind::Release, up(t.size));
       }},
  };
  for (const ReachCase &c : cases) {
    SCOPED_TRACE(c.what);
    Spinner &s = c.onSpeed ? speed : size;
    Spinner &other = c.onSpeed ? size : speed;
    speed.edit()->setValue(3.5);
    size.edit()->setValue(25);
    send(Kind::Press, box(other)); // an entry in the other box, not committed
    key(ctrlA);
    type(c.onSpeed ? "30" : "20");
    const glui::Reaction r = c.reach(*this);
    EXPECT_FALSE(r.primary) << "what the panel selects itself is not offered";
    EXPECT_EQ(panel.focused(), &s);
    EXPECT_TRUE(s.model().allSelected());
    EXPECT_EQ(c.onSpeed ? radius : velocity, c.onSpeed ? 30 : 20) << "the other entry committed";
    type("7\r");
    EXPECT_EQ(c.onSpeed ? velocity : radius, 7);
    key({Key::Up});
    key({Key::Up});
    key({Key::Up});
    if (c.onSpeed) {
      EXPECT_EQ(velocity, 7.13125f) << "7 and three steps of 0.04375";
    } else {
      EXPECT_EQ(radius, 10);
    }
    send(Kind::ClickOutside);
  }
}

// The first case, as the user did it: a click into the box, one on its arrow, 7,
// Enter and Up three times. The value stayed 3.54375.
TEST_F(Behaviour, KeysTypedAfterAnArrowClickGoToItsBox) {
  send(Kind::Press, box(speed));
  send(Kind::Release, box(speed));
  send(Kind::Press, up(speed));
  send(Kind::Release, up(speed));
  type("7\r");
  for (int k = 0; k < 3; ++k)
    key({Key::Up});
  EXPECT_EQ(velocity, 7.13125f);
}

struct CaretCase {
  const char *what;
  int x; // from the text's left edge, in a font of 7 pixels a character
  std::size_t caret;
};

// A click puts the caret at the character boundary nearest it, into an unfocused box as
// into the focused one (focus by Tab selects all). Before, the first click into an
// unfocused box selected everything: "3.5", a click after the text, 2 gave 2, not 3.52.
TEST_F(Behaviour, AClickPutsTheCaretAtTheNearestCharacterBoundary) {
  const CaretCase cases[] = {
      {"left of the text, in the padding", -2, 0},
      {"on the first character's left half", 2, 0},
      {"on its right half", 4, 1},
      {"at its right edge", 6, 1},
      {"on the point's left half", 9, 1},
      {"on the point's right half", 12, 2},
      {"on the last character's right half", 19, 3},
      {"after the text", 40, 3},
  };
  for (const bool focusedFirst : {false, true}) {
    for (const CaretCase &c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << (focusedFirst ? ", focused" : ", unfocused"));
      send(Kind::ClickOutside);
      if (focusedFirst)
        key({Key::Tab});
      clock += 1000; // no double-click
      const Point at{speed.textX() + c.x, box(speed).y};
      const glui::Reaction r = send(Kind::Press, at);
      send(Kind::Release, at);
      EXPECT_EQ(panel.focused(), &speed);
      EXPECT_FALSE(speed.model().hasSelection());
      EXPECT_EQ(speed.model().caret(), c.caret);
      EXPECT_FALSE(r.primary);
    }
  }
  send(Kind::ClickOutside);
  clock += 1000;
  send(Kind::Press, {speed.textX() + 40, box(speed).y});
  type("2\r");
  EXPECT_EQ(velocity, 3.52f) << "the issue's case";
}

struct DoubleClickCase {
  Ms apart;
  int dx, dy;
  bool selectsAll;
};

// A second press soon after the first and near it selects all, in a box focused by the
// first press or before; anything else places the caret.
TEST_F(Behaviour, ADoubleClickIsTwoPressesCloseInTimeAndPlace) {
  const DoubleClickCase cases[] = {
      {150, 0, 0, true},   {500, 0, 0, true},   {501, 0, 0, false},  {150, 4, 0, true},
      {150, -4, 4, true},  {150, 5, 0, false},  {150, -5, 0, false}, {150, 0, 5, false},
      {150, 0, -5, false}, {150, 3, -5, false},
  };
  for (const bool focusedFirst : {false, true}) {
    for (const DoubleClickCase &c : cases) {
      SCOPED_TRACE(testing::Message() << c.apart << " ms, " << c.dx << ", " << c.dy
                                      << (focusedFirst ? ", focused" : ", unfocused"));
      send(Kind::ClickOutside);
      if (focusedFirst)
        key({Key::Tab});
      clock += 1000;
      const Point first = textAt(speed, 1);
      send(Kind::Press, first);
      send(Kind::Release, first);
      clock += c.apart;
      const Point second{first.x + c.dx, first.y + c.dy};
      const glui::Reaction r = send(Kind::Press, second);
      send(Kind::Release, second);
      EXPECT_EQ(speed.model().allSelected(), c.selectsAll);
      EXPECT_EQ(r.primary.has_value(), c.selectsAll) << "a user's selection is offered";
      if (c.selectsAll) {
        EXPECT_EQ(*r.primary, "3.5");
      }
    }
  }
}

// What the user selects is offered as the primary selection; what the panel selects
// itself, or a caret with nothing selected, is not.
struct PrimaryCase {
  const char *what;
  std::function<glui::Reaction(Behaviour &)> act; // with Velocity focused, caret at 1
  const char *offered;                            // null: nothing
};

TEST_F(Behaviour, TheUsersOwnSelectionIsOfferedAsThePrimarySelection) {
  const auto shift = [](Key k) { return Keystroke{k, 0, true, false}; };
  const PrimaryCase cases[] = {
      {"a drag",
       [](Behaviour &t) {
         t.send(Kind::Press, textAt(t.speed, 0));
         return t.send(Kind::Drag, textAt(t.speed, 2));
       },
       "3."},
      {"a drag leftwards",
       [](Behaviour &t) {
         t.send(Kind::Press, textAt(t.speed, 3));
         return t.send(Kind::Drag, textAt(t.speed, 1));
       },
       ".5"},
      {"Shift+End", [&](Behaviour &t) { return t.key(shift(Key::End)); }, ".5"},
      {"Shift+Home", [&](Behaviour &t) { return t.key(shift(Key::Home)); }, "3"},
      {"Shift+Right", [&](Behaviour &t) { return t.key(shift(Key::Right)); }, "."},
      {"Shift+Left", [&](Behaviour &t) { return t.key(shift(Key::Left)); }, "3"},
      {"Ctrl+A",
       [](Behaviour &t) {
         return t.key({Key::Character, 'a', false, true});
       },
       "3.5"},
      {"Shift+Left and back: nothing selected",
       [&](Behaviour &t) {
         t.key(shift(Key::Left));
         return t.key(shift(Key::Right));
       },
       nullptr},
      {"Tab round to it",
       [](Behaviour &t) {
         t.key({Key::Tab});
         return t.key({Key::Tab});
       },
       nullptr},
      {"its arrow", [](Behaviour &t) { return t.send(Kind::Press, up(t.speed)); }, nullptr},
      {"the wheel", [](Behaviour &t) { return t.send(Kind::Wheel, box(t.speed), 1); }, nullptr},
      {"Enter", [](Behaviour &t) { return t.key({Key::Enter}); }, nullptr},
      {"Up", [](Behaviour &t) { return t.key({Key::Up}); }, nullptr},
      {"Escape", [](Behaviour &t) { return t.key({Key::Escape}); }, nullptr},
      {"a click", [](Behaviour &t) { return t.send(Kind::Press, textAt(t.speed, 2)); }, nullptr},
  };
  for (const PrimaryCase &c : cases) {
    SCOPED_TRACE(c.what);
    send(Kind::ClickOutside);
    clock += 1000;
    send(Kind::Press, textAt(speed, 1));
    send(Kind::Release, textAt(speed, 1));
    clock += 1000;
    const glui::Reaction r = c.act(*this);
    send(Kind::Release);
    ASSERT_EQ(r.primary.has_value(), c.offered != nullptr);
    if (c.offered) {
      EXPECT_EQ(*r.primary, c.offered);
    }
    EXPECT_FALSE(r.clipboard) << "nor anything as the clipboard";
  }
}

struct ClipboardCase {
  const char *what;
  Keystroke key;
  std::size_t anchor, caret; // in "3.5"
  const char *offered;       // as the clipboard; null: nothing
  glui::Paste paste;
  const char *text; // after
};

TEST_F(Behaviour, TheClipboardsKeysCopyCutAndAskForAPaste) {
  using glui::Paste;
  const auto ctrl = [](char c) { return Keystroke{Key::Character, c, false, true}; };
  const Keystroke ctrlInsert{Key::Insert, 0, false, true};
  const Keystroke shiftInsert{Key::Insert, 0, true, false};
  const ClipboardCase cases[] = {
      {"Ctrl+C", ctrl('c'), 0, 2, "3.", Paste::None, "3.5"},
      {"Ctrl+C, selected leftwards", ctrl('c'), 3, 1, ".5", Paste::None, "3.5"},
      {"Ctrl+Insert", ctrlInsert, 0, 3, "3.5", Paste::None, "3.5"},
      {"Ctrl+C with nothing selected", ctrl('c'), 1, 1, nullptr, Paste::None, "3.5"},
      {"Ctrl+X", ctrl('x'), 1, 3, ".5", Paste::None, "3"},
      {"Ctrl+X with nothing selected", ctrl('x'), 1, 1, nullptr, Paste::None, "3.5"},
      {"Ctrl+V", ctrl('v'), 0, 3, nullptr, Paste::Clipboard, "3.5"},
      {"Shift+Insert", shiftInsert, 1, 1, nullptr, Paste::Clipboard, "3.5"},
      {"Insert alone", Keystroke{Key::Insert}, 0, 3, nullptr, Paste::None, "3.5"},
  };
  for (const ClipboardCase &c : cases) {
    SCOPED_TRACE(c.what);
    key({Key::Tab});
    ASSERT_EQ(panel.focused(), &speed);
    speed.edit()->select(c.anchor, c.caret);
    const glui::Reaction r = key(c.key);
    ASSERT_EQ(r.clipboard.has_value(), c.offered != nullptr);
    if (c.offered) {
      EXPECT_EQ(*r.clipboard, c.offered);
    }
    EXPECT_EQ(r.paste, c.paste);
    EXPECT_FALSE(r.primary);
    EXPECT_EQ(speed.model().text(), c.text);
    EXPECT_FALSE(r.changed) << "nothing committed";
    EXPECT_EQ(velocity, 3.5f);
    key({Key::Escape});
    key({Key::Tab}); // on to Radius
  }
  send(Kind::ClickOutside);
  EXPECT_EQ(key({Key::Character, 'v', false, true}).paste, Paste::None) << "no box focused";
}

struct PasteCase {
  const char *what;
  std::size_t anchor, caret; // in Radius's "25"
  std::string pasted;
  const char *text;
  bool redraw;
};

// The text the window system fetched goes in at the caret whole, or not at all when the
// box could not hold it; nothing is committed until Enter.
TEST_F(Behaviour, APastedTextGoesIntoTheFocusedBoxAndCommitsNothing) {
  const PasteCase cases[] = {
      {"into a selection", 0, 2, "12", "12", true},
      {"at the caret", 2, 2, "12", "2512", true},
      {"with white space around", 0, 2, " -1.5\n", "-1.5", true},
      {"with refused characters", 0, 2, "a-1b.2,3", "25", false},
      {"of a megabyte of digits", 0, 2, std::string(1 << 20, '4'), "25", false},
      {"of nothing", 0, 2, "", "25", false},
      {"of nothing the box takes", 0, 1, "abc\n", "25", false},
  };
  for (const PasteCase &c : cases) {
    SCOPED_TRACE(c.what);
    key({Key::Tab});
    key({Key::Tab});
    ASSERT_EQ(panel.focused(), &size);
    size.edit()->select(c.anchor, c.caret);
    ASSERT_EQ(key(ctrlV).paste, glui::Paste::Clipboard);
    const glui::Reaction r = panel.paste(c.pasted);
    EXPECT_EQ(size.model().text(), c.text);
    EXPECT_EQ(r.redraw, c.redraw);
    EXPECT_FALSE(r.changed);
    EXPECT_EQ(radius, 25) << "never committed";
    EXPECT_EQ(panel.entryOpen(), c.redraw);
    if (!c.redraw) {
      EXPECT_EQ(size.model().anchor(), c.anchor) << "nothing changed, the selection included";
      EXPECT_EQ(size.model().caret(), c.caret);
    }
    send(Kind::ClickOutside);
    radius = 25;
    size.edit()->setValue(25);
  }
  EXPECT_FALSE(panel.paste("42").redraw) << "no box focused: nowhere to paste";
  key({Key::Tab});
  EXPECT_FALSE(panel.paste("42").redraw) << "a text for no paste asked for";
  key(ctrlV);
  panel.paste("12");
  EXPECT_TRUE(key({Key::Enter}).changed);
  EXPECT_EQ(velocity, 12.0f) << "committed by Enter";
}

// A middle click focuses the box, puts the caret at the click, and asks for the primary
// selection, which then goes in there.
TEST_F(Behaviour, AMiddleClickIntoABoxPastesThePrimarySelectionAtTheClick) {
  send(Kind::Press, box(size));
  key(ctrlA);
  type("40"); // an entry in Radius, open
  const glui::Reaction r = middle(textAt(speed, 1));
  EXPECT_EQ(r.paste, glui::Paste::Primary);
  EXPECT_TRUE(r.changed) << "Radius's entry committed";
  EXPECT_EQ(radius, 40);
  EXPECT_EQ(panel.focused(), &speed);
  EXPECT_FALSE(speed.model().hasSelection());
  EXPECT_EQ(speed.model().caret(), 1u);
  EXPECT_TRUE(panel.paste("2").redraw);
  EXPECT_EQ(speed.model().text(), "32.5");
  EXPECT_EQ(velocity, 3.5f);
  const glui::Reaction again = middle(textAt(speed, 4)); // in the focused box: the caret moves
  EXPECT_EQ(again.paste, glui::Paste::Primary);
  EXPECT_EQ(speed.model().text(), "32.5") << "the entry stays open";
  EXPECT_EQ(speed.model().caret(), 4u);
  key({Key::Enter});
  EXPECT_EQ(velocity, 32.5f);

  for (const Point &elsewhere : {up(size), Point{size.x() + 2, box(size).y}, Point{2, 2}}) {
    const glui::Reaction none = middle(elsewhere);
    EXPECT_EQ(none.paste, glui::Paste::None) << elsewhere.x;
    EXPECT_EQ(panel.focused(), &speed);
  }
}

// The top-level window lost the keyboard focus: the entry is committed as on Enter; the box
// keeps the focus, its caret where it was, drawn inactive until the window is active again.
// Before, the committed text came back all selected.
TEST_F(Behaviour, AnEntryIsCommittedWhenTheWindowLosesTheKeyboardFocus) {
  EXPECT_FALSE(panel.entryOpen());
  EXPECT_FALSE(panel.windowLostFocus().redraw) << "nothing focused";
  EXPECT_FALSE(panel.windowActive());
  EXPECT_FALSE(panel.windowGainedFocus().redraw) << "nothing focused: nothing looks different";
  EXPECT_TRUE(panel.windowActive());
  send(Kind::Press, box(speed));
  EXPECT_FALSE(panel.entryOpen()) << "focused, nothing typed";
  const glui::Reaction unchanged = panel.windowLostFocus();
  EXPECT_TRUE(unchanged.redraw && !unchanged.changed) << "drawn inactive";
  EXPECT_TRUE(panel.windowGainedFocus().redraw);
  key(ctrlA);
  type("12");
  EXPECT_TRUE(panel.entryOpen());
  const glui::Reaction r = panel.windowLostFocus();
  EXPECT_TRUE(r.changed && r.redraw);
  EXPECT_EQ(velocity, 12.0f);
  EXPECT_FALSE(panel.entryOpen());
  EXPECT_EQ(panel.focused(), &speed);
  EXPECT_FALSE(panel.windowActive());
  EXPECT_EQ(speed.model().text(), "12.0");
  EXPECT_FALSE(speed.model().hasSelection()) << "the caret where it was";
  EXPECT_EQ(speed.model().caret(), 2u);
  EXPECT_FALSE(r.primary);
  panel.windowGainedFocus();
  EXPECT_TRUE(panel.windowActive());
  EXPECT_EQ(speed.model().caret(), 2u);
  key({Key::Left, 0, true});
  panel.windowLostFocus();
  panel.windowGainedFocus();
  EXPECT_EQ(speed.model().selectedText(), "2") << "and the selection";
  key({Key::End});

  key({Key::Backspace}); // emptied: the value it had stays
  EXPECT_TRUE(panel.entryOpen());
  EXPECT_FALSE(panel.windowLostFocus().changed);
  EXPECT_EQ(velocity, 12.0f);
  EXPECT_EQ(speed.model().text(), "12.0");
  EXPECT_FALSE(panel.entryOpen());
}

// Every way an entry ends, for entries that are numbers and entries that are none: a
// number is committed (an integer box rounding it), a text with no digit leaves the value
// it had (it used to commit as 0: Velocity 0, the balls stopped; Radius 1). Each way but
// Enter and the window's focus loss moves the focus on or takes it away.
struct EntryEnd {
  const char *what;
  std::function<void(Behaviour &)> end;
  int focusAfter; // 0 none, 1 the edited box, 2 the other
};

struct Entry {
  bool inSpeed;      // else in Radius
  const char *typed; // after Ctrl+A; empty: Ctrl+A and BackSpace
  double value;
};

TEST_F(Behaviour, AnEntryEndsCommittedOrWithTheValueItHadHoweverItEnds) {
  const EntryEnd ends[] = {
      {"Enter", [](Behaviour &t) { t.key({Key::Enter}); }, 1},
      {"the window's focus lost", [](Behaviour &t) { t.panel.windowLostFocus(); }, 1},
      {"Tab", [](Behaviour &t) { t.key({Key::Tab}); }, 2},
      {"a click in the picture", [](Behaviour &t) { t.send(Kind::ClickOutside); }, 0},
      {"a press on its label",
       [](Behaviour &t) {
         const Spinner &s = t.panel.focused() == &t.speed ? t.speed : t.size;
         t.send(Kind::Press, {s.x() + 2, box(s).y});
       },
       0},
      {"a press in the panel's margin",
       [](Behaviour &t) {
         t.send(Kind::Press, {2, 2});
       },
       0},
      {"a press in the other box",
       [](Behaviour &t) {
         t.send(Kind::Press, box(t.panel.focused() == &t.speed ? t.size : t.speed));
       },
       2},
      {"the wheel over the other spinner",
       [](Behaviour &t) {
         t.send(Kind::Wheel, box(t.panel.focused() == &t.speed ? t.size : t.speed), 1);
       },
       2},
  };
  const Entry entries[] = {
      {true, "12", 12},    {true, "1,25", 1.25}, {true, "", 3.5},    {true, "-", 3.5},
      {true, ".", 3.5},    {true, "-.", 3.5},    {true, "50", 35},   {false, "12.5", 13},
      {false, "50.7", 51}, {false, "1,2", 1},    {false, "-0.5", 1}, {false, "", 25},
      {false, "-", 25},    {false, ".", 25},
  };
  for (const EntryEnd &end : ends) {
    for (const Entry &entry : entries) {
      SCOPED_TRACE(testing::Message()
                   << '"' << entry.typed << "\" in " << (entry.inSpeed ? "Velocity" : "Radius")
                   << ", " << end.what);
      send(Kind::ClickOutside);
      speed.edit()->setValue(3.5);
      size.edit()->setValue(25);
      clock += 1000;
      Spinner &s = entry.inSpeed ? speed : size;
      send(Kind::Press, box(s));
      send(Kind::Release, box(s));
      key(ctrlA);
      if (*entry.typed)
        type(entry.typed);
      else
        key({Key::Backspace});
      ASSERT_TRUE(panel.entryOpen());
      end.end(*this);
      EXPECT_EQ(entry.inSpeed ? velocity : radius, static_cast<float>(entry.value));
      const auto kind = entry.inSpeed ? glui::NumberKind::Float : glui::NumberKind::Int;
      EXPECT_EQ(s.model().text(), glui::formatNumber(entry.value, kind)) << "shown again";
      EXPECT_FALSE(panel.entryOpen());
      const Spinner *other = entry.inSpeed ? &size : &speed;
      const Spinner *focus[] = {nullptr, &s, other};
      EXPECT_EQ(panel.focused(), focus[end.focusAfter]);
    }
  }
}

TEST(Reactions, MergeWithTheLaterOfferOrRequestWinning) {
  glui::Reaction a(true, false);
  a.clipboard = "1";
  a.primary = "2";
  a.paste = glui::Paste::Primary;
  glui::Reaction b(false, true);
  b.clipboard = "3";
  a |= b;
  EXPECT_TRUE(a.changed && a.redraw);
  EXPECT_EQ(a.clipboard, std::optional<std::string>("3"));
  EXPECT_EQ(a.primary, std::optional<std::string>("2")) << "kept where the later has none";
  EXPECT_EQ(a.paste, glui::Paste::Primary);
  glui::Reaction c;
  c.paste = glui::Paste::Clipboard;
  a |= c;
  EXPECT_EQ(a.paste, glui::Paste::Clipboard);
}

struct KeyCase {
  int code;
  bool special; // GLUT's special keys, else its character codes
  bool shift, ctrl;
  Key key;
  char character;
};

// GLUT's codes with the modifiers it reports held: Ctrl with a letter comes as a control
// character, Ctrl with Backspace or Delete as their own codes.
TEST(KeyNames, GlutsCodesAreDecodedOnceIntoTheToolkitsNames) {
  const KeyCase cases[] = {
      {'7', false, false, false, Key::Character, '7'},
      {',', false, false, false, Key::Character, ','},
      {'\r', false, false, false, Key::Enter, 0},
      {'\n', false, false, false, Key::Enter, 0},
      {'\t', false, false, false, Key::Tab, 0},
      {8, false, false, false, Key::Backspace, 0},
      {127, false, false, false, Key::Delete, 0},
      {27, false, false, false, Key::Escape, 0},
      {1, false, false, false, Key::Unused, 0},
      {200, false, false, false, Key::Unused, 0},
      {1, false, false, true, Key::Character, 'a'},
      {1, false, true, true, Key::Character, 'a'}, // Ctrl+Shift+A
      {3, false, false, true, Key::Character, 'c'},
      {22, false, false, true, Key::Character, 'v'},
      {24, false, false, true, Key::Character, 'x'},
      {26, false, false, true, Key::Character, 'z'},
      {'A', false, true, true, Key::Character, 'a'},
      {'5', false, false, true, Key::Character, '5'},
      {8, false, false, true, Key::Backspace, 0},
      {127, false, false, true, Key::Delete, 0},
      {'\t', false, false, true, Key::Tab, 0},
      {'\r', false, false, true, Key::Enter, 0},
      {'A', false, true, false, Key::Character, 'A'},
      {GLUT_KEY_LEFT, true, false, false, Key::Left, 0},
      {GLUT_KEY_LEFT, true, true, false, Key::Left, 0},
      {GLUT_KEY_RIGHT, true, false, false, Key::Right, 0},
      {GLUT_KEY_UP, true, false, false, Key::Up, 0},
      {GLUT_KEY_DOWN, true, false, false, Key::Down, 0},
      {GLUT_KEY_PAGE_UP, true, false, false, Key::PageUp, 0},
      {GLUT_KEY_PAGE_DOWN, true, false, false, Key::PageDown, 0},
      {GLUT_KEY_HOME, true, true, false, Key::Home, 0},
      {GLUT_KEY_END, true, false, false, Key::End, 0},
      {GLUT_KEY_DELETE, true, false, true, Key::Delete, 0},
      {GLUT_KEY_INSERT, true, true, false, Key::Insert, 0},
      {GLUT_KEY_INSERT, true, false, true, Key::Insert, 0},
      {GLUT_KEY_F1, true, false, false, Key::Unused, 0},
  };
  for (const KeyCase &c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.code << (c.shift ? " shift" : "") << (c.ctrl ? " ctrl" : ""));
    const Keystroke k =
        c.special ? glui::keyFromGlutSpecial(c.code, c.shift, c.ctrl)
                  : glui::keyFromCharacter(static_cast<unsigned char>(c.code), c.shift, c.ctrl);
    EXPECT_EQ(k.key, c.key);
    EXPECT_EQ(k.character, c.character);
    EXPECT_EQ(k.shift, c.shift);
    EXPECT_EQ(k.ctrl, c.ctrl);
  }
}

// A press with a wobble below the drag threshold is a click: one step, whichever way the
// pointer wandered before the release. Before, 3 pixels down took Radius from 50 to 48.
TEST_F(Behaviour, APressThatMovesLessThanTheDragThresholdIsAClick) {
  struct WobbleCase {
    int down; // pixels the pointer moved down before the release
    int radius;
  };
  const WobbleCase cases[] = {{1, 51}, {3, 51}, {6, 51}, {-7, 51}, {8, 51 - 8}, {-10, 51 + 10}};
  for (const WobbleCase &c : cases) {
    SCOPED_TRACE(c.down);
    size.edit()->setValue(50);
    radius = 50;
    send(Kind::Press, up(size));
    send(Kind::Drag, {up(size).x, up(size).y + c.down});
    send(Kind::Release, {up(size).x, up(size).y + c.down});
    EXPECT_EQ(radius, c.radius);
  }
}

// Shift+Tab commits and goes to the box before, from the first to the last, as Tab goes to
// the next.
TEST_F(Behaviour, ShiftTabCommitsAndFocusesThePreviousBox) {
  constexpr Keystroke shiftTab{Key::Tab, 0, true};
  key(shiftTab);
  EXPECT_EQ(panel.focused(), &size) << "none focused: the last";
  EXPECT_TRUE(size.model().allSelected());
  type("33");
  const glui::Reaction r = key(shiftTab);
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(radius, 33);
  EXPECT_EQ(panel.focused(), &speed);
  key(shiftTab);
  EXPECT_EQ(panel.focused(), &size) << "from the first to the last";
  key({Key::Tab});
  EXPECT_EQ(panel.focused(), &speed) << "Tab still goes forward";
}

TEST_F(Behaviour, CtrlWithTheWheelStepsTenTimes) {
  Event e;
  e.kind = Kind::Wheel;
  e.at = box(size);
  e.notches = 1;
  e.ctrl = true;
  EXPECT_TRUE(panel.handle(e).changed);
  EXPECT_EQ(radius, 35);
  e.notches = -2;
  panel.handle(e);
  EXPECT_EQ(radius, 15);
  e.ctrl = false;
  panel.handle(e);
  EXPECT_EQ(radius, 13);
}

// A right press into a box focuses it, keeps its caret and selection, and opens the menu,
// whose entries are available exactly when they can act.
TEST_F(Behaviour, TheContextMenuOffersWhatCanActOnTheBoxItOpenedOn) {
  using glui::Action;
  EXPECT_FALSE(panel.available(Action::Paste)) << "no box focused: nothing can act";
  EXPECT_FALSE(right(up(size)).menu) << "only a box has a menu";
  EXPECT_FALSE(right({2, 2}).menu);
  send(Kind::Press, textAt(speed, 1)); // "3|.5", the caret after the 3
  const glui::Reaction r = right(box(size));
  EXPECT_TRUE(r.menu);
  EXPECT_EQ(panel.focused(), &size);
  EXPECT_FALSE(size.model().hasSelection()) << "the caret kept, nothing selected";

  struct MenuCase {
    const char *what;
    std::function<void(Behaviour &)> before;
    std::vector<Action> available;
  };
  const MenuCase cases[] = {
      {"the caret in the value",
       [](Behaviour &) {},
       {Action::Paste, Action::SelectAll, Action::StepUp, Action::StepDown}},
      {"all selected",
       [](Behaviour &t) { t.key(ctrlA); },
       {Action::Cut, Action::Copy, Action::Paste, Action::Delete, Action::StepUp,
        Action::StepDown}},
      {"typed",
       [](Behaviour &t) { t.type("7"); },
       {Action::Undo, Action::Paste, Action::SelectAll, Action::StepUp, Action::StepDown}},
      {"undone",
       [](Behaviour &t) { t.panel.act(Action::Undo); },
       {Action::Redo, Action::Cut, Action::Copy, Action::Paste, Action::Delete, Action::StepUp,
        Action::StepDown}},
      {"at the upper limit",
       [](Behaviour &t) { t.size.edit()->setValue(100); },
       {Action::Paste, Action::SelectAll, Action::StepDown}},
      {"at the lower limit, emptied",
       [](Behaviour &t) {
         t.size.edit()->setValue(1);
         t.key(ctrlA);
         t.key({Key::Delete});
       },
       {Action::Undo, Action::Paste, Action::StepUp}},
  };
  for (const MenuCase &c : cases) {
    SCOPED_TRACE(c.what);
    c.before(*this);
    for (Action a : glui::actions) {
      const bool expected =
          std::find(c.available.begin(), c.available.end(), a) != c.available.end();
      EXPECT_EQ(panel.available(a), expected) << static_cast<int>(a);
    }
  }
}

// Each entry does what its key does; one that cannot act does nothing.
TEST_F(Behaviour, TheContextMenusEntriesActAsTheirKeys) {
  using glui::Action;
  right(box(size));
  EXPECT_TRUE(panel.act(Action::SelectAll).primary) << "the user's selection: offered";
  const glui::Reaction copied = panel.act(Action::Copy);
  ASSERT_TRUE(copied.clipboard);
  EXPECT_EQ(*copied.clipboard, "25");
  EXPECT_EQ(*panel.act(Action::Cut).clipboard, "25");
  EXPECT_EQ(size.model().text(), "");
  EXPECT_FALSE(panel.act(Action::Delete).redraw) << "nothing selected: nothing to delete";
  panel.act(Action::Undo);
  EXPECT_EQ(size.model().text(), "25");
  panel.act(Action::Redo);
  EXPECT_EQ(size.model().text(), "");
  EXPECT_EQ(panel.act(Action::Paste).paste, glui::Paste::Clipboard);
  panel.paste("60");
  EXPECT_EQ(radius, 25) << "a paste commits nothing";
  EXPECT_TRUE(panel.act(Action::StepUp).changed);
  EXPECT_EQ(radius, 61) << "the entry committed, then stepped";
  panel.act(Action::StepDown);
  panel.act(Action::StepDown);
  EXPECT_EQ(radius, 59);
  panel.act(Action::Delete);
  EXPECT_EQ(size.model().text(), "") << "a step selects the value: Delete removes it";
  EXPECT_FALSE(panel.act(Action::Undo).changed) << "the steps are values, not undone";
  EXPECT_EQ(size.model().text(), "59");
  EXPECT_EQ(radius, 59);
}

// A paste arrives later than it was asked for; it goes in only where it was asked for, into
// the box as it was then.
TEST_F(Behaviour, APasteArrivingLateGoesInOnlyIfNothingChangedSinceItWasAsked) {
  struct LateCase {
    const char *what;
    std::function<void(Behaviour &)> meanwhile;
    bool goesIn;
  };
  const LateCase cases[] = {
      {"nothing", [](Behaviour &) {}, true},
      {"a key typed", [](Behaviour &t) { t.type("4"); }, false},
      {"the caret moved", [](Behaviour &t) { t.key({Key::Left}); }, false},
      {"focus elsewhere", [](Behaviour &t) { t.key({Key::Tab}); }, false},
      {"focus elsewhere and back",
       [](Behaviour &t) {
         t.key({Key::Tab});
         t.key({Key::Tab});
       },
       false},
      {"a step", [](Behaviour &t) { t.send(Kind::Wheel, box(t.size), 1); }, false},
      {"another paste asked for", [](Behaviour &t) { t.key(ctrlV); }, true},
  };
  for (const LateCase &c : cases) {
    SCOPED_TRACE(c.what);
    send(Kind::ClickOutside);
    size.edit()->setValue(25);
    send(Kind::Press, textAt(size, 2));
    key(ctrlV);
    c.meanwhile(*this);
    const std::string before = size.model().text();
    const glui::Reaction r = panel.paste("9");
    EXPECT_EQ(r.redraw, c.goesIn);
    EXPECT_EQ(size.model().text(), c.goesIn ? "259" : before);
    EXPECT_FALSE(panel.paste("9").redraw) << "one text for one paste";
  }
}

// Typing over, deleting or cutting the selection the user made stops offering it; what the
// panel selected itself was never offered and is withdrawn from nothing.
TEST_F(Behaviour, AnEditOverTheOfferedSelectionStopsOfferingIt) {
  struct WithdrawCase {
    const char *what;
    std::function<glui::Reaction(Behaviour &)> select;
    std::function<glui::Reaction(Behaviour &)> edit;
    bool withdrawn;
  };
  const auto selectAll = [](Behaviour &t) { return t.key(ctrlA); };
  const auto shiftLeft = [](Behaviour &t) { return t.key({Key::Left, 0, true}); };
  const auto typeFour = [](Behaviour &t) { return t.key(glui::keyFromCharacter('4')); };
  const WithdrawCase cases[] = {
      {"typed over", selectAll, typeFour, true},
      {"deleted", shiftLeft, [](Behaviour &t) { return t.key({Key::Backspace}); }, true},
      {"cut", selectAll,
       [](Behaviour &t) {
         return t.key({Key::Character, 'x', false, true});
       },
       true},
      {"pasted over", selectAll,
       [](Behaviour &t) {
         t.key(ctrlV);
         return t.panel.paste("7");
       },
       true},
      {"the caret moved, no edit", selectAll, [](Behaviour &t) { return t.key({Key::Home}); },
       false},
      {"selected by the panel", [](Behaviour &t) { return t.key({Key::Up}); }, typeFour, false},
  };
  for (const WithdrawCase &c : cases) {
    SCOPED_TRACE(c.what);
    send(Kind::ClickOutside);
    send(Kind::Press, box(size));
    c.select(*this);
    EXPECT_EQ(c.edit(*this).withdrawPrimary, c.withdrawn);
    EXPECT_FALSE(key(glui::keyFromCharacter('5')).withdrawPrimary) << "withdrawn once";
  }
}

} // namespace
