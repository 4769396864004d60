#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "panel_behaviour.h"

// The panel as assistive technology (a screen reader) sees it: a panel holding one spin
// button per spinner, as plain values that a platform's bridge hands on, and the few
// things such a program may ask for. Its requests take the keyboard's own paths, so that
// a value set by a screen reader is clamped and committed as a typed entry is, and
// focusing a box commits the entry left open in another, as Tab does.
//
// Changes are reported where they happen: the window system's side calls changes() right
// after it handed the panel an event (or a request from here), and gets what that event
// did, in the order a listener wants to hear it: focus lost, then the values, texts,
// carets and selections, then focus gained.

namespace glui {

struct Bounds {
  int x = 0, y = 0, width = 0, height = 0; // in the panel's pixels, y growing down
};

struct AccessibleSpinButton {
  std::string name; // the label: "Velocity:"
  double value = 0, low = 0, high = 0, step = 0;
  std::string text; // what the box shows, an entry being typed included
  std::size_t caret = 0, selectionStart = 0, selectionEnd = 0;
  bool focusable = true, focused = false, editable = true;
  Bounds bounds; // the box with its arrows

  bool operator==(const AccessibleSpinButton &o) const;
  bool operator!=(const AccessibleSpinButton &o) const { return !(*this == o); }
};

struct AccessibleEvent {
  enum class Kind {
    FocusLost,
    FocusGained,
    Value,     // the value, after a step or a commit
    Text,      // the box's text: `removed` at `at` gave way to `inserted`
    Caret,     // to `at`
    Selection, // its start or end moved
  };
  AccessibleEvent(Kind kind, std::size_t index, std::size_t at = 0, std::string removed = {},
                  std::string inserted = {})
      : kind(kind), index(index), at(at), removed(std::move(removed)),
        inserted(std::move(inserted)) {}

  Kind kind;
  std::size_t index; // of the spin button
  std::size_t at;
  std::string removed, inserted;

  bool operator==(const AccessibleEvent &o) const {
    return kind == o.kind && index == o.index && at == o.at && removed == o.removed &&
           inserted == o.inserted;
  }
};

class AccessiblePanel {
public:
  // Starts from the panel as it is: what it holds now is no change.
  explicit AccessiblePanel(PanelBehaviour &panel) : panel_(panel), last_(spinButtons()) {}

  std::vector<AccessibleSpinButton> spinButtons() const;
  // What changed since the last call (or since construction).
  std::vector<AccessibleEvent> changes();

  // Requests. Each returns what it did, for the window system to show as after an event;
  // one for a spin button that is not there does nothing.
  // A value, typed into the box over its text and committed with Enter; not a number, it
  // changes nothing. The focus stays where it is.
  Reaction setValue(std::size_t index, double value);
  // The text between anchor and caret selected, the caret alone when they are equal; both
  // kept within the text.
  Reaction select(std::size_t index, std::size_t anchor, std::size_t caret);
  // The box takes the focus, its text selected, as Tab gives it.
  Reaction focus(std::size_t index);

private:
  Spinner *spinner(std::size_t index) const;

  PanelBehaviour &panel_;
  std::vector<AccessibleSpinButton> last_;
};

} // namespace glui
