/*
 * Reads windows through Xlib requests to the server, so the calling test needs only a display and
 * a window id. Captures go through one pixel reader, which is given a size taken from the window's
 * geometry, and the colour and background measures then work on the copied pixels alone. A cover
 * is placed in root coordinates, translated from the window's own. Failed lookups come back as
 * empty or zero results, so callers check sizes rather than an error code.
 */
#include "x_window.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <cstring>

namespace {

Capture grab(Display *display, Window window, int width, int height) {
  Capture c;
  XImage *image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (!image)
    return c;
  c.width = width;
  c.height = height;
  // Rows are stored top to bottom, each left to right, because Capture::at finds a pixel at y *
  // width + x.
  c.pixels.reserve(static_cast<size_t>(c.width) * c.height);
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x)
      c.pixels.push_back(XGetPixel(image, x, y));
  XDestroyImage(image);
  return c;
}

} // namespace

Capture capture(Display *display, Window window) {
  const Geometry g = geometryOf(display, window);
  return grab(display, window, g.width, g.height);
}

Capture captureLeft(Display *display, Window window, int width) {
  return grab(display, window, width, geometryOf(display, window).height);
}

bool coloured(unsigned long rgb) {
  const auto r = static_cast<int>((rgb >> 16) & 0xff), g = static_cast<int>((rgb >> 8) & 0xff),
             b = static_cast<int>(rgb & 0xff);
  // The spread between the strongest and weakest channel must exceed 40: 200, 180, 160 spreads by
  // exactly 40 and counts as grey, while 201, 180, 160 counts as coloured.
  return std::max({r, g, b}) - std::min({r, g, b}) > 40;
}

int colouredPixels(const Capture &picture) {
  int count = 0;
  for (unsigned long p : picture.pixels)
    count += coloured(p);
  return count;
}

double backgroundAgreement(const Capture &reference, int referenceWindowHeight,
                           const Capture &picture, int windowHeight) {
  const auto white = [](unsigned long pixel) { return pixel == 0xffffff; };
  long agree = 0, compared = 0;
  for (int y = 0; y < picture.height; ++y) {
    // Rounds down to a reference row: with window heights 600 and 1200, picture row 101 maps to
    // row 50. windowHeight must not be zero.
    const int ry = y * referenceWindowHeight / windowHeight;
    if (ry >= reference.height)
      continue;
    for (int x = 0; x < picture.width; ++x) {
      agree +=
          white(picture.at(x, y)) == white(reference.at(x * reference.width / picture.width, ry));
      ++compared;
    }
  }
  // With nothing compared the result is 0, which reads as no agreement.
  return compared ? static_cast<double>(agree) / static_cast<double>(compared) : 0;
}

Geometry geometryOf(Display *display, Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes))
    return {};
  return {attributes.x, attributes.y, attributes.width, attributes.height};
}

std::vector<Window> childrenOf(Display *display, Window window) {
  Window root, parent, *list = nullptr;
  unsigned count = 0;
  XQueryTree(display, window, &root, &parent, &list, &count);
  std::vector<Window> result(list, list + count);
  if (list)
    XFree(list);
  return result;
}

void toRoot(Display *display, Window window, int x, int y, int &rootX, int &rootY) {
  Window child;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
}

Window coverPart(Display *display, Window window, int left, int top, int width, int height) {
  int x = 0, y = 0;
  toRoot(display, window, left, top, x, y);
  XSetWindowAttributes attributes{};
  // Override-redirect keeps a window manager from moving, resizing or framing the cover.
  attributes.override_redirect = True;
  attributes.background_pixel = WhitePixel(display, DefaultScreen(display));
  const Window cover =
      XCreateWindow(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width),
                    static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                    CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(display, cover);
  // Waits until the server has handled the requests, so the cover is mapped on return. The caller
  // destroys it.
  XSync(display, False);
  return cover;
}

bool exists(Display *display, Window window) {
  XWindowAttributes attributes;
  // A vanished window also raises an X error, so false is returned only under an error handler
  // that does not exit.
  return XGetWindowAttributes(display, window, &attributes) != 0;
}

std::vector<Window> viewableWindowsTitled(Display *display, const char *title) {
  std::vector<Window> found;
  for (Window w : childrenOf(display, DefaultRootWindow(display))) {
    char *name = nullptr;
    XWindowAttributes attributes;
    if (XFetchName(display, w, &name) && name) {
      if (std::strcmp(name, title) == 0 && XGetWindowAttributes(display, w, &attributes) &&
          attributes.map_state == IsViewable)
        found.push_back(w);
      XFree(name);
    }
  }
  return found;
}
