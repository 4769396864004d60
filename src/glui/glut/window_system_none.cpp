#include "window_system.h"

// A window system the toolkit knows nothing of: GLUT alone, no selections shared with
// other programs, no focus loss seen.

namespace glui::window_system {

void offer(Selection, const std::string &) {}
std::string take(Selection) { return {}; }
void watchFocus(bool, void (*)()) {}
void serve() {}
bool wantsServing() { return false; }

Keystroke keyOfCharacter(unsigned char, Keystroke decoded) { return decoded; }

} // namespace glui::window_system
