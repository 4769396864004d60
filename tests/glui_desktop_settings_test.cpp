// The desktop's pointer settings as the toolkit reads them from a real X server: the test
// is the desktop's XSETTINGS manager, on a connection of its own, and the toolkit asks over
// its own with a GLUT window of the test's current, as in a press.

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <memory>
#include <string>
#include <vector>

#include "support/test_window.h"
#include "support/x_settings_manager.h"
#include "support/xsettings_bytes.h"
#include "window_system.h"

namespace {

using glui::PointerSettings;

std::vector<unsigned char> list(int drag, int time, int distance) {
  return XSettingsBytes()
      .integer("Net/DndDragThreshold", drag)
      .integer("Net/DoubleClickTime", time)
      .integer("Net/DoubleClickDistance", distance)
      .bytes();
}

class DesktopSettings : public testing::Test {
protected:
  static void SetUpTestSuite() { openTestWindow("desktop settings", 100, 100); }
  void SetUp() override { ASSERT_NE(display, nullptr) << "a connection to the display"; }
  void TearDown() override { XCloseDisplay(display); }

  static PointerSettings read() { return glui::window_system::pointerSettings(); }

  Display *display = XOpenDisplay(nullptr);
};

testing::AssertionResult same(const PointerSettings &s, const PointerSettings &expected) {
  if (s == expected)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << s.dragThreshold << " px, " << s.doubleClickTime << " ms, "
                                     << s.doubleClickDistance << " px";
}

// Each call asks the server afresh: the list as it is now, or none once the manager went.
TEST_F(DesktopSettings, EachReadFollowsTheManagerAsItIsThen) {
  EXPECT_TRUE(same(read(), {})) << "no manager";
  auto manager = std::make_unique<XSettingsManager>(display);
  EXPECT_TRUE(same(read(), {})) << "a manager with no list yet";
  manager->publish(list(20, 900, 10));
  EXPECT_TRUE(same(read(), {20, 900, 10}));
  manager->publish(
      XSettingsBytes(XSettingsBytes::MostFirst, 2).integer("Net/DndDragThreshold", 4).bytes());
  EXPECT_TRUE(same(read(), {4, 500, 4})) << "changed, and the others gone from it";
  manager->withdrawList();
  EXPECT_TRUE(same(read(), {})) << "its list taken away";
  manager->publish(list(30, 800, 6));
  EXPECT_TRUE(same(read(), {30, 800, 6}));
  manager.reset();
  EXPECT_TRUE(same(read(), {})) << "the manager gone";
}

struct PropertyCase {
  const char *what;
  bool ownType; // _XSETTINGS_SETTINGS, or STRING
  int format;
  std::vector<unsigned char> bytes;
  PointerSettings expected;
};

// What the toolkit makes of each property as the server hands it over. The read's own
// checks of type, format and length stand behind the parser, which refuses most of these
// bytes too: the rows hold the outcome, whichever of the two refuses them.
TEST_F(DesktopSettings, OnlyAWholeListOfItsOwnTypeAndFormatIsTaken) {
  const std::string longText(60000, 'x');
  std::vector<unsigned char> cut = list(20, 900, 10);
  cut.resize(cut.size() - 2);
  const PropertyCase cases[] = {
      {"the list", true, 8, list(20, 900, 10), {20, 900, 10}},
      {"of another type", false, 8, list(20, 900, 10), {}},
      {"in units of 16 bits", true, 16, list(20, 900, 10), {}},
      {"in units of 32 bits", true, 32, list(20, 900, 10), {}},
      {"cut short", true, 8, cut, {}},
      {"long, with a string of 60,000 bytes",
       true,
       8,
       XSettingsBytes().string("Gtk/Long", longText).integer("Net/DndDragThreshold", 12).bytes(),
       {12, 500, 4}},
      {"longer than any list, with a string of 70,000 bytes",
       true,
       8,
       XSettingsBytes()
           .string("Gtk/Long", std::string(70000, 'x'))
           .integer("Net/DndDragThreshold", 12)
           .bytes(),
       {}},
  };
  XSettingsManager manager(display);
  for (const PropertyCase &c : cases) {
    SCOPED_TRACE(c.what);
    manager.publishAs(c.ownType ? manager.listType() : XA_STRING, c.format, c.bytes);
    EXPECT_TRUE(same(read(), c.expected));
  }
}

} // namespace
