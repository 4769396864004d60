#pragma once

#include <cstddef>
#include <string>

#include "keys.h"
#include "pointer_settings.h"

// What the toolkit needs of the window system that GLUT does not give: the selections that
// programs copy to and paste from, whether the top-level window still has the keyboard
// focus, which key a character GLUT reports came from, and the desktop's settings for the
// pointer. One implementation a window system, chosen by the build (cmake/platform.cmake):
// X11 (window_system_x11.cpp), Windows (window_system_windows.cpp) or none, GLUT alone
// (window_system_none.cpp: nothing is offered or taken, no focus loss is seen, the pointer's
// settings are the defaults). Everything runs on GLUT's thread with one of the toolkit's
// windows current, as GLUT's callbacks do.

namespace glui::window_system {

enum class Selection {
  Clipboard, // what Ctrl+C copies and Ctrl+V pastes
  Primary,   // X's: the text last selected, pasted with the middle button
};

// The most characters a paste takes.
constexpr std::size_t pasteLimit = 1000;

// Offers the text to other programs as the selection, until another program takes it. A
// window system without it (Windows has no primary selection) ignores the offer.
void offer(Selection selection, const std::string &text);

// Asks for the text the selection holds, this program's own included, and returns at once:
// the text comes through `pasted`, as UTF-8, at most pasteLimit characters of it or one more
// when it holds more, when it arrives (from serve(), or at once where the window system
// hands it over at once or the program owns it). Nothing comes when there is none, the
// owner refuses, or it does not answer within 2 s. A new request replaces one waiting.
void requestText(Selection selection, void (*pasted)(const std::string &text));
// Whether a request waits for its answer, which serve() takes in.
bool pasteWaiting();

// No longer offers the selection, if this program still does.
void withdraw(Selection selection);

// While watched, a change of the keyboard focus of the top-level window that holds GLUT's
// current window calls `lost` or `gained`: at once where the window system says so to the
// window (Windows), or from serve() (X, where only the toolkit's own connection hears it).
// Focus changes before the watch began are not reported.
void watchFocus(bool watch, void (*lost)(), void (*gained)());

// Hears Shift+Tab over GLUT's current window and its top-level window where GLUT does not
// report it (X), and calls `backTab` for it from serve() or keyReported(), in its place
// among the keys GLUT reports.
void watchKeys(void (*backTab)());
// GLUT reports a key: a Shift+Tab heard before it is done first.
void keyReported();

// The desktop's drag threshold and double click's time and distance as they are now, each
// the default where the desktop has none or one that makes no sense: from the XSETTINGS
// manager under X, from the system's metrics under Windows, the defaults with GLUT alone.
// Asked before each press, so a change of the desktop's settings is followed at the next.
PointerSettings pointerSettings();

// Tells the window manager the smallest size of the top-level window that is GLUT's
// current one, in pixels of its inside.
void setMinimumSize(int width, int height);

// Does what the window system asks of the toolkit meanwhile, without waiting for anything:
// answers other programs' requests for the text offered, takes in a paste's answer, and
// reports a focus change and the keys heard.
void serve();

// Whether serve() must be called from a timer when nothing else wakes the program: only
// while a text is offered, a paste waits, or the focus is watched and its loss matters at
// once (an entry is open, which it commits), and only where the window system needs it. A
// focus change that only changes the look waits for the next pass.
bool wantsServing(bool focusLossMatters);

// The keystroke a character that GLUT reported stands for, given how it decoded it from
// the character and the modifiers held, where the window system tells more: under Windows
// freeglut gives both Delete and Ctrl+Backspace as character 127. Called within GLUT's
// keyboard callback, while the key's state is the one it was sent with.
Keystroke keyOfCharacter(unsigned char character, Keystroke decoded);

} // namespace glui::window_system
