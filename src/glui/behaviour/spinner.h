#pragma once

#include <string>

#include "font.h"
#include "spinner_model.h"

namespace glui {

// A spinner as a widget: its model, where its parts lie in the panel and which part of
// its text shows in the box. It knows nothing of the panel it is in: every change goes
// through it and reports by its result whether the value changed, and the text's scroll
// is brought up to date with each change, so that drawing and hit-testing only read it.
class Spinner {
public:
  enum class Part { None, Label, Box, Up, Down };

  Spinner(const Font &font, const std::string &label, NumberKind kind, void *liveVar, int id,
          Callback callback, int x, int y);

  const SpinnerModel &model() const { return model_; }
  const std::string &label() const { return label_; }

  // Geometry, in the panel's pixels with y growing down.
  static constexpr int height = 26;
  static constexpr int boxWidth = 72, boxHeight = 20, arrowWidth = 14, padding = 3;
  int x() const { return x_; }
  int y() const { return y_; }
  int width() const;
  int boxX() const;
  int boxY() const { return y_ + (height - boxHeight) / 2; }
  int arrowX() const { return boxX() + boxWidth + 1; }
  int textX() const { return boxX() + padding; }
  int baseline() const { return y_ + height / 2 + 4; }
  Part partAt(int x, int y) const;
  // The text index nearest to a horizontal position over the box.
  std::size_t indexAt(int x) const;
  // Pixels of the text hidden to the left of the box: in the focused box, so that the
  // caret shows; any other shows the text from its start, its sign and leading digits.
  int scroll() const { return scroll_; }
  const Font &font() const { return font_; }

  // Changes, by the user (each returns whether the value changed) or by the program.
  bool step(int steps) { return changed(model_.step(steps)); }
  bool beginDrag() { return changed(model_.beginDrag()); }
  bool drag(int pixels) { return changed(model_.drag(pixels)); }
  bool commit() { return changed(model_.commit()); }
  bool key(Keystroke key) { return changed(model_.key(key)); }
  void selectAll() {
    model_.selectAll();
    textChanged();
  }
  void select(std::size_t anchor, std::size_t caret) {
    model_.select(anchor, caret);
    textChanged();
  }
  bool insert(const std::string &text) {
    const bool taken = model_.insert(text);
    textChanged();
    return taken;
  }
  void cut() {
    model_.eraseSelection();
    textChanged();
  }
  void setLimits(double low, double high, Limits limits);
  void setValue(double value);
  // Whether the box has the keyboard focus, as the panel decides.
  void setFocused(bool focused) {
    focused_ = focused;
    textChanged();
  }

private:
  bool changed(bool valueChanged) {
    textChanged();
    return valueChanged;
  }
  void textChanged();

  const Font &font_;
  SpinnerModel model_;
  std::string label_;
  int labelWidth_;
  int x_, y_;
  int scroll_ = 0;
  bool focused_ = false;
};

} // namespace glui
