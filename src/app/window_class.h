#pragma once

// Gives the current GLUT window the X class "tavrel-balls" (WM_CLASS), which desktops
// match against the menu entry's StartupWMClass to show the program's name and icon and
// to group its windows. GLUT has no call for it. Where the window system is not X, it
// does nothing.
void setWindowClass();
