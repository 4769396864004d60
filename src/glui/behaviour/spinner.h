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

  // A change of the model, by the user or by the program, written as a call on it:
  // `spinner.edit()->step(1)`. Once the statement ends the box scrolls so that the caret
  // shows, as drawing and hit-testing need it to.
  class Edit {
  public:
    explicit Edit(Spinner &spinner) : spinner_(spinner) {}
    ~Edit() { spinner_.keepCaretInView(); }
    Edit(const Edit &) = delete;
    Edit &operator=(const Edit &) = delete;
    SpinnerModel *operator->() const { return &spinner_.model_; }

  private:
    Spinner &spinner_;
  };
  Edit edit() { return Edit(*this); }
  // Whether the box has the keyboard focus, as the panel decides.
  void setFocused(bool focused) {
    focused_ = focused;
    keepCaretInView();
  }

private:
  // Scrolls the focused box so that the caret shows, and any other to its text's start.
  void keepCaretInView();

  const Font &font_;
  SpinnerModel model_;
  std::string label_;
  int labelWidth_;
  int x_, y_;
  int scroll_ = 0;
  bool focused_ = false;
};

} // namespace glui
