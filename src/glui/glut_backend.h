#pragma once

#include "behaviour.h"
#include "keys.h"

// The one place where GLUT's events come in. Its callbacks only translate: the time is
// read, keys are decoded into the toolkit's names, positions are given on the screen
// too, and the event goes to the panel concerned.

namespace glui {

Ms now(); // GLUT's clock

// Registers the panel's handlers on the current window, a panel's new subwindow.
void wirePanelWindow();
// Takes over the parent's reshape (its viewport follows the window and its panels stay
// docked), keyboard and special keys (they reach a focused box) and mouse (a click there
// ends an entry). Once for each parent, by its first panel.
void wireParent(int parent);

// Installs the toolkit's idle handler while there is anything to serve (a program idle
// function, a repeating arrow) and releases GLUT's idle slot otherwise.
void updateIdle();

// GLUT's special keys by the toolkit's names.
Keystroke keyFromGlutSpecial(int key);

} // namespace glui
