#include "glut_backend.h"

#include <GL/freeglut.h>

#include <algorithm>

#include "accessibility.h"
#include "current_window.h"
#include "window_system.h"

namespace glui {

namespace {

void (*programIdle)() = nullptr;

void updateIdle();

PanelWindow *current() { return PanelWindow::ofWindow(glutGetWindow()); }

// A point of the current window on the screen: GLUT gives each window's position in its
// parent, up to the top-level window's on the screen.
Point onScreen(int x, int y) {
  const int window = glutGetWindow();
  const CurrentWindow keep(window);
  Point p{x, y};
  for (int w = window; w; w = glutGet(GLUT_WINDOW_PARENT)) {
    glutSetWindow(w);
    p.x += glutGet(GLUT_WINDOW_X);
    p.y += glutGet(GLUT_WINDOW_Y);
  }
  return p;
}

Event pointerEvent(Event::Kind kind, int x, int y, bool withScreen) {
  Event e;
  e.kind = kind;
  e.time = now();
  e.at = {x, y};
  if (withScreen)
    e.screen = onScreen(x, y);
  return e;
}

// The context menu: GLUT's pop-up menu of the panel's window, attached to the right button
// while the pointer is over a box and holding the entries that can act on that box, as
// its right press leaves it. GLUT opens the menu on the press itself, before any callback
// of the window's, and allows no change to a menu while one is open: the entries are
// brought up to date after each event before, and the press reaches the panel through the
// menu's status.
bool menuInUse = false;
PanelWindow *menuPanel = nullptr; // the panel whose menu is attached

const char *menuLabel(Action action) {
  constexpr const char *labels[] = {"Undo",   "Redo",       "Cut",     "Copy",     "Paste",
                                    "Delete", "Select All", "Step Up", "Step Down"};
  return labels[static_cast<int>(action)];
}

void onMenu(int value);
void onMenuStatus(int status, int, int);

// With the panel's window current.
void updateMenu(PanelWindow &p) {
  if (menuInUse)
    return;
  std::vector<Action> wanted;
  if (const Spinner *box = p.behaviour().boxAt(p.pointer))
    for (Action a : actions)
      if (p.behaviour().availableOn(*box, a))
        wanted.push_back(a);
  if (wanted.empty()) {
    if (p.menuAttached)
      glutDetachMenu(GLUT_RIGHT_BUTTON);
    p.menuAttached = false;
    return;
  }
  // Made at the first need, once the window is on the screen: freeglut for Windows makes
  // the menu's own window with it, and one made before the panel's window had been shown
  // left that window drawn only in part under Wine.
  if (!p.menu) {
    const CurrentWindow keep(glutGetWindow());
    p.menu = glutCreateMenu(onMenu);
    glutMenuStatusFunc(onMenuStatus);
  }
  glutSetMenu(p.menu);
  if (wanted != p.menuEntries) {
    for (int n = glutGet(GLUT_MENU_NUM_ITEMS); n > 0; --n)
      glutRemoveMenuItem(n);
    for (Action a : wanted)
      glutAddMenuEntry(menuLabel(a), static_cast<int>(a));
    p.menuEntries = wanted;
  }
  if (!p.menuAttached)
    glutAttachMenu(GLUT_RIGHT_BUTTON);
  p.menuAttached = true;
  menuPanel = &p;
}

void onMenu(int value) {
  if (menuPanel)
    menuPanel->act(static_cast<Action>(value));
  updateIdle();
}

void onMenuStatus(int status, int, int) {
  menuInUse = status == GLUT_MENU_IN_USE;
  if (menuInUse && menuPanel) {
    Event e;
    e.kind = Event::Kind::RightPress;
    e.time = now();
    e.at = menuPanel->pointer;
    menuPanel->handle(e);
  }
  updateIdle();
}

// Every event may begin or end a hold, and so change whether idle passes are needed.
void send(const Event &e) {
  if (PanelWindow *p = current()) {
    if (e.kind == Event::Kind::Hover || e.kind == Event::Kind::Drag ||
        e.kind == Event::Kind::Press || e.kind == Event::Kind::Wheel)
      p->pointer = e.at;
    p->handle(e);
    updateMenu(*p);
  }
  updateIdle();
}

Event keyEvent(Keystroke key) {
  accessibility::keyTyped(key);
  Event e;
  e.kind = Event::Kind::Key;
  e.time = now();
  e.key = key;
  return e;
}

// The panel's own window.

void onDisplay() {
  if (PanelWindow *p = current())
    p->display();
}
void onReshape(int width, int) {
  if (PanelWindow *p = current())
    p->reshape(width);
}
// The middle button only pastes, on its press.
void onMouse(int button, int state, int x, int y) {
  if (button == GLUT_LEFT_BUTTON)
    send(pointerEvent(state == GLUT_DOWN ? Event::Kind::Press : Event::Kind::Release, x, y, true));
  else if (button == GLUT_MIDDLE_BUTTON && state == GLUT_DOWN)
    send(pointerEvent(Event::Kind::MiddlePress, x, y, true));
}
void onMotion(int x, int y) { send(pointerEvent(Event::Kind::Drag, x, y, true)); }
void onPassiveMotion(int x, int y) { send(pointerEvent(Event::Kind::Hover, x, y, false)); }
// The pointer leaves the panel when it moves off, and also when the window is hidden
// from under it (minimised, another desktop shown): then the button's release goes
// elsewhere.
// An entry is also how the bridge to assistive technology wakes the loop for its requests.
void onEntry(int state) {
  if (state == GLUT_LEFT) {
    send(pointerEvent(Event::Kind::Leave, 0, 0, false));
    return;
  }
  accessibility::serve();
  updateIdle();
}
void onWindowStatus(int state) {
  if (state == GLUT_HIDDEN || state == GLUT_FULLY_COVERED)
    send(pointerEvent(Event::Kind::Hidden, 0, 0, false));
}
// GLUT tells the modifiers held only within the callback that reports the key or button.
bool shiftHeld() { return (glutGetModifiers() & GLUT_ACTIVE_SHIFT) != 0; }
bool ctrlHeld() { return (glutGetModifiers() & GLUT_ACTIVE_CTRL) != 0; }
void onWheel(int, int direction, int x, int y) {
  Event e = pointerEvent(Event::Kind::Wheel, x, y, false);
  e.notches = direction > 0 ? 1 : -1;
  e.ctrl = ctrlHeld();
  send(e);
}
Keystroke decodeCharacter(unsigned char key) {
  return window_system::keyOfCharacter(key, keyFromCharacter(key, shiftHeld(), ctrlHeld()));
}
Keystroke decodeSpecial(int key) { return keyFromGlutSpecial(key, shiftHeld(), ctrlHeld()); }

// A key heard only by the window system's own connection (Shift+Tab) that came before
// this one is done first.
void onKey(unsigned char key, int, int) {
  window_system::keyReported();
  send(keyEvent(decodeCharacter(key)));
}
void onSpecial(int key, int, int) {
  window_system::keyReported();
  send(keyEvent(decodeSpecial(key)));
}

// The parent window.

template <typename Action> void forEachPanelOf(int parent, Action action) {
  for (const auto &p : PanelWindow::all())
    if (p->parent() == parent)
      action(*p);
}

// What GLUT's default reshape does, a viewport that follows the window, and the panels
// docked again.
void onParentReshape(int width, int height) {
  glViewport(0, 0, width, height);
  glutPostRedisplay();
  forEachPanelOf(glutGetWindow(), [&](PanelWindow &p) { p.dock(width, height); });
}
// Keys reach the window under the pointer, or the one with the keyboard focus. Over the
// picture they are the focused box's; with none focused, Tab focuses the first box, as it
// does over the panel, and the other keys are the picture's, which takes none.
void toFocusedBox(Keystroke key) {
  const Event e = keyEvent(key);
  bool focused = false;
  PanelWindow *first = nullptr; // the first panel with a box
  forEachPanelOf(glutGetWindow(), [&](PanelWindow &p) {
    if (p.behaviour().focused()) {
      focused = true;
      p.handle(e);
    } else if (!first && !p.behaviour().spinners().empty()) {
      first = &p;
    }
  });
  if (!focused && first && key.key == Key::Tab)
    first->handle(e);
  updateIdle();
}
void onParentKey(unsigned char key, int, int) {
  window_system::keyReported();
  toFocusedBox(decodeCharacter(key));
}
void onParentSpecial(int key, int, int) {
  window_system::keyReported();
  toFocusedBox(decodeSpecial(key));
}
// Only a button's press is a click: GLUT reports the wheel's notches here too.
void onParentMouse(int button, int state, int, int) {
  if (state != GLUT_DOWN ||
      (button != GLUT_LEFT_BUTTON && button != GLUT_MIDDLE_BUTTON && button != GLUT_RIGHT_BUTTON))
    return;
  Event e;
  e.kind = Event::Kind::ClickOutside;
  e.time = now();
  forEachPanelOf(glutGetWindow(), [&](PanelWindow &p) { p.handle(e); });
  updateIdle();
}

void dispatchIdle() {
  // Another program's request for a selection, a paste's answer or a focus change is
  // taken in at once while the program animates; when nothing has arrived this costs one
  // look at the connection.
  window_system::serve();
  const Ms t = now();
  for (const auto &p : PanelWindow::all())
    p->serve(t);
  if (programIdle)
    programIdle();
  updateIdle(); // a released arrow may leave nothing to serve
}

// The window system beyond GLUT (window_system.h) is served on every idle pass, and from a
// timer when the program has no idle pass to give (hidden, or not animating) while it
// wants serving: while a text is offered to other programs, a paste waits for its answer,
// and while an entry is open, which a loss of the window's focus commits. A box focused
// with no entry open only looks inactive after the loss: that waits for the next pass.
// Otherwise nothing wakes the program. Each wake costs the process
// a switch in and out whatever it then does (some 80 us on an idle virtual machine, more
// on a busy one): 5 a second keep a hidden program well under a thousandth of a core, and
// still commit an entry, or answer another program's paste, within a fifth of a second. A
// paste the user waits for is looked for more often.
constexpr unsigned windowSystemPeriod = 200; // ms
constexpr unsigned pastePeriod = 10;         // ms, while a paste waits
bool windowSystemTimer = false;              // one is set
bool focusWatched = false;

void updateWindowSystem();

void onFocusLost() {
  for (const auto &p : PanelWindow::all())
    p->lostFocus();
  updateIdle();
}

void onFocusGained() {
  for (const auto &p : PanelWindow::all())
    p->gainedFocus();
  updateIdle();
}

// Shift+Tab, which only the window system's own connection hears under X: the focused
// box's, or with none the first panel's, as Tab.
void onBackTab() {
  Event e = keyEvent({Key::Tab, 0, true});
  PanelWindow *target = nullptr;
  for (const auto &p : PanelWindow::all()) {
    if (p->behaviour().focused()) {
      target = p.get();
      break;
    }
    if (!target && !p->behaviour().spinners().empty())
      target = p.get();
  }
  if (target)
    target->handle(e);
  updateIdle();
}

void onWindowSystemTimer(int) {
  windowSystemTimer = false;
  window_system::serve();
  updateWindowSystem();
}

void updateWindowSystem() {
  const PanelWindow *focused = nullptr; // a panel with a box focused
  bool entryOpen = false;
  for (const auto &p : PanelWindow::all()) {
    if (!focused && p->behaviour().focused())
      focused = p.get();
    entryOpen = entryOpen || p->behaviour().entryOpen();
  }
  if ((focused != nullptr) != focusWatched) {
    focusWatched = focused != nullptr;
    if (focused) {
      const CurrentWindow top(topLevelOf(focused->parent()));
      window_system::watchFocus(true, onFocusLost, onFocusGained);
    } else {
      window_system::watchFocus(false, onFocusLost, onFocusGained);
    }
  }
  if (!windowSystemTimer && window_system::wantsServing(entryOpen)) {
    windowSystemTimer = true;
    glutTimerFunc(window_system::pasteWaiting() ? pastePeriod : windowSystemPeriod,
                  onWindowSystemTimer, 0);
  }
}

// Installs the idle handler while there is anything to serve (a program idle function, a
// repeating arrow) and releases GLUT's idle slot otherwise, so an idle program sleeps.
void updateIdle() {
  bool serve = programIdle != nullptr;
  for (const auto &p : PanelWindow::all())
    serve = serve || p->behaviour().repeating();
  glutIdleFunc(serve ? dispatchIdle : nullptr);
  updateWindowSystem();
}

// The handlers of a panel's window, the current one.
void wirePanelWindow() {
  glutDisplayFunc(onDisplay);
  glutReshapeFunc(onReshape);
  glutMouseFunc(onMouse);
  glutMotionFunc(onMotion);
  glutPassiveMotionFunc(onPassiveMotion);
  glutEntryFunc(onEntry);
  glutWindowStatusFunc(onWindowStatus);
  glutMouseWheelFunc(onWheel);
  glutKeyboardFunc(onKey);
  glutSpecialFunc(onSpecial);
}

void wireParent(int parent) {
  const CurrentWindow keep(parent);
  glutReshapeFunc(onParentReshape);
  glutKeyboardFunc(onParentKey);
  glutSpecialFunc(onParentSpecial);
  glutMouseFunc(onParentMouse);
}

} // namespace

Ms now() { return glutGet(GLUT_ELAPSED_TIME); }

PanelWindow &createPanel(int parentWindow, bool top) {
  const auto &panels = PanelWindow::all();
  const bool parentWired = std::any_of(panels.begin(), panels.end(),
                                       [&](const auto &p) { return p->parent() == parentWindow; });
  PanelWindow &panel = PanelWindow::create(parentWindow, top);
  {
    const CurrentWindow own(panel.window());
    wirePanelWindow();
    window_system::watchKeys(onBackTab);
  }
  if (!parentWired)
    wireParent(parentWindow);
  accessibility::start();
  return panel;
}

void setProgramIdle(void (*idle)()) {
  programIdle = idle;
  updateIdle();
}

Keystroke keyFromGlutSpecial(int key, bool shift, bool ctrl) {
  Keystroke k = keyFromGlutSpecial(key);
  k.shift = shift;
  k.ctrl = ctrl;
  return k;
}

Keystroke keyFromGlutSpecial(int key) {
  switch (key) {
  case GLUT_KEY_LEFT:
    return {Key::Left};
  case GLUT_KEY_RIGHT:
    return {Key::Right};
  case GLUT_KEY_HOME:
    return {Key::Home};
  case GLUT_KEY_END:
    return {Key::End};
  case GLUT_KEY_UP:
    return {Key::Up};
  case GLUT_KEY_DOWN:
    return {Key::Down};
  case GLUT_KEY_PAGE_UP:
    return {Key::PageUp};
  case GLUT_KEY_PAGE_DOWN:
    return {Key::PageDown};
  case GLUT_KEY_DELETE:
    return {Key::Delete};
  case GLUT_KEY_INSERT:
    return {Key::Insert};
  default:
    return {};
  }
}

} // namespace glui
