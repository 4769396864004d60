#pragma once

#include <windows.h>

// What the Windows window system offers the toolkit's other Windows parts: the messages
// to the top-level window, which freeglut's own procedure does not pass on.

namespace glui::window_system {

// Called for each message to the window before freeglut's procedure; returning true
// answers it with `result` instead.
using MessageHandler = bool (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                LRESULT &result);

// From now on the top-level window `window` has its messages offered to `handler` first.
void handleMessages(HWND window, MessageHandler handler);

} // namespace glui::window_system
