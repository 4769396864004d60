/*
 * Opens a freeglut window for tests and reads its pixels back. openTestWindow turns the event loop
 * by hand until the display callback sets the shared flag; readBackBuffer then reads whichever
 * window is current.
 */
#include "test_window.h"

#include <GL/freeglut.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "eventually.h"

namespace {

bool exposed = false;

void onFirstDisplay() { exposed = true; }

} // namespace

int openTestWindow(const char *title, int width, int height, int x, int y) {
  // GLUT may be initialised only once per process, so later windows skip this.
  if (!glutGet(GLUT_INIT_STATE)) {
    int argc = 1;
    char name[] = "test";
    char *argv[] = {name, nullptr};
    glutInit(&argc, argv);
  }
  // Lets a test leave the main loop and carry on with its own checks.
  glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
  glutInitWindowSize(width, height);
  glutInitWindowPosition(x, y);
  const int window = glutCreateWindow(title);
  // Cleared for each window, or the flag left by an earlier one would end the wait at once.
  exposed = false;
  glutDisplayFunc(onFirstDisplay);
  const bool shown = eventually(
      [] {
        glutMainLoopEvent();
        return exposed;
      },
      std::chrono::seconds(30), std::chrono::milliseconds(1));
  if (!shown) {
    std::fprintf(stderr, "test window was never exposed\n");
    std::abort();
  }
  return window;
}

Rgb Frame::at(int x, int y) const {
  // Three bytes per pixel: at width 100, pixel (5, 2) starts at byte 615.
  const unsigned char *p = &rgb[3 * (static_cast<size_t>(y) * width + x)];
  return {p[0], p[1], p[2]};
}

Frame readBackBuffer() {
  Frame frame;
  frame.width = glutGet(GLUT_WINDOW_WIDTH);
  frame.height = glutGet(GLUT_WINDOW_HEIGHT);
  frame.rgb.resize(3 * static_cast<size_t>(frame.width) * frame.height);
  glFinish();
  glReadBuffer(GL_BACK);
  // The default alignment of 4 would pad a 5-pixel row from 15 to 16 bytes and overrun the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, frame.width, frame.height, GL_RGB, GL_UNSIGNED_BYTE, frame.rgb.data());
  return frame;
}
