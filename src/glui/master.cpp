/*
 * Shares GLUT's single idle slot between held arrows and the program's own idle function, and
 * turns a request for a subwindow into a docked panel.
 */
#include <GL/glui.h>

#include <cstdio>

#include "idle.h"
#include "panel.h"

GLUI_Master_Object GLUI_Master;

namespace {

void (*programIdle)() = nullptr;

void dispatchIdle() {
  glui::Panel::serveAll();
  if (programIdle)
    programIdle();
  glui::updateIdle(); // a released arrow may leave nothing to serve
}

} // namespace

void glui::updateIdle() { glutIdleFunc(programIdle || Panel::anyHeld() ? dispatchIdle : nullptr); }

void GLUI_Master_Object::set_glutIdleFunc(void (*f)()) {
  programIdle = f;
  glui::updateIdle();
}

GLUI *GLUI_Master_Object::create_glui_subwindow(int parent_window, long flags) {
  // The flags are compared whole, so the default 0 is refused, and so are both edges combined (4 |
  // 8 = 12).
  if (flags != GLUI_SUBWINDOW_BOTTOM && flags != GLUI_SUBWINDOW_TOP) {
    std::fprintf(stderr, "GLUI: only panels docked at the top or bottom are supported\n");
    return nullptr;
  }
  return glui::Panel::create(parent_window, flags == GLUI_SUBWINDOW_TOP);
}
