#pragma once

#include <GL/glut.h>

namespace glui {

// Makes a window GLUT's current one for a scope, and the one that was current before
// current again at its end.
class CurrentWindow {
public:
  explicit CurrentWindow(int window) : previous_(glutGetWindow()) {
    if (window != previous_)
      glutSetWindow(window);
  }
  ~CurrentWindow() {
    if (previous_ && glutGetWindow() != previous_)
      glutSetWindow(previous_);
  }
  CurrentWindow(const CurrentWindow &) = delete;
  CurrentWindow &operator=(const CurrentWindow &) = delete;

private:
  int previous_;
};

// GLUT's top-level window that holds the window.
inline int topLevelOf(int window) {
  const CurrentWindow keep(window);
  int top = window;
  for (int parent = glutGet(GLUT_WINDOW_PARENT); parent; parent = glutGet(GLUT_WINDOW_PARENT)) {
    top = parent;
    glutSetWindow(parent);
  }
  return top;
}

} // namespace glui
