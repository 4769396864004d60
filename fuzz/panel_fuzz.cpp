// Fuzzes the panel's behaviour with any sequence of pointer events, keys, pastes, the
// context menu's entries, the window's focus lost and regained and time passing, over the program's
// two spinners: no crash, no sanitizer report, and after every event the values and their live
// variables finite and within the limits, the focus on one of the boxes or none, every box's caret
// and selection within its text, and no offer longer than an entry.
//
// Input: four bytes an event. The first chooses the kind; the next two are the pointer's
// place over and around the panel (or a key's code and its modifiers, or a paste's
// length and, for a megabyte, its character, or the menu's entry); the last is the time passed
// since the event before, in steps of 4 ms, and for the wheel its notches.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "panel_behaviour.h"
#include "settings.h"

namespace {

using glui::Event;
using glui::Key;
using Kind = Event::Kind;

constexpr Kind pointerKinds[] = {Kind::Press, Kind::MiddlePress, Kind::RightPress, Kind::Release,
                                 Kind::Drag,  Kind::Hover,       Kind::Leave,      Kind::Hidden,
                                 Kind::Wheel, Kind::ClickOutside};
constexpr int pointerKindCount = sizeof pointerKinds / sizeof pointerKinds[0];
enum Other { KeyEvent = pointerKindCount, Serve, Paste, FocusLost, FocusBack, Menu, OtherCount };

const Key specialKeys[] = {Key::Left,   Key::Right,  Key::Home,      Key::End,
                           Key::Up,     Key::Down,   Key::PageUp,    Key::PageDown,
                           Key::Delete, Key::Insert, Key::Backspace, Key::Tab};
constexpr int specialCount = sizeof specialKeys / sizeof specialKeys[0];

void check(bool condition) {
  if (!condition)
    std::abort();
}

glui::Font font() {
  glui::Font f;
  for (int c = ' '; c < 127; ++c)
    f.widths[static_cast<std::size_t>(c)] = static_cast<unsigned char>(5 + c % 4);
  return f;
}

struct Panel {
  float velocity = startingVelocity;
  int radius = startingRadius;
  glui::PanelBehaviour behaviour{font()};
  glui::Spinner *speed = nullptr, *size = nullptr;

  Panel() {
    speed = &behaviour.addSpinner("Velocity:", glui::NumberKind::Float, &velocity, -1, {});
    speed->edit()->setLimits(velocityRange.low, velocityRange.high, glui::Limits::Clamp);
    behaviour.addColumn(false);
    size = &behaviour.addSpinner("Radius:", glui::NumberKind::Int, &radius, -1, {});
    size->edit()->setLimits(radiusRange.low, radiusRange.high, glui::Limits::Clamp);
  }

  void checkInvariants(const glui::Reaction &r) const {
    check(std::isfinite(velocity) && velocity >= velocityRange.low &&
          velocity <= velocityRange.high);
    check(radius >= radiusRange.low && radius <= radiusRange.high);
    check(speed->model().value() == static_cast<double>(velocity));
    check(size->model().value() == static_cast<double>(radius));
    const glui::Spinner *focused = behaviour.focused();
    check(!focused || focused == speed || focused == size);
    for (const glui::Spinner *s : {speed, size}) {
      const glui::SpinnerModel &m = s->model();
      check(m.text().size() <= glui::SpinnerModel::maxLength);
      check(m.caret() <= m.text().size() && m.anchor() <= m.text().size());
      check(!m.editing() || s == focused); // only the focused box holds an open entry
    }
    for (const auto *offer : {&r.clipboard, &r.primary})
      check(!*offer || (*offer)->size() <= glui::SpinnerModel::maxLength);
  }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Panel panel;
  glui::Ms clock = 1000;
  for (size_t k = 0; k + 4 <= size; k += 4) {
    const uint8_t *b = data + k;
    clock += glui::Ms{4} * b[3];
    const int which = b[0] % OtherCount;
    glui::Reaction r;
    if (which < pointerKindCount) {
      Event e;
      e.kind = pointerKinds[which];
      e.time = clock;
      e.at = {2 * b[1] - 40, b[2] / 4 - 10};                // around the panel, its edges included
      e.screen = {e.at.x + 100, e.at.y + 500 + (b[2] & 3)}; // the panel nudged at times
      e.notches = b[3] < 128 ? b[3] : b[3] - 256;           // up or down
      e.ctrl = b[1] & 1;
      r = panel.behaviour.handle(e);
    } else if (which == KeyEvent) {
      Event e;
      e.kind = Kind::Key;
      e.time = clock;
      const bool shift = b[2] & 1, ctrl = b[2] & 2;
      if (b[1] < 0x80) {
        e.key = glui::keyFromCharacter(b[1], shift, ctrl);
      } else {
        e.key = {specialKeys[(b[1] - 0x80) % specialCount]};
        e.key.shift = shift;
        e.key.ctrl = ctrl;
      }
      r = panel.behaviour.handle(e);
    } else if (which == Serve) {
      r = panel.behaviour.serve(clock);
    } else if (which == Paste) {
      // Asked for now or earlier; a megabyte of one character, or the bytes that follow,
      // read as events too.
      if (b[1] & 0x40)
        panel.behaviour.handle(
            {Kind::Key, clock, {}, {}, 0, false, {Key::Character, 'v', false, true}});
      const auto *next = reinterpret_cast<const char *>(data + k + 4);
      r = panel.behaviour.paste(b[2] & 0x80
                                    ? std::string(std::size_t{1} << 20, static_cast<char>(b[1]))
                                    : std::string(next, std::min<size_t>(b[2], size - k - 4)));
    } else if (which == FocusLost) {
      r = panel.behaviour.windowLostFocus();
    } else if (which == FocusBack) {
      r = panel.behaviour.windowGainedFocus();
    } else {
      constexpr auto count = sizeof glui::actions / sizeof glui::actions[0];
      r = panel.behaviour.act(glui::actions[b[1] % count]);
    }
    panel.checkInvariants(r);
  }
  return 0;
}
