/*
 * Answers ATK's questions about the panels through plain functions that are placed in the tables
 * of two GObject types, one for every node and one derived from it for spin buttons. A question
 * arrives with a node, whose panel and button numbers lead to the copy of the panels that apply()
 * last stored; sizes and screen positions come from the X server as well. Nothing here changes
 * that copy: a wish to set a value, caret, selection or focus becomes a Request for ask(), and its
 * result shows only after GLUT's thread posts again. registerTypes() has to run before the first
 * newNode(), which needs the types it registers.
 */
#include "accessibility_atk_objects.h"

namespace glui::accessibility {

// Filled by loadLibraries() on GLUT's thread before the bridge's thread starts; the pointers are
// null until then.
Calls lib;
Display *display = nullptr;
Node *application = nullptr, *frame = nullptr;
// The bridge's thread runs until the process ends, past the destructors of statics: what
// it uses is never destroyed.
std::vector<PanelNode> &panels = *new std::vector<PanelNode>;
// Stays None until apply() gets the first update that carries a top-level window, so its readers
// have to allow for None.
Window topLevel = None;
std::string &title = *new std::string;
// A listener's id is its position plus one, so entries are emptied on removal and not erased.
std::vector<std::pair<AtkKeySnoopFunc, gpointer>> &keyListeners =
    *new std::vector<std::pair<AtkKeySnoopFunc, gpointer>>;

namespace {

GType nodeType = 0, spinButtonType = 0;

// Gives null for a node that is no spin button and for numbers beyond what was posted. The pointer
// goes into a vector that apply() replaces with each update, so use it at once and do not keep it.
const AccessibleSpinButton *buttonOf(const Node *n) {
  if (n->role != Role::SpinButton || n->panel >= panels.size() ||
      n->index >= panels[n->panel].buttons.size())
    return nullptr;
  return &panels[n->panel].buttons[n->index];
}
// One cast serves AtkObject and the interfaces alike: AtkObject is Node's first member, and
// GObject's interface pointers are the address of the instance itself.
Node *nodeOf(void *object) { return static_cast<Node *>(object); }
const AccessibleSpinButton *buttonOf(void *object) { return buttonOf(nodeOf(object)); }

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
    // The text still belongs to the stored button and lasts until the next update of its panel.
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
    // Counts the nodes made, not the buttons posted. apply() stores all the buttons first and then
    // adds the nodes one by one, announcing each, so a listener that asks in between is told only
    // of children that exist.
    return static_cast<gint>(panels[n->panel].objects.size());
  case Role::SpinButton:
    return 0;
  }
  return 0;
}

AtkObject *refChild(AtkObject *object, gint i) {
  const Node *n = nodeOf(object);
  // A spin button's count is 0, so it is turned away here and the last branch below only meets
  // panels.
  if (i < 0 || i >= childCount(object))
    return nullptr;
  Node *child = nullptr;
  if (n->role == Role::Application)
    child = frame;
  else if (n->role == Role::Frame)
    child = panels[static_cast<std::size_t>(i)].object;
  else
    child = panels[n->panel].objects[static_cast<std::size_t>(i)];
  // ATK's caller releases the reference it gets, so each call takes a new one and the tree keeps
  // its own.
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
  // The application is no widget on the screen and gets none of these states.
  if (n->role != Role::Application)
    for (AtkStateType s : shown)
      lib.atk_state_set_add_state_(set, s);
  if (n->role == Role::Frame) {
    lib.atk_state_set_add_state_(set, ATK_STATE_ACTIVE);
    lib.atk_state_set_add_state_(set, ATK_STATE_RESIZABLE);
  }
  // Null for the other roles, so only a spin button with posted data gets its states from here on.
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

// GObject runs this for the node type's class. The spin button's class starts as a copy of it and
// so has the same functions without an initialiser of its own.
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

// The box is relative to the origin of the window it names. For a frame or panel that window is
// its own, so the position stays 0,0 and the x and y that XGetGeometry reports, which are relative
// to the parent window, go unused. If the size can't be had it stays 0 by 0.
Box boxOf(const Node *n) {
  if (n->role == Role::Frame || n->role == Role::Application) {
    Box b{topLevel};
    Window root;
    int x, y;
    unsigned w = 0, h = 0, border, depth;
    // Asking X about None would raise a protocol error, so the window has to be known first.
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

// Moves the box from its window's coordinates to those asked for. A button at 10,20 in a panel
// whose window lies at 300,400 on the screen gives 310,420 for the screen and 10,20 for the
// parent.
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
    // With no window to measure from, or none to measure to, the position is 0,0 while the size is
    // still given.
    ox = oy = 0;
  }
  *x = ox;
  *y = oy;
  *width = b.width;
  *height = b.height;
}

// True means that the request was queued, not that the focus has moved; that follows on GLUT's
// thread.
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
  // Either output may be null, and a null text tells ATK that the number has no wording of its
  // own.
  const AccessibleSpinButton *b = buttonOf(object);
  if (value)
    *value = b ? b->value : 0;
  if (text)
    *text = nullptr;
}
AtkRange *range(AtkValue *object) {
  const AccessibleSpinButton *b = buttonOf(object);
  // A new range each time, which the caller frees.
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
  // Static because a reference is returned: it has to outlive the call when there is no button.
  static const std::string none;
  const AccessibleSpinButton *b = buttonOf(object);
  return b ? b->text : none;
}
// ATK uses -1 for the end of the text, so a negative offset means the end and not the start. With
// "1.25", -1 and 9 both give 4, and 2 stays 2.
gint clampOffset(const std::string &text, gint offset) {
  const gint size = static_cast<gint>(text.size());
  return offset < 0 || offset > size ? size : offset;
}
gchar *slice(const std::string &text, gint from, gint to) {
  from = clampOffset(text, from);
  to = clampOffset(text, to);
  // A reversed range becomes an empty one: from 3 to 1 turns into 3 to 3. Otherwise the negative
  // length would become a huge gsize.
  if (to < from)
    to = from;
  // A fresh copy even when empty, as ATK's callers free the text they get.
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
// For "1.25", the character at 1 is "." with bounds 1 and 2, and at 4, past the last one, it is
// empty with bounds 4 and 4. Any other unit gives 0 and 4. A negative offset counts as 0 here,
// unlike in clampOffset().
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
// Equal ends are a bare caret, which does not count as a selection.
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
// The first offset becomes the fixed end and the second the caret. Negative ones turn into 0
// before the cast, which would make a huge number of them.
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
  // Moving the caret is a selection whose two ends meet.
  askSelect(object, offset, offset);
  return true;
}
// The box has one selection at most, so 0 is the only number accepted.
gboolean setSelection(AtkText *object, gint n, gint start, gint end) {
  if (!buttonOf(object) || n != 0)
    return false;
  askSelect(object, start, end);
  return true;
}
gboolean addSelection(AtkText *object, gint start, gint end) {
  return setSelection(object, 0, start, end);
}
// Collapses the selection onto the caret where it stands, leaving the text alone.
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
// The id is the size after adding, so the first listener gets 1 and 0 is not handed out.
guint addKeyListener(AtkKeySnoopFunc listener, gpointer data) {
  keyListeners.emplace_back(listener, data);
  return static_cast<guint>(keyListeners.size());
}
// Only empties the entry: erasing it would shift the ids of later listeners and upset forward(),
// which may be looping over the list when a listener removes itself. forward() skips the empty
// ones.
void removeKeyListener(guint id) {
  if (id >= 1 && id <= keyListeners.size())
    keyListeners[id - 1].first = nullptr;
}

} // namespace

void registerTypes() {
  GTypeInfo node{};
  node.class_size = sizeof(AtkObjectClass);
  node.class_init = nodeClassInit;
  // Room for Node's own fields behind AtkObject's, which newNode() fills in.
  node.instance_size = sizeof(Node);
  nodeType = lib.g_type_register_static_(lib.atk_object_get_type_(), "TavrelBallsAccessible", &node,
                                         GTypeFlags(0));
  const GInterfaceInfo component{componentInit, nullptr, nullptr};
  // Added to the base type, so spin buttons have Component by inheritance; Value and Text below
  // are theirs alone.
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

  // The functions are written into AtkUtil's class itself, where ATK looks them up. The reference
  // is kept so that the class stays. This comes before the bridge's start in runBridge(), and
  // `application` has to be set by the time root() is called.
  auto *util = static_cast<AtkUtilClass *>(lib.g_type_class_ref_(lib.atk_util_get_type_()));
  util->get_root = root;
  util->get_toolkit_name = toolkitName;
  util->get_toolkit_version = toolkitVersion;
  util->add_key_event_listener = addKeyListener;
  util->remove_key_event_listener = removeKeyListener;
}

Node *newNode(Role role, AtkObject *parent, std::size_t panel, std::size_t index) {
  // In the order of Role's enumerators, which index it: Role::Panel is 2 and gives
  // ATK_ROLE_FILLER. A new role needs its entry at the same place.
  const AtkRole roles[] = {ATK_ROLE_APPLICATION, ATK_ROLE_FRAME, ATK_ROLE_FILLER,
                           ATK_ROLE_SPIN_BUTTON};
  const GType type = role == Role::SpinButton ? spinButtonType : nodeType;
  auto *n = static_cast<Node *>(lib.g_object_new_(type, nullptr));
  n->role = role;
  n->panel = panel;
  n->index = index;
  // Set directly in ATK's fields, so no change is signalled and no reference to the parent is
  // taken.
  n->parent.role = roles[static_cast<int>(role)];
  n->parent.accessible_parent = parent; // all live as long as the process
  return n;
}

} // namespace glui::accessibility
