// The program's window as a desktop sees it: its X class, which a dock or task bar
// matches against the menu entry to show the program's own name and icon.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/eventually.h"
#include "support/program.h"
#include "support/program_path.h"

namespace {

struct WindowClass {
  bool set = false;
  std::string name, className;
};

WindowClass classOf(Display *display, Window window) {
  WindowClass result;
  XClassHint hint{};
  if (XGetClassHint(display, window, &hint) == 0)
    return result;
  result.set = true;
  result.name = hint.res_name ? hint.res_name : "";
  result.className = hint.res_class ? hint.res_class : "";
  XFree(hint.res_name);
  XFree(hint.res_class);
  return result;
}

// The desktop entry that goes with the program: this source tree's, or another copy
// named by TAVREL_BALLS_DESKTOP_ENTRY, such as an installed one.
std::string desktopEntryPath() {
  const char *other = std::getenv("TAVREL_BALLS_DESKTOP_ENTRY");
  return other && *other ? other : TAVREL_DESKTOP_ENTRY;
}

// The value of a key in the desktop entry's [Desktop Entry] group, empty if it has none.
std::string desktopEntryValue(const std::string &path, const std::string &key) {
  std::ifstream file(path);
  std::string line;
  bool inGroup = false;
  while (std::getline(file, line)) {
    if (!line.empty() && line.front() == '[')
      inGroup = line == "[Desktop Entry]";
    else if (inGroup && line.rfind(key + "=", 0) == 0)
      return line.substr(key.size() + 1);
  }
  return "";
}

TEST(WindowClass, TheWindowCarriesTheProgramsClassNamedByItsDesktopEntry) {
  Program program{programPath()};
  const std::vector<Window> windows = program.waitForWindows("Tavrel Balls", 30);
  ASSERT_EQ(windows.size(), 1u);

  // The class follows the window's creation at once; it is waited for, not assumed to
  // have arrived before the window was seen mapped.
  WindowClass found;
  eventually(
      [&] {
        found = classOf(program.display(), windows.front());
        return found.set;
      },
      std::chrono::seconds(10));
  ASSERT_TRUE(found.set) << "the window has no WM_CLASS";
  EXPECT_EQ(found.name, "tavrel-balls");
  EXPECT_EQ(found.className, "tavrel-balls");

  const std::string entry = desktopEntryPath();
  EXPECT_EQ(desktopEntryValue(entry, "StartupWMClass"), found.className)
      << "the desktop entry " << entry << " names the window's class";
}

} // namespace
