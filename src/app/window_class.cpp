#include "window_class.h"

#ifdef TAVREL_X11

#include <GL/glx.h>
#include <X11/Xutil.h>

// freeglut draws into the X window itself, so the current GLX drawable is the window.
// The class is sent at once, right after the window is created and before its first
// frame; desktops follow a window's class as it changes.
void setWindowClass() {
  Display *display = glXGetCurrentDisplay();
  const GLXDrawable window = glXGetCurrentDrawable();
  if (display == nullptr || window == None)
    return;
  char name[] = "tavrel-balls";
  XClassHint hint{name, name};
  XSetClassHint(display, window, &hint);
  XFlush(display);
}

#else

void setWindowClass() {}

#endif
