// GLUI's public interface, all of it, and the one place where GLUI's classes and
// constants meet the toolkit's own: each member hands over to the toolkit's code.

#include <GL/glui.h>

#include <climits>
#include <cstdio>
#include <deque>
#include <memory>
#include <vector>

#include "glut_backend.h"
#include "panel_window.h"

GLUI_Master_Object GLUI_Master;

namespace {

// What the program holds as a GLUI_Spinner: a spinner of the toolkit and the panel that
// shows it.
class SpinnerHandle final : public GLUI_Spinner {
public:
  SpinnerHandle(glui::PanelWindow &panel, glui::Spinner &spinner)
      : panel(panel), spinner(spinner) {}
  glui::PanelWindow &panel;
  glui::Spinner &spinner;
};

// What the program holds as a GLUI: a panel of the toolkit, and its spinners' handles,
// which stay where they are as spinners are added.
class PanelHandle final : public GLUI {
public:
  explicit PanelHandle(glui::PanelWindow &panel) : panel(panel) {}
  glui::PanelWindow &panel;
  std::deque<SpinnerHandle> spinners;
};

// Like the panels themselves, their handles live until the process ends.
std::vector<std::unique_ptr<PanelHandle>> &panelHandles() {
  static std::vector<std::unique_ptr<PanelHandle>> handles;
  return handles;
}

PanelHandle &self(GLUI *panel) { return *static_cast<PanelHandle *>(panel); }
SpinnerHandle &self(GLUI_Spinner *spinner) { return *static_cast<SpinnerHandle *>(spinner); }

glui::Limits limitsOf(int limit_type) {
  switch (limit_type) {
  case GLUI_LIMIT_NONE:
    return glui::Limits::None;
  case GLUI_LIMIT_WRAP:
    return glui::Limits::Wrap;
  default:
    return glui::Limits::Clamp;
  }
}

// A change by the program, which the panel shows but which is not the user's: no
// callback is called.
template <typename Change> void programChange(GLUI_Spinner *spinner, Change change) {
  SpinnerHandle &handle = self(spinner);
  change(handle.spinner);
  handle.panel.markDirty();
}

// Float to int without undefined behaviour for values beyond int's range.
int saturatedInt(double value) {
  if (!(value > INT_MIN))
    return INT_MIN;
  return value < INT_MAX ? static_cast<int>(value) : INT_MAX;
}

} // namespace

void GLUI_Master_Object::set_glutIdleFunc(void (*f)()) { glui::setProgramIdle(f); }

GLUI *GLUI_Master_Object::create_glui_subwindow(int parent_window, long flags) {
  if (flags != GLUI_SUBWINDOW_BOTTOM && flags != GLUI_SUBWINDOW_TOP) {
    std::fprintf(stderr, "GLUI: only panels docked at the top or bottom are supported\n");
    return nullptr;
  }
  glui::PanelWindow &panel = glui::createPanel(parent_window, flags == GLUI_SUBWINDOW_TOP);
  panelHandles().push_back(std::make_unique<PanelHandle>(panel));
  return panelHandles().back().get();
}

void GLUI::set_main_gfx_window(int window_id) { self(this).panel.setMainGfxWindow(window_id); }

GLUI_Spinner *GLUI::add_spinner(const GLUI_String &name, int data_type, void *live_var, int id,
                                GLUI_CB callback) {
  const glui::NumberKind kind =
      data_type == GLUI_SPINNER_FLOAT ? glui::NumberKind::Float : glui::NumberKind::Int;
  PanelHandle &panel = self(this);
  glui::Spinner &spinner = panel.panel.addSpinner(name, kind, live_var, id, callback);
  return &panel.spinners.emplace_back(panel.panel, spinner);
}

void GLUI::add_column(int draw_bar) { self(this).panel.addColumn(draw_bar != 0); }

void GLUI_Spinner::set_float_limits(float low, float high, int limit_type) {
  programChange(this,
                [&](glui::Spinner &s) { s.edit()->setLimits(low, high, limitsOf(limit_type)); });
}

void GLUI_Spinner::set_int_limits(int low, int high, int limit_type) {
  programChange(this,
                [&](glui::Spinner &s) { s.edit()->setLimits(low, high, limitsOf(limit_type)); });
}

float GLUI_Spinner::get_float_val() {
  return static_cast<float>(self(this).spinner.model().value());
}

int GLUI_Spinner::get_int_val() { return saturatedInt(self(this).spinner.model().value()); }

void GLUI_Spinner::set_float_val(float value) {
  programChange(this, [&](glui::Spinner &s) { s.edit()->setValue(value); });
}

void GLUI_Spinner::set_int_val(int value) {
  programChange(this, [&](glui::Spinner &s) { s.edit()->setValue(value); });
}
