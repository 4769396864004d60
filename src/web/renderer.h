#pragma once

// The scene drawn with WebGL 1, beside the desktop's fixed-function renderer: the same
// description (src/render/scene_description.h), the same triangles and the fixed-function
// pipeline's per-vertex lighting done by a vertex shader. Needs a current WebGL context.

// Compiles the shader and fills the buffers; false if the context cannot run them.
bool startRenderer();

// As the desktop's frame: advances the simulation by one frame and draws it, the five
// balls, then the box.
void drawFrame();
