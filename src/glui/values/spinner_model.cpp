/*
 * Turns steps, drags, keys and typed or pasted text into one value, the text that shows it, and an
 * optional live variable. Value changes end in store, which applies the limits, shows the result
 * again and, only when the value differs, writes the live variable and, for the user's changes,
 * calls the callback. Text changes go through edit, which records undo steps and marks the entry
 * as being edited; the value stays as it was until commit parses the text. Steps and drags share a
 * run, a start value and a count, and commit any entry before they begin counting.
 */
#include "spinner_model.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <utility>

namespace glui {

namespace {

// The widest range a value of the kind can take; it also bounds what a limit may be.
double kindMin(NumberKind kind) {
  return kind == NumberKind::Int ? static_cast<double>(INT_MIN) : -static_cast<double>(FLT_MAX);
}
double kindMax(NumberKind kind) {
  return kind == NumberKind::Int ? static_cast<double>(INT_MAX) : static_cast<double>(FLT_MAX);
}

// A finite value that the kind can hold exactly: an int, or a float.
double representable(double value, NumberKind kind) {
  // Tested before the clamp, which would turn NaN into the kind's lowest value: std::min hands the
  // NaN through and std::max then keeps its first argument.
  if (std::isnan(value))
    return 0;
  value = std::max(kindMin(kind), std::min(value, kindMax(kind)));
  // An integer of 12.9 becomes 12 and -12.9 becomes -12. A float takes the nearest float's value,
  // so that later comparisons with value_ compare like with like.
  value = kind == NumberKind::Int ? std::trunc(value) : static_cast<float>(value);
  return value == 0 ? 0 : value; // no negative zero
}

} // namespace

SpinnerModel::SpinnerModel(NumberKind kind, void *liveVar, int id, Callback callback)
    : kind_(kind), liveVar_(liveVar), id_(id), callback_(std::move(callback)), low_(kindMin(kind)),
      high_(kindMax(kind)) {
  // Without a live variable the value starts at 0. With one, the pointer must be to an int or a
  // float as the kind says, and must stay valid as long as the model writes through it.
  if (liveVar_)
    value_ = representable(kind_ == NumberKind::Int
                               ? static_cast<double>(*static_cast<int *>(liveVar_))
                               : static_cast<double>(*static_cast<float *>(liveVar_)),
                           kind_);
  showValue();
}

void SpinnerModel::setLimits(double low, double high, Limits limits) {
  if (std::isnan(low) || std::isnan(high))
    return;
  low = representable(low, kind_);
  high = representable(high, kind_);
  // Limits given in reverse order are swapped.
  low_ = std::min(low, high);
  high_ = std::max(low, high);
  limits_ = limits;
  running_ = false; // the step has changed with the limits
  // A value outside goes to the low limit from either side: 50 under limits 0 to 10 becomes 0, not
  // 10. A value inside is not stored again, so an entry being typed stays.
  if (limits_ != Limits::None && (value_ < low_ || value_ > high_))
    store(low_, false);
}

void SpinnerModel::setValue(double value) {
  running_ = false;
  store(value, false);
}

double SpinnerModel::stepSize() const {
  if (kind_ == NumberKind::Int)
    return 1;
  if (limits_ == Limits::None)
    return 0.1;
  // Limits 0 and 1 give a step of 0.00125; equal limits give a step of 0.
  return (high_ - low_) / 800; // a full sweep of the range in 800 steps
}

// The stepped value is left selected, as Enter leaves its result: a digit typed next begins
// a new entry rather than joining the digits of a value the user never typed.
bool SpinnerModel::step(int steps) {
  // Before beginRun, because an edited entry ends the old run and may change the value the new one
  // starts from.
  const bool committed = commit();
  beginRun();
  // stepTo stands first in the ||, or a commit that changed the value would skip the step.
  const bool changed = stepTo(run_.steps + steps) || committed;
  selectAll();
  return changed;
}

bool SpinnerModel::beginDrag() {
  const bool committed = commit();
  beginRun();
  dragRun_ = run_;
  return committed;
}

// Each motion counts from the drag's beginning, even where a limit stopped the last one.
bool SpinnerModel::drag(int pixels) {
  // The last motion changed the count in run_ and may have ended the run, so both are put back:
  // drag(5) then drag(3) ends 3 steps from the beginning, not 8.
  run_ = dragRun_;
  running_ = true;
  return stepTo(dragRun_.steps + pixels);
}

void SpinnerModel::beginRun() {
  if (!running_)
    run_ = {value_, 0};
  running_ = true;
}

bool SpinnerModel::stepTo(long long steps) {
  run_.steps = steps;
  bool stopped = false;
  const double value = limited(run_.start + static_cast<double>(steps) * stepSize(), stopped);
  // A stopped run ends, so the next step counts from the limit. An integer clamped at 10 that
  // takes 3 steps up from 9 stays at 10, and one step down then gives 9; had the run gone on, it
  // would aim at 11 and not move.
  running_ = !stopped;
  return store(value, true);
}

bool SpinnerModel::commit() {
  if (!editing_) {
    showValue();
    return false;
  }
  // The run ends even if the entry turns out to hold no number.
  running_ = false;
  if (!holdsNumber(text_)) {
    showValue();
    return false;
  }
  return store(parseNumber(text_, kind_), true);
}

void SpinnerModel::abandon() {
  showValue();
  selectAll();
}

double SpinnerModel::limited(double value, bool &stopped) const {
  // Tested on the value as asked for, since representable would hide that it was out of range.
  stopped = value < kindMin(kind_) || value > kindMax(kind_);
  value = representable(value, kind_);
  if (limits_ == Limits::None || (value >= low_ && value <= high_))
    return value;
  stopped = true;
  // The overshoot is dropped, not carried over: with limits 0 to 10, 3 steps up from 9 give 0.
  if (limits_ == Limits::Wrap)
    return value > high_ ? low_ : high_;
  return std::max(low_, std::min(value, high_));
}

bool SpinnerModel::store(double value, bool byUser) {
  bool stopped;
  value = limited(value, stopped);
  const bool changed = value != value_;
  value_ = value;
  // Before the early return, so that an entry is replaced by the value's own text even when the
  // value is the same.
  showValue();
  if (!changed)
    return false;
  if (liveVar_) {
    if (kind_ == NumberKind::Int)
      *static_cast<int *>(liveVar_) = static_cast<int>(value_);
    else
      *static_cast<float *>(liveVar_) = static_cast<float>(value_);
  }
  // Last, when the value, text and live variable already agree. Callers such as step go on to
  // select the text, so the model must outlive the callback.
  if (byUser && callback_)
    callback_(id_);
  return true;
}

bool SpinnerModel::key(Keystroke key) {
  switch (key.key) {
  case Key::Character:
    if (!key.ctrl)
      type(key.character);
    else if (key.character == 'a')
      selectAll();
    else if (key.character == 'z' && !key.shift)
      undo();
    else if (key.character == 'z' || key.character == 'y')
      redo();
    return false;
  case Key::Enter: {
    const bool changed = commit();
    selectAll();
    return changed;
  }
  case Key::Escape:
    abandon();
    return false;
  case Key::Backspace:
    if (key.ctrl)
      deleteToStart();
    else
      backspace();
    return false;
  case Key::Delete:
    if (key.ctrl)
      deleteToEnd();
    else
      deleteForward();
    return false;
  case Key::Left:
    moveCaret(-1, key.shift);
    return false;
  case Key::Right:
    moveCaret(1, key.shift);
    return false;
  case Key::Home:
    home(key.shift);
    return false;
  case Key::End:
    end(key.shift);
    return false;
  case Key::Up:
    return step(1);
  case Key::Down:
    return step(-1);
  case Key::PageUp:
    return step(10);
  case Key::PageDown:
    return step(-10);
  case Key::Tab:
  case Key::Insert:
  case Key::Unused:
    return false;
  }
  return false;
}

void SpinnerModel::showValue() {
  text_ = formatNumber(value_, kind_);
  caret_ = anchor_ = text_.size();
  editing_ = false;
  endHistory();
}

void SpinnerModel::selectAll() { select(0, text_.size()); }

void SpinnerModel::placeCaret(std::size_t index) {
  // Clamped, as select does, because substr throws for a start beyond the text's end.
  caret_ = anchor_ = std::min(index, text_.size());
  typingRun_ = false;
}

void SpinnerModel::select(std::size_t anchor, std::size_t caret) {
  anchor_ = std::min(anchor, text_.size());
  caret_ = std::min(caret, text_.size());
  typingRun_ = false;
}

template <typename Edit> void SpinnerModel::edit(bool typing, Edit change) {
  Snapshot before = snapshot();
  change();
  // An edit that leaves the text alone, such as Backspace at the start, adds no undo step and
  // keeps the redo list.
  if (text_ == before.text)
    return;
  editing_ = true;
  // Typing 1, 2, 3 in a row keeps only the snapshot from before the 1, so one undo removes all
  // three.
  if (!(typing && typingRun_))
    undone_.push_back(std::move(before));
  redone_.clear();
  typingRun_ = typing;
}

void SpinnerModel::restore(Snapshot s) {
  text_ = std::move(s.text);
  caret_ = s.caret;
  anchor_ = s.anchor;
  // Undoing back to the value's own text also clears editing_, so a commit then parses nothing.
  editing_ = s.editing;
  typingRun_ = false;
}

bool SpinnerModel::undo() {
  if (undone_.empty())
    return false;
  redone_.push_back(snapshot());
  restore(std::move(undone_.back()));
  undone_.pop_back();
  return true;
}

bool SpinnerModel::redo() {
  if (redone_.empty())
    return false;
  undone_.push_back(snapshot());
  restore(std::move(redone_.back()));
  redone_.pop_back();
  return true;
}

void SpinnerModel::endHistory() {
  undone_.clear();
  redone_.clear();
  typingRun_ = false;
}

bool SpinnerModel::canStep(int direction) const {
  if (limits_ == Limits::Wrap)
    return true;
  const bool clamped = limits_ == Limits::Clamp;
  return direction > 0 ? value_ < (clamped ? high_ : kindMax(kind_))
                       : value_ > (clamped ? low_ : kindMin(kind_));
}

namespace {

// Removes [from, to) of text, leaving both positions at from.
void erase(std::string &text, std::size_t from, std::size_t to, std::size_t &caret,
           std::size_t &anchor) {
  // from and to are copies, so callers may pass caret_ both as a bound and as the caret to be set.
  text.erase(from, to - from);
  caret = anchor = from;
}

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

} // namespace

void SpinnerModel::eraseSelection() {
  edit(false, [&] {
    if (hasSelection())
      erase(text_, selectionStart(), selectionEnd(), caret_, anchor_);
  });
}

bool SpinnerModel::type(char c) {
  if (c == ',')
    c = '.';
  const std::size_t from = selectionStart(), to = selectionEnd();
  // The rule sees the text without the selection: with "-5" all selected, a '-' is accepted.
  const std::string kept = text_.substr(0, from) + text_.substr(to);
  if (kept.size() >= maxLength || !acceptsCharacter(kept, from, c))
    return false;
  edit(true, [&] {
    text_ = kept;
    text_.insert(from, 1, c);
    caret_ = anchor_ = from + 1;
  });
  return true;
}

bool SpinnerModel::insert(const std::string &pasted) {
  if (pasted.size() > maxPaste)
    return false;
  std::size_t first = 0, last = pasted.size();
  while (first < last && isSpace(pasted[first]))
    ++first;
  while (last > first && isSpace(pasted[last - 1]))
    --last;
  if (first == last)
    return false;
  // Character by character through the rule of typing, each at the place it would take:
  // what follows the paste was already in the box, and the rule looks at the whole text.
  const std::size_t from = selectionStart();
  // Built in a copy, so a refusal halfway leaves the box untouched. Pasting "-1." at the start of
  // "25" gives "-1.25"; at the start of "2.5" it is refused at its point.
  std::string text = text_.substr(0, from) + text_.substr(selectionEnd());
  std::size_t at = from;
  for (std::size_t i = first; i < last; ++i, ++at) {
    const char c = pasted[i] == ',' ? '.' : pasted[i];
    if (!acceptsCharacter(text, at, c))
      return false;
    text.insert(at, 1, c);
  }
  if (text.size() > maxLength)
    return false;
  edit(false, [&] {
    text_ = std::move(text);
    caret_ = anchor_ = at;
  });
  return true;
}

void SpinnerModel::backspace() {
  edit(false, [&] {
    if (hasSelection())
      erase(text_, selectionStart(), selectionEnd(), caret_, anchor_);
    else if (caret_ > 0)
      erase(text_, caret_ - 1, caret_, caret_, anchor_);
  });
}

void SpinnerModel::deleteForward() {
  edit(false, [&] {
    if (hasSelection())
      erase(text_, selectionStart(), selectionEnd(), caret_, anchor_);
    else if (caret_ < text_.size())
      erase(text_, caret_, caret_ + 1, caret_, anchor_);
  });
}

void SpinnerModel::deleteToStart() {
  edit(false, [&] {
    if (hasSelection())
      erase(text_, selectionStart(), selectionEnd(), caret_, anchor_);
    else
      erase(text_, 0, caret_, caret_, anchor_);
  });
}

void SpinnerModel::deleteToEnd() {
  edit(false, [&] {
    if (hasSelection())
      erase(text_, selectionStart(), selectionEnd(), caret_, anchor_);
    else
      erase(text_, caret_, text_.size(), caret_, anchor_);
  });
}

void SpinnerModel::moveCaret(int by, bool extend) {
  if (!extend && hasSelection() && by != 0) {
    placeCaret(by < 0 ? selectionStart() : selectionEnd());
    return;
  }
  // Signed, so that moving left from 0 gives -1 and is held at 0 instead of wrapping to a huge
  // index; the upper end is clamped in placeCaret and select.
  const long long target = static_cast<long long>(caret_) + by;
  moveTo(static_cast<std::size_t>(std::max(0LL, target)), extend);
}

void SpinnerModel::moveTo(std::size_t index, bool extend) {
  if (extend)
    select(anchor_, index);
  else
    placeCaret(index);
}

} // namespace glui
