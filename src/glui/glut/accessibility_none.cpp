#include "accessibility.h"

// A build with no bridge for assistive technology: the panels are only drawn.

namespace glui::accessibility {

void start() {}
void update() {}
void keyTyped(const Keystroke &) {}
void serve() {}

} // namespace glui::accessibility
