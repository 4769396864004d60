/*
 * Draws text, rectangles, bevels and arrows with immediate-mode OpenGL into the current GLUT
 * window. begin comes first in each frame: it sets the pixel coordinates the other functions
 * assume and clears the window. With the depth test off, whatever is drawn later covers what was
 * there, which the bevels and outlines rely on. The functions leave the current GL colour changed.
 */
#include "draw.h"

#include <GL/glut.h>

namespace glui::draw {

namespace {
void *const font = GLUT_BITMAP_HELVETICA_12;

void colour(Colour c) { glColor3f(c.r, c.g, c.b); }
} // namespace

// The cast keeps bytes above 127 from reaching GLUT as negative character codes where char is
// signed.
int charWidth(char c) { return glutBitmapWidth(font, static_cast<unsigned char>(c)); }

int textWidth(const std::string &text) {
  int width = 0;
  for (char c : text)
    width += charWidth(c);
  return width;
}

void begin(int width, int height) {
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, width, height, 0, -1, 1); // NOLINT(readability-suspicious-call-argument): y grows down
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glClearColor(background.r, background.g, background.b, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

void text(int x, int baseline, const std::string &text, Colour c) {
  // The colour must be set before glRasterPos2i, which latches it for the bitmaps. If that
  // position falls outside the view, GL draws none of the string.
  colour(c);
  glRasterPos2i(x, baseline);
  for (char ch : text)
    glutBitmapCharacter(font, static_cast<unsigned char>(ch));
}

void fill(int x, int y, int width, int height, Colour c) {
  colour(c);
  glRecti(x, y, x + width, y + height);
}

void outline(int x, int y, int width, int height, Colour c) {
  fill(x, y, width, 1, c);
  fill(x, y + height - 1, width, 1, c);
  fill(x, y, 1, height, c);
  fill(x + width - 1, y, 1, height, c);
}

void raised(int x, int y, int width, int height, bool down) {
  fill(x, y, width, height, down ? pressed : background);
  const Colour lit = down ? shadow : highlight, dark = down ? highlight : shadow;
  fill(x, y, width, 1, lit);
  fill(x, y, 1, height, lit);
  // Drawn after the lit edges, so the top-right and bottom-left corners end up dark.
  fill(x, y + height - 1, width, 1, dark);
  fill(x + width - 1, y, 1, height, dark);
}

void arrow(int x, int y, int width, int height, bool up) {
  const float cx = static_cast<float>(x) + static_cast<float>(width) / 2;
  const float cy = static_cast<float>(y) + static_cast<float>(height) / 2;
  // y grows down, so a negative rise puts the tip above the base: in a 14 by 10 area at the
  // origin, the up arrow has its tip at y 3 and its base at y 7.
  const float half = 3, rise = up ? -2.0f : 2.0f;
  colour(ink);
  glBegin(GL_TRIANGLES);
  glVertex2f(cx - half, cy - rise);
  glVertex2f(cx + half, cy - rise);
  glVertex2f(cx, cy + rise);
  glEnd();
}

} // namespace glui::draw
