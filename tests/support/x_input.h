#pragma once

#include <X11/Xlib.h>

#include <string>

// Real input events through the XTest extension, as a user's keyboard and mouse make
// them. Positions are in the given window's coordinates.
class XInput {
public:
  explicit XInput(Display *display);

  void moveTo(Window window, int x, int y);
  void press(int button = 1);
  void release(int button = 1);
  void click(Window window, int x, int y);
  // A click of another button: 2 is the middle one.
  void clickWith(int button, Window window, int x, int y);
  // Mouse wheel notches over a point: positive turns up, negative down.
  void wheel(Window window, int x, int y, int notches);
  // Presses and releases a key by its X keysym name: "5", "period", "Return", "Up"...
  void key(const char *keysym);
  // A key held down and let go, for modifiers.
  void keyDown(const char *keysym);
  void keyUp(const char *keysym);
  // A key pressed while a modifier is held: ("Control_L", "v"), ("Shift_L", "Insert")...
  void keyWith(const char *modifier, const char *keysym);
  // Types the text with the keys that make its characters (digits, '.', ',', '-', letters).
  void type(const std::string &text);

private:
  void fakeKey(const char *keysym, int down);

  Display *display_;
};
