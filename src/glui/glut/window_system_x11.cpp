#include "window_system.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstring>
#include <optional>

// freeglut reads its own connection to the X server, selects no focus events on its
// windows, drops the requests for a selection and offers no hook for events. So the
// toolkit opens a connection of its own to the same server, on first need: there a small
// window of its own owns the selections and receives the answers to its requests, and the
// top-level window's focus changes are selected. Nothing reads that connection by itself:
// serve() reads it, from a timer that runs only while something is offered or watched.

namespace glui::window_system {

namespace {

constexpr auto pasteWait = std::chrono::milliseconds(200);

struct Connection {
  Display *display = nullptr;
  Window own = None;     // owns the selections, receives the pastes' answers
  Window watched = None; // the top-level window whose focus is watched
  Atom clipboard = None, utf8 = None, text = None, targets = None, incr = None, paste = None,
       stamp = None;
  std::optional<std::string> offered[2]; // what this program owns, a selection each
};

Connection *connection = nullptr; // opened on first need; null where it could not be
bool opened = false;
bool watching = false;
void (*onLost)() = nullptr;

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
  c->paste = XInternAtom(display, "GLUI_PASTE", False);
  c->stamp = XInternAtom(display, "GLUI_TIME", False);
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
// the focus moving within the window, into one of its own subwindows or out of one.
bool isChange(const XFocusChangeEvent &e) {
  return e.mode != NotifyGrab && e.mode != NotifyUngrab && e.detail != NotifyInferior;
}

// Handles the events waiting; says whether the watched window lost the focus among them and
// did not get it back. Focus given to the window while the pointer is in it and the focus
// follows the pointer (PointerRoot) comes as a loss and a gain at once.
bool handleEvents(Connection &c) {
  bool lost = false;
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
    } else if ((e.type == FocusOut || e.type == FocusIn) && e.xfocus.window == c.watched &&
               isChange(e.xfocus)) {
      lost = e.type == FocusOut;
    }
  }
  XFlush(c.display);
  return lost;
}

// The server's time now, from the change it reports of a property of the toolkit's window:
// a request stamped with it is told from an earlier one by its answer, which carries it.
Time serverTime(Connection &c) {
  XChangeProperty(c.display, c.own, c.stamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
  XEvent e;
  do // the other changes of the window's properties (a paste's answers) mean nothing now
    XWindowEvent(c.display, c.own, PropertyChangeMask, &e);
  while (e.xproperty.atom != c.stamp);
  return e.xproperty.time;
}

// Waits for the answer to the paste's request, at most until the deadline. An answer to an
// earlier request, which its owner sent too late, is passed over; so is one that carries
// no time (CurrentTime), which an owner should not send.
bool awaitAnswer(Connection &c, Atom selection, Atom target, Time stamp,
                 std::chrono::steady_clock::time_point deadline, XSelectionEvent &answer) {
  for (;;) {
    XEvent e;
    while (XCheckTypedWindowEvent(c.display, c.own, SelectionNotify, &e))
      if (e.xselection.selection == selection && e.xselection.target == target &&
          e.xselection.time == stamp) {
        answer = e.xselection;
        return true;
      }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
      return false;
    pollfd fd{ConnectionNumber(c.display), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(left.count()) + 1);
  }
}

// The selection's text in the given form (UTF8_STRING or STRING), or none when the owner
// refuses it, sends it in parts or does not answer by the deadline.
std::optional<std::string> request(Connection &c, Atom selection, Atom target, Time stamp,
                                   std::chrono::steady_clock::time_point deadline) {
  XConvertSelection(c.display, selection, target, c.paste, c.own, stamp);
  XFlush(c.display);
  XSelectionEvent answer{};
  if (!awaitAnswer(c, selection, target, stamp, deadline, answer) || answer.property == None)
    return std::nullopt;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  // Four bytes a unit: enough for pasteLimit characters of UTF-8, whatever follows.
  if (XGetWindowProperty(c.display, c.own, c.paste, 0, pasteLimit, False, AnyPropertyType, &type,
                         &format, &count, &after, &data) != Success)
    return std::nullopt;
  std::optional<std::string> text;
  // An incremental transfer begins once the property is deleted; left alone, it never
  // does, and its owner gives up in its own time.
  if (type != c.incr) {
    if (format == 8 && data)
      text = std::string(reinterpret_cast<const char *>(data), count);
    XDeleteProperty(c.display, c.own, c.paste);
    XFlush(c.display);
  }
  if (data)
    XFree(data);
  if (text && type == XA_STRING)
    text = utf8FromLatin1(*text);
  return text;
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

std::string take(Selection selection) {
  Connection *c = open();
  if (!c)
    return {};
  const Atom atom = atomOf(*c, selection);
  const std::optional<std::string> &offered = *offeredAs(*c, atom);
  if (offered && XGetSelectionOwner(c->display, atom) == c->own)
    return firstCharacters(*offered);
  // A late answer to an earlier paste is not this one's.
  XEvent stale;
  while (XCheckTypedWindowEvent(c->display, c->own, SelectionNotify, &stale) ||
         XCheckTypedWindowEvent(c->display, c->own, PropertyNotify, &stale)) {
  }
  const auto deadline = std::chrono::steady_clock::now() + pasteWait;
  const Time stamp = serverTime(*c);
  std::optional<std::string> text = request(*c, atom, c->utf8, stamp, deadline);
  if (!text) // an owner of older ways may offer Latin-1 only
    text = request(*c, atom, XA_STRING, stamp, deadline);
  return text ? firstCharacters(*text) : std::string();
}

void watchFocus(bool watch, void (*lost)()) {
  onLost = lost;
  if (watch == watching)
    return;
  watching = watch;
  Connection *c = open();
  if (!c)
    return;
  // Unwatched, the window's focus changes are not selected: nobody reads the connection
  // then, and they would pile up on it.
  if (!watch) {
    if (c->watched != None)
      XSelectInput(c->display, c->watched, NoEventMask);
    c->watched = None;
    XFlush(c->display);
    return;
  }
  const GLXDrawable window = glXGetCurrentDrawable();
  if (window == None)
    return;
  c->watched = window;
  XSelectInput(c->display, window, FocusChangeMask);
  handleEvents(*c); // what happened before the watch began is past
}

void serve() {
  if (connection && handleEvents(*connection) && watching && onLost)
    onLost();
}

bool wantsServing() {
  return connection && (watching || connection->offered[0] || connection->offered[1]);
}

} // namespace glui::window_system
