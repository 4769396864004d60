#include "primitives.h"

#include <GL/glut.h>

#include <algorithm>

namespace glui::draw {

namespace {
void *const font = GLUT_BITMAP_HELVETICA_12;

void colour(Colour c) { glColor3f(c.r, c.g, c.b); }
} // namespace

Font fontMetrics() {
  Font f;
  for (int c = 0; c < 256; ++c)
    f.widths[static_cast<std::size_t>(c)] = static_cast<unsigned char>(glutBitmapWidth(font, c));
  return f;
}

void begin(int width, int height) {
  // A wider viewport is cut to the largest the renderer takes (16384 in Mesa's software
  // one), which would squash a projection of the whole width into it; the projection
  // covers the viewport instead, and what lies beyond it is left as cleared.
  GLint largest[2] = {width, height};
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, largest);
  const int shown = std::min(width, static_cast<int>(largest[0]));
  glViewport(0, 0, shown, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, shown, height, 0, -1, 1); // NOLINT(readability-suspicious-call-argument): y grows down
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glClearColor(background.r, background.g, background.b, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

void text(int x, int baseline, int shift, const std::string &text, std::size_t from, std::size_t to,
          Colour c) {
  colour(c);
  glRasterPos2i(x, baseline);
  if (shift) // moves the raster position, which stays valid even outside the window
    glBitmap(0, 0, 0, 0, static_cast<GLfloat>(shift), 0, nullptr);
  for (std::size_t i = from; i < to && i < text.size(); ++i)
    glutBitmapCharacter(font, static_cast<unsigned char>(text[i]));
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
  fill(x, y + height - 1, width, 1, dark);
  fill(x + width - 1, y, 1, height, dark);
}

void arrow(int x, int y, int width, int height, bool up) {
  const float cx = static_cast<float>(x) + static_cast<float>(width) / 2;
  const float cy = static_cast<float>(y) + static_cast<float>(height) / 2;
  const float half = 3, rise = up ? -2.0f : 2.0f;
  colour(ink);
  glBegin(GL_TRIANGLES);
  glVertex2f(cx - half, cy - rise);
  glVertex2f(cx + half, cy - rise);
  glVertex2f(cx, cy + rise);
  glEnd();
}

void clip(int x, int y, int width, int height, int windowHeight) {
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, windowHeight - (y + height), width, height);
}

void unclip() { glDisable(GL_SCISSOR_TEST); }

} // namespace glui::draw
