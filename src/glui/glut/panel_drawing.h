#pragma once

#include "panel_behaviour.h"

namespace glui {

// Draws the panel, in a window this wide and as tall as the panel, from its state alone.
void drawPanel(const PanelBehaviour &panel, int width);

} // namespace glui
