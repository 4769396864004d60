/*
 * Answers one yes-or-no question through checks that grow in cost: environment variables, then the
 * file system, then loading libdbus, then talking to a bus. busListening() settles on an address,
 * load() fills a DBus table of function pointers, and a short-lived Connection borrows that table
 * to open the bus and, on the session bus, to ask whether a name is owned. A failure at any of
 * these steps counts as no. The answer is not cached, so another call goes through the checks
 * again.
 */
#include "accessibility_bus.h"

#include <dbus/dbus.h>
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace glui::accessibility {

namespace {

// libdbus is loaded only where a bus may be: the calls are taken from it by name.
#define TAVREL_DBUS_CALLS(X)                                                                       \
  X(dbus_error_init)                                                                               \
  X(dbus_error_free)                                                                               \
  X(dbus_connection_open_private)                                                                  \
  X(dbus_connection_close)                                                                         \
  X(dbus_connection_unref)                                                                         \
  X(dbus_bus_register)                                                                             \
  X(dbus_message_new_method_call)                                                                  \
  X(dbus_message_append_args)                                                                      \
  X(dbus_message_get_args)                                                                         \
  X(dbus_message_unref)                                                                            \
  X(dbus_connection_send_with_reply_and_block)

// One pointer for each call in the list, typed from libdbus's own declaration. decltype does not
// evaluate its operand, so naming the functions here does not make the program link to the
// library.
struct DBus {
#define TAVREL_DECLARE(name) decltype(&::name) name##_ = nullptr;
  TAVREL_DBUS_CALLS(TAVREL_DECLARE)
#undef TAVREL_DECLARE
};

template <typename Call> bool resolve(void *library, const char *name, Call &call) {
  call = reinterpret_cast<Call>(dlsym(library, name));
  return call != nullptr;
}

bool load(DBus &d) {
  void *library = dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_LOCAL);
  if (!library)
    return false;
  // &= does not short-circuit, so each name is looked up, and a single missing one makes the
  // result false. The table may be used only after a true result, as its users do not test the
  // pointers.
  bool all = true;
#define TAVREL_RESOLVE(name) all &= resolve(library, #name, d.name##_);
  TAVREL_DBUS_CALLS(TAVREL_RESOLVE)
#undef TAVREL_RESOLVE
  return all;
}

constexpr int replyWait = 1000; // ms: a bus that takes longer is taken as none

// A connection of its own, closed again: the bridge makes its own.
struct Connection {
  // Borrowed, so the table must outlive the connection.
  const DBus &d;
  DBusConnection *c = nullptr;

  Connection(const DBus &dbus, const std::string &address) : d(dbus) {
    DBusError error;
    d.dbus_error_init_(&error);
    c = d.dbus_connection_open_private_(address.c_str(), &error);
    // Registering has to come before other messages, as a bus expects its greeting first. When it
    // fails, the connection is undone here and c left null, which is what callers test and what
    // keeps the destructor from closing it twice.
    if (c && !d.dbus_bus_register_(c, &error)) {
      d.dbus_connection_close_(c);
      d.dbus_connection_unref_(c);
      c = nullptr;
    }
    // Freeing an error that was never set is allowed, so one call serves success and failure.
    d.dbus_error_free_(&error);
  }
  ~Connection() {
    if (c) {
      d.dbus_connection_close_(c);
      d.dbus_connection_unref_(c);
    }
  }
  Connection(const Connection &) = delete;
  Connection &operator=(const Connection &) = delete;

  bool nameHasOwner(const char *name) const {
    // Uses c without testing it: call this only on a connection that opened.
    DBusMessage *call = d.dbus_message_new_method_call_(
        "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner");
    if (!call)
      return false;
    // libdbus takes a string argument as the address of the char pointer, hence &name.
    d.dbus_message_append_args_(call, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID);
    DBusError error;
    d.dbus_error_init_(&error);
    DBusMessage *reply = d.dbus_connection_send_with_reply_and_block_(c, call, replyWait, &error);
    d.dbus_message_unref_(call);
    // Must be dbus_bool_t and not bool, as libdbus writes a value of that size through the
    // pointer.
    dbus_bool_t owned = false;
    if (reply) {
      if (!d.dbus_message_get_args_(reply, &error, DBUS_TYPE_BOOLEAN, &owned, DBUS_TYPE_INVALID))
        owned = false;
      d.dbus_message_unref_(reply);
    }
    d.dbus_error_free_(&error);
    return owned;
  }
};

std::string environment(const char *name) {
  const char *value = std::getenv(name);
  return value ? value : "";
}

// Where the session bus is: as its variable says, or at the place a per-user bus listens,
// which libdbus also takes when the variable is not set.
std::string sessionBusAddress() {
  std::string address = environment("DBUS_SESSION_BUS_ADDRESS");
  if (!address.empty())
    return address;
  const std::string runtime = environment("XDG_RUNTIME_DIR");
  struct stat s {};
  // The path must exist and be a socket; a plain file there is not taken for a bus. With
  // XDG_RUNTIME_DIR=/run/user/1000 the result is unix:path=/run/user/1000/bus.
  if (runtime.empty() || stat((runtime + "/bus").c_str(), &s) != 0 || !S_ISSOCK(s.st_mode))
    return "";
  return "unix:path=" + runtime + "/bus";
}

} // namespace

bool busListening() {
  if (environment("NO_AT_BRIDGE") == "1")
    return false;
  const std::string direct = environment("AT_SPI_BUS_ADDRESS");
  // An address given directly wins, and the session bus is then not looked for. A variable set to
  // nothing counts as unset, since environment() returns an empty string for both.
  const std::string session = direct.empty() ? sessionBusAddress() : "";
  if (direct.empty() && session.empty())
    return false;
  DBus d;
  if (!load(d))
    return false;
  if (!direct.empty())
    return Connection(d, direct).c != nullptr;
  const Connection bus(d, session);
  // The order matters: nameHasOwner() may run only when c is not null.
  return bus.c && bus.nameHasOwner("org.a11y.Bus");
}

} // namespace glui::accessibility
