#pragma once

#include "keys.h"
#include "panel_behaviour.h"
#include "panel_window.h"

// The one place where GLUT's events come in. Its callbacks only translate: the time is
// read, keys are decoded into the toolkit's names, positions are given on the screen
// too, and the event goes to the panel concerned.

namespace glui {

Ms now(); // GLUT's clock

// A new panel docked in the parent, with its window's handlers registered. The first
// panel of a parent also takes over the parent's reshape (its viewport follows the
// window and its panels stay docked), keyboard and special keys (they reach a focused
// box) and mouse (a click there ends an entry).
PanelWindow &createPanel(int parentWindow, bool top);

// The program's idle function, called on each idle pass after the panels are served;
// null for none.
void setProgramIdle(void (*idle)());

// GLUT's special keys by the toolkit's names, and with the modifiers held.
Keystroke keyFromGlutSpecial(int key);
Keystroke keyFromGlutSpecial(int key, bool shift, bool ctrl);

} // namespace glui
