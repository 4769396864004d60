// The real program's panel as a screen reader sees it over AT-SPI: a client on the
// accessibility bus finds the program, reads its spin buttons, hears the events that real
// X keys and clicks cause and sets a value, which the program's own variable follows. And
// the same program where no screen reader can listen: silent, with no thread and no
// library for it. The tests run in a D-Bus session of their own with the accessibility
// bus up (accessibility_session.sh).

#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <atspi/atspi.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "support/program_panel.h"
#include "support/program_path.h"
#include "support/program_values.h"

namespace {

using namespace std::chrono_literals;

// Waits for the condition while the client's events come in.
bool pumping(const std::function<bool()> &condition, std::chrono::milliseconds limit = 20s) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    while (g_main_context_iteration(nullptr, false)) {
    }
    if (condition())
      return true;
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    std::this_thread::sleep_for(10ms);
  }
}

// An object of the client's, released when it goes.
template <typename T> struct Ref {
  T *p = nullptr;
  explicit Ref(T *object = nullptr) : p(object) {}
  Ref(const Ref &) = delete;
  Ref &operator=(const Ref &) = delete;
  Ref(Ref &&o) noexcept : p(o.p) { o.p = nullptr; }
  Ref &operator=(Ref &&o) noexcept {
    std::swap(p, o.p);
    return *this;
  }
  ~Ref() {
    if (p)
      g_object_unref(p);
  }
  T *get() const { return p; }
  explicit operator bool() const { return p != nullptr; }
};
using Object = Ref<AtspiAccessible>;

std::string taken(gchar *text) {
  std::string s = text ? text : "";
  g_free(text);
  return s;
}
std::string nameOf(AtspiAccessible *a) { return taken(atspi_accessible_get_name(a, nullptr)); }
Object child(AtspiAccessible *a, int i) {
  return Object(atspi_accessible_get_child_at_index(a, i, nullptr));
}
bool hasState(AtspiAccessible *a, AtspiStateType state) {
  Ref<AtspiStateSet> set(atspi_accessible_get_state_set(a));
  return set && atspi_state_set_contains(set.get(), state);
}

// The application on the bus whose process this is, if it is there.
Object applicationOf(pid_t pid) {
  Object desktop(atspi_get_desktop(0));
  const int n = atspi_accessible_get_child_count(desktop.get(), nullptr);
  for (int i = 0; i < n; ++i) {
    Object app = child(desktop.get(), i);
    if (app && atspi_accessible_get_process_id(app.get(), nullptr) == static_cast<guint>(pid))
      return app;
  }
  return Object();
}

struct Extents {
  int x = 0, y = 0, width = 0, height = 0;
};
Extents extentsOf(AtspiAccessible *a) {
  Ref<AtspiComponent> c(atspi_accessible_get_component_iface(a));
  Extents e;
  if (!c)
    return e;
  AtspiRect *r = atspi_component_get_extents(c.get(), ATSPI_COORD_TYPE_SCREEN, nullptr);
  if (r)
    e = {r->x, r->y, r->width, r->height};
  g_free(r);
  return e;
}
double valueOf(AtspiAccessible *a) {
  Ref<AtspiValue> v(atspi_accessible_get_value_iface(a));
  return v ? atspi_value_get_current_value(v.get(), nullptr) : -1;
}
std::string textOf(AtspiAccessible *a) {
  Ref<AtspiText> t(atspi_accessible_get_text_iface(a));
  return t ? taken(atspi_text_get_text(t.get(), 0, -1, nullptr)) : "";
}
int caretOf(AtspiAccessible *a) {
  Ref<AtspiText> t(atspi_accessible_get_text_iface(a));
  return t ? atspi_text_get_caret_offset(t.get(), nullptr) : -1;
}

// The tree as the client sees it, one object a line; a few levels deep at most.
void print(AtspiAccessible *a, std::ostream &out, int depth = 0) { // NOLINT(misc-no-recursion)
  out << std::string(2 * static_cast<std::size_t>(depth), ' ')
      << taken(atspi_accessible_get_role_name(a, nullptr)) << " \"" << nameOf(a) << "\"";
  if (Ref<AtspiValue> v{atspi_accessible_get_value_iface(a)})
    out << " value " << atspi_value_get_current_value(v.get(), nullptr) << " in ["
        << atspi_value_get_minimum_value(v.get(), nullptr) << ", "
        << atspi_value_get_maximum_value(v.get(), nullptr) << "] step "
        << atspi_value_get_minimum_increment(v.get(), nullptr);
  if (Ref<AtspiText> t{atspi_accessible_get_text_iface(a)})
    out << " text \"" << textOf(a) << "\" caret " << caretOf(a);
  const Extents e = extentsOf(a);
  out << " at " << e.x << "," << e.y << " " << e.width << "x" << e.height << "\n";
  const int n = atspi_accessible_get_child_count(a, nullptr);
  for (int i = 0; i < n; ++i)
    print(child(a, i).get(), out, depth + 1);
}

// The names of the process's threads.
std::vector<std::string> threadNames(pid_t pid) {
  std::vector<std::string> names;
  const std::string task = "/proc/" + std::to_string(pid) + "/task";
  DIR *dir = opendir(task.c_str());
  if (!dir)
    return names;
  while (const dirent *d = readdir(dir)) {
    if (d->d_name[0] == '.')
      continue;
    std::ifstream comm(task + "/" + d->d_name + "/comm");
    std::string name;
    std::getline(comm, name);
    names.push_back(name);
  }
  closedir(dir);
  return names;
}
bool hasThread(pid_t pid, const std::string &name) {
  const std::vector<std::string> all = threadNames(pid);
  return std::find(all.begin(), all.end(), name) != all.end();
}
std::string mapped(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  return {std::istreambuf_iterator<char>(maps), std::istreambuf_iterator<char>()};
}

// What the client heard.
struct Heard {
  std::string type, source;
  int detail1 = 0, detail2 = 0;
  std::string text; // a text change's characters
};

class Accessibility : public ProgramPanel {
protected:
  Accessibility() : ProgramPanel({programPath(), {}, 30, PanelPlace::OwnXWindow}) {}

  void SetUp() override {
    ProgramPanel::SetUp();
    if (HasFatalFailure())
      return;
    ASSERT_EQ(atspi_init(), 0) << "the client reaches the accessibility bus";
    ASSERT_TRUE(pumping([&] { return bool(app = applicationOf(program.pid())); }))
        << "the program is on the accessibility bus";
    frame = child(app.get(), 0);
    ASSERT_TRUE(frame);
    filler = child(frame.get(), 0);
    ASSERT_TRUE(filler);
    ASSERT_TRUE(
        pumping([&] { return atspi_accessible_get_child_count(filler.get(), nullptr) == 2; }));
    buttons[Velocity] = child(filler.get(), Velocity);
    buttons[Radius] = child(filler.get(), Radius);
  }

  void listen() {
    listener = atspi_event_listener_new(onEvent, this, nullptr);
    for (const char *type :
         {"object:state-changed:focused", "object:property-change:accessible-value",
          "object:text-changed", "object:text-caret-moved"})
      ASSERT_TRUE(atspi_event_listener_register(listener, type, nullptr)) << type;
    keys = atspi_device_listener_new(onKey, this, nullptr);
    // Keys alone and with Ctrl, a registration each; the answers say nothing, as the
    // registry answers none.
    for (AtspiKeyMaskType mask : {0, 1 << ATSPI_MODIFIER_CONTROL})
      atspi_register_keystroke_listener(keys, nullptr, mask, 1 << ATSPI_KEY_PRESSED_EVENT,
                                        ATSPI_KEYLISTENER_NOSYNC, nullptr);
    // The registrations reach the program's bridge in their own time, and it sends only
    // the events listened for: the Radius box's caret is moved there and back, asked
    // again until the client hears it.
    Ref<AtspiText> text(atspi_accessible_get_text_iface(buttons[Radius].get()));
    for (const int at : {0, 2}) {
      const bool moved = pumping([&] {
        atspi_text_set_caret_offset(text.get(), at, nullptr);
        return pumping(
            [&] {
              return std::any_of(heard.begin(), heard.end(), [&](const Heard &h) {
                return h.type == "object:text-caret-moved" && h.source == "Radius:" &&
                       h.detail1 == at;
              });
            },
            200ms);
      });
      ASSERT_TRUE(moved) << "the caret's move to " << at << " heard";
    }
    heard.clear();
  }

  void TearDown() override {
    if (listener) {
      atspi_event_listener_deregister(listener, "object:", nullptr);
      g_object_unref(listener);
    }
    if (keys) {
      for (AtspiKeyMaskType mask : {0, 1 << ATSPI_MODIFIER_CONTROL})
        atspi_deregister_keystroke_listener(keys, nullptr, mask, 1 << ATSPI_KEY_PRESSED_EVENT,
                                            nullptr);
      g_object_unref(keys);
    }
  }

  static void onEvent(AtspiEvent *e, void *self) {
    Heard h{e->type, e->source ? nameOf(e->source) : "", e->detail1, e->detail2, ""};
    if (G_VALUE_HOLDS_STRING(&e->any_data))
      h.text = g_value_get_string(&e->any_data);
    static_cast<Accessibility *>(self)->heard.push_back(h);
    g_boxed_free(ATSPI_TYPE_EVENT, e);
  }
  static gboolean onKey(AtspiDeviceEvent *e, void *self) {
    static_cast<Accessibility *>(self)->keysHeard.push_back(e->id);
    g_boxed_free(atspi_device_event_get_type(), e);
    return false;
  }

  // Waits until the client has heard such an event, and takes it and those before it.
  std::optional<Heard> hears(const std::string &type, const std::string &source,
                             std::optional<int> detail1 = std::nullopt,
                             const char *text = nullptr) {
    std::optional<Heard> found;
    pumping([&] {
      for (std::size_t i = 0; i < heard.size(); ++i) {
        const Heard &h = heard[i];
        if (h.type == type && h.source == source && (!detail1 || h.detail1 == *detail1) &&
            (!text || h.text == text)) {
          found = h;
          heard.erase(heard.begin(), heard.begin() + static_cast<long>(i) + 1);
          return true;
        }
      }
      return false;
    });
    return found;
  }

  std::string heardSoFar() const {
    std::ostringstream out;
    for (const Heard &h : heard)
      out << h.type << " " << h.source << " " << h.detail1 << " \"" << h.text << "\"\n";
    return out.str();
  }

  // The panel's window on the screen.
  Extents panelOnScreen() const {
    XWindowAttributes a{};
    XGetWindowAttributes(display, panel, &a);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, panel, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return {x, y, a.width, a.height};
  }

  const ProgramValues values{program.pid(), programPath()};
  Object app, frame, filler;
  Object buttons[2];
  AtspiEventListener *listener = nullptr;
  AtspiDeviceListener *keys = nullptr;
  std::vector<Heard> heard;
  std::vector<unsigned> keysHeard;
};

TEST_F(Accessibility, TheProgramShowsItsTwoSpinButtonsWithTheirValuesLimitsTextAndPlace) {
  print(app.get(), std::cout);
  EXPECT_EQ(nameOf(app.get()), "Tavrel Balls");
  EXPECT_EQ(atspi_accessible_get_role(app.get(), nullptr), ATSPI_ROLE_APPLICATION);
  EXPECT_EQ(atspi_accessible_get_role(frame.get(), nullptr), ATSPI_ROLE_FRAME);
  EXPECT_EQ(nameOf(frame.get()), "Tavrel Balls") << "the frame has the window's title";
  EXPECT_TRUE(hasState(frame.get(), ATSPI_STATE_ACTIVE));
  EXPECT_EQ(atspi_accessible_get_role(filler.get(), nullptr), ATSPI_ROLE_FILLER);

  struct Expected {
    Which which;
    const char *name;
    double value, low, high, step;
    const char *text;
  };
  const Expected expected[] = {{Velocity, "Velocity:", 3.5, 0, 35, 35.0 / 800, "3.5"},
                               {Radius, "Radius:", 25, 1, 100, 1, "25"}};
  const Extents inPanel = panelOnScreen();
  for (const Expected &e : expected) {
    SCOPED_TRACE(e.name);
    AtspiAccessible *b = buttons[e.which].get();
    EXPECT_EQ(atspi_accessible_get_role(b, nullptr), ATSPI_ROLE_SPIN_BUTTON);
    EXPECT_EQ(nameOf(b), e.name);
    Ref<AtspiValue> v(atspi_accessible_get_value_iface(b));
    ASSERT_TRUE(v);
    EXPECT_DOUBLE_EQ(atspi_value_get_current_value(v.get(), nullptr), e.value);
    EXPECT_DOUBLE_EQ(atspi_value_get_minimum_value(v.get(), nullptr), e.low);
    EXPECT_DOUBLE_EQ(atspi_value_get_maximum_value(v.get(), nullptr), e.high);
    EXPECT_DOUBLE_EQ(atspi_value_get_minimum_increment(v.get(), nullptr), e.step);
    EXPECT_EQ(textOf(b), e.text);
    EXPECT_EQ(caretOf(b), static_cast<int>(std::string(e.text).size()));
    EXPECT_TRUE(hasState(b, ATSPI_STATE_FOCUSABLE));
    EXPECT_TRUE(hasState(b, ATSPI_STATE_EDITABLE));
    EXPECT_FALSE(hasState(b, ATSPI_STATE_FOCUSED));
    // Where the box is drawn: it spans the box's white inside and its arrows, in the
    // panel's window on the screen.
    const Extents x = extentsOf(b);
    const SpinnerSpot &s = spots[e.which];
    EXPECT_LE(x.x, inPanel.x + s.left);
    EXPECT_GE(x.x, inPanel.x + s.left - 3);
    EXPECT_GE(x.x + x.width, inPanel.x + s.arrowX());
    EXPECT_LE(x.y, inPanel.y + s.top);
    EXPECT_GE(x.y + x.height, inPanel.y + s.bottom);
    EXPECT_GE(x.y, inPanel.y);
    EXPECT_LE(x.y + x.height, inPanel.y + inPanel.height);
  }
  const Extents f = extentsOf(frame.get());
  EXPECT_GT(f.width, 0);
  EXPECT_LE(f.x, inPanel.x);
  EXPECT_GE(f.y + f.height, inPanel.y + inPanel.height) << "the panel within the frame";
}

// Real keys and clicks, one after another, and what a screen reader hears of each.
TEST_F(Accessibility, RealKeysAndClicksAreHeardAsFocusTextCaretAndValueEvents) {
  listen();
  clickInPanel(spots[Velocity].boxX(), spots[Velocity].boxY());
  EXPECT_TRUE(hears("object:state-changed:focused", "Velocity:", 1)) << heardSoFar();

  pressKeys({"Ctrl+a", "1", "2"});
  EXPECT_TRUE(hears("object:text-changed:delete", "Velocity:", 0, "3.5")) << heardSoFar();
  EXPECT_TRUE(hears("object:text-changed:insert", "Velocity:", 0, "1")) << heardSoFar();
  EXPECT_TRUE(hears("object:text-changed:insert", "Velocity:", 1, "2")) << heardSoFar();
  EXPECT_TRUE(hears("object:text-caret-moved", "Velocity:", 2)) << heardSoFar();
  pressKeys({"Left"});
  EXPECT_TRUE(hears("object:text-caret-moved", "Velocity:", 1)) << heardSoFar();
  EXPECT_EQ(caretOf(buttons[Velocity].get()), 1);
  pressKeys({"Return"});
  EXPECT_TRUE(hears("object:property-change:accessible-value", "Velocity:")) << heardSoFar();
  EXPECT_DOUBLE_EQ(valueOf(buttons[Velocity].get()), 12);
  EXPECT_EQ(textOf(buttons[Velocity].get()), "12.0");
  EXPECT_TRUE(values.holds(Velocity, 12));

  // The keys reach the registry as the user typed them, for the screen reader to echo.
  const std::vector<unsigned> typed = {XK_a, XK_1, XK_2, XK_Left, XK_Return};
  EXPECT_TRUE(pumping([&] {
    std::vector<unsigned> seen;
    for (unsigned k : keysHeard)
      if (std::find(typed.begin(), typed.end(), k) != typed.end())
        seen.push_back(k);
    return seen == typed;
  })) << testing::PrintToString(keysHeard);

  // An arrow's click moves the focus to its box and steps it.
  clickArrow(Radius, true);
  EXPECT_TRUE(hears("object:state-changed:focused", "Velocity:", 0)) << heardSoFar();
  EXPECT_TRUE(hears("object:property-change:accessible-value", "Radius:")) << heardSoFar();
  EXPECT_TRUE(pumping([&] { return hasState(buttons[Radius].get(), ATSPI_STATE_FOCUSED); }));
  EXPECT_TRUE(values.holds(Radius, 26));
  EXPECT_DOUBLE_EQ(valueOf(buttons[Radius].get()), 26);
}

// A screen reader's requests take the keyboard's paths: a value is committed as a typed
// entry, clamped and rounded, into the program's own variable; the focus and the caret
// move as asked.
TEST_F(Accessibility, ARequestedValueFocusAndCaretReachTheProgram) {
  listen();
  struct Case {
    Which which;
    double asked, expected;
    const char *shown;
  };
  const Case cases[] = {{Velocity, 7.25, 7.25, "7.25"},
                        {Velocity, 50, 35, "35.0"},
                        {Velocity, -1, 0, "0.0"},
                        {Radius, 12.5, 13, "13"},
                        {Radius, 0, 1, "1"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.asked);
    Ref<AtspiValue> v(atspi_accessible_get_value_iface(buttons[c.which].get()));
    EXPECT_TRUE(atspi_value_set_current_value(v.get(), c.asked, nullptr));
    EXPECT_TRUE(values.holds(c.which, c.expected));
    EXPECT_TRUE(shows(c.which, c.shown));
    EXPECT_TRUE(pumping([&] { return valueOf(buttons[c.which].get()) == c.expected; }));
  }
  EXPECT_TRUE(hears("object:property-change:accessible-value", "Radius:")) << heardSoFar();

  Ref<AtspiComponent> radius(atspi_accessible_get_component_iface(buttons[Radius].get()));
  EXPECT_TRUE(atspi_component_grab_focus(radius.get(), nullptr));
  EXPECT_TRUE(hears("object:state-changed:focused", "Radius:", 1)) << heardSoFar();
  Ref<AtspiText> text(atspi_accessible_get_text_iface(buttons[Radius].get()));
  EXPECT_TRUE(atspi_text_set_caret_offset(text.get(), 0, nullptr));
  EXPECT_TRUE(hears("object:text-caret-moved", "Radius:", 0)) << heardSoFar();
  // Typing goes in where the caret was put.
  pressKeys({"4", "Return"});
  EXPECT_TRUE(values.holds(Radius, 41));
}

// The accessibility bus ends under the program (its daemon, this test's own, is stopped):
// the program goes on, silent, and its panel still takes the user's entries.
TEST_F(Accessibility, TheProgramGoesOnWhenTheAccessibilityBusEnds) {
  DBusConnection *bus = atspi_get_a11y_bus();
  ASSERT_NE(bus, nullptr);
  DBusMessage *ask =
      dbus_message_new_method_call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                   "org.freedesktop.DBus", "GetConnectionUnixProcessID");
  const char *daemon = "org.freedesktop.DBus";
  dbus_message_append_args(ask, DBUS_TYPE_STRING, &daemon, DBUS_TYPE_INVALID);
  DBusMessage *reply = dbus_connection_send_with_reply_and_block(bus, ask, 5000, nullptr);
  dbus_message_unref(ask);
  ASSERT_NE(reply, nullptr);
  dbus_uint32_t pid = 0;
  ASSERT_TRUE(dbus_message_get_args(reply, nullptr, DBUS_TYPE_UINT32, &pid, DBUS_TYPE_INVALID));
  dbus_message_unref(reply);
  ASSERT_GT(pid, 1u);
  ASSERT_EQ(kill(static_cast<pid_t>(pid), SIGTERM), 0);
  EXPECT_TRUE(pumping([&] { return kill(static_cast<pid_t>(pid), 0) != 0; })) << "the bus ended";
  std::this_thread::sleep_for(1s); // the bridge sees its bus go

  enter(Radius, "42");
  EXPECT_TRUE(values.holds(Radius, 42));
  EXPECT_TRUE(shows(Radius, "42"));
  EXPECT_TRUE(program.running());
  EXPECT_EQ(program.output(), "");
}

// Where no screen reader can listen, the program is as it was: silent, with no thread for
// the bridge and no library of it loaded, and absent from the bus.
TEST(NoAccessibilityBus, TheProgramPrintsNothingStartsNoThreadAndLoadsNoBridge) {
  char emptyDir[] = "/tmp/no-bus-XXXXXX"; // a runtime folder with no bus in it
  ASSERT_NE(mkdtemp(emptyDir), nullptr);
  struct Case {
    const char *name;
    std::vector<std::pair<const char *, const char *>> environment; // null: unset
  };
  const Case cases[] = {
      {"no session bus",
       {{"DBUS_SESSION_BUS_ADDRESS", nullptr},
        {"AT_SPI_BUS_ADDRESS", nullptr},
        {"XDG_RUNTIME_DIR", emptyDir}}},
      {"a stale session bus",
       {{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus"},
        {"AT_SPI_BUS_ADDRESS", nullptr}}},
      {"a stale accessibility bus", {{"AT_SPI_BUS_ADDRESS", "unix:path=/nonexistent/at-spi"}}},
      {"NO_AT_BRIDGE=1 with the bus up", {{"NO_AT_BRIDGE", "1"}}},
  };
  ASSERT_EQ(atspi_init(), 0);
  std::vector<std::size_t> threads; // a case each
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    for (const auto &[name, value] : c.environment) {
      const char *was = std::getenv(name);
      saved.emplace_back(name, was ? std::optional<std::string>(was) : std::nullopt);
      if (value)
        setenv(name, value, 1);
      else
        unsetenv(name);
    }
    Program program(programPath());
    for (const auto &[name, value] : saved) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
    ASSERT_EQ(program.waitForWindows("Tavrel Balls", 30).size(), 1u);
    // Long enough for a bridge to have come up, as it does in milliseconds.
    pumping([] { return false; }, 1500ms);
    EXPECT_FALSE(applicationOf(program.pid())) << "on the accessibility bus";
    threads.push_back(threadNames(program.pid()).size());
    EXPECT_FALSE(hasThread(program.pid(), "accessibility")) << "the bridge's thread";
    const std::string libraries = mapped(program.pid());
    EXPECT_EQ(libraries.find("libatk"), std::string::npos) << "ATK or its bridge loaded";
    EXPECT_EQ(libraries.find("libglib"), std::string::npos) << "GLib loaded";
    EXPECT_EQ(program.output(), "");
  }
  rmdir(emptyDir);
  for (std::size_t n : threads)
    EXPECT_EQ(n, threads.back()) << "as many threads as with NO_AT_BRIDGE=1";
}

// And where one can, the same program has the bridge's thread and says nothing either.
TEST(AccessibilityBus, TheBridgeRunsOnAThreadOfItsOwnAndPrintsNothing) {
  Program program(programPath());
  ASSERT_EQ(program.waitForWindows("Tavrel Balls", 30).size(), 1u);
  ASSERT_EQ(atspi_init(), 0);
  EXPECT_TRUE(pumping([&] { return bool(applicationOf(program.pid())); }));
  EXPECT_NE(mapped(program.pid()).find("libatk-bridge"), std::string::npos);
  EXPECT_TRUE(hasThread(program.pid(), "accessibility"));
  EXPECT_EQ(program.output(), "");
}

} // namespace
