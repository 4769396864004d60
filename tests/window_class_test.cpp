// The program's window as a desktop sees it: its X class, which a dock or task bar
// matches against the menu entry to show the program's own name and icon, and the icon
// it carries itself for those that read no menu entries.

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "icon_pixels.h"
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

// An icon image as _NET_WM_ICON holds it: its size, then its pixels as 0xAARRGGBB.
struct IconImage {
  unsigned long width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  bool operator==(const IconImage &other) const {
    return width == other.width && height == other.height && pixels == other.pixels;
  }
};

// The images of a _NET_WM_ICON value, in order; one whose pixels run past the end is
// kept with those there are, so that it shows as wrong rather than vanish.
std::vector<IconImage> iconImages(const std::vector<std::uint32_t> &items) {
  std::vector<IconImage> images;
  for (std::size_t at = 0; at + 2 <= items.size();) {
    IconImage image;
    image.width = items[at];
    image.height = items[at + 1];
    at += 2;
    const std::size_t count = std::min<std::size_t>(image.width * image.height, items.size() - at);
    image.pixels.assign(items.data() + at, items.data() + at + count);
    at += count;
    images.push_back(image);
  }
  return images;
}

// The window's _NET_WM_ICON items, empty while it has none. Xlib gives 32-bit items as
// longs; only their low 32 bits are the property's.
std::vector<std::uint32_t> iconItemsOf(Display *display, Window window) {
  const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char *data = nullptr;
  std::vector<std::uint32_t> items;
  if (XGetWindowProperty(display, window, icon, 0, 1L << 24, False, AnyPropertyType, &type, &format,
                         &count, &left, &data) != Success)
    return items;
  if (data != nullptr && type == XA_CARDINAL && format == 32) {
    const auto *longs = reinterpret_cast<const unsigned long *>(data);
    for (unsigned long i = 0; i < count; ++i)
      items.push_back(static_cast<std::uint32_t>(longs[i] & 0xffffffffUL));
  }
  XFree(data);
  return items;
}

TEST(WindowClass, TheWindowCarriesTheProgramsIconAtFourSizes) {
  Program program{programPath()};
  const std::vector<Window> windows = program.waitForWindows("Tavrel Balls", 30);
  ASSERT_EQ(windows.size(), 1u);

  std::vector<std::uint32_t> items;
  eventually(
      [&] {
        items = iconItemsOf(program.display(), windows.front());
        return !items.empty();
      },
      std::chrono::seconds(10));
  ASSERT_FALSE(items.empty()) << "the window has no _NET_WM_ICON of 32-bit cardinals";

  const std::vector<IconImage> shown = iconImages(items);
  std::vector<unsigned long> sizes;
  for (const IconImage &image : shown) {
    EXPECT_EQ(image.width, image.height) << "an icon image is not square";
    EXPECT_EQ(image.pixels.size(), image.width * image.height)
        << "the " << image.width << " by " << image.height << " image is cut short";
    sizes.push_back(image.width);
  }
  EXPECT_EQ(sizes, (std::vector<unsigned long>{16, 32, 48, 64}));

  // The pixels are those drawn from the SVG (which the test icon_pixels holds them to).
  const std::vector<IconImage> drawn =
      iconImages(std::vector<std::uint32_t>(iconPixels, iconPixels + iconPixelsLength));
  ASSERT_EQ(shown.size(), drawn.size());
  for (std::size_t i = 0; i < drawn.size(); ++i)
    EXPECT_TRUE(shown[i] == drawn[i]) << "the " << drawn[i].width << "-pixel image differs";
}

} // namespace
