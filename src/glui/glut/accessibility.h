#pragma once

#include "keys.h"

// The panels for assistive technology (screen readers): each spinner a spin button with
// its label, value, limits, text, caret and place on the screen, and a screen reader's
// requests (a value, the caret, the focus) taken as the keyboard's. One bridge a platform,
// chosen by the build as the window system is: AT-SPI through ATK on X
// (accessibility_atk.cpp), UI Automation on Windows (accessibility_uia.cpp), and none
// elsewhere (accessibility_none.cpp). Everything here is called on GLUT's thread.

namespace glui::accessibility {

// Once the first panel is there: starts the bridge if assistive technology can listen,
// and otherwise does nothing, then or later, prints nothing and starts no thread.
void start();

// After a panel changed (it asks for its redraw): what changed goes out to the listeners.
void update();

// A key the panels were given, for the screen reader to echo.
void keyTyped(const Keystroke &key);

// Runs the requests of assistive technology that wait, then sends out what they changed.
// ATK's bridge wakes GLUT's loop for it with a pointer's entry into a panel's window; UI
// Automation's runs them from a message of its own to the window instead.
void serve();

} // namespace glui::accessibility
