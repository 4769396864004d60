#include "panel.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "draw.h"
#include "idle.h"

namespace glui {

namespace {

constexpr int margin = 6;        // around the controls
constexpr int columnGap = 16;    // between one column's controls and the next
constexpr int dragThreshold = 3; // pixels the mouse moves before a press becomes a drag

// A held arrow waits this long before repeating, then repeats ever faster.
constexpr double repeatDelay = 0.4; // seconds
constexpr double repeatStart = 20;  // steps per second when repeating begins
constexpr double repeatGrowth = 4;  // the rate multiplies by this each second
constexpr double repeatMax = 1000;  // steps per second at most

std::vector<std::unique_ptr<Panel>> panels;
long redraws = 0;

int now() { return glutGet(GLUT_ELAPSED_TIME); }

Panel *current() { return Panel::ofWindow(glutGetWindow()); }

void onDisplay() {
  if (Panel *p = current())
    p->display();
}
void onReshape(int w, int h) {
  if (Panel *p = current())
    p->reshape(w, h);
}
void onMouse(int button, int state, int x, int y) {
  if (Panel *p = current())
    p->mouse(button, state, x, y);
}
void onMotion(int x, int y) {
  if (Panel *p = current())
    p->motion(x, y);
}
void onWheel(int, int direction, int x, int y) {
  if (Panel *p = current())
    p->wheel(direction, x, y);
}
void onKey(unsigned char key, int, int) {
  if (Panel *p = current())
    p->key(key);
}
void onSpecial(int key, int, int) {
  if (Panel *p = current())
    p->special(key);
}

// The parent keeps GLUT's default reshape, a viewport that follows the window, and its
// panels are docked again. Keys typed over the parent go to a focused box, and a click
// in it ends an entry, as a click anywhere outside the box does.
void onParentReshape(int w, int h) {
  glViewport(0, 0, w, h);
  glutPostRedisplay();
  Panel::parentReshaped(glutGetWindow(), w, h);
}
void onParentKey(unsigned char key, int, int) { Panel::parentKey(glutGetWindow(), key); }
void onParentSpecial(int key, int, int) { Panel::parentSpecial(glutGetWindow(), key); }
void onParentMouse(int, int state, int, int) {
  if (state == GLUT_DOWN)
    Panel::parentClicked(glutGetWindow());
}

// Once for each parent: its first panel installs the handlers.
void wireParent(int parent) {
  const int previous = glutGetWindow();
  glutSetWindow(parent);
  glutReshapeFunc(onParentReshape);
  glutKeyboardFunc(onParentKey);
  glutSpecialFunc(onParentSpecial);
  glutMouseFunc(onParentMouse);
  if (previous)
    glutSetWindow(previous);
}

} // namespace

Panel::Panel(int parentWindow, bool top)
    : parent_(parentWindow), top_(top), columnX_(margin), columnY_(margin), height_(2 * margin) {
  const int previous = glutGetWindow();
  glutSetWindow(parent_);
  const int width = glutGet(GLUT_WINDOW_WIDTH), parentHeight = glutGet(GLUT_WINDOW_HEIGHT);

  const int mode = glutGet(GLUT_INIT_DISPLAY_MODE);
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
  width_ = std::max(1, width);
  window_ = glutCreateSubWindow(parent_, 0, top_ ? 0 : parentHeight - height_, width_, height_);
  glutInitDisplayMode(static_cast<unsigned>(mode));
  glutDisplayFunc(onDisplay);
  glutReshapeFunc(onReshape);
  glutMouseFunc(onMouse);
  glutMotionFunc(onMotion);
  glutMouseWheelFunc(onWheel);
  glutKeyboardFunc(onKey);
  glutSpecialFunc(onSpecial);
  if (previous)
    glutSetWindow(previous);
}

Panel *Panel::create(int parentWindow, bool top) {
  const bool parentWired = std::any_of(panels.begin(), panels.end(),
                                       [&](const auto &p) { return p->parent_ == parentWindow; });
  panels.push_back(std::unique_ptr<Panel>(new Panel(parentWindow, top)));
  if (!parentWired)
    wireParent(parentWindow);
  return panels.back().get();
}

Panel *Panel::ofWindow(int window) {
  for (const auto &p : panels)
    if (p->window_ == window)
      return p.get();
  return nullptr;
}

Spinner *Panel::addSpinner(const std::string &label, NumberKind kind, void *liveVar, int id,
                           GLUI_CB callback) {
  spinners_.push_back(
      std::make_unique<Spinner>(*this, label, kind, liveVar, id, callback, columnX_, columnY_));
  Spinner *spinner = spinners_.back().get();
  columnY_ += Spinner::height;
  columnWidth_ = std::max(columnWidth_, spinner->width());
  height_ = std::max(height_, columnY_ + margin);

  const int previous = glutGetWindow();
  glutSetWindow(parent_);
  dock(glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
  if (previous)
    glutSetWindow(previous);
  return spinner;
}

void Panel::addColumn(bool drawBar) {
  if (drawBar)
    bars_.push_back(columnX_ + columnWidth_ + columnGap / 2);
  columnX_ += columnWidth_ + columnGap;
  columnY_ = margin;
  columnWidth_ = 0;
  markDirty();
}

void Panel::markDirty() { glutPostWindowRedisplay(window_); }

void Panel::dock(int parentWidth, int parentHeight) {
  const int previous = glutGetWindow();
  glutSetWindow(window_);
  // X refuses windows of no size; a parent shrunk to a few pixels still gets one.
  glutPositionWindow(0, top_ ? 0 : parentHeight - height_);
  glutReshapeWindow(std::max(1, parentWidth), height_);
  if (previous)
    glutSetWindow(previous);
}

long Panel::redrawCount() { return redraws; }

void Panel::display() {
  ++redraws;
  draw::begin(width_, height_);
  for (int x : bars_) {
    draw::fill(x - 1, margin, 1, height_ - 2 * margin, draw::shadow);
    draw::fill(x, margin, 1, height_ - 2 * margin, draw::highlight);
  }
  for (const auto &s : spinners_) {
    const Spinner::Part pressed =
        hold_.spinner == s.get() ? (hold_.direction > 0 ? Spinner::Part::Up : Spinner::Part::Down)
                                 : Spinner::Part::None;
    s->draw(s.get() == focused_, pressed);
  }
  glutSwapBuffers();
}

// The panel's height is its own; only its width follows the parent.
void Panel::reshape(int width, int) {
  width_ = width;
  // Docking made this window current while it still had its old size, and some GL
  // drivers (Mesa's software one) then read a window's size again only after a swap.
  // Swapping the unchanged picture once lets the redraw fill the new size.
  glutSwapBuffers();
  markDirty();
}

void Panel::userChanged(bool changed) {
  if (changed && mainGfxWindow_)
    glutPostWindowRedisplay(mainGfxWindow_);
  markDirty();
}

void Panel::focus(Spinner *spinner) {
  if (focused_ == spinner)
    return;
  blur();
  focused_ = spinner;
  if (focused_)
    focused_->model().selectAll();
  markDirty();
}

void Panel::blur() {
  if (!focused_)
    return;
  Spinner *was = focused_;
  focused_ = nullptr;
  userChanged(was->model().commit());
}

Spinner *Panel::spinnerAt(int x, int y, Spinner::Part &part) {
  for (const auto &s : spinners_) {
    part = s->partAt(x, y);
    if (part != Spinner::Part::None)
      return s.get();
  }
  part = Spinner::Part::None;
  return nullptr;
}

void Panel::mouse(int button, int state, int x, int y) {
  if (button != GLUT_LEFT_BUTTON)
    return;
  if (state == GLUT_UP) {
    release();
    return;
  }
  Spinner::Part part;
  Spinner *spinner = spinnerAt(x, y, part);
  if (part == Spinner::Part::Box) {
    if (spinner == focused_) {
      spinner->model().placeCaret(spinner->indexAt(x));
      markDirty();
    }
    focus(spinner);
    return;
  }
  blur();
  if (part == Spinner::Part::Up || part == Spinner::Part::Down) {
    hold_ = Hold{};
    hold_.spinner = spinner;
    hold_.direction = part == Spinner::Part::Up ? 1 : -1;
    hold_.pressedAt = hold_.servedAt = now();
    hold_.pressY = y;
    userChanged(spinner->model().step(hold_.direction));
    updateIdle();
  }
}

void Panel::release() {
  if (!hold_.spinner)
    return;
  hold_ = Hold{};
  markDirty();
  updateIdle();
}

void Panel::motion(int, int y) {
  if (!hold_.spinner)
    return;
  if (!hold_.dragging && std::abs(y - hold_.pressY) >= dragThreshold) {
    hold_.dragging = true;
    hold_.dragStart = hold_.spinner->model().value();
  }
  if (hold_.dragging)
    userChanged(hold_.spinner->model().dragFrom(hold_.dragStart, hold_.pressY - y));
}

void Panel::wheel(int direction, int x, int y) {
  Spinner::Part part;
  if (Spinner *spinner = spinnerAt(x, y, part))
    userChanged(spinner->model().step(direction > 0 ? 1 : -1));
}

void Panel::key(unsigned char key) {
  if (!focused_)
    return;
  if (key == '\t') {
    const auto at = std::find_if(spinners_.begin(), spinners_.end(),
                                 [&](const auto &s) { return s.get() == focused_; });
    const std::size_t next =
        (static_cast<std::size_t>(at - spinners_.begin()) + 1) % spinners_.size();
    focus(spinners_[next].get()); // commits the entry on the way
    return;
  }
  userChanged(focused_->model().key(key));
}

void Panel::special(int key) {
  if (focused_)
    userChanged(focused_->model().special(key));
}

bool Panel::anyHeld() {
  return std::any_of(panels.begin(), panels.end(),
                     [](const auto &p) { return p->hold_.spinner && !p->hold_.dragging; });
}

void Panel::serveAll() {
  for (const auto &p : panels)
    p->serveHold();
}

void Panel::serveHold() {
  if (!hold_.spinner || hold_.dragging)
    return;
  const int t = now();
  const double held = (t - hold_.pressedAt) / 1000.0 - repeatDelay;
  if (held > 0) {
    const double rate = std::min(repeatMax, repeatStart * std::pow(repeatGrowth, held));
    // At most a second's worth at once, however long the loop stalled.
    hold_.pending = std::min(hold_.pending + rate * (t - hold_.servedAt) / 1000.0, repeatMax);
    const int steps = static_cast<int>(hold_.pending);
    hold_.pending -= steps;
    if (steps)
      userChanged(hold_.spinner->model().step(hold_.direction * steps));
  }
  hold_.servedAt = t;
}

void Panel::parentReshaped(int parent, int width, int height) {
  for (const auto &p : panels)
    if (p->parent_ == parent)
      p->dock(width, height);
}

void Panel::parentKey(int parent, unsigned char key) {
  for (const auto &p : panels)
    if (p->parent_ == parent && p->focused_)
      p->key(key);
}

void Panel::parentSpecial(int parent, int key) {
  for (const auto &p : panels)
    if (p->parent_ == parent && p->focused_)
      p->special(key);
}

void Panel::parentClicked(int parent) {
  for (const auto &p : panels)
    if (p->parent_ == parent)
      p->blur();
}

} // namespace glui

// GLUI's interface.

namespace {
glui::Panel &self(GLUI *panel) { return *static_cast<glui::Panel *>(panel); }
} // namespace

void GLUI::set_main_gfx_window(int window_id) { self(this).setMainGfxWindow(window_id); }

GLUI_Spinner *GLUI::add_spinner(const GLUI_String &name, int data_type, void *live_var, int id,
                                GLUI_CB callback) {
  const glui::NumberKind kind =
      data_type == GLUI_SPINNER_FLOAT ? glui::NumberKind::Float : glui::NumberKind::Int;
  return self(this).addSpinner(name, kind, live_var, id, callback);
}

void GLUI::add_column(int draw_bar) { self(this).addColumn(draw_bar != 0); }
