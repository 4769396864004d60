/*
 * Turns change events into notices and, separately, a text into a number. An event only picks the
 * spin button and the kind of change; old and new values come from the two snapshots, which must
 * therefore be those the events were drawn from.
 */
#include "automation_notices.h"

#include "number_text.h"

namespace glui {

std::vector<AutomationNotice> automationNotices(const std::vector<AccessibleSpinButton> &before,
                                                const std::vector<AccessibleSpinButton> &after,
                                                const std::vector<AccessibleEvent> &events) {
  std::vector<AutomationNotice> out;
  using Kind = AccessibleEvent::Kind;
  for (const AccessibleEvent &e : events) {
    // Guards the lookup below: an index past `after` has no present state to report.
    if (e.index >= after.size())
      continue;
    const AccessibleSpinButton &now = after[e.index];
    // A spin button new since `before` was nothing before: its first values are no change.
    const AccessibleSpinButton *then = e.index < before.size() ? &before[e.index] : nullptr;
    switch (e.kind) {
    case Kind::FocusGained:
      out.push_back({AutomationNotice::Kind::Focus, e.index, 0, 0, {}, {}});
      break;
    case Kind::Value:
      if (then)
        out.push_back(
            {AutomationNotice::Kind::RangeValue, e.index, then->value, now.value, {}, {}});
      break;
    case Kind::Text:
      // The whole texts, not the event's `removed` and `inserted` run.
      if (then)
        out.push_back({AutomationNotice::Kind::Text, e.index, 0, 0, then->text, now.text});
      break;
    case Kind::FocusLost:
    case Kind::Caret:
    case Kind::Selection:
      break;
    }
  }
  return out;
}

std::optional<double> automationValueOfText(const std::string &text) {
  std::string typed;
  for (char c : text) {
    // Each character is judged at the end of those already accepted, as in typing; one refusal
    // rejects the whole text.
    if (!acceptsCharacter(typed, typed.size(), c))
      return std::nullopt;
    typed += c;
  }
  // An empty text skips the loop, so only this test can refuse it.
  if (!holdsNumber(typed))
    return std::nullopt;
  // Read as a float whatever the box's kind, so a fraction survives here.
  return parseNumber(typed, NumberKind::Float);
}

} // namespace glui
