/*
 * Lays out, hit-tests and draws a spinner, and carries out the program's calls on GLUI_Spinner.
 * The value, text and caret belong to the model; the horizontal scroll is kept here. Drawing
 * brings the scroll up to date and indexAt reads it, so a click is measured against the text as
 * last drawn. The program's setters go through programChange, which alters the model and then
 * marks the panel for a redraw.
 */
#include "spinner.h"

#include <algorithm>
#include <climits>

#include "draw.h"
#include "panel.h"

namespace glui {

namespace {
constexpr int labelGap = 6;
}

Spinner::Spinner(Panel &panel, const std::string &label, NumberKind kind, void *liveVar, int id,
                 GLUI_CB callback, int x, int y)
    : panel_(panel), model_(kind, liveVar, id, callback), label_(label),
      labelWidth_(draw::textWidth(label)), x_(x), y_(y) {}

int Spinner::boxX() const { return x_ + labelWidth_ + labelGap; }

int Spinner::width() const { return labelWidth_ + labelGap + boxWidth + 1 + arrowWidth; }

Spinner::Part Spinner::partAt(int x, int y) const {
  if (y < y_ || y >= y_ + height || x < x_ || x >= x_ + width())
    return Part::None;
  const bool inBoxRows = y >= boxY() && y < boxY() + boxHeight;
  if (inBoxRows && x >= arrowX())
    return y < boxY() + boxHeight / 2 ? Part::Up : Part::Down;
  if (inBoxRows && x >= boxX() && x < boxX() + boxWidth)
    return Part::Box;
  // What remains inside the spinner counts as label, including the gap before the box.
  return Part::Label;
}

// The nearer edge of a character wins: for one 8 wide starting at 20, x = 23 gives its own index
// and x = 24 the next.
std::size_t Spinner::indexAt(int x) const {
  const std::string &text = model_.text();
  int left = textX() - scroll_;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int w = draw::charWidth(text[i]);
    if (x < left + w / 2)
      return i;
    left += w;
  }
  return text.size();
}

void Spinner::keepCaretVisible() const {
  const std::string &text = model_.text();
  const int inner = boxWidth - 2 * padding;
  const int caretX = draw::textWidth(text.substr(0, model_.caret()));
  const int textWidth = draw::textWidth(text);
  if (caretX - scroll_ > inner)
    scroll_ = caretX - inner;
  if (caretX < scroll_)
    scroll_ = caretX;
  // Shortened text must not leave a blank at the right: with 50 pixels inside and text 70 wide, a
  // scroll of 40 falls to 20. Text that fits gets 0.
  scroll_ = std::max(0, std::min(scroll_, std::max(0, textWidth - inner)));
}

void Spinner::draw(bool focused, Part pressed) const {
  const int baseline = y_ + height / 2 + 4;
  draw::text(x_, baseline, label_, draw::ink);

  const int bx = boxX(), by = boxY();
  draw::fill(bx, by, boxWidth, boxHeight, draw::paper);
  draw::outline(bx, by, boxWidth, boxHeight, focused ? draw::focus : draw::shadow);

  keepCaretVisible();
  int viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  glEnable(GL_SCISSOR_TEST); // the text scrolls inside the box's border
  // OpenGL counts scissor rows from the bottom, the layout from the top, hence the subtraction
  // from the viewport's height. One pixel less on each side spares the outline.
  glScissor(bx + 1, viewport[3] - (by + boxHeight - 1), boxWidth - 2, boxHeight - 2);
  const std::string &text = model_.text();
  const int tx = textX() - scroll_;
  if (focused && model_.allSelected())
    draw::fill(tx, by + 3, draw::textWidth(text), boxHeight - 6, draw::selection);
  draw::text(tx, baseline, text, draw::ink);
  if (focused) {
    const int caretX = tx + draw::textWidth(text.substr(0, model_.caret()));
    draw::fill(caretX, by + 3, 1, boxHeight - 6, draw::ink);
  }
  // The arrows lie outside the scissor box and would be clipped away if it stayed on.
  glDisable(GL_SCISSOR_TEST);

  const int ax = arrowX(), half = boxHeight / 2;
  draw::raised(ax, by, arrowWidth, half, pressed == Part::Up);
  draw::arrow(ax, by, arrowWidth, half, true);
  draw::raised(ax, by + half, arrowWidth, half, pressed == Part::Down);
  draw::arrow(ax, by + half, arrowWidth, half, false);
}

} // namespace glui

// GLUI's interface: the program's changes, which show in the panel but are not the
// user's, so they call no callback.

namespace {
// The cast is unchecked: it holds because the library creates the spinners, as glui::Spinner
// objects.
glui::Spinner &self(GLUI_Spinner *spinner) { return *static_cast<glui::Spinner *>(spinner); }

// A change by the program, which the panel shows.
template <typename Change> void programChange(GLUI_Spinner *spinner, Change change) {
  change(self(spinner).model());
  self(spinner).panel().markDirty();
}

// Float to int without undefined behaviour for values beyond int's range.
int saturatedInt(double value) {
  // The negated test also catches NaN, which fails every comparison and would otherwise reach
  // INT_MAX below.
  if (!(value > INT_MIN))
    return INT_MIN;
  // The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
  return value < INT_MAX ? static_cast<int>(value) : INT_MAX;
}
} // namespace

void GLUI_Spinner::set_float_limits(float low, float high, int limit_type) {
  programChange(this, [&](glui::SpinnerModel &m) { m.setLimits(low, high, limit_type); });
}

void GLUI_Spinner::set_int_limits(int low, int high, int limit_type) {
  programChange(this, [&](glui::SpinnerModel &m) { m.setLimits(low, high, limit_type); });
}

float GLUI_Spinner::get_float_val() { return static_cast<float>(self(this).model().value()); }

int GLUI_Spinner::get_int_val() { return saturatedInt(self(this).model().value()); }

void GLUI_Spinner::set_float_val(float value) {
  programChange(this, [&](glui::SpinnerModel &m) { m.setValue(value); });
}

void GLUI_Spinner::set_int_val(int value) {
  programChange(this, [&](glui::SpinnerModel &m) { m.setValue(value); });
}
