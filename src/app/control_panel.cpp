#include "control_panel.h"

#include <GL/glui.h>

#include "balls.h"
#include "settings.h"

// No callbacks: the spinners write the live settings, which the next frame reads.
void attachPanel(int window) {
  GLUI *panel = GLUI_Master.create_glui_subwindow(window, GLUI_SUBWINDOW_BOTTOM);
  panel->set_main_gfx_window(window); // each change also redraws the window

  GLUI_Spinner *velocitySpinner =
      panel->add_spinner("Velocity:", GLUI_SPINNER_FLOAT, &velocity, -1);
  velocitySpinner->set_float_limits(velocityRange.low, velocityRange.high, GLUI_LIMIT_CLAMP);

  panel->add_column(false);

  // The integer spinner takes its limits through the float call.
  GLUI_Spinner *radiusSpinner = panel->add_spinner("Radius:", GLUI_SPINNER_INT, &radius, -1);
  radiusSpinner->set_float_limits(radiusRange.low, radiusRange.high, GLUI_LIMIT_CLAMP);
}
