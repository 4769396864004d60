/*
 * Turns clicks, wheel turns and key names into XTest events on one display connection. The larger
 * gestures are built from single presses and releases, each flushed at once, so the server gets
 * them in call order.
 */
#include "x_input.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <stdexcept>

#include "x_window.h"

XInput::XInput(Display *display) : display_(display) {
  int event, error, major, minor;
  if (!XTestQueryExtension(display_, &event, &error, &major, &minor))
    throw std::runtime_error("the X server has no XTest extension");
}

void XInput::moveTo(Window window, int x, int y) {
  int rootX, rootY;
  // The motion event takes screen positions, so the window's own coordinates are converted first.
  toRoot(display_, window, x, y, rootX, rootY);
  XTestFakeMotionEvent(display_, DefaultScreen(display_), rootX, rootY, CurrentTime);
  XFlush(display_);
}

void XInput::press(int button) {
  XTestFakeButtonEvent(display_, static_cast<unsigned>(button), True, CurrentTime);
  XFlush(display_);
}

void XInput::release(int button) {
  XTestFakeButtonEvent(display_, static_cast<unsigned>(button), False, CurrentTime);
  XFlush(display_);
}

void XInput::click(Window window, int x, int y) {
  // Button events carry no position; they land where the pointer is, so the move comes first.
  moveTo(window, x, y);
  press();
  release();
}

void XInput::clickWith(int button, Window window, int x, int y) {
  moveTo(window, x, y);
  press(button);
  release(button);
}

void XInput::wheel(Window window, int x, int y, int notches) {
  moveTo(window, x, y);
  // X reports wheel turns as clicks of buttons 4 and 5: notches of -3 clicks button 5 three times,
  // 0 clicks nothing.
  const int button = notches > 0 ? 4 : 5;
  for (int k = 0; k < (notches > 0 ? notches : -notches); ++k) {
    press(button);
    release(button);
  }
}

void XInput::key(const char *keysym) {
  keyDown(keysym);
  keyUp(keysym);
}

void XInput::keyWith(const char *modifier, const char *keysym) {
  keyDown(modifier);
  key(keysym);
  keyUp(modifier);
}

void XInput::keyDown(const char *keysym) { fakeKey(keysym, True); }

void XInput::keyUp(const char *keysym) { fakeKey(keysym, False); }

void XInput::fakeKey(const char *keysym, int down) {
  const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keysym));
  // Zero means that the name is unknown or that the keyboard map has no key for it.
  if (!code)
    throw std::runtime_error(std::string("no key for ") + keysym);
  XTestFakeKeyEvent(display_, code, down, CurrentTime);
  XFlush(display_);
}

void XInput::type(const std::string &text) {
  for (char c : text) {
    const std::string one(1, c);
    // Punctuation needs its keysym name: "1.5" presses "1", "period" and "5".
    key(c == '.' ? "period" : c == '-' ? "minus" : c == ',' ? "comma" : one.c_str());
  }
}
