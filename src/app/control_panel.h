#pragma once

// Builds the control panel along the bottom of the window: the "Velocity:" and "Radius:"
// spinners, bound to the live settings.
void attachPanel(int window);
