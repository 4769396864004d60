#include "accessibility.h"

// The toolkit's own before X's, whose macros (None) would take its names.
#include "accessibility_atk_objects.h"
#include "accessibility_bus.h"
#include "accessible_panel.h"
#include "current_window.h"
#include "panel_window.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <atk-bridge.h>
#include <dlfcn.h>
#include <pthread.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// AT-SPI through ATK and its bridge to the accessibility bus, as GTK offers it.
//
// freeglut's loop sleeps on its own X connection and can wait on nothing else, so the
// bridge and GLib's main loop run on a thread of their own, started only when the bus is
// there. The two threads share nothing but two queues: GLUT's thread posts what the panels
// hold after each change, and the keys typed, which the bridge's thread keeps and answers
// every question from; the bridge's thread queues a screen reader's requests and wakes
// GLUT's loop with an EnterNotify sent to the panel's window, which freeglut hands to the
// panel's entry callback. Where things are on the screen is asked of the X server when a
// screen reader asks, so that moving the window needs telling nobody.
//
// The libraries are loaded only once the bus is found (a desktop without one loads none
// of them), and their calls are taken from them by name: the program does not link them.

namespace glui::accessibility {

namespace {

template <typename Call> bool resolve(void *library, const char *name, Call &call) {
  call = reinterpret_cast<Call>(dlsym(library, name));
  return call != nullptr;
}

// The bridge brings ATK, GObject and GLib with it: their calls are found through it.
bool loadLibraries() {
  void *bridge = dlopen("libatk-bridge-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!bridge)
    return false;
  bool all = true;
#define TAVREL_RESOLVE(name) all &= resolve(bridge, #name, lib.name##_);
  TAVREL_ATK_CALLS(TAVREL_RESOLVE)
#undef TAVREL_RESOLVE
  return all;
}

// What crosses from GLUT's thread to the bridge's.
struct Update {
  std::size_t panel = 0;
  Window window = None, topLevel = None; // the panel's X window and its top-level one
  std::vector<AccessibleSpinButton> buttons;
  std::vector<AccessibleEvent> events;
};
struct Typed {
  Keystroke key;
  std::uint32_t time = 0; // ms
};

// And back: the requests (accessibility_atk_objects.h). The bridge's thread runs until the
// process ends, past the destructors of statics: what it uses is never destroyed.
std::mutex &lock = *new std::mutex; // guards the three queues and `posted`
std::vector<Update> &updates = *new std::vector<Update>;
std::vector<Typed> &keys = *new std::vector<Typed>;
std::vector<Request> &requests = *new std::vector<Request>;
bool posted = false; // a drain of the first two is on its way to the bridge's thread

// ---- GLUT's thread ----

bool running = false;
struct Watched {
  std::unique_ptr<AccessiblePanel> tree;
  std::vector<AccessibleSpinButton> sent;
  Window window = None, topLevel = None;
  bool first = true;
};
std::vector<Watched> watched; // by the index of the panel in PanelWindow::all()

void post();

Window xWindowOf(int glutWindow) {
  const CurrentWindow keep(glutWindow);
  return static_cast<Window>(glXGetCurrentDrawable());
}

} // namespace

// ---- The bridge's thread ----

void ask(const Request &request) {
  if (request.panel >= panels.size())
    return;
  {
    const std::lock_guard<std::mutex> guard(lock);
    requests.push_back(request);
  }
  XEvent e{};
  e.xcrossing.type = EnterNotify;
  e.xcrossing.window = panels[request.panel].window;
  e.xcrossing.root = DefaultRootWindow(display);
  e.xcrossing.mode = NotifyNormal;
  e.xcrossing.detail = NotifyAncestor;
  e.xcrossing.same_screen = True;
  XSendEvent(display, e.xcrossing.window, False, NoEventMask, &e);
  XFlush(display);
}

namespace {

// The keys as X names them, which a screen reader expects.
unsigned keysymOf(const Keystroke &k) {
  switch (k.key) {
  case Key::Character:
    return static_cast<unsigned char>(k.character);
  case Key::Backspace:
    return XK_BackSpace;
  case Key::Delete:
    return XK_Delete;
  case Key::Escape:
    return XK_Escape;
  case Key::Enter:
    return XK_Return;
  case Key::Tab:
    return XK_Tab;
  case Key::Left:
    return XK_Left;
  case Key::Right:
    return XK_Right;
  case Key::Home:
    return XK_Home;
  case Key::End:
    return XK_End;
  case Key::Up:
    return XK_Up;
  case Key::Down:
    return XK_Down;
  case Key::PageUp:
    return XK_Page_Up;
  case Key::PageDown:
    return XK_Page_Down;
  case Key::Insert:
    return XK_Insert;
  case Key::Unused:
    break;
  }
  return NoSymbol;
}

// GLUT reports a key once, as it goes down: the listeners hear it go down and up.
void forward(const Typed &typed) {
  const unsigned keysym = keysymOf(typed.key);
  if (keysym == NoSymbol)
    return;
  char text[2] = {typed.key.key == Key::Character ? typed.key.character : '\0', '\0'};
  AtkKeyEventStruct e{};
  e.state = (typed.key.shift ? ShiftMask : 0u) | (typed.key.ctrl ? ControlMask : 0u);
  e.keyval = keysym;
  e.length = text[0] ? 1 : 0;
  e.string = text;
  e.keycode = XKeysymToKeycode(display, keysym);
  e.timestamp = typed.time;
  for (int type : {ATK_KEY_EVENT_PRESS, ATK_KEY_EVENT_RELEASE}) {
    e.type = type;
    for (const auto &[listener, data] : keyListeners)
      if (listener)
        listener(&e, data);
  }
}

void emitFocus(Node *n, bool focused) {
  lib.atk_object_notify_state_change_(&n->parent, ATK_STATE_FOCUSED, focused);
}

void emit(PanelNode &p, const AccessibleEvent &e) {
  if (e.index >= p.objects.size())
    return;
  Node *n = p.objects[e.index];
  const AccessibleSpinButton &b = p.buttons[e.index];
  const gint at = static_cast<gint>(e.at);
  switch (e.kind) {
  case AccessibleEvent::Kind::FocusLost:
    emitFocus(n, false);
    break;
  case AccessibleEvent::Kind::FocusGained:
    emitFocus(n, true);
    break;
  case AccessibleEvent::Kind::Value:
    lib.g_object_notify_(reinterpret_cast<GObject *>(n), "accessible-value");
    lib.g_signal_emit_by_name_(n, "value-changed", b.value, nullptr);
    break;
  case AccessibleEvent::Kind::Text:
    if (!e.removed.empty())
      lib.g_signal_emit_by_name_(n, "text-remove", at, static_cast<gint>(e.removed.size()),
                                 e.removed.c_str());
    if (!e.inserted.empty())
      lib.g_signal_emit_by_name_(n, "text-insert", at, static_cast<gint>(e.inserted.size()),
                                 e.inserted.c_str());
    break;
  case AccessibleEvent::Kind::Caret:
    lib.g_signal_emit_by_name_(n, "text-caret-moved", at);
    break;
  case AccessibleEvent::Kind::Selection:
    lib.g_signal_emit_by_name_(n, "text-selection-changed");
    break;
  }
}

// The frame's name is the window's title, read once the window is known.
void readTitle() {
  char *name = nullptr;
  if (XFetchName(display, topLevel, &name) && name) {
    title = name;
    XFree(name);
  }
}

void apply(Update &u) {
  if (topLevel == None && u.topLevel != None) {
    topLevel = u.topLevel;
    readTitle();
  }
  while (panels.size() <= u.panel) {
    PanelNode p;
    const std::size_t index = panels.size();
    p.object = newNode(Role::Panel, &frame->parent, index, 0);
    panels.push_back(p);
    lib.g_signal_emit_by_name_(frame, "children-changed::add", static_cast<guint>(index), p.object);
  }
  PanelNode &p = panels[u.panel];
  p.window = u.window;
  p.buttons = std::move(u.buttons);
  while (p.objects.size() < p.buttons.size()) {
    const std::size_t index = p.objects.size();
    p.objects.push_back(newNode(Role::SpinButton, &p.object->parent, u.panel, index));
    lib.g_signal_emit_by_name_(p.object, "children-changed::add", static_cast<guint>(index),
                               p.objects.back());
  }
  for (const AccessibleEvent &e : u.events)
    emit(p, e);
}

gboolean drain(gpointer) {
  std::vector<Update> u;
  std::vector<Typed> k;
  {
    const std::lock_guard<std::mutex> guard(lock);
    u.swap(updates);
    k.swap(keys);
    posted = false;
  }
  for (Update &one : u)
    apply(one);
  for (const Typed &one : k)
    forward(one);
  return G_SOURCE_REMOVE;
}

// The program prints nothing: what GLib's libraries would log goes nowhere.
void dropLog(const gchar *, GLogLevelFlags, const gchar *, gpointer) {}
GLogWriterOutput dropStructuredLog(GLogLevelFlags, const GLogField *, gsize, gpointer) {
  return G_LOG_WRITER_HANDLED;
}

void runBridge() {
  pthread_setname_np(pthread_self(), "accessibility");
  lib.g_log_set_writer_func_(dropStructuredLog, nullptr, nullptr);
  lib.g_log_set_default_handler_(dropLog, nullptr);
  registerTypes();
  application = newNode(Role::Application, nullptr, 0, 0);
  frame = newNode(Role::Frame, &application->parent, 0, 0);
  drain(nullptr); // what the panels held before the bridge was up
  lib.atk_bridge_adaptor_init_(nullptr, nullptr);
  lib.g_main_loop_run_(lib.g_main_loop_new_(nullptr, false));
}

// From GLUT's thread: the bridge's thread drains the queues once, however many posts.
void post() {
  if (posted)
    return;
  posted = true;
  GSource *source = lib.g_idle_source_new_();
  lib.g_source_set_callback_(source, drain, nullptr, nullptr);
  lib.g_source_attach_(source, nullptr); // GLib's default context, which the bridge's loop runs
  lib.g_source_unref_(source);
}

std::uint32_t nowMs() {
  using namespace std::chrono;
  return static_cast<std::uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

void start() {
  static bool tried = false;
  if (tried)
    return;
  tried = true;
  Display *glutDisplay = glXGetCurrentDisplay();
  if (!glutDisplay || !busListening() || !loadLibraries())
    return;
  display = XOpenDisplay(XDisplayString(glutDisplay));
  if (!display)
    return;
  running = true;
  std::thread(runBridge).detach();
}

void update() {
  if (!running)
    return;
  const auto &all = PanelWindow::all();
  bool any = false;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (watched.size() <= i)
      watched.emplace_back();
    Watched &w = watched[i];
    if (!w.tree) {
      w.tree = std::make_unique<AccessiblePanel>(all[i]->behaviour());
      w.window = xWindowOf(all[i]->window());
      w.topLevel = xWindowOf(topLevelOf(all[i]->parent()));
    }
    Update u;
    u.panel = i;
    u.window = w.window;
    u.topLevel = w.topLevel;
    u.events = w.tree->changes();
    u.buttons = w.tree->spinButtons();
    if (u.events.empty() && u.buttons == w.sent && !w.first)
      continue;
    w.first = false;
    w.sent = u.buttons;
    const std::lock_guard<std::mutex> guard(lock);
    updates.push_back(std::move(u));
    any = true;
  }
  if (any) {
    const std::lock_guard<std::mutex> guard(lock);
    post();
  }
}

void keyTyped(const Keystroke &key) {
  if (!running)
    return;
  const std::lock_guard<std::mutex> guard(lock);
  keys.push_back({key, nowMs()});
  post();
}

void serve() {
  if (!running)
    return;
  std::vector<Request> now;
  {
    const std::lock_guard<std::mutex> guard(lock);
    now.swap(requests);
  }
  const auto &all = PanelWindow::all();
  for (const Request &r : now) {
    if (r.panel >= all.size() || r.panel >= watched.size() || !watched[r.panel].tree)
      continue;
    AccessiblePanel &tree = *watched[r.panel].tree;
    Reaction reaction;
    switch (r.kind) {
    case Request::Kind::Value:
      reaction = tree.setValue(r.index, r.value);
      break;
    case Request::Kind::Select:
      reaction = tree.select(r.index, r.anchor, r.caret);
      break;
    case Request::Kind::Focus:
      reaction = tree.focus(r.index);
      break;
    }
    all[r.panel]->react(reaction);
  }
  update();
}

} // namespace glui::accessibility
