#pragma once

#include <cstddef>
#include <string>

// What the toolkit needs of the window system that GLUT does not give: the selections that
// programs copy to and paste from, and whether the top-level window still has the keyboard
// focus. One implementation a window system, chosen by the build: X11
// (window_system_x11.cpp), Windows (window_system_windows.cpp) and, elsewhere, none
// (window_system_none.cpp: nothing is offered or taken, no focus loss is seen). Everything
// runs on GLUT's thread with one of the toolkit's windows current, as GLUT's callbacks do.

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

// The text the selection holds, this program's own included, as UTF-8 and at most
// pasteLimit characters of it, or one more when it holds more. Empty when there is none, the owner
// does not answer in time (the program waits 200 ms at most) or sends it in parts, as X does with a
// large text.
std::string take(Selection selection);

// While watched, a loss of the keyboard focus by the top-level window that holds GLUT's
// current window calls `lost`: at once where the window system says so to the window
// (Windows), or from serve() (X, where only the toolkit's own connection hears it). Focus
// lost before the watch began is not reported.
void watchFocus(bool watch, void (*lost)());

// Does what the window system asks of the toolkit meanwhile: answers other programs'
// requests for the text offered, and reports a focus loss.
void serve();

// Whether serve() must be called, a few times a second: only while a text is offered or
// the focus is watched, and only where the window system needs it.
bool wantsServing();

} // namespace glui::window_system
