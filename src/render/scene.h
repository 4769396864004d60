#pragma once

// Both need the main window's GL context current.

// Loads the starting ball table and sets the fixed GL state: white background, the
// projection, the two lights and the depth test.
void initScene();

// Advances the simulation by one frame and draws it: the five balls, then the box.
// Expects cleared buffers and an identity modelview matrix.
void drawScene();
