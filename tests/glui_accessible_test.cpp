// The panel as a screen reader sees it, with no window: the spin buttons' values, the
// changes reported as the user's events happen, and the requests a screen reader makes,
// which must take the keyboard's paths.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "accessible_panel.h"
#include "automation_notices.h"
#include "support/fixed_font.h"

namespace glui {
// For the failures' messages.
void PrintTo(const AutomationNotice &n, std::ostream *out) {
  const char *kinds[] = {"Focus", "RangeValue", "Text"};
  *out << kinds[static_cast<int>(n.kind)] << "(" << n.index << ", " << n.before << " -> " << n.after
       << ", \"" << n.textBefore << "\" -> \"" << n.textAfter << "\")";
}
void PrintTo(const AccessibleEvent &e, std::ostream *out) {
  const char *kinds[] = {"FocusLost", "FocusGained", "Value", "Text", "Caret", "Selection"};
  *out << kinds[static_cast<int>(e.kind)] << "(" << e.index << ", " << e.at << ", \"" << e.removed
       << "\", \"" << e.inserted << "\")";
}
} // namespace glui

namespace {

using glui::AccessibleEvent;
using glui::AccessiblePanel;
using glui::AccessibleSpinButton;
using glui::AutomationNotice;
using glui::Event;
using glui::Key;
using glui::Keystroke;
using glui::PanelBehaviour;
using glui::Spinner;
using Kind = AccessibleEvent::Kind;

// The program's panel: Velocity and Radius in two columns, over live variables, with a
// callback that counts the user's changes.
class Accessible : public testing::Test {
protected:
  PanelBehaviour panel{fixedFont()};
  float velocity = 3.5f;
  int radius = 25;
  int calls = 0;
  Spinner &speed = panel.addSpinner("Velocity:", glui::NumberKind::Float, &velocity, 1,
                                    [this](int) { ++calls; });
  Spinner &size = addRadius();
  AccessiblePanel tree{panel};

  Spinner &addRadius() {
    speed.edit()->setLimits(0, 35, glui::Limits::Clamp);
    panel.addColumn(true);
    Spinner &s =
        panel.addSpinner("Radius:", glui::NumberKind::Int, &radius, 2, [this](int) { ++calls; });
    s.edit()->setLimits(1, 100, glui::Limits::Clamp);
    return s;
  }

  void key(Keystroke k) {
    Event e;
    e.kind = Event::Kind::Key;
    e.key = k;
    panel.handle(e);
  }
  void type(const std::string &text) {
    for (char c : text)
      key(glui::keyFromCharacter(static_cast<unsigned char>(c)));
  }
  void click(int x, int y) {
    Event e;
    e.kind = Event::Kind::Press;
    e.at = {x, y};
    panel.handle(e);
    e.kind = Event::Kind::Release;
    panel.handle(e);
  }
  void clickUp(const Spinner &s) { click(s.arrowX() + 3, s.boxY() + 3); }
};

TEST_F(Accessible, EachSpinnerIsASpinButtonWithItsLabelValueLimitsStepTextAndPlace) {
  const std::vector<AccessibleSpinButton> all = tree.spinButtons();
  ASSERT_EQ(all.size(), 2u);
  struct Expected {
    const Spinner &spinner;
    const char *name;
    double value, low, high;
    const char *text;
  };
  const Expected expected[] = {{speed, "Velocity:", 3.5, 0, 35, "3.5"},
                               {size, "Radius:", 25, 1, 100, "25"}};
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(expected[i].name);
    const AccessibleSpinButton &b = all[i];
    const Spinner &s = expected[i].spinner;
    EXPECT_EQ(b.name, expected[i].name);
    EXPECT_EQ(b.value, expected[i].value);
    EXPECT_EQ(b.low, expected[i].low);
    EXPECT_EQ(b.high, expected[i].high);
    EXPECT_EQ(b.step, s.model().stepSize());
    EXPECT_EQ(b.text, expected[i].text);
    EXPECT_TRUE(b.focusable && b.editable);
    EXPECT_FALSE(b.focused);
    // The box and its arrows: a press anywhere inside lands on the box or an arrow.
    EXPECT_EQ(s.partAt(b.bounds.x, b.bounds.y), Spinner::Part::Box);
    EXPECT_EQ(s.partAt(b.bounds.x + b.bounds.width - 1, b.bounds.y), Spinner::Part::Up);
    EXPECT_EQ(s.partAt(b.bounds.x + b.bounds.width - 1, b.bounds.y + b.bounds.height - 1),
              Spinner::Part::Down);
    EXPECT_NE(s.partAt(b.bounds.x - 1, b.bounds.y), Spinner::Part::Box);
    EXPECT_EQ(s.partAt(b.bounds.x + b.bounds.width, b.bounds.y), Spinner::Part::None);
  }
  EXPECT_GT(all[1].bounds.x, all[0].bounds.x + all[0].bounds.width) << "two columns";
  EXPECT_EQ(all[0].step, 35.0 / 800) << "a float's step is a small part of its range";
  EXPECT_EQ(all[1].step, 1);
}

// The user's events, one after another, and what each is reported to have changed.
TEST_F(Accessible, TheUsersEventsReportFocusTextCaretAndValueAsTheyHappen) {
  EXPECT_TRUE(tree.changes().empty()) << "what the panel held at the start is no change";

  key({Key::Tab});
  std::vector<AccessibleEvent> e = tree.changes();
  // The caret stays at the end, where the value's text left it; the whole text is selected.
  EXPECT_EQ(e, (std::vector<AccessibleEvent>{{Kind::Selection, 0}, {Kind::FocusGained, 0}}));
  EXPECT_TRUE(tree.changes().empty()) << "reported once";

  type("1");
  e = tree.changes();
  EXPECT_EQ(e, (std::vector<AccessibleEvent>{
                   {Kind::Text, 0, 0, "3.5", "1"}, {Kind::Caret, 0, 1}, {Kind::Selection, 0}}));
  type("2");
  EXPECT_EQ(tree.changes(),
            (std::vector<AccessibleEvent>{{Kind::Text, 0, 1, "", "2"}, {Kind::Caret, 0, 2}}));
  key({Key::Left});
  EXPECT_EQ(tree.changes(), (std::vector<AccessibleEvent>{{Kind::Caret, 0, 1}}));

  // Tab commits the entry and moves on: the box left is told first, the one reached last.
  key({Key::Tab});
  e = tree.changes();
  ASSERT_EQ(e.size(), 6u);
  EXPECT_EQ(e.front(), (AccessibleEvent{Kind::FocusLost, 0}));
  EXPECT_EQ(e[1], (AccessibleEvent{Kind::Value, 0}));
  EXPECT_EQ(e.back(), (AccessibleEvent{Kind::FocusGained, 1}));
  EXPECT_EQ(tree.spinButtons()[0].value, 12);
  EXPECT_EQ(tree.spinButtons()[0].text, "12.0");
  EXPECT_TRUE(tree.spinButtons()[1].focused);
  EXPECT_FALSE(tree.spinButtons()[0].focused);

  // An arrow's click: a value and its text, the box already focused.
  clickUp(size);
  e = tree.changes();
  ASSERT_FALSE(e.empty());
  EXPECT_EQ(e[0], (AccessibleEvent{Kind::Value, 1}));
  EXPECT_EQ(e[1], (AccessibleEvent{Kind::Text, 1, 1, "5", "6"}));
  EXPECT_EQ(tree.spinButtons()[1].value, 26);
}

// A value from a screen reader is typed and committed: clamped, rounded as a typed
// integer is, stored in the live variable with the callback, and nothing when it is no
// number. It moves no focus, and leaves an entry open in another box as it was.
TEST_F(Accessible, AValueSetByAScreenReaderIsCommittedAsATypedEntry) {
  struct Case {
    const char *name;
    std::size_t index;
    double value;
    double expected;
    bool changed;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {"within", 0, 7.25, 7.25, true},
      {"above", 0, 50, 35, true},
      {"below", 0, -3, 0, true},
      {"huge", 0, 1e300, 35, true},
      {"infinite", 0, -inf, 0, true},
      {"nan", 0, nan, 3.5, false},
      {"same", 0, 3.5, 3.5, false},
      {"integer rounded half away", 1, 12.5, 13, true},
      {"integer below its limit", 1, 0, 1, true},
      {"integer huge", 1, 1e300, 100, true},
      {"integer tiny fraction", 1, 40.000001, 40, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    speed.edit()->setValue(3.5);
    size.edit()->setValue(25);
    velocity = 3.5f;
    radius = 25;
    calls = 0;
    const glui::Reaction r = tree.setValue(c.index, c.value);
    const double live = c.index == 0 ? static_cast<double>(velocity) : radius;
    const double shown = tree.spinButtons()[c.index].value;
    EXPECT_EQ(r.changed, c.changed);
    EXPECT_EQ(calls, c.changed ? 1 : 0);
    EXPECT_EQ(shown,
              c.index == 0 ? static_cast<double>(static_cast<float>(c.expected)) : c.expected);
    EXPECT_EQ(live, shown);
    EXPECT_TRUE(std::isfinite(live));
    EXPECT_EQ(
        tree.spinButtons()[c.index].text,
        glui::formatNumber(shown, c.index == 0 ? glui::NumberKind::Float : glui::NumberKind::Int));
    EXPECT_FALSE(panel.focused());
  }

  key({Key::Tab});
  type("7");
  tree.setValue(1, 50);
  EXPECT_EQ(radius, 50);
  EXPECT_EQ(panel.focused(), &speed) << "the focus stays";
  EXPECT_EQ(speed.model().text(), "7") << "the other box's entry stays open";
  EXPECT_TRUE(speed.model().editing());
  EXPECT_FALSE(tree.setValue(2, 1).changed) << "no such spin button";
}

TEST_F(Accessible, FocusFromAScreenReaderCommitsTheEntryItLeavesAsTabDoes) {
  key({Key::Tab});
  type("50");
  tree.changes();
  const glui::Reaction r = tree.focus(1);
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(velocity, 35.0f) << "the entry left open was committed and clamped";
  EXPECT_EQ(panel.focused(), &size);
  EXPECT_TRUE(size.model().allSelected());
  const std::vector<AccessibleEvent> e = tree.changes();
  ASSERT_GE(e.size(), 2u);
  EXPECT_EQ(e.front(), (AccessibleEvent{Kind::FocusLost, 0}));
  EXPECT_EQ(e.back(), (AccessibleEvent{Kind::FocusGained, 1}));

  // Back to the first box, round the end: each box on the way passed, nothing committed.
  calls = 0;
  EXPECT_FALSE(tree.focus(0).changed);
  EXPECT_EQ(panel.focused(), &speed);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(tree.focus(0).redraw) << "focused already: nothing to do";
  EXPECT_FALSE(tree.focus(5).redraw);
}

TEST_F(Accessible, ACaretOrSelectionFromAScreenReaderStaysWithinTheText) {
  key({Key::Tab});
  struct Case {
    std::size_t anchor, caret;
    std::size_t start, end, at;
  };
  const Case cases[] = {{1, 1, 1, 1, 1}, {0, 2, 0, 2, 2}, {3, 0, 0, 3, 0}, {9, 99, 3, 3, 3}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.anchor << ".." << c.caret);
    tree.select(0, c.anchor, c.caret);
    const AccessibleSpinButton b = tree.spinButtons()[0];
    EXPECT_EQ(b.selectionStart, c.start);
    EXPECT_EQ(b.selectionEnd, c.end);
    EXPECT_EQ(b.caret, c.at);
  }
  tree.changes();
  tree.select(0, 1, 1);
  EXPECT_EQ(tree.changes(), (std::vector<AccessibleEvent>{{Kind::Caret, 0, 1}}));
  type("9");
  EXPECT_EQ(speed.model().text(), "39.5") << "typing goes in at the caret set";
}

} // namespace

// What UI Automation's listeners are told as the user and a screen reader change the
// panel: the focus gained (its loss is not told), and each value and text with what it
// was before.
TEST_F(Accessible, UIAutomationHearsTheFocusGainedAndEachValueAndTextWithItsFormerOne) {
  using N = AutomationNotice::Kind;
  std::vector<AccessibleSpinButton> before = tree.spinButtons();
  const auto notices = [&] {
    std::vector<AccessibleEvent> events = tree.changes();
    std::vector<AccessibleSpinButton> after = tree.spinButtons();
    std::vector<AutomationNotice> n = glui::automationNotices(before, after, events);
    before = after;
    return n;
  };
  struct Step {
    const char *what;
    std::function<void()> act;
    std::vector<AutomationNotice> told;
  };
  const Step steps[] = {
      {"Tab into Velocity", [&] { key({Key::Tab}); }, {{N::Focus, 0, 0, 0, {}, {}}}},
      {"a digit typed over the text", [&] { type("1"); }, {{N::Text, 0, 0, 0, "3.5", "1"}}},
      {"Tab commits and moves on",
       [&] { key({Key::Tab}); },
       {{N::RangeValue, 0, 3.5, 1, {}, {}},
        {N::Text, 0, 0, 0, "1", "1.0"},
        {N::Focus, 1, 0, 0, {}, {}}}},
      {"an arrow's click",
       [&] { clickUp(size); },
       {{N::RangeValue, 1, 25, 26, {}, {}}, {N::Text, 1, 0, 0, "25", "26"}}},
      {"a screen reader's value, clamped",
       [&] { tree.setValue(0, 99); },
       {{N::RangeValue, 0, 1, 35, {}, {}}, {N::Text, 0, 0, 0, "1.0", "35.0"}}},
      {"the caret alone moved", [&] { key({Key::Left}); }, {}},
  };
  for (const Step &step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(notices(), step.told);
  }
}

// A spin button with nothing before it (a panel's first copy, or one added since) has no
// former value to tell, and an event for one that is not there is dropped.
TEST(AutomationNotices, OnlyWhatHasAFormerStateIsToldAsAChange) {
  using N = AutomationNotice::Kind;
  AccessibleSpinButton b;
  b.value = 4;
  b.text = "4";
  const std::vector<AccessibleEvent> events = {{Kind::Value, 0},
                                               {Kind::Text, 0, 0, "", "4"},
                                               {Kind::FocusGained, 0},
                                               {Kind::Value, 1},
                                               {Kind::FocusGained, 1}};
  EXPECT_EQ(glui::automationNotices({}, {b}, events),
            (std::vector<AutomationNotice>{{N::Focus, 0, 0, 0, {}, {}}}));
}

// The text a screen reader gives the Value pattern: a number only when typing it would be
// taken whole, character by character, and commit one.
TEST(AutomationNotices, AValuesTextIsANumberOnlyWhenTypingItWouldCommitOne) {
  struct Case {
    const char *text;
    std::optional<double> value;
  };
  const Case cases[] = {{"2.5", 2.5},          {"-3", -3.0},
                        {".5", 0.5},           {"12", 12.0},
                        {"0.04375", 0.04375},  {"", std::nullopt},
                        {"-", std::nullopt},   {".", std::nullopt},
                        {"2,5", std::nullopt}, {"1e3", std::nullopt},
                        {"12 ", std::nullopt}, {" 12", std::nullopt},
                        {"--1", std::nullopt}, {"1.2.3", std::nullopt},
                        {"4-", std::nullopt}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(glui::automationValueOfText(c.text), c.value);
  }
}
