// The real program's panel under the desktop's pointer settings: the test is the desktop's
// XSETTINGS manager, changing its list while the program runs, and presses as a user does
// with real X input; the values are read out of the program's memory.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "support/eventually.h"
#include "support/live_settings.h"
#include "support/program_panel.h"
#include "support/program_path.h"
#include "support/program_values.h"
#include "support/x_settings_manager.h"
#include "support/xsettings_bytes.h"

namespace {

using namespace std::chrono_literals;

class UnderDesktopSettings : public ProgramPanel {
protected:
  UnderDesktopSettings() : ProgramPanel({programPath(), {}, 30, PanelPlace::OwnXWindow}) {}

  const ProgramValues values{program.pid(), programPath()};
  XSettingsManager manager{display};
  std::uint32_t serial = 0;

  void publish(const char *name, int value) {
    manager.publish(XSettingsBytes(XSettingsBytes::LeastFirst, ++serial)
                        .string("Net/ThemeName", "Adwaita")
                        .integer(name, value)
                        .bytes());
  }

  // A press on Radius's up arrow, the pointer moved down a pixel at a time and let go,
  // all taken by the program in one look: a test held up while the pointer is still on
  // the arrow would otherwise let the held arrow repeat.
  void pressMovedDown(int down) {
    const int x = spots[Radius].arrowX(), y = spots[Radius].upY();
    input.moveTo(panel, x, y);
    whileStopped([&] {
      input.press();
      for (int dy = 1; dy <= down; ++dy)
        input.moveTo(panel, x, y + dy);
      input.release();
    });
  }

  // Once a click on Velocity's arrow has stepped it, everything before has been handled.
  void waitForTheInputSoFar() {
    const double before = values.value(Velocity);
    clickArrow(Velocity, true);
    ASSERT_TRUE(eventually([&] { return values.value(Velocity) != before; }));
  }

  // Two clicks into Velocity's box, the second this long after the program had the first,
  // then a digit typed and Enter: whether the clicks selected the text, which the digit
  // replaced.
  bool doubleClickedApart(std::chrono::milliseconds apart) {
    const SpinnerSpot &v = spots[Velocity];
    const double before = values.value(Velocity);
    const Capture unfocused = panelPicture();
    input.click(panel, v.boxX(), v.boxY());
    EXPECT_TRUE(eventually([&] { return panelPicture().pixels != unfocused.pixels; }))
        << "the first click's caret drawn";
    std::this_thread::sleep_for(apart);
    input.click(panel, v.boxX(), v.boxY());
    input.type("9");
    input.key("Return");
    EXPECT_TRUE(eventually([&] { return values.value(Velocity) != before; }));
    const double after = values.value(Velocity);
    clickBackground();
    // Drawn with no caret: the next look at the box unfocused is not taken too soon.
    EXPECT_TRUE(shows(Velocity, live::shown(live::velocity, after)));
    return after == 9;
  }
};

TEST_F(UnderDesktopSettings, APressOnAnArrowDragsOnlyPastTheDesktopsThreshold) {
  const int start = static_cast<int>(live::radius.start);
  publish("Net/DndDragThreshold", 20);
  pressMovedDown(12);
  waitForTheInputSoFar();
  EXPECT_EQ(values.value(Radius), start + 1) << "one step up, as a click";

  publish("Net/DndDragThreshold", 4); // changed while the program runs
  pressMovedDown(6);
  waitForTheInputSoFar();
  EXPECT_EQ(values.value(Radius), start + 2 - 6) << "a step a pixel down from the step up";
}

TEST_F(UnderDesktopSettings, TwoClicksInABoxAreADoubleClickWithinTheDesktopsTime) {
  // Long, so that a loaded machine slow to draw the first click still falls within it.
  publish("Net/DoubleClickTime", 4000);
  EXPECT_TRUE(doubleClickedApart(700ms));
  manager.withdrawList(); // the default again: 500 ms
  EXPECT_FALSE(doubleClickedApart(700ms));
}

} // namespace
