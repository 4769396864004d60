#pragma once

namespace glui {

// Installs the toolkit's idle handler while there is anything to serve (a program idle
// function, a held arrow) and releases GLUT's idle slot otherwise.
void updateIdle();

} // namespace glui
