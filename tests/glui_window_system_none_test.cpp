// The toolkit's window system where it knows none beyond GLUT (window_system_none.cpp,
// which a desktop build chooses with -DTAVREL_WINDOW_SYSTEM=none): nothing shared with
// other programs, a paste that gives nothing, no focus change or key of its own reported
// and, above all, no timer asked for, so that an idle program still sleeps.

#include <gtest/gtest.h>

#include "window_system.h"

namespace ws = glui::window_system;

namespace {

int losses = 0, gains = 0, pastes = 0, backTabs = 0;
void countLoss() { ++losses; }
void countGain() { ++gains; }
void countPaste(const std::string &) { ++pastes; }
void countBackTab() { ++backTabs; }

TEST(WindowSystemNone, OffersNothingTakesNothingAndAsksForNoServing) {
  for (const ws::Selection selection : {ws::Selection::Clipboard, ws::Selection::Primary}) {
    ws::offer(selection, "12.5");
    ws::requestText(selection, countPaste);
    EXPECT_FALSE(ws::pasteWaiting()) << "a paste that can never come is not waited for";
  }
  ws::watchFocus(true, countLoss, countGain);
  ws::watchKeys(countBackTab);
  for (const bool lossMatters : {false, true})
    EXPECT_FALSE(ws::wantsServing(lossMatters)) << "with a text offered and the focus watched";
  for (int pass = 0; pass < 3; ++pass) {
    ws::serve();
    ws::keyReported();
  }
  ws::watchFocus(false, countLoss, countGain);
  EXPECT_EQ(pastes, 0) << "not even its own offer comes back";
  EXPECT_EQ(losses + gains, 0);
  EXPECT_EQ(backTabs, 0);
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
