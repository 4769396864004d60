#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "accessible_panel.h"

// The accessible panel as UI Automation, Windows' interface for screen readers, wants it,
// kept apart from Windows so that it is checked without it: what its listeners are told
// after a change, and the text its Value pattern may be given.
//
// UI Automation tells a gain of the focus and no loss, and a changed value as a changed
// property with the value before and after: the range value's number, and the Value
// pattern's text, the box's text.

namespace glui {

struct AutomationNotice {
  enum class Kind {
    Focus,      // the spin button took the keyboard focus
    RangeValue, // its number went from `before` to `after`
    Text,       // its text went from `textBefore` to `textAfter`
  };
  Kind kind;
  std::size_t index; // of the spin button
  double before = 0, after = 0;
  std::string textBefore, textAfter;

  bool operator==(const AutomationNotice &o) const {
    return kind == o.kind && index == o.index && before == o.before && after == o.after &&
           textBefore == o.textBefore && textAfter == o.textAfter;
  }
};

// What the listeners are told of `events`, the changes from `before` to `after`, in their
// order: the values of a spin button before the focus moves away from or to it.
std::vector<AutomationNotice> automationNotices(const std::vector<AccessibleSpinButton> &before,
                                                const std::vector<AccessibleSpinButton> &after,
                                                const std::vector<AccessibleEvent> &events);

// The number a text given as a value stands for, when typing it into the box would be
// taken whole and commit a number: "2.5", "-3", ".5"; not "", "-", "2,5", "1e3" or "12 ".
std::optional<double> automationValueOfText(const std::string &text);

} // namespace glui
