#pragma once

#include <GL/glui.h>

#include <string>

#include "spinner_model.h"

namespace glui {

class Panel;

// A spinner in its panel: the model, where its parts lie and how it is drawn. The panel
// turns events into calls on the model.
class Spinner final : public GLUI_Spinner {
public:
  enum class Part { None, Label, Box, Up, Down };

  Spinner(Panel &panel, const std::string &label, NumberKind kind, void *liveVar, int id,
          GLUI_CB callback, int x, int y);

  SpinnerModel &model() { return model_; }
  const SpinnerModel &model() const { return model_; }
  Panel &panel() { return panel_; }

  int width() const;
  static constexpr int height = 26;

  Part partAt(int x, int y) const;
  // The text index nearest to a horizontal position in the box, as last drawn.
  std::size_t indexAt(int x) const;

  void draw(bool focused, Part pressed) const;

private:
  static constexpr int boxWidth = 72, boxHeight = 20, arrowWidth = 14, padding = 3;
  int boxX() const;
  int boxY() const { return y_ + (height - boxHeight) / 2; }
  int arrowX() const { return boxX() + boxWidth + 1; }
  int textX() const { return boxX() + padding; }
  void keepCaretVisible() const;

  Panel &panel_;
  SpinnerModel model_;
  std::string label_;
  int labelWidth_;
  int x_, y_;
  mutable int scroll_ = 0; // pixels of the text hidden to the left of the box
};

} // namespace glui
