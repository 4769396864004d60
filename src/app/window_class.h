#pragma once

// Tells the desktop which program the current GLUT window is, beyond what GLUT offers
// (it has no call for either): the X class "tavrel-balls" (WM_CLASS), which desktops
// match against the menu entry's StartupWMClass to show the program's name and icon and
// to group its windows, and the icon itself (_NET_WM_ICON, at 16, 32, 48 and 64 pixels)
// for those that do not read menu entries. Where the window system is not X, it does
// nothing: on Windows the icon is the executable's own resource.
void setWindowClass();
