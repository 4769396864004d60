#pragma once

#include <X11/Xlib.h>

#include <vector>

// An XSETTINGS manager on the display, as a desktop runs one: a window of its own that owns
// the selection _XSETTINGS_S<screen> and carries the list of settings in its property
// _XSETTINGS_SETTINGS. Everything it does has reached the server when a call returns.
class XSettingsManager {
public:
  // Owns the selection at once, with no list yet, and says so to the screen's clients.
  explicit XSettingsManager(Display *display);
  // Its window destroyed: no manager runs.
  ~XSettingsManager();
  XSettingsManager(const XSettingsManager &) = delete;
  XSettingsManager &operator=(const XSettingsManager &) = delete;

  // A new list, as a manager writes it.
  void publish(const std::vector<unsigned char> &bytes);
  // The property written otherwise: of another type or format (8, 16 or 32), as a broken
  // manager could.
  void publishAs(Atom type, int format, const std::vector<unsigned char> &bytes);
  // The list taken away, the selection still owned.
  void withdrawList();

  Atom listType() const { return settings_; }

private:
  Display *display_;
  Window window_ = None;
  Atom selection_ = None, settings_ = None;
};
