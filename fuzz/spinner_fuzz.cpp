// Fuzzes what a focused spinner does with any sequence of keystrokes, followed by a
// commit: no crash, no sanitizer report, and the value and its live variable always
// finite and within the limits.
//
// Input: a first byte choosing the spinner (integer or float, clamping or wrapping),
// then one keystroke a byte. Bytes from 0xF0 up stand for the keys that have no
// character (arrows, Home, End, Page Up and Down, Delete); bytes from 0xE0 to 0xEF for
// the selection's and the clipboard's work (Shift with a movement key, Ctrl's keys, a
// cut, a paste of the bytes that follow or of far more than a box takes, a selection of
// any two indices); all others are typed as characters, with Backspace, Delete, Escape and
// Enter among them.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "spinner_model.h"

namespace {

const glui::Key specialKeys[] = {glui::Key::Left,   glui::Key::Right,    glui::Key::Home,
                                 glui::Key::End,    glui::Key::Up,       glui::Key::Down,
                                 glui::Key::PageUp, glui::Key::PageDown, glui::Key::Delete};
constexpr int specialCount = sizeof specialKeys / sizeof specialKeys[0];

struct Setup {
  glui::NumberKind kind;
  double low, high;
  glui::Limits limits;
};

// The program's two spinners and a few others.
const Setup setups[] = {
    {glui::NumberKind::Float, 0, 35, glui::Limits::Clamp},
    {glui::NumberKind::Int, 1, 100, glui::Limits::Clamp},
    {glui::NumberKind::Float, -1e30, 1e30, glui::Limits::Wrap},
    {glui::NumberKind::Int, -5, 5, glui::Limits::Wrap},
};

void check(bool condition) {
  if (!condition)
    std::abort();
}

void checkInvariants(const glui::SpinnerModel &m, const Setup &s, const void *var) {
  const double value = m.value();
  check(std::isfinite(value));
  check(value >= m.low() && value <= m.high()); // the limits as the kind holds them
  const double live = s.kind == glui::NumberKind::Int
                          ? static_cast<double>(*static_cast<const int *>(var))
                          : static_cast<double>(*static_cast<const float *>(var));
  check(std::isfinite(live) && live == value);
  check(m.text().size() <= glui::SpinnerModel::maxLength);
  check(m.caret() <= m.text().size() && m.anchor() <= m.text().size());
}

// The selection's and the clipboard's work, byte b from 0xE0 to 0xEF; some take the bytes
// after it as their argument. Returns how many bytes it used.
size_t edit(glui::SpinnerModel &m, uint8_t b, const uint8_t *next, size_t left) {
  using glui::Key;
  const Key moves[] = {Key::Left, Key::Right, Key::Home, Key::End};
  const uint8_t arg = left > 0 ? next[0] : 0;
  const size_t argUsed = left > 0 ? 1 : 0;
  switch (b & 0x0F) {
  case 0:
  case 1:
  case 2:
  case 3:
    m.key({moves[b & 3], 0, true, false});
    return 0;
  case 4:
    m.key({Key::Character, 'a', false, true});
    return 0;
  case 5:
    m.key({Key::Backspace, 0, false, true});
    return 0;
  case 6:
    m.key({Key::Delete, 0, false, true});
    return 0;
  case 7:
    m.eraseSelection();
    return 0;
  case 8: { // a paste of the next arg bytes, or as many as are left
    const size_t n = std::min<size_t>(arg, left - argUsed);
    m.insert(std::string(reinterpret_cast<const char *>(next + argUsed), n));
    return argUsed + n;
  }
  case 9: // far more than a paste takes
    m.insert(std::string(3 * glui::SpinnerModel::maxPaste, static_cast<char>(arg)));
    return argUsed;
  case 10: {
    const uint8_t to = left > 1 ? next[1] : 0;
    m.select(arg, to);
    return std::min<size_t>(2, left);
  }
  case 11:
    m.key(glui::keyFromCharacter(arg, false, true));
    return argUsed;
  default:
    m.key(glui::keyFromCharacter(arg, true, false));
    return argUsed;
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0)
    return 0;
  const Setup &s = setups[data[0] % (sizeof setups / sizeof setups[0])];
  int intVar = 1;
  float floatVar = 1;
  void *var = s.kind == glui::NumberKind::Int ? static_cast<void *>(&intVar)
                                              : static_cast<void *>(&floatVar);
  glui::SpinnerModel m(s.kind, var, -1, nullptr);
  m.setLimits(s.low, s.high, s.limits);
  m.selectAll();
  for (size_t k = 1; k < size; ++k) {
    if (data[k] >= 0xF0)
      m.key({specialKeys[(data[k] - 0xF0) % specialCount]});
    else if (data[k] >= 0xE0)
      k += edit(m, data[k], data + k + 1, size - k - 1);
    else
      m.key(glui::keyFromCharacter(data[k]));
    checkInvariants(m, s, var);
  }
  m.commit();
  checkInvariants(m, s, var);
  return 0;
}
