/*
 * Holds a spinner's number and the text of its box, and turns keys, steps and drags into changes
 * of either. Typing alters only the text and marks it as being edited; Enter or a step then parses
 * it. Changes to the number go through store, which applies the limits, rewrites the text and
 * copies a changed value to the live variable. The callback runs last, and only for a change the
 * user made.
 */
#include "spinner_model.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

#include <GL/freeglut.h> // the special keys' codes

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
  // Tested first: ordering comparisons with NaN are false, so the clamp below would turn it into
  // the kind's minimum.
  if (std::isnan(value))
    return 0;
  // Clamping comes before the cast, because converting a double beyond the float's range is
  // undefined.
  value = std::max(kindMin(kind), std::min(value, kindMax(kind)));
  value = kind == NumberKind::Int ? std::trunc(value) : static_cast<float>(value);
  return value == 0 ? 0 : value; // no negative zero
}

} // namespace

SpinnerModel::SpinnerModel(NumberKind kind, void *liveVar, int id, GLUI_CB callback)
    : kind_(kind), liveVar_(liveVar), id_(id), callback_(callback), low_(kindMin(kind)),
      high_(kindMax(kind)) {
  if (liveVar_)
    value_ = representable(kind_ == NumberKind::Int
                               ? static_cast<double>(*static_cast<int *>(liveVar_))
                               : static_cast<double>(*static_cast<float *>(liveVar_)),
                           kind_);
  showValue();
}

void SpinnerModel::setLimits(double low, double high, int limitType) {
  if (std::isnan(low) || std::isnan(high))
    return;
  low = representable(low, kind_);
  high = representable(high, kind_);
  low_ = std::min(low, high);
  high_ = std::max(low, high);
  limitType_ = limitType;
  // A value outside the new limits goes to the lower one from either side: 50 under limits 0 to 10
  // becomes 0. No callback runs.
  if (limitType_ != GLUI_LIMIT_NONE && (value_ < low_ || value_ > high_))
    store(low_, false);
}

void SpinnerModel::setValue(double value) { store(value, false); }

double SpinnerModel::stepSize() const {
  if (kind_ == NumberKind::Int)
    return 1;
  if (limitType_ == GLUI_LIMIT_NONE)
    return 0.1;
  return (high_ - low_) / 800; // a full sweep of the range in 800 steps
}

bool SpinnerModel::step(int steps) {
  // The entry is taken in first, so that typing 12 and pressing Up gives 13 in an unlimited
  // integer box.
  if (editing_)
    commit();
  return store(value_ + steps * stepSize(), true);
}

bool SpinnerModel::dragFrom(double start, int pixels) {
  return store(start + pixels * stepSize(), true);
}

bool SpinnerModel::commit() { return store(parseNumber(text_, kind_), true); }

void SpinnerModel::abandon() { showValue(); }

double SpinnerModel::limited(double value) const {
  // Converting first means the limits see what would be stored: 10.6 in an integer box limited to
  // 10 is 10 and does not wrap.
  value = representable(value, kind_);
  if (limitType_ == GLUI_LIMIT_NONE || (value >= low_ && value <= high_))
    return value;
  // The excess is dropped: with limits 0 to 10, both 11 and 13 wrap to 0.
  if (limitType_ == GLUI_LIMIT_WRAP)
    return value > high_ ? low_ : high_;
  return std::max(low_, std::min(value, high_));
}

bool SpinnerModel::store(double value, bool byUser) {
  value = limited(value);
  const bool changed = value != value_;
  value_ = value;
  // Needed even when the number is the same, to end the edit and turn an entry such as 007 back
  // into 7.
  showValue();
  if (!changed)
    return false;
  if (liveVar_) {
    if (kind_ == NumberKind::Int)
      *static_cast<int *>(liveVar_) = static_cast<int>(value_);
    else
      *static_cast<float *>(liveVar_) = static_cast<float>(value_);
  }
  if (byUser)
    callback_(id_);
  return true;
}

bool SpinnerModel::key(unsigned char key) {
  switch (key) {
  case '\r':
  case '\n': {
    const bool changed = commit();
    selectAll();
    return changed;
  }
  case 27: // Escape
    abandon();
    return false;
  case 8: // Backspace
    backspace();
    return false;
  case 127: // Delete
    deleteForward();
    return false;
  default:
    type(static_cast<char>(key));
    return false;
  }
}

bool SpinnerModel::special(int key) {
  switch (key) {
  case GLUT_KEY_LEFT:
    moveCaret(-1);
    return false;
  case GLUT_KEY_RIGHT:
    moveCaret(1);
    return false;
  case GLUT_KEY_HOME:
    home();
    return false;
  case GLUT_KEY_END:
    end();
    return false;
  case GLUT_KEY_DELETE:
    deleteForward();
    return false;
  case GLUT_KEY_UP:
    return step(1);
  case GLUT_KEY_DOWN:
    return step(-1);
  case GLUT_KEY_PAGE_UP:
    return step(10);
  case GLUT_KEY_PAGE_DOWN:
    return step(-10);
  default:
    return false;
  }
}

void SpinnerModel::showValue() {
  text_ = formatNumber(value_, kind_);
  caret_ = text_.size();
  allSelected_ = false;
  editing_ = false;
}

void SpinnerModel::selectAll() {
  allSelected_ = !text_.empty();
  caret_ = text_.size();
}

void SpinnerModel::placeCaret(std::size_t index) {
  caret_ = std::min(index, text_.size());
  allSelected_ = false;
}

void SpinnerModel::type(char c) {
  static const std::string nothing;
  const std::string &kept = allSelected_ ? nothing : text_;
  const std::size_t at = allSelected_ ? 0 : caret_;
  // Checked against the text as it would remain without the selection, and before anything is
  // cleared, so a refused character leaves both intact.
  if (kept.size() >= maxLength || !acceptsCharacter(kept, at, c, kind_))
    return;
  if (allSelected_)
    text_.clear();
  text_.insert(at, 1, c);
  caret_ = at + 1;
  allSelected_ = false;
  editing_ = true;
}

void SpinnerModel::backspace() {
  if (allSelected_) {
    deleteForward();
    return;
  }
  if (caret_ == 0)
    return;
  text_.erase(--caret_, 1);
  editing_ = true;
}

void SpinnerModel::deleteForward() {
  if (allSelected_) {
    text_.clear();
    caret_ = 0;
    allSelected_ = false;
  } else if (caret_ < text_.size()) {
    text_.erase(caret_, 1);
  } else {
    return;
  }
  editing_ = true;
}

void SpinnerModel::moveCaret(int by) {
  // Signed, because 0 - 1 in std::size_t would wrap to a huge index and placeCaret would put the
  // caret at the end.
  const long long target = static_cast<long long>(caret_) + by;
  placeCaret(static_cast<std::size_t>(std::max(0LL, target)));
}

} // namespace glui
