// The real program's panel as a user first sees it: the two spinners' labels, side by
// side in two columns with nothing drawn between them.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/eventually.h"
#include "support/panel_view.h"
#include "support/program.h"
#include "support/program_path.h"
#include "support/x_window.h"

namespace {

bool ink(unsigned long rgb) {
  const unsigned long r = (rgb >> 16) & 0xff, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
  return r + g + b < 300; // darker than a mid grey on average
}

TEST(ProgramPanel, ShowsItsLabelsInTwoColumnsWithNoBarBetween) {
  Program program{programPath()};
  Display *display = program.display();
  const std::vector<Window> windows = program.waitForWindows("Tavrel Balls", 30);
  ASSERT_EQ(windows.size(), 1u);
  Window panel = 0;
  Capture picture;
  std::vector<SpinnerSpot> spots;
  ASSERT_TRUE(eventually([&] {
    const std::vector<Window> children = childrenOf(display, windows[0]);
    if (children.size() != 1)
      return false;
    panel = children[0];
    picture = capture(display, panel);
    spots = findSpinners(picture);
    return spots.size() == 2 && spots[0].bottom - spots[0].top > 10;
  }));
  // Until the panel has been drawn at its final size its boxes may show only partly: the
  // picture is taken again until it holds still.
  int same = 0;
  ASSERT_TRUE(eventually([&] {
    Capture again = capture(display, panel);
    same = again.pixels == picture.pixels ? same + 1 : 0;
    picture = std::move(again);
    return same >= 5;
  }));
  spots = findSpinners(picture);
  ASSERT_EQ(spots.size(), 2u);

  // Right of the Velocity spinner's arrows, the first thing drawn in any row is the ink
  // of the Radius label: a bar between the columns would come first, in greys.
  const unsigned long background = picture.at(1, 1);
  int firstDrawn = -1;
  for (int x = spots[0].right + 20; x < spots[1].left && firstDrawn < 0; ++x)
    for (int y = 0; y < picture.height; ++y)
      if (picture.at(x, y) != background) {
        firstDrawn = x;
        break;
      }
  ASSERT_GE(firstDrawn, 0) << "no label before the Radius box";
  bool inked = false;
  for (int y = 0; y < picture.height; ++y)
    inked = inked || ink(picture.at(firstDrawn, y));
  EXPECT_TRUE(inked) << "something other than a label stands at x " << firstDrawn;

  // Each label, left of its box, in the rows of the box.
  const struct {
    const char *text;
    SpinnerSpot where;
  } labels[] = {
      {"Velocity:", {0, spots[0].left - 2, spots[0].top, spots[0].bottom}},
      {"Radius:", {firstDrawn, spots[1].left - 2, spots[1].top, spots[1].bottom}},
  };
  for (const auto &label : labels) {
    std::string why;
    EXPECT_TRUE(boxShows(picture, label.where, label.text, &why)) << why;
  }
}

} // namespace
