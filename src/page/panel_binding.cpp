// The page's two entries bound to the live settings through the toolkit's value model,
// the one the desktop's spinners use: the same characters refused, a comma taken as the
// decimal point, the same parsing, rounding, clamping, steps, hold and display. The
// page's text inputs hand over each keystroke by the key's name and show what the model
// holds.
//
// Entry 0 is "Velocity:", entry 1 "Radius:".

#include <emscripten/emscripten.h>

#include <cstring>
#include <string>
#include <utility>

#include "balls.h"
#include "hold_schedule.h"
#include "settings.h"
#include "spinner_model.h"

namespace {

struct Entry {
  explicit Entry(glui::SpinnerModel m) : model(std::move(m)) {}
  glui::SpinnerModel model;
  glui::HoldSchedule hold;
  int direction = 1; // of the button held, or last held: +1 up, -1 down
  std::string shown; // a text handed to the page, valid until the next call
};

Entry &entry(int which) {
  static Entry velocityEntry = [] {
    Entry e(glui::SpinnerModel(glui::NumberKind::Float, &velocity, -1, nullptr));
    e.model.setLimits(velocityRange.low, velocityRange.high, glui::Limits::Clamp);
    return e;
  }();
  static Entry radiusEntry = [] {
    Entry e(glui::SpinnerModel(glui::NumberKind::Int, &radius, -1, nullptr));
    e.model.setLimits(radiusRange.low, radiusRange.high, glui::Limits::Clamp);
    return e;
  }();
  return which == 0 ? velocityEntry : radiusEntry;
}

glui::NumberKind kindOf(int which) {
  return which == 0 ? glui::NumberKind::Float : glui::NumberKind::Int;
}

// The keys the page hands over, by the names browsers give them (KeyboardEvent.key). Any
// other name is not the box's: the page leaves that key to the browser (Tab, the caret's
// and the selection's keys, the clipboard's), and hands over what it types as text.
struct NamedKey {
  const char *name;
  glui::Key key;
};
constexpr NamedKey namedKeys[] = {
    {"Backspace", glui::Key::Backspace}, {"Delete", glui::Key::Delete},
    {"Escape", glui::Key::Escape},       {"Enter", glui::Key::Enter},
    {"ArrowUp", glui::Key::Up},          {"ArrowDown", glui::Key::Down},
    {"PageUp", glui::Key::PageUp},       {"PageDown", glui::Key::PageDown},
};

const char *shown(int which, std::string text) {
  std::string &kept = entry(which).shown;
  kept = std::move(text);
  return kept.c_str();
}

} // namespace

extern "C" {

// The selection (or, when equal, the caret) the next key works on, in characters.
EMSCRIPTEN_KEEPALIVE void entrySelect(int which, int anchor, int caret) {
  entry(which).model.select(static_cast<std::size_t>(anchor), static_cast<std::size_t>(caret));
}

// A key pressed in an entry, by name. Returns whether the live value changed (1 or 0), or
// -1 for a key that is not the box's.
EMSCRIPTEN_KEEPALIVE int entryKey(int which, const char *name) {
  for (const NamedKey &k : namedKeys) {
    if (std::strcmp(k.name, name) != 0)
      continue;
    glui::Keystroke stroke;
    stroke.key = k.key;
    return entry(which).model.key(stroke) ? 1 : 0;
  }
  return -1;
}

// Text typed, pasted or dropped, in place of the selection, as the desktop's boxes take a
// paste: whole if the box could hold the result as typed, else not at all, and never more
// than the toolkit's paste limit.
EMSCRIPTEN_KEEPALIVE void entryInsert(int which, const char *text) {
  entry(which).model.insert(text);
}

// Steps as the arrows and the wheel do; whether the value changed.
EMSCRIPTEN_KEEPALIVE int entryStep(int which, int steps) {
  return entry(which).model.step(steps) ? 1 : 0;
}

// Commits what was typed, as leaving the desktop's box does; whether the value changed.
EMSCRIPTEN_KEEPALIVE int entryCommit(int which) { return entry(which).model.commit() ? 1 : 0; }

// − or + pressed at a time in milliseconds (the page's clock): one step now, and more
// while held, as the toolkit's hold schedule has them come due. While the pointer is off
// the button the hold waits, as the desktop's does off its arrow.
EMSCRIPTEN_KEEPALIVE int holdPress(int which, int direction, double now) {
  Entry &e = entry(which);
  e.direction = direction > 0 ? 1 : -1;
  e.hold.start(static_cast<glui::Ms>(now));
  return e.model.step(e.direction) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void holdWait(int which, int waiting, double now) {
  entry(which).hold.setWaiting(waiting != 0, static_cast<glui::Ms>(now));
}
EMSCRIPTEN_KEEPALIVE int holdServe(int which, double now) {
  Entry &e = entry(which);
  if (!e.hold.running())
    return 0;
  const int steps = e.hold.stepsDue(static_cast<glui::Ms>(now));
  return steps && e.model.step(e.direction * steps) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void holdRelease(int which) { entry(which).hold.stop(); }

EMSCRIPTEN_KEEPALIVE const char *entryText(int which) { return entry(which).model.text().c_str(); }
EMSCRIPTEN_KEEPALIVE int entryCaret(int which) {
  return static_cast<int>(entry(which).model.caret());
}
EMSCRIPTEN_KEEPALIVE int entryAnchor(int which) {
  return static_cast<int>(entry(which).model.anchor());
}
// The value and the limits as the box would show them: "3.54375", not the double nearest
// the float.
EMSCRIPTEN_KEEPALIVE const char *entryValueText(int which) {
  return shown(which, glui::formatNumber(entry(which).model.value(), kindOf(which)));
}
EMSCRIPTEN_KEEPALIVE const char *entryLowText(int which) {
  return shown(which, glui::formatNumber(entry(which).model.low(), kindOf(which)));
}
EMSCRIPTEN_KEEPALIVE const char *entryHighText(int which) {
  return shown(which, glui::formatNumber(entry(which).model.high(), kindOf(which)));
}

// The live settings themselves, which the balls read.
EMSCRIPTEN_KEEPALIVE double liveVelocity() { return velocity; }
EMSCRIPTEN_KEEPALIVE int liveRadius() { return radius; }
}
