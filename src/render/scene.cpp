#include "scene.h"

#include <GL/glut.h>

#include "balls.h"
#include "scene_description.h"

static_assert(scene::numBallColours == numBalls, "one colour a ball");

void initScene() {
  initBalls();
  const float *clear = scene::clearColour;
  glClearColor(clear[0], clear[1], clear[2], clear[3]);
  glViewport(0, 0, scene::viewportWidth, scene::viewportHeight);

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  const scene::Perspective &p = scene::perspective;
  gluPerspective(p.fovyDegrees, p.aspect, p.zNear, p.zFar);

  // The view places the lights only (see scene::lightView).
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const scene::LookAt &v = scene::lightView;
  gluLookAt(v.eye[0], v.eye[1], v.eye[2], v.centre[0], v.centre[1], v.centre[2], v.up[0], v.up[1],
            v.up[2]);

  glEnable(GL_NORMALIZE);

  for (int k = 0; k < scene::numLights; ++k) {
    const scene::Light &l = scene::lights[k];
    const GLenum light = GL_LIGHT1 + k;
    glEnable(light);
    glLightfv(light, GL_AMBIENT, l.ambient);
    glLightfv(light, GL_DIFFUSE, l.diffuse);
    glLightfv(light, GL_POSITION, l.position);
    // Only what differs from GL's own attenuation is given.
    if (l.constantAttenuation != scene::defaultConstant)
      glLightf(light, GL_CONSTANT_ATTENUATION, l.constantAttenuation);
    if (l.linearAttenuation != scene::defaultLinear)
      glLightf(light, GL_LINEAR_ATTENUATION, l.linearAttenuation);
    if (l.quadraticAttenuation != scene::defaultQuadratic)
      glLightf(light, GL_QUADRATIC_ATTENUATION, l.quadraticAttenuation);
  }

  glEnable(GL_LIGHTING);
  glEnable(GL_DEPTH_TEST);
}

static void enterBox() {
  const float *shift = scene::boxShift;
  glTranslatef(shift[0], shift[1], shift[2]);
}

static void drawBall(int i) {
  glColor3fv(scene::ballColours[i]);
  glTranslatef(balls[i].x, balls[i].y, balls[i].z);
  glutSolidSphere(static_cast<double>(radius), scene::sphereSlices, scene::sphereStacks);
}

static void setGrey(float g) { glColor3f(g, g, g); }

// The first wall's grey is set before entering the box; each later wall sets its own
// only where it differs from the one before.
static void drawBox() {
  const float *n = scene::wallNormal;
  glNormal3f(n[0], n[1], n[2]);
  for (int k = 0; k < scene::numWalls; ++k) {
    const scene::Wall &wall = scene::walls[k];
    if (k > 0 && wall.grey != scene::walls[k - 1].grey)
      setGrey(wall.grey);
    glBegin(GL_QUADS);
    for (const float *c : wall.corners)
      glVertex3f(c[0], c[1], c[2]);
    glEnd();
  }
}

void drawScene() {
  glEnable(GL_COLOR_MATERIAL);
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);

  // The one place where simulation and drawing meet: the world has no clock and takes
  // one step for every frame drawn. Each ball is advanced (stepped, then the contacts
  // resolved) just before that ball is drawn, so ball i is drawn at its new position
  // after being tested against balls i+1..4 at their previous ones.
  for (int i = 0; i < numBalls; ++i) {
    glPushMatrix();
    enterBox();
    advanceBall(i);
    drawBall(i);
    glPopMatrix();
  }

  glPushMatrix();
  setGrey(scene::walls[0].grey);
  enterBox();
  drawBox();
  glDisable(GL_COLOR_MATERIAL);
  glPopMatrix();
}
