// The panel's drags and double clicks under the desktop's own threshold, time and
// distance, set as the window system would before a press; no display.

#include <gtest/gtest.h>

#include "panel_behaviour.h"
#include "support/fixed_font.h"

namespace {

using glui::Event;
using glui::Ms;
using glui::PanelBehaviour;
using glui::Point;
using glui::PointerSettings;
using glui::Spinner;
using Kind = Event::Kind;

class Settings : public testing::Test {
protected:
  PanelBehaviour panel{fixedFont()};
  float velocity = 3.5f;
  int radius = 50;
  Spinner &speed = panel.addSpinner("Velocity:", glui::NumberKind::Float, &velocity, -1, {});
  Spinner &size = panel.addSpinner("Radius:", glui::NumberKind::Int, &radius, -1, {});
  Ms clock = 1000;

  void SetUp() override {
    speed.edit()->setLimits(0, 35, glui::Limits::Clamp);
    size.edit()->setLimits(1, 100, glui::Limits::Clamp);
  }

  glui::Reaction send(Kind kind, Point at) {
    Event e;
    e.kind = kind;
    e.time = clock;
    e.at = at;
    e.screen = {at.x + 100, at.y + 500};
    return panel.handle(e);
  }
  Point upArrow() const { return {size.arrowX() + 3, size.boxY() + 3}; }
  Point textAt(int index) const { return {speed.textX() + 7 * index, speed.boxY() + 10}; }

  // A press on Radius's up arrow from 50, moved down and let go: the value it leaves.
  int pressMovedDown(int down) {
    size.edit()->setValue(50);
    const Point from = upArrow(), to{from.x, from.y + down};
    send(Kind::Press, from);
    send(Kind::Drag, to);
    send(Kind::Release, to);
    return radius;
  }
  // Two presses on Velocity's text this far apart: whether the second selected it all.
  bool doubleClicked(Ms apart, int dx, int dy) {
    send(Kind::ClickOutside, {});
    clock += 10000;
    const Point first = textAt(1), second{first.x + dx, first.y + dy};
    send(Kind::Press, first);
    send(Kind::Release, first);
    clock += apart;
    send(Kind::Press, second);
    send(Kind::Release, second);
    return speed.model().allSelected();
  }
};

// 51 is the press's one step, as a click; below it a drag of a step a pixel from there.
TEST_F(Settings, APressDragsOnlyOnceItMovedTheThresholdSet) {
  struct Case {
    int threshold, down, radius;
  };
  const Case cases[] = {
      {20, 12, 51},   {20, 19, 51}, {20, -19, 51},  {20, 20, 51 - 20}, {20, -25, 51 + 25},
      {4, 6, 51 - 6}, {4, 3, 51},   {4, 4, 51 - 4}, {1, 1, 51 - 1},    {1, 0, 51},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.threshold << " px, " << c.down << " down");
    panel.setPointerSettings({c.threshold, 500, 4});
    EXPECT_EQ(pressMovedDown(c.down), c.radius);
  }
}

TEST_F(Settings, TwoPressesAreADoubleClickWithinTheTimeAndDistanceSet) {
  struct Case {
    Ms time;
    int distance;
    Ms apart;
    int dx, dy;
    bool selectsAll;
  };
  const Case cases[] = {
      {500, 4, 700, 0, 0, false},    {1000, 4, 700, 0, 0, true},    {1000, 4, 1000, 0, 0, true},
      {1000, 4, 1001, 0, 0, false},  {200, 4, 201, 0, 0, false},    {200, 4, 150, 0, 0, true},
      {500, 10, 100, 10, -10, true}, {500, 10, 100, -11, 0, false}, {500, 10, 100, 0, 11, false},
      {500, 0, 100, 0, 0, true},     {500, 0, 100, 1, 0, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.time << " ms, " << c.distance << " px: " << c.apart
                                    << " ms, " << c.dx << ", " << c.dy << " apart");
    panel.setPointerSettings({8, c.time, c.distance});
    EXPECT_EQ(doubleClicked(c.apart, c.dx, c.dy), c.selectsAll);
  }
}

// Set between the two presses, as a press reads them: the second press is judged by them.
TEST_F(Settings, TheSettingsAtTheSecondPressDecideADoubleClick) {
  send(Kind::ClickOutside, {});
  send(Kind::Press, textAt(1));
  send(Kind::Release, textAt(1));
  clock += 700;
  panel.setPointerSettings({8, 1000, 4});
  send(Kind::Press, textAt(1));
  EXPECT_TRUE(speed.model().allSelected());
}

// The desktop's numbers as the window system hands them over: those no user could mean
// are left at the defaults, one by one.
TEST(PointerSettingsFrom, TakesEachNumberThatMakesSenseAndLeavesTheOthers) {
  struct Case {
    std::optional<long long> drag, time, distance;
    PointerSettings expected;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, std::nullopt, {8, 500, 4}},
      {20, 1500, 10, {20, 1500, 10}},
      {0, -1, -1, {8, 500, 4}},
      {1, 0, 0, {1, 0, 0}},
      {400, 5000, 400, {400, 5000, 400}},
      {401, 5001, 401, {8, 500, 4}},
      {1LL << 40, -(1LL << 40), 1LL << 33, {8, 500, 4}},
      {3, std::nullopt, 2, {3, 500, 2}},
  };
  for (const Case &c : cases) {
    const PointerSettings s = glui::pointerSettingsFrom(c.drag, c.time, c.distance);
    EXPECT_EQ(s.dragThreshold, c.expected.dragThreshold);
    EXPECT_EQ(s.doubleClickTime, c.expected.doubleClickTime);
    EXPECT_EQ(s.doubleClickDistance, c.expected.doubleClickDistance);
  }
}

// Windows' metrics, whole rectangles centred on the press: its default drag rectangle of
// 4 pixels is left 3 up or down, as the pointer then stands outside its 2 on either side.
TEST(PointerSettingsFrom, RectanglesCentredOnThePressGiveHalfTheirSize) {
  struct Case {
    long long dragHeight, time, width, height;
    PointerSettings expected;
  };
  const Case cases[] = {
      {4, 500, 4, 4, {3, 500, 2}},        {5, 500, 4, 4, {3, 500, 2}},
      {1, 500, 1, 1, {1, 500, 0}},        {40, 900, 10, 6, {21, 900, 3}},
      {40, 900, 6, 10, {21, 900, 3}},     {0, 0, 0, 0, {8, 500, 4}},
      {-4, -1, 4, 0, {8, 500, 4}},        {798, 5000, 800, 800, {400, 5000, 400}},
      {800, 5001, 802, 802, {8, 500, 4}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.dragHeight << ", " << c.time << ", " << c.width << "x" << c.height);
    const PointerSettings s =
        glui::pointerSettingsFromRectangles(c.dragHeight, c.time, c.width, c.height);
    EXPECT_EQ(s.dragThreshold, c.expected.dragThreshold);
    EXPECT_EQ(s.doubleClickTime, c.expected.doubleClickTime);
    EXPECT_EQ(s.doubleClickDistance, c.expected.doubleClickDistance);
  }
}

} // namespace
