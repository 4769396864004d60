#pragma once

// The toolkit's own before X's, whose macros (None) would take its names.
#include "accessible_panel.h"

#include <X11/Xlib.h>
#include <atk-bridge.h>
#include <atk/atk.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// The panels as ATK's objects, for the bridge to AT-SPI (accessibility_atk.cpp): the
// application, its frame, a panel (a filler) each and their spin buttons with ATK's
// Component, Value and Text, and the toolkit's part of ATK (the tree's root, the keys'
// listeners). They live on the bridge's thread and answer every question from the copy of
// the panels that GLUT's thread last posted there, and the X server; what a screen reader
// asks of them goes to GLUT's thread as a request.

namespace glui::accessibility {

// ATK's, GObject's and GLib's calls, taken by name from the libraries once the bridge
// starts: the program does not link them.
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
extern Calls lib;

enum class Role { Application, Frame, Panel, SpinButton };

// An object of the tree: ATK's, with what it stands for.
struct Node {
  AtkObject parent;
  Role role;
  std::size_t panel, index;
};

struct PanelNode {
  Node *object = nullptr;
  Window window = None; // the panel's own X window
  std::vector<AccessibleSpinButton> buttons;
  std::vector<Node *> objects; // a spin button each
};

// What the bridge's thread holds, and reads only there: its connection to the X server,
// the tree's objects, and the panels as GLUT's thread last posted them.
extern Display *display;
extern Node *application, *frame;
extern std::vector<PanelNode> &panels;
extern Window topLevel;    // the program's window
extern std::string &title; // its title, the frame's name
extern std::vector<std::pair<AtkKeySnoopFunc, gpointer>> &keyListeners;

// A screen reader's request.
struct Request {
  enum class Kind { Value, Select, Focus };
  Kind kind = Kind::Focus;
  std::size_t panel = 0, index = 0;
  double value = 0;
  std::size_t anchor = 0, caret = 0;
};
// Queues it for GLUT's thread and wakes that thread.
void ask(const Request &request);

// Registers the objects' types, and the toolkit's part of ATK; once, before newNode.
void registerTypes();
// An object of the tree, which lives as long as the process.
Node *newNode(Role role, AtkObject *parent, std::size_t panel, std::size_t index);

} // namespace glui::accessibility
