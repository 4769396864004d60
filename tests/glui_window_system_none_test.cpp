// The toolkit's window system where it knows none beyond GLUT (window_system_none.cpp,
// which a desktop build chooses with -DTAVREL_WINDOW_SYSTEM=none): nothing shared with
// other programs, a paste that gives nothing, no focus loss reported and, above all, no
// timer asked for, so that an idle program still sleeps.

#include <gtest/gtest.h>

#include "window_system.h"

namespace ws = glui::window_system;

namespace {

int losses = 0;
void countLoss() { ++losses; }

TEST(WindowSystemNone, OffersNothingTakesNothingAndAsksForNoServing) {
  for (const ws::Selection selection : {ws::Selection::Clipboard, ws::Selection::Primary}) {
    ws::offer(selection, "12.5");
    EXPECT_EQ(ws::take(selection), "") << "not even its own offer comes back";
  }
  ws::watchFocus(true, countLoss);
  EXPECT_FALSE(ws::wantsServing()) << "with a text offered and the focus watched";
  for (int pass = 0; pass < 3; ++pass)
    ws::serve();
  ws::watchFocus(false, countLoss);
  EXPECT_EQ(losses, 0);
}

TEST(WindowSystemNone, GivesTheKeysAsGlutDecodedThem) {
  using glui::Key;
  const glui::Keystroke cases[] = {
      {Key::Delete, 0, false, true}, // 127 with Ctrl: Delete, as on X
      {Key::Delete},
      {Key::Backspace, 0, false, true},
      {Key::Character, 'a', true, false},
  };
  for (const glui::Keystroke &decoded : cases) {
    const glui::Keystroke k = ws::keyOfCharacter(127, decoded);
    EXPECT_EQ(k.key, decoded.key);
    EXPECT_EQ(k.character, decoded.character);
    EXPECT_EQ(k.shift, decoded.shift);
    EXPECT_EQ(k.ctrl, decoded.ctrl);
  }
}

} // namespace
