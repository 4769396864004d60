// The page's two entries bound to the live settings through the toolkit's value model,
// the one the desktop's spinners use: the same characters refused, a comma taken as
// Velocity's decimal point, the same parsing, clamping, steps and display. The page's
// text inputs hand over each keystroke and show what the model holds.
//
// Entry 0 is "Velocity:", entry 1 "Radius:".

#include <emscripten/emscripten.h>

#include <string>

#include "balls.h"
#include "spinner_model.h"

namespace {

glui::SpinnerModel &entry(int which) {
  static glui::SpinnerModel velocityEntry = [] {
    glui::SpinnerModel m(glui::NumberKind::Float, &velocity, -1, nullptr);
    m.setLimits(0.0, 35.0, glui::Limits::Clamp);
    return m;
  }();
  static glui::SpinnerModel radiusEntry = [] {
    glui::SpinnerModel m(glui::NumberKind::Int, &radius, -1, nullptr);
    m.setLimits(1.0, 100.0, glui::Limits::Clamp);
    return m;
  }();
  return which == 0 ? velocityEntry : radiusEntry;
}

// The keys the page hands over, by number.
constexpr glui::Key keys[] = {glui::Key::Character, glui::Key::Backspace, glui::Key::Delete,
                              glui::Key::Escape,    glui::Key::Enter,     glui::Key::Up,
                              glui::Key::Down,      glui::Key::PageUp,    glui::Key::PageDown};
constexpr int keyCount = sizeof keys / sizeof keys[0];

} // namespace

extern "C" {

// The selection (or, when equal, the caret) the next key works on, in characters.
EMSCRIPTEN_KEEPALIVE void entrySelect(int which, int anchor, int caret) {
  entry(which).select(static_cast<std::size_t>(anchor), static_cast<std::size_t>(caret));
}

// A key (by its index in keys above; for a character, its code) typed into an entry.
// Returns whether the live value changed.
EMSCRIPTEN_KEEPALIVE int entryKey(int which, int key, int character) {
  if (key < 0 || key >= keyCount)
    return 0;
  const char c = character > 0 && character < 127 ? static_cast<char>(character) : '\0';
  return entry(which).key({keys[key], c}) ? 1 : 0;
}

// Commits what was typed, as leaving the desktop's box does; whether the value changed.
EMSCRIPTEN_KEEPALIVE int entryCommit(int which) { return entry(which).commit() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE const char *entryText(int which) { return entry(which).text().c_str(); }
EMSCRIPTEN_KEEPALIVE int entryCaret(int which) { return static_cast<int>(entry(which).caret()); }
EMSCRIPTEN_KEEPALIVE int entryAnchor(int which) { return static_cast<int>(entry(which).anchor()); }
EMSCRIPTEN_KEEPALIVE double entryValue(int which) { return entry(which).value(); }
EMSCRIPTEN_KEEPALIVE double entryLow(int which) { return entry(which).low(); }
EMSCRIPTEN_KEEPALIVE double entryHigh(int which) { return entry(which).high(); }

// The live settings themselves, which the balls read.
EMSCRIPTEN_KEEPALIVE double liveVelocity() { return velocity; }
EMSCRIPTEN_KEEPALIVE int liveRadius() { return radius; }
}
