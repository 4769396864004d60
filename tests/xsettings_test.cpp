// The desktop's XSETTINGS list read from its bytes, as a settings manager could write them:
// sound lists in both byte orders with settings of every type, and broken ones, which are
// not taken.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/xsettings_bytes.h"
#include "xsettings.h"

namespace {

using glui::PointerSettings;
using Bytes = XSettingsBytes;

constexpr const char *drag = "Net/DndDragThreshold";
constexpr const char *time = "Net/DoubleClickTime";
constexpr const char *distance = "Net/DoubleClickDistance";

// Runs the whole path from bytes to settings. A list that is refused and a sound one without these
// three names both come back as the defaults, so the tests of broken lists also ask integers(),
// which tells the two apart.
PointerSettings read(const std::vector<unsigned char> &bytes) {
  return glui::xsettings::pointerSettings(bytes.data(), bytes.size());
}

// All three, with a string and a colour between them, as GNOME's manager mixes them.
Bytes mixed(Bytes::Order order) {
  // Seven settings in all, which the case claiming eight relies on. The strings take different
  // padding to a multiple of four: "Adwaita" has 7 bytes and needs one more, the empty one has
  // none.
  return Bytes(order, 7)
      .string("Net/ThemeName", "Adwaita")
      .integer(drag, 20)
      .colour("Gtk/Colour")
      .integer(time, 900)
      .string("Gtk/FontName", "Cantarell 11") // 12 bytes: no padding
      .string("Net/IconThemeName", "")
      .integer(distance, 10);
}

// The expected values stand in the order threshold, time, distance. Broken lists leave them empty,
// as their test compares with the defaults itself.
struct ListCase {
  const char *what;
  std::vector<unsigned char> bytes;
  PointerSettings expected;
};

// A value out of range costs only itself: with a threshold of 0 and a time of 600, the threshold
// stays 8 and the time is taken. The rows fix the ranges at 1 to 400 for the threshold, 0 to 5000
// for the time and 0 to 400 for the distance.
TEST(XSettings, ASoundListGivesItsPointerSettingsEachThatMakesSenseTaken) {
  // The rows that set only some of the three write the defaults out as 8, 500 and 4, so a change
  // of default has to be made there too.
  const PointerSettings defaults;
  const ListCase cases[] = {
      {"least significant byte first", mixed(Bytes::LeastFirst).bytes(), {20, 900, 10}},
      {"most significant byte first", mixed(Bytes::MostFirst).bytes(), {20, 900, 10}},
      {"no settings", Bytes().bytes(), defaults},
      {"others only", Bytes().integer("Net/CursorBlinkTime", 1200).bytes(), defaults},
      {"one of the three", Bytes(Bytes::MostFirst).integer(time, 1500).bytes(), {8, 1500, 4}},
      {"a name that only begins as one",
       Bytes().integer("Net/DndDragThresholdX", 30).integer("Net/DndDrag", 30).bytes(), defaults},
      {"a later one of the same name",
       Bytes().integer(drag, 30).integer(drag, 12).bytes(),
       {12, 500, 4}},
      {"the threshold as a string",
       Bytes().string(drag, "20").integer(time, 700).bytes(),
       {8, 700, 4}},
      {"the time as a colour", Bytes().colour(time).integer(distance, 6).bytes(), {8, 500, 6}},
      {"the smallest that make sense",
       Bytes().integer(drag, 1).integer(time, 0).integer(distance, 0).bytes(),
       {1, 0, 0}},
      {"the largest that make sense",
       Bytes().integer(drag, 400).integer(time, 5000).integer(distance, 400).bytes(),
       {400, 5000, 400}},
      {"a threshold of 0, which would make every press a drag",
       Bytes().integer(drag, 0).integer(time, 600).bytes(),
       {8, 600, 4}},
      {"negative ones", Bytes().integer(drag, -20).integer(time, -1).integer(distance, -4).bytes(),
       defaults},
      {"just too large",
       Bytes().integer(drag, 401).integer(time, 5001).integer(distance, 401).bytes(), defaults},
      {"huge ones",
       Bytes(Bytes::MostFirst)
           .integer(drag, INT32_MAX)
           .integer(time, INT32_MIN)
           .integer(distance, INT32_MAX)
           .bytes(),
       defaults},
  };
  for (const ListCase &c : cases) {
    SCOPED_TRACE(c.what);
    const PointerSettings s = read(c.bytes);
    EXPECT_EQ(s.dragThreshold, c.expected.dragThreshold);
    EXPECT_EQ(s.doubleClickTime, c.expected.doubleClickTime);
    EXPECT_EQ(s.doubleClickDistance, c.expected.doubleClickDistance);
  }
}

TEST(XSettings, ABrokenListIsNotTakenAtAll) {
  std::vector<unsigned char> wrongOrder = mixed(Bytes::LeastFirst).bytes();
  // The first byte tells the byte order, 0 or 1. The rest of the list stays sound, so nothing else
  // can be the reason for refusing it.
  wrongOrder[0] = 2;
  // Several lists start with a sound threshold of 20, so a reader that kept what it had read
  // before the break would show it. The raw bytes are a setting's type, a filler, the name's
  // length in two bytes, the padded name, a serial and the value. The string's length of
  // 0xffffffff would wrap to 0 if rounded up to a multiple of four in 32 bits, and so seem to fit.
  const ListCase cases[] = {
      {"empty", {}, {}},
      {"a byte order of neither kind", wrongOrder, {}},
      {"one setting more counted than given", mixed(Bytes::LeastFirst).claimCount(8).bytes(), {}},
      {"the largest count", Bytes().integer(drag, 20).claimCount(UINT32_MAX).bytes(), {}},
      {"one setting fewer counted than given",
       Bytes().integer(drag, 20).integer(time, 900).claimCount(1).bytes(),
       {}},
      {"no count", {0, 0, 0, 0, 1, 0, 0, 0}, {}},
      {"a name longer than the list",
       Bytes().integer(drag, 20).raw({0, 0, 0xff, 0xff, 'N', 'e', 't', '/'}).claimCount(2).bytes(),
       {}},
      {"a string longer than the list",
       Bytes()
           .integer(drag, 20)
           .raw({1, 0, 1, 0, 'x', 0, 0, 0, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff})
           .claimCount(2)
           .bytes(),
       {}},
      {"a type unknown, whose value's length no reader can tell",
       Bytes()
           .integer(drag, 20)
           .raw({3, 0, 1, 0, 'x', 0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0})
           .claimCount(2)
           .bytes(),
       {}},
  };
  for (const ListCase &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(glui::xsettings::integers(c.bytes.data(), c.bytes.size()));
    EXPECT_TRUE(read(c.bytes) == PointerSettings{});
  }
  // An empty vector's data() may or may not be null, so the null pointer is asked for by itself.
  EXPECT_FALSE(glui::xsettings::integers(nullptr, 0));
}

// A list cut anywhere short, at a boundary of its parts or within one, in either order.
TEST(XSettings, AListCutShortAnywhereIsNotTaken) {
  for (const Bytes::Order order : {Bytes::LeastFirst, Bytes::MostFirst}) {
    const std::vector<unsigned char> whole = mixed(order).bytes();
    // Were the whole list refused, the cuts below would pass without showing anything.
    ASSERT_TRUE(glui::xsettings::integers(whole.data(), whole.size()));
    for (std::size_t size = 0; size < whole.size(); ++size) {
      SCOPED_TRACE(testing::Message() << size << " of " << whole.size() << " bytes");
      // A copy of just the cut bytes, so that a read past the end leaves the buffer instead of
      // finding the rest of the list. A cut between two settings fails as well, since the count
      // still says seven.
      const std::vector<unsigned char> cut(whole.data(), whole.data() + size);
      EXPECT_FALSE(glui::xsettings::integers(cut.data(), cut.size()));
      EXPECT_TRUE(read(cut) == PointerSettings{});
    }
  }
}

// What a sound list holds besides the pointer's three: every integer by its name.
TEST(XSettings, TheIntegersOfAListAreAllGivenByName) {
  // The negative value shows that integers() keeps the sign and applies no range; the limits
  // belong to pointerSettings().
  const std::vector<unsigned char> bytes =
      mixed(Bytes::MostFirst).integer("Net/CursorBlinkTime", -1200).bytes();
  const auto all = glui::xsettings::integers(bytes.data(), bytes.size());
  ASSERT_TRUE(all);
  // The whole map is compared, so a string or colour slipping in among the four integers would
  // fail too.
  const std::map<std::string, std::int32_t> expected{
      {drag, 20}, {time, 900}, {distance, 10}, {"Net/CursorBlinkTime", -1200}};
  EXPECT_EQ(*all, expected);
}

} // namespace
