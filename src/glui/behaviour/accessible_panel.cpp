#include "accessible_panel.h"

#include <algorithm>
#include <cmath>

namespace glui {

bool AccessibleSpinButton::operator==(const AccessibleSpinButton &o) const {
  return name == o.name && value == o.value && low == o.low && high == o.high && step == o.step &&
         text == o.text && caret == o.caret && selectionStart == o.selectionStart &&
         selectionEnd == o.selectionEnd && focusable == o.focusable && focused == o.focused &&
         editable == o.editable && bounds.x == o.bounds.x && bounds.y == o.bounds.y &&
         bounds.width == o.bounds.width && bounds.height == o.bounds.height;
}

std::vector<AccessibleSpinButton> AccessiblePanel::spinButtons() const {
  std::vector<AccessibleSpinButton> all;
  for (const auto &s : panel_.spinners()) {
    const SpinnerModel &m = s->model();
    AccessibleSpinButton b;
    b.name = s->label();
    b.value = m.value();
    b.low = m.low();
    b.high = m.high();
    b.step = m.stepSize();
    b.text = m.text();
    b.caret = m.caret();
    b.selectionStart = m.selectionStart();
    b.selectionEnd = m.selectionEnd();
    b.focused = panel_.focused() == s.get();
    b.bounds = {s->boxX(), s->boxY(), Spinner::boxWidth + 1 + Spinner::arrowWidth,
                Spinner::boxHeight};
    all.push_back(b);
  }
  return all;
}

namespace {

// The one run of characters that differs between two texts: what a listener is told was
// removed and inserted.
AccessibleEvent textChange(std::size_t index, const std::string &before, const std::string &after) {
  std::size_t head = 0;
  while (head < before.size() && head < after.size() && before[head] == after[head])
    ++head;
  std::size_t tail = 0;
  while (tail < before.size() - head && tail < after.size() - head &&
         before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
    ++tail;
  return {AccessibleEvent::Kind::Text, index, head,
          before.substr(head, before.size() - head - tail),
          after.substr(head, after.size() - head - tail)};
}

} // namespace

std::vector<AccessibleEvent> AccessiblePanel::changes() {
  std::vector<AccessibleSpinButton> now = spinButtons();
  std::vector<AccessibleEvent> lost, changed, gained;
  using Kind = AccessibleEvent::Kind;
  for (std::size_t i = 0; i < now.size(); ++i) {
    const AccessibleSpinButton &b = now[i];
    if (i >= last_.size()) { // a spinner added since: nothing to compare it with
      if (b.focused)
        gained.emplace_back(Kind::FocusGained, i);
      continue;
    }
    const AccessibleSpinButton &a = last_[i];
    if (a.focused && !b.focused)
      lost.emplace_back(Kind::FocusLost, i);
    if (a.value != b.value)
      changed.emplace_back(Kind::Value, i);
    if (a.text != b.text)
      changed.push_back(textChange(i, a.text, b.text));
    if (a.caret != b.caret)
      changed.emplace_back(Kind::Caret, i, b.caret);
    // A caret alone is no selection: its moves are the caret's.
    const bool selected = a.selectionStart != a.selectionEnd || b.selectionStart != b.selectionEnd;
    if (selected && (a.selectionStart != b.selectionStart || a.selectionEnd != b.selectionEnd))
      changed.emplace_back(Kind::Selection, i);
    if (!a.focused && b.focused)
      gained.emplace_back(Kind::FocusGained, i);
  }
  last_ = std::move(now);
  lost.insert(lost.end(), changed.begin(), changed.end());
  lost.insert(lost.end(), gained.begin(), gained.end());
  return lost;
}

Spinner *AccessiblePanel::spinner(std::size_t index) const {
  const auto &all = panel_.spinners();
  return index < all.size() ? all[index].get() : nullptr;
}

Reaction AccessiblePanel::setValue(std::size_t index, double value) {
  Spinner *s = spinner(index);
  if (!s || std::isnan(value))
    return {};
  // The float's text keeps a fraction, which an integer box rounds as it rounds one typed.
  const std::string text = formatNumber(value, NumberKind::Float);
  s->edit()->selectAll();
  for (char c : text)
    s->edit()->key(keyFromCharacter(static_cast<unsigned char>(c)));
  const bool changed = s->edit()->key({Key::Enter});
  return {changed, true};
}

Reaction AccessiblePanel::select(std::size_t index, std::size_t anchor, std::size_t caret) {
  Spinner *s = spinner(index);
  if (!s)
    return {};
  s->edit()->select(anchor, caret);
  return {false, true};
}

// Tab, as often as it takes to reach the box: the keyboard's own way in, which commits
// what it leaves and selects what it reaches. The boxes between are only passed: their
// text is the value's, and committing it changes nothing.
Reaction AccessiblePanel::focus(std::size_t index) {
  Spinner *s = spinner(index);
  if (!s)
    return {};
  Event tab;
  tab.kind = Event::Kind::Key;
  tab.key = {Key::Tab};
  Reaction r;
  for (std::size_t i = 0; i < panel_.spinners().size() && panel_.focused() != s; ++i)
    r |= panel_.handle(tab);
  return r;
}

} // namespace glui
