// GLUI's public interface, all of it: each member hands over to the toolkit's own code.

#include <GL/glui.h>

#include <climits>
#include <cstdio>

#include "context.h"
#include "glut_backend.h"
#include "panel.h"

GLUI_Master_Object GLUI_Master;

void GLUI_Master_Object::set_glutIdleFunc(void (*f)()) {
  // Stored before updateIdle runs, so that the update finds the new function, or null when the
  // program removes its own.
  glui::context().programIdle = f;
  glui::updateIdle();
}

GLUI *GLUI_Master_Object::create_glui_subwindow(int parent_window, long flags) {
  // The flags are compared whole, so a docking flag combined with any other bit is refused too,
  // and the program gets null instead of a panel.
  if (flags != GLUI_SUBWINDOW_BOTTOM && flags != GLUI_SUBWINDOW_TOP) {
    std::fprintf(stderr, "GLUI: only panels docked at the top or bottom are supported\n");
    return nullptr;
  }
  return glui::Panel::create(parent_window, flags == GLUI_SUBWINDOW_TOP);
}

namespace {
// Unchecked downcasts: the pointer must really refer to a glui::Panel, such as
// create_glui_subwindow returns, or to a glui::Spinner from add_spinner.
glui::Panel &self(GLUI *panel) { return *static_cast<glui::Panel *>(panel); }
glui::Spinner &self(GLUI_Spinner *spinner) { return *static_cast<glui::Spinner *>(spinner); }

// A change by the program, which the panel shows but which is not the user's: no
// callback is called.
template <typename Change> void programChange(GLUI_Spinner *spinner, Change change) {
  // The change comes before the panel is marked for redrawing. When no panel is found for the
  // spinner, the new value or limits still stand.
  change(self(spinner));
  if (glui::Panel *panel = glui::Panel::ofSpinner(spinner))
    panel->markDirty();
}

// Float to int without undefined behaviour for values beyond int's range.
int saturatedInt(double value) {
  // Written as a negation so that NaN, which fails every comparison, also gives INT_MIN and never
  // reaches the cast. 3e9 gives INT_MAX, and -2.7 is cut to -2.
  if (!(value > INT_MIN))
    return INT_MIN;
  return value < INT_MAX ? static_cast<int>(value) : INT_MAX;
}
} // namespace

void GLUI::set_main_gfx_window(int window_id) { self(this).setMainGfxWindow(window_id); }

GLUI_Spinner *GLUI::add_spinner(const GLUI_String &name, int data_type, void *live_var, int id,
                                GLUI_CB callback) {
  // Any data_type other than GLUI_SPINNER_FLOAT makes an integer spinner.
  const glui::NumberKind kind =
      data_type == GLUI_SPINNER_FLOAT ? glui::NumberKind::Float : glui::NumberKind::Int;
  return self(this).addSpinner(name, kind, live_var, id, callback);
}

void GLUI::add_column(int draw_bar) { self(this).addColumn(draw_bar != 0); }

// The limits widen to double exactly, so a float 0.1 arrives as about 0.1000000015, not as the
// double 0.1.
void GLUI_Spinner::set_float_limits(float low, float high, int limit_type) {
  programChange(this, [&](glui::Spinner &s) { s.setLimits(low, high, limit_type); });
}

void GLUI_Spinner::set_int_limits(int low, int high, int limit_type) {
  programChange(this, [&](glui::Spinner &s) { s.setLimits(low, high, limit_type); });
}

// The model's double is rounded to the nearest float, so large integers can lose their last
// digits: 16777217 comes back as 16777216.
float GLUI_Spinner::get_float_val() { return static_cast<float>(self(this).model().value()); }

// A fractional value is cut toward zero, not rounded: 2.9 reads as 2.
int GLUI_Spinner::get_int_val() { return saturatedInt(self(this).model().value()); }

void GLUI_Spinner::set_float_val(float value) {
  programChange(this, [&](glui::Spinner &s) { s.setValue(value); });
}

void GLUI_Spinner::set_int_val(int value) {
  programChange(this, [&](glui::Spinner &s) { s.setValue(value); });
}
