#pragma once

#include <X11/Xlib.h>

#include <vector>

// What the X server shows of a window, read from outside the program that owns it.

// The window's pixels as 0xRRGGBB values, including what its subwindows show.
struct Capture {
  int width = 0, height = 0;
  std::vector<unsigned long> pixels;
  unsigned long at(int x, int y) const {
    return pixels[static_cast<size_t>(y) * width + x] & 0xffffff;
  }
};
Capture capture(Display *display, Window window);
// Only the part from its left edge this many pixels wide: a window wider than the screen
// cannot be read whole.
Capture captureLeft(Display *display, Window window, int width);

// Whether a pixel shows a colour, as the balls do, rather than the greys and white of the
// walls and background.
bool coloured(unsigned long rgb);

// How many of the capture's pixels show a colour: the balls' share of the picture.
int colouredPixels(const Capture &picture);

// The share of a picture's pixels that agree with a reference on where the white
// background shows, once the reference is scaled to the picture's size. The pictures are
// the top rows of two windows (the rest is their panels), each pixel compared with the
// reference's at the same place in the window: a window of the reference's width and of
// referenceWindowHeight is scaled to the picture's width and windowHeight. Pixels whose
// place falls below the reference's rows are not compared.
double backgroundAgreement(const Capture &reference, int referenceWindowHeight,
                           const Capture &picture, int windowHeight);

struct Geometry {
  int x = 0, y = 0, width = 0, height = 0; // x and y relative to the parent
};
Geometry geometryOf(Display *display, Window window);

std::vector<Window> childrenOf(Display *display, Window window);

// A plain white window over this part of the window, which may reach beyond it: placed
// as given under any window manager.
Window coverPart(Display *display, Window window, int left, int top, int width, int height);

// Whether the window is still on the display.
bool exists(Display *display, Window window);

// The mapped top-level windows with this title.
std::vector<Window> viewableWindowsTitled(Display *display, const char *title);

// Where a point of the window lies on the screen.
void toRoot(Display *display, Window window, int x, int y, int &rootX, int &rootY);
