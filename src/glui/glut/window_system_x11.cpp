#include "window_system.h"

#include "xsettings.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstring>
#include <deque>
#include <iterator>
#include <optional>
#include <string>

// freeglut reads its own connection to the X server, selects no focus events on its
// windows, drops the requests for a selection, turns Shift+Tab (ISO_Left_Tab) into no key
// at all and offers no hook for events. So the toolkit opens a connection of its own to the
// same server, on first need: there a small window of its own owns the selections and
// receives the answers to its requests, and the top-level window's focus changes and the
// keys pressed over the panel are selected (any number of clients may select a window's
// keys). Nothing reads that connection by itself: serve() reads what has arrived and never
// waits, on every idle pass of the program and from a timer while there is none.
//
// A paste asks and returns; the answer is taken in by serve() when it comes, in parts
// (INCR) if the owner sends it so, and handed on, or dropped after pasteWait. The
// desktop's pointer settings are asked for over the same connection at each press, from
// the XSETTINGS manager's window, with nothing watched in between.

namespace glui::window_system {

namespace {

constexpr auto pasteWait = std::chrono::seconds(2);

// The paste waiting for its answer.
struct Paste {
  bool waiting = false;
  Atom selection = None, target = None, property = None;
  Time stamp = CurrentTime;
  std::chrono::steady_clock::time_point deadline;
  bool incremental = false; // the text comes in parts, each a new value of the property
  std::string text;         // of the parts so far
  void (*pasted)(const std::string &) = nullptr;
};

struct Connection {
  Display *display = nullptr;
  Window own = None;             // owns the selections, receives the pastes' answers
  Window watched = None;         // the top-level window whose focus is watched
  Window keys[2] = {None, None}; // the panel's window and its top-level, whose keys are heard
  Atom clipboard = None, utf8 = None, text = None, targets = None, incr = None, stamp = None;
  Atom settingsManager = None, settings = None; // the desktop's XSETTINGS, of this screen
  // The properties that take the pastes' answers, one after the other: an owner that still
  // sends the parts of a paste given up writes into one that no paste reads for a while.
  Atom pastes[8] = {};
  std::size_t nextPaste = 0;
  std::optional<std::string> offered[2]; // what this program owns, a selection each
  Paste asked;
  // The keys heard over the panel in their order, Shift+Tab among those GLUT reports, so
  // that each Shift+Tab is done between the keys GLUT reports before and after it: GLUT's
  // connection and this one are read apart.
  struct Heard {
    bool backTab; // or a key GLUT reports
    std::chrono::steady_clock::time_point at;
  };
  std::deque<Heard> heard;
};

Connection *connection = nullptr; // opened on first need; null where it could not be
bool opened = false;
bool watching = false;
void (*onLost)() = nullptr;
void (*onGained)() = nullptr;
void (*onBackTab)() = nullptr;

XErrorHandler previousHandler = nullptr;

// A window that goes while it is answered (a requestor that ended) is no fault of the
// program: errors on the toolkit's own connection are dropped, others go to whoever
// handled them before.
int onError(Display *display, XErrorEvent *error) {
  if (connection && display == connection->display)
    return 0;
  return previousHandler ? previousHandler(display, error) : 0;
}

Connection *open() {
  if (opened)
    return connection;
  Display *glutDisplay = glXGetCurrentDisplay();
  if (!glutDisplay)
    return nullptr; // no window yet: try again later
  opened = true;
  Display *display = XOpenDisplay(XDisplayString(glutDisplay));
  if (!display)
    return nullptr;
  auto *c = new Connection; // lives as long as the process
  c->display = display;
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  c->own = XCreateWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, InputOnly,
                         CopyFromParent, CWOverrideRedirect, &attributes);
  c->clipboard = XInternAtom(display, "CLIPBOARD", False);
  c->utf8 = XInternAtom(display, "UTF8_STRING", False);
  c->text = XInternAtom(display, "TEXT", False);
  c->targets = XInternAtom(display, "TARGETS", False);
  c->incr = XInternAtom(display, "INCR", False);
  for (std::size_t k = 0; k < std::size(c->pastes); ++k)
    c->pastes[k] = XInternAtom(display, ("GLUI_PASTE_" + std::to_string(k)).c_str(), False);
  c->stamp = XInternAtom(display, "GLUI_TIME", False);
  const std::string manager = "_XSETTINGS_S" + std::to_string(DefaultScreen(display));
  c->settingsManager = XInternAtom(display, manager.c_str(), False);
  c->settings = XInternAtom(display, "_XSETTINGS_SETTINGS", False);
  XSelectInput(display, c->own, PropertyChangeMask); // for the server's time, below
  connection = c;
  previousHandler = XSetErrorHandler(onError);
  return c;
}

Atom atomOf(const Connection &c, Selection selection) {
  return selection == Selection::Clipboard ? c.clipboard : XA_PRIMARY;
}

std::optional<std::string> *offeredAs(Connection &c, Atom selection) {
  if (selection == c.clipboard)
    return &c.offered[0];
  if (selection == XA_PRIMARY)
    return &c.offered[1];
  return nullptr;
}

// The text as Latin-1 (X's STRING), which holds its ASCII as it is.
std::string latin1(const std::string &utf8) {
  std::string out;
  for (char ch : utf8)
    if ((static_cast<unsigned char>(ch) & 0xc0) != 0x80) // one character per lead byte
      out += static_cast<unsigned char>(ch) < 0x80 ? ch : '?';
  return out;
}

std::string utf8FromLatin1(const std::string &latin) {
  std::string out;
  for (char ch : latin) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x80) {
      out += ch;
    } else {
      out += static_cast<char>(0xc0 | (byte >> 6));
      out += static_cast<char>(0x80 | (byte & 0x3f));
    }
  }
  return out;
}

// The first pasteLimit characters of a UTF-8 text, and one more if it has more: a paste
// that long is refused whole, and needs no more to be told.
std::string firstCharacters(const std::string &utf8) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i)
    if ((static_cast<unsigned char>(utf8[i]) & 0xc0) != 0x80 && characters++ == pasteLimit + 1)
      return utf8.substr(0, i);
  return utf8;
}

void answer(Connection &c, const XSelectionRequestEvent &request) {
  XEvent reply{};
  XSelectionEvent &notify = reply.xselection;
  notify.type = SelectionNotify;
  notify.display = request.display;
  notify.requestor = request.requestor;
  notify.selection = request.selection;
  notify.target = request.target;
  notify.time = request.time;
  notify.property = None; // refused, unless answered below
  const Atom property = request.property != None ? request.property : request.target;
  const std::optional<std::string> *offered = offeredAs(c, request.selection);
  if (offered && *offered && request.owner == c.own) {
    if (request.target == c.targets) {
      const Atom list[] = {c.targets, c.utf8, XA_STRING, c.text};
      XChangeProperty(c.display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char *>(list), 4);
      notify.property = property;
    } else if (request.target == c.utf8 || request.target == XA_STRING ||
               request.target == c.text) {
      const std::string bytes = request.target == c.utf8 ? **offered : latin1(**offered);
      const Atom type = request.target == c.utf8 ? c.utf8 : XA_STRING;
      XChangeProperty(c.display, request.requestor, property, type, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char *>(bytes.data()),
                      static_cast<int>(bytes.size()));
      notify.property = property;
    }
  }
  XSendEvent(c.display, request.requestor, False, NoEventMask, &reply);
}

// A change of the window's focus, not a keyboard grab by a menu or the window manager, nor
// the focus moving within the window, into one of its own subwindows or out of one. A
// FocusIn caused by the pointer (NotifyPointer: the focus is PointerRoot and the pointer is
// over the window) does bring the keys back, as with focus-follows-pointer or no window
// manager; when a window manager shows the desktop it leaves the focus so only for a moment
// before it unmaps the window, and the unmapping is the loss (handleEvents).
bool isChange(const XFocusChangeEvent &e) {
  if (e.type == FocusIn && e.detail == NotifyPointerRoot)
    return false;
  return e.mode != NotifyGrab && e.mode != NotifyUngrab && e.detail != NotifyInferior;
}

void finishPaste(Connection &c, std::optional<std::string> text) {
  Paste &p = c.asked;
  p.waiting = false;
  if (text && p.pasted)
    p.pasted(firstCharacters(*text));
}

// Reads the property that carries the paste's answer, deleting it (which asks the owner of
// an incremental transfer for its next part), as UTF-8; none when it holds no text.
std::optional<std::string> readAnswer(Connection &c, Atom &type) {
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  // Four bytes a unit: enough for pasteLimit characters of UTF-8 and one more.
  if (XGetWindowProperty(c.display, c.own, c.asked.property, 0, pasteLimit + 1, True,
                         AnyPropertyType, &type, &format, &count, &after, &data) != Success)
    return std::nullopt;
  std::optional<std::string> text;
  if (format == 8 && data)
    text = std::string(reinterpret_cast<const char *>(data), count);
  else if (type != c.incr)
    text = std::string();
  if (data)
    XFree(data);
  if (text && type == XA_STRING)
    text = utf8FromLatin1(*text);
  return text;
}

// The answer to the paste's request. An answer to an earlier request, which its owner sent
// too late, is passed over; so is one that carries no time (CurrentTime), which an owner
// should not send. An owner of older ways may offer Latin-1 only: then that is asked for.
void answered(Connection &c, const XSelectionEvent &e) {
  Paste &p = c.asked;
  if (!p.waiting || p.incremental || e.selection != p.selection || e.target != p.target ||
      e.time != p.stamp)
    return;
  if (e.property == None) {
    if (p.target != c.utf8)
      return finishPaste(c, std::nullopt);
    p.target = XA_STRING;
    XConvertSelection(c.display, p.selection, p.target, p.property, c.own, p.stamp);
    return;
  }
  Atom type = None;
  std::optional<std::string> text = readAnswer(c, type);
  if (type == c.incr) { // deleted above: the first part follows
    p.incremental = true;
    p.text.clear();
    return;
  }
  finishPaste(c, std::move(text));
}

// A part of an incremental answer, the empty one last. Past the limit the rest is not
// waited for: the text is refused whole anyway.
void partArrived(Connection &c, const XPropertyEvent &e) {
  Paste &p = c.asked;
  if (!p.waiting || !p.incremental || e.atom != p.property || e.state != PropertyNewValue)
    return;
  Atom type = None;
  const std::optional<std::string> part = readAnswer(c, type);
  if (!part)
    return finishPaste(c, std::nullopt);
  p.text += *part;
  if (part->empty() || firstCharacters(p.text).size() < p.text.size())
    finishPaste(c, std::move(p.text));
}

// Whether GLUT reports the key: as a character, or as one of its special keys, which
// freeglut's include Shift, Ctrl and Alt.
bool glutReports(KeySym key, int characters) {
  return characters > 0 || (key >= XK_F1 && key <= XK_F12) || (key >= XK_Home && key <= XK_End) ||
         key == XK_Insert || key == XK_Delete || key == XK_Num_Lock ||
         (key >= XK_KP_Home && key <= XK_KP_Delete) || (key >= XK_Shift_L && key <= XK_Control_R) ||
         key == XK_Alt_L || key == XK_Alt_R;
}

void keyPressed(Connection &c, XKeyEvent &e) {
  if (e.window != c.keys[0] && e.window != c.keys[1])
    return;
  KeySym key = NoSymbol;
  char text[8];
  const int characters = XLookupString(&e, text, sizeof text, &key, nullptr);
  const bool backTab = key == XK_ISO_Left_Tab;
  if (backTab || glutReports(key, characters))
    c.heard.push_back({backTab, std::chrono::steady_clock::now()});
}

// Does the Shift+Tabs heard before the first key GLUT has still to report. A key GLUT
// should have reported long since never comes from it after all (a key it has no name
// for) and holds up nothing.
void doBackTabs(Connection &c) {
  const auto longSince = std::chrono::steady_clock::now() - std::chrono::milliseconds(100);
  while (!c.heard.empty() && (c.heard.front().backTab || c.heard.front().at < longSince)) {
    const bool backTab = c.heard.front().backTab;
    c.heard.pop_front();
    if (backTab && onBackTab)
      onBackTab();
  }
}

// Handles the events that have arrived, never waiting for more; says whether the watched
// window's focus changed among them and how: lost (false) or back (true).
std::optional<bool> handleEvents(Connection &c) {
  std::optional<bool> focus;
  while (XPending(c.display)) {
    XEvent e;
    XNextEvent(c.display, &e);
    if (e.type == SelectionRequest) {
      answer(c, e.xselectionrequest);
    } else if (e.type == SelectionClear) {
      // The loss of an earlier offer may come after the program took the selection again.
      const Atom selection = e.xselectionclear.selection;
      std::optional<std::string> *offered = offeredAs(c, selection);
      if (offered && XGetSelectionOwner(c.display, selection) != c.own)
        offered->reset();
    } else if (e.type == SelectionNotify && e.xselection.requestor == c.own) {
      answered(c, e.xselection);
    } else if (e.type == PropertyNotify && e.xproperty.window == c.own) {
      partArrived(c, e.xproperty);
    } else if (e.type == KeyPress) {
      keyPressed(c, e.xkey);
    } else if ((e.type == FocusOut || e.type == FocusIn) && e.xfocus.window == c.watched &&
               isChange(e.xfocus)) {
      focus = e.type == FocusIn;
    } else if (e.type == UnmapNotify && e.xunmap.window == c.watched) {
      focus = false; // minimised, or hidden as the desktop is shown: no keys reach it
    }
  }
  if (c.asked.waiting && std::chrono::steady_clock::now() > c.asked.deadline)
    finishPaste(c, std::nullopt);
  XFlush(c.display);
  return focus;
}

// The server's time now, from the change it reports of a property of the toolkit's window:
// a request stamped with it is told from an earlier one by its answer, which carries it. A
// round trip to the server alone, which answers at once; the events that come before its
// answer are handled as serve() would.
Time serverTime(Connection &c) {
  XChangeProperty(c.display, c.own, c.stamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
  XEvent e;
  do // the other changes of the window's properties (a paste's answers) mean nothing now
    XWindowEvent(c.display, c.own, PropertyChangeMask, &e);
  while (e.xproperty.atom != c.stamp);
  return e.xproperty.time;
}

// The event mask of the toolkit's connection on a window of the program's.
long maskOf(const Connection &c, Window window) {
  long mask = NoEventMask;
  if (window != None && window == c.watched)
    mask |= FocusChangeMask | StructureNotifyMask;
  if (window != None && (window == c.keys[0] || window == c.keys[1]))
    mask |= KeyPressMask;
  return mask;
}

Window topLevelOf(Display *display, Window window) {
  for (;;) {
    Window root = None, parent = None, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
      return window;
    if (children)
      XFree(children);
    if (parent == root || parent == None)
      return window;
    // GLUT's top-level window, not the window manager's frame around it.
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char *data = nullptr;
    const Atom state = XInternAtom(display, "WM_STATE", True);
    if (state != None &&
        XGetWindowProperty(display, window, state, 0, 0, False, AnyPropertyType, &type, &format,
                           &items, &after, &data) == Success &&
        type != None) {
      if (data)
        XFree(data);
      return window;
    }
    if (data)
      XFree(data);
    window = parent;
  }
}

// Whether the keys go to the watched window: it or a window inside it has the focus, or
// the focus follows the pointer (PointerRoot) and the pointer is over it, shown. A window
// over it is not looked for: the watch starts on a click or a key the window had.
bool holdsFocus(Connection &c) {
  Window focus = None;
  int revert = 0;
  XGetInputFocus(c.display, &focus, &revert);
  if (focus == PointerRoot) {
    Window root = None, child = None;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned buttons = 0;
    XWindowAttributes a;
    return XQueryPointer(c.display, c.watched, &root, &child, &rootX, &rootY, &x, &y, &buttons) &&
           XGetWindowAttributes(c.display, c.watched, &a) && a.map_state == IsViewable && x >= 0 &&
           y >= 0 && x < a.width && y < a.height;
  }
  for (Window w = focus; w != None;) {
    if (w == c.watched)
      return true;
    Window root = None, parent = None, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(c.display, w, &root, &parent, &children, &count))
      return false;
    if (children)
      XFree(children);
    w = parent == root ? None : parent;
  }
  return false;
}

} // namespace

void offer(Selection selection, const std::string &text) {
  Connection *c = open();
  if (!c)
    return;
  const Atom atom = atomOf(*c, selection);
  XSetSelectionOwner(c->display, atom, c->own, CurrentTime);
  std::optional<std::string> &offered = *offeredAs(*c, atom);
  if (XGetSelectionOwner(c->display, atom) == c->own)
    offered = text;
  else
    offered.reset();
}

void withdraw(Selection selection) {
  Connection *c = open();
  if (!c)
    return;
  const Atom atom = atomOf(*c, selection);
  offeredAs(*c, atom)->reset();
  if (XGetSelectionOwner(c->display, atom) == c->own)
    XSetSelectionOwner(c->display, atom, None, CurrentTime);
  XFlush(c->display);
}

void requestText(Selection selection, void (*pasted)(const std::string &)) {
  Connection *c = open();
  if (!c)
    return;
  const Atom atom = atomOf(*c, selection);
  const std::optional<std::string> &offered = *offeredAs(*c, atom);
  if (offered && XGetSelectionOwner(c->display, atom) == c->own) {
    c->asked.waiting = false;
    pasted(firstCharacters(*offered));
    return;
  }
  Paste &p = c->asked;
  p = Paste{};
  p.selection = atom;
  p.target = c->utf8;
  p.pasted = pasted;
  p.stamp = serverTime(*c);
  p.deadline = std::chrono::steady_clock::now() + pasteWait;
  p.waiting = true;
  p.property = c->pastes[c->nextPaste++ % std::size(c->pastes)];
  XDeleteProperty(c->display, c->own, p.property); // what an earlier owner left there
  XConvertSelection(c->display, atom, p.target, p.property, c->own, p.stamp);
  XFlush(c->display);
}

// Looked up afresh each time, with no watch on the manager: its owner, then its property,
// two round trips to the server, so that a press follows what the desktop says now. A
// property of another type or format, or longer than any list of settings, is no list.
PointerSettings pointerSettings() {
  Connection *c = open();
  if (!c)
    return {};
  const Window owner = XGetSelectionOwner(c->display, c->settingsManager);
  if (owner == None)
    return {};
  constexpr long longest = 16384; // in units of four bytes: 64 KiB
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  // An owner gone meanwhile fails the request, and its error is dropped (onError).
  const int status = XGetWindowProperty(c->display, owner, c->settings, 0, longest, False,
                                        c->settings, &type, &format, &count, &after, &data);
  PointerSettings settings;
  if (status == Success && type == c->settings && format == 8 && after == 0 && data)
    settings = xsettings::pointerSettings(data, count);
  if (data)
    XFree(data);
  return settings;
}

bool pasteWaiting() { return connection && connection->asked.waiting; }

void watchKeys(void (*backTab)()) {
  onBackTab = backTab;
  Connection *c = open();
  const GLXDrawable window = glXGetCurrentDrawable();
  if (!c || window == None)
    return;
  c->keys[0] = window;
  c->keys[1] = topLevelOf(c->display, window);
  for (Window w : c->keys)
    XSelectInput(c->display, w, maskOf(*c, w));
  XFlush(c->display);
}

void setMinimumSize(int width, int height) {
  Connection *c = open();
  const GLXDrawable window = glXGetCurrentDrawable();
  if (!c || window == None)
    return;
  XSizeHints hints{};
  long supplied = 0;
  XGetWMNormalHints(c->display, window, &hints, &supplied);
  hints.flags |= PMinSize;
  hints.min_width = width;
  hints.min_height = height;
  XSetWMNormalHints(c->display, window, &hints);
  XFlush(c->display);
}

void watchFocus(bool watch, void (*lost)(), void (*gained)()) {
  onLost = lost;
  onGained = gained;
  if (watch == watching)
    return;
  watching = watch;
  Connection *c = open();
  if (!c)
    return;
  // Unwatched, the window's focus changes are not selected: nobody reads the connection
  // then, and they would pile up on it.
  const Window was = c->watched;
  c->watched = None;
  if (watch) {
    const GLXDrawable window = glXGetCurrentDrawable();
    if (window == None)
      return;
    c->watched = window;
    XSelectInput(c->display, window, maskOf(*c, window));
    handleEvents(*c); // what happened before the watch began is past
    // but not where it left the focus: it may have come back while nobody watched.
    if (holdsFocus(*c) && onGained)
      onGained();
  }
  if (was != None && was != c->watched)
    XSelectInput(c->display, was, maskOf(*c, was));
  XFlush(c->display);
}

namespace {

void takeIn(Connection &c) {
  const std::optional<bool> focus = handleEvents(c);
  if (focus && watching && (*focus ? onGained : onLost))
    (*focus ? onGained : onLost)();
}

} // namespace

void serve() {
  if (!connection)
    return;
  takeIn(*connection);
  doBackTabs(*connection);
}

void keyReported() {
  if (!connection)
    return;
  Connection &c = *connection;
  takeIn(c);
  while (!c.heard.empty() && c.heard.front().backTab) {
    c.heard.pop_front();
    if (onBackTab)
      onBackTab();
  }
  if (!c.heard.empty())
    c.heard.pop_front(); // the key GLUT reports
}

bool wantsServing(bool focusLossMatters) {
  return connection && ((watching && focusLossMatters) || connection->offered[0] ||
                        connection->offered[1] || connection->asked.waiting);
}

Keystroke keyOfCharacter(unsigned char, Keystroke decoded) { return decoded; }

} // namespace glui::window_system
