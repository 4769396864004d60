#include "control_panel.h"

#include <GL/glui.h>

#include "balls.h"

// No callbacks: the spinners write the live settings, which the next frame reads.
void attachPanel(int window) {
  GLUI *panel = GLUI_Master.create_glui_subwindow(window, GLUI_SUBWINDOW_BOTTOM);
  panel->set_main_gfx_window(window); // each change also redraws the window

  GLUI_Spinner *velocitySpinner =
      panel->add_spinner("Velocity:", GLUI_SPINNER_FLOAT, &velocity, -1);
  velocitySpinner->set_float_limits(0.0, 35.0, GLUI_LIMIT_CLAMP);

  panel->add_column(false);

  // The integer spinner takes its limits through the float call: the range is 1 to 100.
  // At least 1 keeps the contact test from dividing by zero; at most 100 keeps each
  // wall's two limits in order.
  GLUI_Spinner *radiusSpinner = panel->add_spinner("Radius:", GLUI_SPINNER_INT, &radius, -1);
  radiusSpinner->set_float_limits(1.0, 100.0, GLUI_LIMIT_CLAMP);
}
