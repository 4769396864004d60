#include "panel_window.h"

#include <GL/glut.h>

#include <algorithm>
#include <utility>

#include "accessibility.h"
#include "current_window.h"
#include "panel_drawing.h"
#include "primitives.h"
#include "window_system.h"

namespace glui {

namespace {
std::vector<std::unique_ptr<PanelWindow>> panels;
long redraws = 0;                  // of any panel, ever
PanelWindow *pasteAsker = nullptr; // the panel that asked for the paste last
} // namespace

PanelWindow::PanelWindow(int parentWindow, bool top)
    : behaviour_(draw::fontMetrics()), parent_(parentWindow), top_(top) {
  const CurrentWindow parent(parent_);
  const int width = glutGet(GLUT_WINDOW_WIDTH), parentHeight = glutGet(GLUT_WINDOW_HEIGHT);
  const int mode = glutGet(GLUT_INIT_DISPLAY_MODE);
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
  width_ = std::max(1, width);
  const int height = behaviour_.height();
  window_ = glutCreateSubWindow(parent_, 0, top_ ? 0 : parentHeight - height, width_, height);
  glutInitDisplayMode(static_cast<unsigned>(mode));
}

PanelWindow &PanelWindow::create(int parentWindow, bool top) {
  panels.push_back(std::unique_ptr<PanelWindow>(new PanelWindow(parentWindow, top)));
  return *panels.back();
}

const std::vector<std::unique_ptr<PanelWindow>> &PanelWindow::all() { return panels; }

PanelWindow *PanelWindow::ofWindow(int window) {
  for (const auto &p : panels)
    if (p->window_ == window)
      return p.get();
  return nullptr;
}

Spinner &PanelWindow::addSpinner(const std::string &label, NumberKind kind, void *liveVar, int id,
                                 Callback callback) {
  Spinner &spinner = behaviour_.addSpinner(label, kind, liveVar, id, std::move(callback));
  const CurrentWindow parent(parent_);
  dock(glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
  // The window can shrink no further than keeps every box in reach. The main window's own
  // size at start is the program's, and larger.
  const CurrentWindow top(topLevelOf(parent_));
  window_system::setMinimumSize(behaviour_.minimumWidth(), behaviour_.height());
  return spinner;
}

void PanelWindow::addColumn(bool drawBar) {
  behaviour_.addColumn(drawBar);
  markDirty();
}

// Whatever changed the panel is also what screen readers hear of, at once: each key its
// own change, however many the redraw then shows at a time.
void PanelWindow::markDirty() {
  glutPostWindowRedisplay(window_);
  accessibility::update();
}

void PanelWindow::dock(int parentWidth, int parentHeight) {
  const CurrentWindow panel(window_);
  const int height = behaviour_.height();
  glutPositionWindow(0, top_ ? 0 : parentHeight - height);
  // X refuses windows of no size; a parent shrunk to a few pixels still gets one.
  glutReshapeWindow(std::max(1, parentWidth), height);
}

// A press is where a drag or a double click may begin: the desktop's settings for them
// as they are now.
void PanelWindow::handle(const Event &event) {
  if (event.kind == Event::Kind::Press)
    behaviour_.setPointerSettings(window_system::pointerSettings());
  apply(behaviour_.handle(event));
}

void PanelWindow::serve(Ms now) { apply(behaviour_.serve(now)); }

void PanelWindow::lostFocus() { apply(behaviour_.windowLostFocus()); }

void PanelWindow::gainedFocus() { apply(behaviour_.windowGainedFocus()); }

void PanelWindow::act(Action action) { apply(behaviour_.act(action)); }

// A paste asks the window system for its text and returns; the text goes in as a reaction
// of its own when it comes, which asks for no other paste.
void PanelWindow::apply(const Reaction &reaction) {
  offerAndRedraw(reaction);
  if (reaction.paste != Paste::None) {
    const auto from = reaction.paste == Paste::Clipboard ? window_system::Selection::Clipboard
                                                         : window_system::Selection::Primary;
    pasteAsker = this;
    window_system::requestText(from, pasted);
  }
}

void PanelWindow::pasted(const std::string &text) {
  if (pasteAsker)
    pasteAsker->offerAndRedraw(pasteAsker->behaviour_.paste(text));
}

// The selections go through the window system at once: the text the user selected or
// copied is offered before anything else happens.
void PanelWindow::offerAndRedraw(const Reaction &reaction) {
  using window_system::Selection;
  if (reaction.clipboard)
    window_system::offer(Selection::Clipboard, *reaction.clipboard);
  if (reaction.primary)
    window_system::offer(Selection::Primary, *reaction.primary);
  if (reaction.withdrawPrimary)
    window_system::withdraw(Selection::Primary);
  if (reaction.changed && mainGfxWindow_)
    glutPostWindowRedisplay(mainGfxWindow_);
  if (reaction.changed || reaction.redraw)
    markDirty();
}

long PanelWindow::redrawCount() { return redraws; }

void PanelWindow::display() {
  ++redraws;
  drawPanel(behaviour_, width_);
  glutSwapBuffers();
}

// The panel's height is its own; only its width follows the parent.
void PanelWindow::reshape(int width) {
  width_ = width;
  // Docking made this window current while it still had its old size, and some GL
  // drivers (Mesa's software one) then read a window's size again only after a swap.
  // Swapping the unchanged picture once lets the redraw fill the new size.
  glutSwapBuffers();
  markDirty();
}

} // namespace glui
