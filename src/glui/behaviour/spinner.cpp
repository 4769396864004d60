/*
 * Finds which part of a spinner or which index in its text a point falls on, and how far the text
 * is scrolled in its box. indexAt relies on scroll_, which keepCaretInView sets, so that must run
 * after a change of text, caret or focus.
 */
#include "spinner.h"

#include <algorithm>
#include <utility>

namespace glui {

namespace {
constexpr int labelGap = 6; // between the label and the box
} // namespace

Spinner::Spinner(const Font &font, const std::string &label, NumberKind kind, void *liveVar, int id,
                 Callback callback, int x, int y)
    : font_(font), model_(kind, liveVar, id, std::move(callback)), label_(label),
      labelWidth_(font.width(label)), x_(x), y_(y) {}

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
  return Part::Label;
}

std::size_t Spinner::indexAt(int x) const {
  const std::string &text = model_.text();
  int left = textX() - scroll_;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int w = font_.width(text[i]);
    // The nearer edge wins: a character 8 wide starting at 100 gives its own index up to 103 and
    // the next from 104.
    if (x < left + w / 2)
      return i;
    left += w;
  }
  return text.size();
}

void Spinner::keepCaretInView() {
  if (!focused_) {
    scroll_ = 0;
    return;
  }
  const std::string &text = model_.text();
  const int inner = boxWidth - 2 * padding;
  const int caretX = font_.width(text, 0, model_.caret());
  if (caretX - scroll_ > inner)
    scroll_ = caretX - inner;
  if (caretX < scroll_)
    scroll_ = caretX;
  // Leaves no blank at the right after the text shrinks: 66 pixels fit, so text 90 wide scrolls at
  // most 24.
  scroll_ = std::max(0, std::min(scroll_, std::max(0, font_.width(text) - inner)));
}

} // namespace glui
