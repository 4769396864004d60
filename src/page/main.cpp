// Tavrel Balls in a web page: the desktop's simulation, drawn with WebGL into the page's
// canvas, or into the canvas handed to a worker of its own (scene_worker.js), where the
// same module runs the scene alone. The page (page.js) owns the frame loop: it asks for
// the steps a frame owes on its clock, the last of them drawn, and only while the canvas
// can be seen and is not paused.

#include <GLES2/gl2.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstddef>
#include <vector>

#include "balls.h"
#include "renderer.h"

// Makes the canvas's WebGL 1 context and the scene; false where the browser has no
// WebGL (the page then says so).
extern "C" EMSCRIPTEN_KEEPALIVE int startScene() {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.alpha = EM_FALSE; // an RGB picture, as the desktop window's
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_FALSE; // as the desktop's: one sample a pixel
  attributes.majorVersion = 1;
  attributes.minorVersion = 0;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
      emscripten_webgl_create_context("#scene", &attributes);
  if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS)
    return 0;
  return startRenderer() ? 1 : 0;
}

// The context came back after it was lost: the same context, with none of its objects.
extern "C" EMSCRIPTEN_KEEPALIVE int restoreScene() { return buildRenderer() ? 1 : 0; }

// The canvas's drawing buffer has a new size, in pixels.
extern "C" EMSCRIPTEN_KEEPALIVE void resizeScene(int width, int height) {
  resizeRenderer(width, height);
}

// The live settings as the page's entries hold them, where the scene is drawn in a worker
// of its own: the page's value model keeps them, and hands them over with every frame.
extern "C" EMSCRIPTEN_KEEPALIVE void setLiveSettings(double newVelocity, int newRadius) {
  velocity = static_cast<float>(newVelocity);
  radius = newRadius;
}

// One frame: the simulation advances by one step, as it does for each frame the desktop
// program draws.
extern "C" EMSCRIPTEN_KEEPALIVE void drawNextFrame() { drawFrame(true); }

// One step not drawn: a frame that owes several steps draws only the last, so that the
// picture after step n is the desktop's frame n.
extern "C" EMSCRIPTEN_KEEPALIVE void stepScene() { advanceFrame(); }

// The balls drawn again where they stand, with no step.
extern "C" EMSCRIPTEN_KEEPALIVE void drawStillFrame() { drawFrame(false); }

// The frame just drawn, as RGBA rows from the bottom up, for the page's checks; valid until
// the next call. Only before the page hands the frame to the browser's compositor, which
// clears the drawing buffer.
extern "C" EMSCRIPTEN_KEEPALIVE const unsigned char *readFrame(int width, int height) {
  static std::vector<unsigned char> pixels;
  pixels.resize(4 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels.data();
}
