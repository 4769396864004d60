/*
 * Plays the settings manager through one unmapped window, which both owns the screen's selection
 * and holds the settings property. Clients can learn of the manager from a message sent to the
 * root window, and of later lists from changes to that property.
 */
#include "x_settings_manager.h"

#include <cstddef>
#include <string>

XSettingsManager::XSettingsManager(Display *display) : display_(display) {
  const int screen = DefaultScreen(display);
  const Window root = RootWindow(display, screen);
  window_ = XCreateSimpleWindow(display, root, -10, -10, 1, 1, 0, 0, 0);
  selection_ = XInternAtom(display, ("_XSETTINGS_S" + std::to_string(screen)).c_str(), False);
  settings_ = XInternAtom(display, "_XSETTINGS_SETTINGS", False);
  XSetSelectionOwner(display, selection_, window_, CurrentTime);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = root;
  e.xclient.message_type = XInternAtom(display, "MANAGER", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = CurrentTime;
  e.xclient.data.l[1] = static_cast<long>(selection_);
  e.xclient.data.l[2] = static_cast<long>(window_);
  // Reaches only the clients that selected StructureNotifyMask on the root window.
  XSendEvent(display, root, False, StructureNotifyMask, &e);
  XSync(display, False);
}

// The server gives up the selection's ownership along with the window, so nothing is released
// first.
XSettingsManager::~XSettingsManager() {
  XDestroyWindow(display_, window_);
  XSync(display_, False);
}

void XSettingsManager::publish(const std::vector<unsigned char> &bytes) {
  publishAs(settings_, 8, bytes);
}

// Xlib takes a property of 16 or 32 bits a unit as C's shorts or longs, whatever their size.
void XSettingsManager::publishAs(Atom type, int format, const std::vector<unsigned char> &bytes) {
  const auto size = static_cast<std::size_t>(format / 8);
  std::vector<short> shorts;
  std::vector<long> longs;
  // Units are read most significant byte first, and bytes short of a whole unit are dropped: 01 02
  // 03 at format 16 gives the one unit 0x0102.
  for (std::size_t k = 0; k + size <= bytes.size(); k += size) {
    unsigned long unit = 0;
    for (std::size_t b = 0; b < size; ++b)
      unit = unit << 8 | bytes[k + b];
    if (format == 16)
      shorts.push_back(static_cast<short>(unit));
    else
      longs.push_back(static_cast<long>(unit));
  }
  const unsigned char *data = bytes.data();
  if (format == 16)
    data = reinterpret_cast<const unsigned char *>(shorts.data());
  else if (format == 32)
    data = reinterpret_cast<const unsigned char *>(longs.data());
  // The length counts units, not bytes. Replacing, unlike appending, lets the type and format
  // differ from the old property's.
  XChangeProperty(display_, window_, settings_, type, format, PropModeReplace, data,
                  static_cast<int>(bytes.size() / size));
  XSync(display_, False);
}

void XSettingsManager::withdrawList() {
  XDeleteProperty(display_, window_, settings_);
  XSync(display_, False);
}
