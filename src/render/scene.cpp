#include "scene.h"

#include <GL/glut.h>

#include <initializer_list>

#include "balls.h"

void initScene() {
  initBalls();
  glClearColor(1, 1, 1, 0);
  glViewport(0, 0, 800, 600);

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Aspect 1 rather than the window's: the picture stretches to the window's shape.
  gluPerspective(60, 1.0, 5, 25000);

  // This view is in force only while the lights are placed: GL keeps light positions
  // in eye space, so both lights stay fixed relative to the viewer. Every frame then
  // starts from identity and sees the scene from the eye-space origin.
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(-50, 0, -50, 0, 0, 0, 0, 1, 0);

  glEnable(GL_NORMALIZE);

  const GLfloat light1Ambient[] = {0.2f, 0.2f, 0.2f, 1};
  const GLfloat light1Diffuse[] = {0.8f, 0.82f, 0.82f, 1};
  const GLfloat light1Position[] = {0, 500, 0, 1};
  glEnable(GL_LIGHT1);
  glLightfv(GL_LIGHT1, GL_AMBIENT, light1Ambient);
  glLightfv(GL_LIGHT1, GL_DIFFUSE, light1Diffuse);
  glLightfv(GL_LIGHT1, GL_POSITION, light1Position);

  const GLfloat light2Ambient[] = {0.5f, 0.5f, 0.5f, 1};
  const GLfloat light2Diffuse[] = {0.5f, 0.5f, 0.5f, 1};
  const GLfloat light2Position[] = {0, 0, 0, 1};
  glEnable(GL_LIGHT2);
  glLightfv(GL_LIGHT2, GL_AMBIENT, light2Ambient);
  glLightfv(GL_LIGHT2, GL_DIFFUSE, light2Diffuse);
  glLightfv(GL_LIGHT2, GL_POSITION, light2Position);
  glLightf(GL_LIGHT2, GL_CONSTANT_ATTENUATION, 1.5f);
  glLightf(GL_LIGHT2, GL_LINEAR_ATTENUATION, 0.01f);

  glEnable(GL_LIGHTING);
  glEnable(GL_DEPTH_TEST);
}

// Box coordinates put the open side at z = 0; this shift places it in front of the
// eye, so the box fills eye-space z from -1000 to -500.
static void enterBox() { glTranslatef(0, 0, -500); }

static void drawBall(int i) {
  static const GLfloat colours[numBalls][3] = {
      {1.0f, 0.5f, 0.5f}, {0.2f, 1.0f, 1.0f}, {0.5f, 0.5f, 1.0f},
      {0.4f, 1.0f, 0.2f}, {0.8f, 0.6f, 0.3f},
  };
  glColor3fv(colours[i]);
  glTranslatef(balls[i].x, balls[i].y, balls[i].z);
  glutSolidSphere(static_cast<double>(radius), 50, 50);
}

// The walls share one normal, (0, 0, 1), set here: the spheres are drawn from vertex
// arrays, after which GL leaves the current normal undefined. Mesa keeps its initial
// (0, 0, 1), so this is the picture the walls always had there.
static void drawBox() {
  glNormal3f(0, 0, 1);
  glBegin(GL_QUADS); // back, z = -500
  glVertex3f(-250, -250, -500);
  glVertex3f(250, -250, -500);
  glVertex3f(250, 250, -500);
  glVertex3f(-250, 250, -500);
  glEnd();

  glColor3f(0.6f, 0.6f, 0.6f);
  for (float x : {-250.0f, 250.0f}) { // left, then right
    glBegin(GL_QUADS);
    glVertex3f(x, 250, 0);
    glVertex3f(x, 250, -500);
    glVertex3f(x, -250, -500);
    glVertex3f(x, -250, 0);
    glEnd();
  }

  glColor3f(0.9f, 0.9f, 0.9f);
  for (float y : {250.0f, -250.0f}) { // top, then bottom
    glBegin(GL_QUADS);
    glVertex3f(-250, y, 0);
    glVertex3f(-250, y, -500);
    glVertex3f(250, y, -500);
    glVertex3f(250, y, 0);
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
  glColor3f(0.5f, 0.5f, 0.5f);
  enterBox();
  drawBox();
  glDisable(GL_COLOR_MATERIAL);
  glPopMatrix();
}
