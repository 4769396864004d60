#pragma once

// The scene drawn with WebGL 1, beside the desktop's fixed-function renderer: the same
// description (src/render/scene_description.h), the same triangles and the fixed-function
// pipeline's per-vertex lighting done by a vertex shader. Needs a current WebGL context.

// Places the balls where they start, compiles the shader and fills the buffers; false if
// the context cannot run them.
bool startRenderer();
// The shader and buffers made again in a new context (the old one was lost); the balls
// stay where they are.
bool buildRenderer();

// The viewport: the whole drawing buffer. The projection keeps the scene's own aspect.
void resizeRenderer(int width, int height);

// As the desktop's frame: advances the simulation by one frame and draws it, the five
// balls, then the box; without advance, draws them where they stand.
void drawFrame(bool advance);
// The simulation's share of a frame alone, as drawFrame(true) advances it, drawing nothing.
void advanceFrame();
