#include "panel.h"

#include <GL/glut.h>

#include <algorithm>

#include "context.h"
#include "current_window.h"
#include "draw.h"
#include "glut_backend.h"
#include "render.h"

namespace glui {

Context &context() {
  static Context c;
  return c;
}

Panel::Panel(int parentWindow, bool top)
    : behaviour_(draw::fontMetrics()), parent_(parentWindow), top_(top) {
  const CurrentWindow parent(parent_);
  const int width = glutGet(GLUT_WINDOW_WIDTH), parentHeight = glutGet(GLUT_WINDOW_HEIGHT);
  const int mode = glutGet(GLUT_INIT_DISPLAY_MODE);
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
  width_ = std::max(1, width);
  const int height = behaviour_.height();
  window_ = glutCreateSubWindow(parent_, 0, top_ ? 0 : parentHeight - height, width_, height);
  glutInitDisplayMode(static_cast<unsigned>(mode));
  wirePanelWindow();
}

Panel *Panel::create(int parentWindow, bool top) {
  auto &panels = context().panels;
  const bool parentWired = std::any_of(panels.begin(), panels.end(),
                                       [&](const auto &p) { return p->parent_ == parentWindow; });
  panels.push_back(std::unique_ptr<Panel>(new Panel(parentWindow, top)));
  if (!parentWired)
    wireParent(parentWindow);
  return panels.back().get();
}

Panel *Panel::ofWindow(int window) {
  for (const auto &p : context().panels)
    if (p->window_ == window)
      return p.get();
  return nullptr;
}

Panel *Panel::ofSpinner(const GLUI_Spinner *spinner) {
  for (const auto &p : context().panels)
    if (p->behaviour_.owns(spinner))
      return p.get();
  return nullptr;
}

Spinner *Panel::addSpinner(const std::string &label, NumberKind kind, void *liveVar, int id,
                           GLUI_CB callback) {
  Spinner &spinner = behaviour_.addSpinner(label, kind, liveVar, id, callback);
  const CurrentWindow parent(parent_);
  dock(glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
  return &spinner;
}

void Panel::addColumn(bool drawBar) {
  behaviour_.addColumn(drawBar);
  markDirty();
}

void Panel::markDirty() { glutPostWindowRedisplay(window_); }

void Panel::dock(int parentWidth, int parentHeight) {
  const CurrentWindow panel(window_);
  const int height = behaviour_.height();
  glutPositionWindow(0, top_ ? 0 : parentHeight - height);
  // X refuses windows of no size; a parent shrunk to a few pixels still gets one.
  glutReshapeWindow(std::max(1, parentWidth), height);
}

void Panel::handle(const Event &event) { apply(behaviour_.handle(event)); }

void Panel::serve(Ms now) { apply(behaviour_.serve(now)); }

void Panel::apply(Reaction reaction) {
  if (reaction.changed && mainGfxWindow_)
    glutPostWindowRedisplay(mainGfxWindow_);
  if (reaction.changed || reaction.redraw)
    markDirty();
  updateIdle(); // a hold may have begun or ended
}

long Panel::redrawCount() { return context().redraws; }

void Panel::display() {
  ++context().redraws;
  drawPanel(behaviour_, width_);
  glutSwapBuffers();
}

// The panel's height is its own; only its width follows the parent.
void Panel::reshape(int width) {
  width_ = width;
  // Docking made this window current while it still had its old size, and some GL
  // drivers (Mesa's software one) then read a window's size again only after a swap.
  // Swapping the unchanged picture once lets the redraw fill the new size.
  glutSwapBuffers();
  markDirty();
}

} // namespace glui
