#include "accessibility.h"

// The toolkit's own before X's, whose macros (None) would take its names.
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
#include <atk/atk.h>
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

#define TAVREL_ATK_CALLS(X)                                                                        \
  X(g_type_register_static)                                                                        \
  X(g_type_add_interface_static)                                                                   \
  X(g_object_new)                                                                                  \
  X(g_object_ref)                                                                                  \
  X(g_object_notify)                                                                               \
  X(g_signal_emit_by_name)                                                                         \
  X(g_main_loop_new)                                                                               \
  X(g_main_loop_run)                                                                               \
  X(g_idle_source_new)                                                                             \
  X(g_source_set_callback)                                                                         \
  X(g_source_attach)                                                                               \
  X(g_source_unref)                                                                                \
  X(g_strndup)                                                                                     \
  X(g_log_set_default_handler)                                                                     \
  X(g_log_set_writer_func)                                                                         \
  X(g_type_class_ref)                                                                              \
  X(atk_object_get_type)                                                                           \
  X(atk_component_get_type)                                                                        \
  X(atk_value_get_type)                                                                            \
  X(atk_text_get_type)                                                                             \
  X(atk_util_get_type)                                                                             \
  X(atk_state_set_new)                                                                             \
  X(atk_state_set_add_state)                                                                       \
  X(atk_range_new)                                                                                 \
  X(atk_object_notify_state_change)                                                                \
  X(atk_bridge_adaptor_init)

struct Calls {
#define TAVREL_DECLARE(name) decltype(&::name) name##_ = nullptr;
  TAVREL_ATK_CALLS(TAVREL_DECLARE)
#undef TAVREL_DECLARE
};
Calls lib;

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
// And back.
struct Request {
  enum class Kind { Value, Select, Focus };
  Kind kind = Kind::Focus;
  std::size_t panel = 0, index = 0;
  double value = 0;
  std::size_t anchor = 0, caret = 0;
};

// The bridge's thread runs until the process ends, past the destructors of its statics:
// what it uses is never destroyed.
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

int topLevelOf(int window) {
  const CurrentWindow keep(window);
  int top = window;
  for (int parent = glutGet(GLUT_WINDOW_PARENT); parent; parent = glutGet(GLUT_WINDOW_PARENT)) {
    top = parent;
    glutSetWindow(parent);
  }
  return top;
}

// ---- The bridge's thread ----

Display *display = nullptr; // its own connection to the X server, used on that thread only

enum class Role { Application, Frame, Panel, SpinButton };

struct Node {
  AtkObject parent;
  Role role;
  std::size_t panel, index;
};

struct PanelNode {
  Node *object = nullptr;
  Window window = None;
  std::vector<AccessibleSpinButton> buttons;
  std::vector<Node *> objects;
};

Node *application = nullptr, *frame = nullptr;
std::vector<PanelNode> &panels = *new std::vector<PanelNode>;
Window topLevel = None;
std::string &title = *new std::string;
auto &keyListeners = *new std::vector<std::pair<AtkKeySnoopFunc, gpointer>>;

const AccessibleSpinButton *buttonOf(const Node *n) {
  if (n->role != Role::SpinButton || n->panel >= panels.size() ||
      n->index >= panels[n->panel].buttons.size())
    return nullptr;
  return &panels[n->panel].buttons[n->index];
}
Node *nodeOf(void *object) { return static_cast<Node *>(object); }
const AccessibleSpinButton *buttonOf(void *object) { return buttonOf(nodeOf(object)); }

void ask(Request request) {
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

// AtkObject's side.

const gchar *nameOf(AtkObject *object) {
  const Node *n = nodeOf(object);
  switch (n->role) {
  case Role::Application:
    return "Tavrel Balls";
  case Role::Frame:
    return title.c_str();
  case Role::Panel:
    return "";
  case Role::SpinButton:
    return buttonOf(n) ? buttonOf(n)->name.c_str() : "";
  }
  return "";
}

gint childCount(AtkObject *object) {
  const Node *n = nodeOf(object);
  switch (n->role) {
  case Role::Application:
    return 1;
  case Role::Frame:
    return static_cast<gint>(panels.size());
  case Role::Panel:
    return static_cast<gint>(panels[n->panel].objects.size());
  case Role::SpinButton:
    return 0;
  }
  return 0;
}

AtkObject *refChild(AtkObject *object, gint i) {
  const Node *n = nodeOf(object);
  if (i < 0 || i >= childCount(object))
    return nullptr;
  Node *child = nullptr;
  if (n->role == Role::Application)
    child = frame;
  else if (n->role == Role::Frame)
    child = panels[static_cast<std::size_t>(i)].object;
  else
    child = panels[n->panel].objects[static_cast<std::size_t>(i)];
  return static_cast<AtkObject *>(lib.g_object_ref_(child));
}

gint indexInParent(AtkObject *object) {
  const Node *n = nodeOf(object);
  switch (n->role) {
  case Role::Application:
    return -1;
  case Role::Frame:
    return 0;
  case Role::Panel:
    return static_cast<gint>(n->panel);
  case Role::SpinButton:
    return static_cast<gint>(n->index);
  }
  return -1;
}

AtkStateSet *refStateSet(AtkObject *object) {
  AtkStateSet *set = lib.atk_state_set_new_();
  const Node *n = nodeOf(object);
  const AtkStateType shown[] = {ATK_STATE_ENABLED, ATK_STATE_SENSITIVE, ATK_STATE_VISIBLE,
                                ATK_STATE_SHOWING};
  if (n->role != Role::Application)
    for (AtkStateType s : shown)
      lib.atk_state_set_add_state_(set, s);
  if (n->role == Role::Frame) {
    lib.atk_state_set_add_state_(set, ATK_STATE_ACTIVE);
    lib.atk_state_set_add_state_(set, ATK_STATE_RESIZABLE);
  }
  if (const AccessibleSpinButton *b = buttonOf(n)) {
    lib.atk_state_set_add_state_(set, ATK_STATE_SINGLE_LINE);
    if (b->focusable)
      lib.atk_state_set_add_state_(set, ATK_STATE_FOCUSABLE);
    if (b->focused)
      lib.atk_state_set_add_state_(set, ATK_STATE_FOCUSED);
    if (b->editable)
      lib.atk_state_set_add_state_(set, ATK_STATE_EDITABLE);
  }
  return set;
}

void nodeClassInit(gpointer klass, gpointer) {
  auto *c = static_cast<AtkObjectClass *>(klass);
  c->get_name = nameOf;
  c->get_n_children = childCount;
  c->ref_child = refChild;
  c->get_index_in_parent = indexInParent;
  c->ref_state_set = refStateSet;
}

// AtkComponent: where each thing is, asked of the X server.

struct Box {
  Window window = None; // whose origin the box is given from
  int x = 0, y = 0, width = 0, height = 0;
};

Box boxOf(const Node *n) {
  if (n->role == Role::Frame || n->role == Role::Application) {
    Box b{topLevel};
    Window root;
    int x, y;
    unsigned w = 0, h = 0, border, depth;
    if (topLevel != None &&
        XGetGeometry(display, topLevel, &root, &x, &y, &w, &h, &border, &depth)) {
      b.width = static_cast<int>(w);
      b.height = static_cast<int>(h);
    }
    return b;
  }
  const PanelNode &p = panels[n->panel];
  if (n->role == Role::Panel) {
    Box b{p.window};
    Window root;
    int x, y;
    unsigned w = 0, h = 0, border, depth;
    if (XGetGeometry(display, p.window, &root, &x, &y, &w, &h, &border, &depth)) {
      b.width = static_cast<int>(w);
      b.height = static_cast<int>(h);
    }
    return b;
  }
  const Bounds &r = p.buttons[n->index].bounds;
  return {p.window, r.x, r.y, r.width, r.height};
}

void extents(AtkComponent *component, gint *x, gint *y, gint *width, gint *height,
             AtkCoordType coords) {
  const Node *n = nodeOf(component);
  const Box b = boxOf(n);
  int ox = b.x, oy = b.y;
  Window to = DefaultRootWindow(display);
  if (coords == ATK_XY_WINDOW)
    to = topLevel;
  Window child;
  if (coords == ATK_XY_PARENT) {
    // Within the parent: a spin button within its panel's window, the rest at its origin.
    if (n->role != Role::SpinButton)
      ox = oy = 0;
  } else if (b.window == None || to == None ||
             !XTranslateCoordinates(display, b.window, to, b.x, b.y, &ox, &oy, &child)) {
    ox = oy = 0;
  }
  *x = ox;
  *y = oy;
  *width = b.width;
  *height = b.height;
}

gboolean grabFocus(AtkComponent *component) {
  const Node *n = nodeOf(component);
  if (n->role != Role::SpinButton)
    return false;
  Request r;
  r.kind = Request::Kind::Focus;
  r.panel = n->panel;
  r.index = n->index;
  ask(r);
  return true;
}

void componentInit(gpointer iface, gpointer) {
  auto *c = static_cast<AtkComponentIface *>(iface);
  c->get_extents = extents;
  c->grab_focus = grabFocus;
}

// AtkValue: the spin button's number.

void valueAndText(AtkValue *object, gdouble *value, gchar **text) {
  const AccessibleSpinButton *b = buttonOf(object);
  if (value)
    *value = b ? b->value : 0;
  if (text)
    *text = nullptr;
}
AtkRange *range(AtkValue *object) {
  const AccessibleSpinButton *b = buttonOf(object);
  return b ? lib.atk_range_new_(b->low, b->high, nullptr) : nullptr;
}
gdouble increment(AtkValue *object) {
  const AccessibleSpinButton *b = buttonOf(object);
  return b ? b->step : 0;
}
void setValue(AtkValue *object, const gdouble value) {
  const Node *n = nodeOf(object);
  if (!buttonOf(n))
    return;
  Request r;
  r.kind = Request::Kind::Value;
  r.panel = n->panel;
  r.index = n->index;
  r.value = value;
  ask(r);
}

void valueInit(gpointer iface, gpointer) {
  auto *v = static_cast<AtkValueIface *>(iface);
  v->get_value_and_text = valueAndText;
  v->get_range = range;
  v->get_increment = increment;
  v->set_value = setValue;
}

// AtkText: the box's text, caret and selection. One line of ASCII: a character is a byte,
// and every boundary but a character's is the whole text.

const std::string &textOf(void *object) {
  static const std::string none;
  const AccessibleSpinButton *b = buttonOf(object);
  return b ? b->text : none;
}
gint clampOffset(const std::string &text, gint offset) {
  const gint size = static_cast<gint>(text.size());
  return offset < 0 || offset > size ? size : offset;
}
gchar *slice(const std::string &text, gint from, gint to) {
  from = clampOffset(text, from);
  to = clampOffset(text, to);
  if (to < from)
    to = from;
  return lib.g_strndup_(text.c_str() + from, static_cast<gsize>(to - from));
}

gchar *getText(AtkText *object, gint from, gint to) { return slice(textOf(object), from, to); }
gint characterCount(AtkText *object) { return static_cast<gint>(textOf(object).size()); }
gint caretOffset(AtkText *object) {
  const AccessibleSpinButton *b = buttonOf(object);
  return b ? static_cast<gint>(b->caret) : 0;
}
gunichar characterAt(AtkText *object, gint offset) {
  const std::string &t = textOf(object);
  return offset >= 0 && offset < static_cast<gint>(t.size())
             ? static_cast<unsigned char>(t[static_cast<std::size_t>(offset)])
             : 0;
}
gchar *around(AtkText *object, gint offset, bool character, gint *start, gint *end) {
  const std::string &t = textOf(object);
  const gint size = static_cast<gint>(t.size());
  if (character) {
    *start = offset < 0 ? 0 : offset > size ? size : offset;
    *end = *start < size ? *start + 1 : size;
  } else {
    *start = 0;
    *end = size;
  }
  return slice(t, *start, *end);
}
gchar *stringAt(AtkText *object, gint offset, AtkTextGranularity granularity, gint *start,
                gint *end) {
  return around(object, offset, granularity == ATK_TEXT_GRANULARITY_CHAR, start, end);
}
gchar *textAt(AtkText *object, gint offset, AtkTextBoundary boundary, gint *start, gint *end) {
  return around(object, offset, boundary == ATK_TEXT_BOUNDARY_CHAR, start, end);
}
gint selectionCount(AtkText *object) {
  const AccessibleSpinButton *b = buttonOf(object);
  return b && b->selectionStart != b->selectionEnd ? 1 : 0;
}
gchar *selection(AtkText *object, gint n, gint *start, gint *end) {
  const AccessibleSpinButton *b = buttonOf(object);
  if (!b || n != 0 || b->selectionStart == b->selectionEnd) {
    *start = *end = 0;
    return nullptr;
  }
  *start = static_cast<gint>(b->selectionStart);
  *end = static_cast<gint>(b->selectionEnd);
  return slice(b->text, *start, *end);
}
void askSelect(AtkText *object, gint anchor, gint caret) {
  const Node *n = nodeOf(object);
  Request r;
  r.kind = Request::Kind::Select;
  r.panel = n->panel;
  r.index = n->index;
  r.anchor = static_cast<std::size_t>(anchor < 0 ? 0 : anchor);
  r.caret = static_cast<std::size_t>(caret < 0 ? 0 : caret);
  ask(r);
}
gboolean setCaret(AtkText *object, gint offset) {
  if (!buttonOf(object))
    return false;
  askSelect(object, offset, offset);
  return true;
}
gboolean setSelection(AtkText *object, gint n, gint start, gint end) {
  if (!buttonOf(object) || n != 0)
    return false;
  askSelect(object, start, end);
  return true;
}
gboolean addSelection(AtkText *object, gint start, gint end) {
  return setSelection(object, 0, start, end);
}
gboolean removeSelection(AtkText *object, gint n) {
  const AccessibleSpinButton *b = buttonOf(object);
  if (!b || n != 0)
    return false;
  const gint caret = static_cast<gint>(b->caret);
  askSelect(object, caret, caret);
  return true;
}

void textInit(gpointer iface, gpointer) {
  auto *t = static_cast<AtkTextIface *>(iface);
  t->get_text = getText;
  t->get_character_count = characterCount;
  t->get_caret_offset = caretOffset;
  t->set_caret_offset = setCaret;
  t->get_character_at_offset = characterAt;
  t->get_string_at_offset = stringAt;
  t->get_text_at_offset = textAt;
  t->get_n_selections = selectionCount;
  t->get_selection = selection;
  t->set_selection = setSelection;
  t->add_selection = addSelection;
  t->remove_selection = removeSelection;
}

// AtkUtil: the root of the tree and the keys' listeners, the parts a toolkit gives.

AtkObject *root() { return &application->parent; }
const gchar *toolkitName() { return "GLUI"; }
const gchar *toolkitVersion() { return "2"; }
guint addKeyListener(AtkKeySnoopFunc listener, gpointer data) {
  keyListeners.emplace_back(listener, data);
  return static_cast<guint>(keyListeners.size());
}
void removeKeyListener(guint id) {
  if (id >= 1 && id <= keyListeners.size())
    keyListeners[id - 1].first = nullptr;
}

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

GType nodeType = 0, spinButtonType = 0;

Node *newNode(GType type, Role role, AtkObject *parent, std::size_t panel, std::size_t index,
              AtkRole atkRole) {
  auto *n = static_cast<Node *>(lib.g_object_new_(type, nullptr));
  n->role = role;
  n->panel = panel;
  n->index = index;
  n->parent.role = atkRole;
  n->parent.accessible_parent = parent; // all live as long as the process
  return n;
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
    p.object = newNode(nodeType, Role::Panel, &frame->parent, index, 0, ATK_ROLE_FILLER);
    panels.push_back(p);
    lib.g_signal_emit_by_name_(frame, "children-changed::add", static_cast<guint>(index), p.object);
  }
  PanelNode &p = panels[u.panel];
  p.window = u.window;
  p.buttons = std::move(u.buttons);
  while (p.objects.size() < p.buttons.size()) {
    const std::size_t index = p.objects.size();
    p.objects.push_back(newNode(spinButtonType, Role::SpinButton, &p.object->parent, u.panel, index,
                                ATK_ROLE_SPIN_BUTTON));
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

void registerTypes() {
  GTypeInfo node{};
  node.class_size = sizeof(AtkObjectClass);
  node.class_init = nodeClassInit;
  node.instance_size = sizeof(Node);
  nodeType = lib.g_type_register_static_(lib.atk_object_get_type_(), "TavrelBallsAccessible", &node,
                                         GTypeFlags(0));
  const GInterfaceInfo component{componentInit, nullptr, nullptr};
  lib.g_type_add_interface_static_(nodeType, lib.atk_component_get_type_(), &component);

  GTypeInfo spin{};
  spin.class_size = sizeof(AtkObjectClass);
  spin.instance_size = sizeof(Node);
  spinButtonType =
      lib.g_type_register_static_(nodeType, "TavrelBallsSpinButton", &spin, GTypeFlags(0));
  const GInterfaceInfo value{valueInit, nullptr, nullptr};
  lib.g_type_add_interface_static_(spinButtonType, lib.atk_value_get_type_(), &value);
  const GInterfaceInfo text{textInit, nullptr, nullptr};
  lib.g_type_add_interface_static_(spinButtonType, lib.atk_text_get_type_(), &text);

  auto *util = static_cast<AtkUtilClass *>(lib.g_type_class_ref_(lib.atk_util_get_type_()));
  util->get_root = root;
  util->get_toolkit_name = toolkitName;
  util->get_toolkit_version = toolkitVersion;
  util->add_key_event_listener = addKeyListener;
  util->remove_key_event_listener = removeKeyListener;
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
  application = newNode(nodeType, Role::Application, nullptr, 0, 0, ATK_ROLE_APPLICATION);
  frame = newNode(nodeType, Role::Frame, &application->parent, 0, 0, ATK_ROLE_FRAME);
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
