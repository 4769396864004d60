#include "window_system.h"

// A window system the toolkit knows nothing of: GLUT alone, no selections shared with
// other programs, no focus change seen.

namespace glui::window_system {

void offer(Selection, const std::string &) {}
void requestText(Selection, void (*)(const std::string &)) {}
bool pasteWaiting() { return false; }
void withdraw(Selection) {}
void watchFocus(bool, void (*)(), void (*)()) {}
void watchKeys(void (*)()) {}
void keyReported() {}
void setMinimumSize(int, int) {}
PointerSettings pointerSettings() { return {}; }
void serve() {}
bool wantsServing(bool) { return false; }

Keystroke keyOfCharacter(unsigned char, Keystroke decoded) { return decoded; }

} // namespace glui::window_system
