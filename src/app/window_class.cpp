#include "window_class.h"

#ifdef TAVREL_X11

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <vector>

#include "icon_pixels.h"

// The icon of the freedesktop window manager hints (_NET_WM_ICON), for the window managers
// and task bars that do not match the window to its desktop entry: GLUT gives X windows
// no icon, and has no call for one. Xlib takes a property's 32-bit items as longs.
static void setWindowIcon(Display *display, Window window) {
  const std::vector<unsigned long> items(iconPixels, iconPixels + iconPixelsLength);
  const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
  XChangeProperty(display, window, icon, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char *>(items.data()),
                  static_cast<int>(items.size()));
}

// freeglut draws into the X window itself, so the current GLX drawable is the window.
// The class and the icon are sent at once, right after the window is created and before
// its first frame; desktops follow a window's class and icon as they change.
void setWindowClass() {
  Display *display = glXGetCurrentDisplay();
  const GLXDrawable window = glXGetCurrentDrawable();
  if (display == nullptr || window == None)
    return;
  char name[] = "tavrel-balls";
  XClassHint hint{name, name};
  XSetClassHint(display, window, &hint);
  setWindowIcon(display, window);
  XFlush(display);
}

#else

void setWindowClass() {}

#endif
