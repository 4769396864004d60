// Fuzzes what a focused spinner does with any sequence of keystrokes, followed by a
// commit: no crash, no sanitizer report, and the value and its live variable always
// finite and within the limits.
//
// Input: a first byte choosing the spinner (integer or float, clamping or wrapping),
// then one keystroke a byte. Bytes from 0xF0 up stand for the keys that have no
// character (arrows, Home, End, Page Up and Down, Delete); all others are typed as
// characters, with Backspace, Delete, Escape and Enter among them.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "settings.h"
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
    {glui::NumberKind::Float, velocityRange.low, velocityRange.high, glui::Limits::Clamp},
    {glui::NumberKind::Int, radiusRange.low, radiusRange.high, glui::Limits::Clamp},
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
    else
      m.key(glui::keyFromCharacter(data[k]));
    checkInvariants(m, s, var);
  }
  m.commit();
  checkInvariants(m, s, var);
  return 0;
}
