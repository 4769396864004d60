// Tavrel Balls: five coloured balls bouncing in an open box.

#include <GL/glui.h>
#include <GL/glut.h>

#include "app/panel.h"
#include "render/scene.h"

static int mainWindow;

// Asks for the next frame as soon as the loop is idle; the simulation has no clock and
// advances one step per frame drawn.
static void onIdle() {
  // The toolkit may leave its panel's window current; the frame belongs to ours.
  if (glutGetWindow() != mainWindow)
    glutSetWindow(mainWindow);
  glutPostRedisplay();
}

static void onDisplay() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity(); // drops the view that initScene used only to place the lights
  drawScene();
  glutSwapBuffers();
}

int main(int argc, char **argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
  glutInitWindowSize(800, 600);
  glutInitWindowPosition(50, 50);
  mainWindow = glutCreateWindow("Tavrel Balls");
  GLUI_Master.set_glutIdleFunc(onIdle);
  attachPanel(mainWindow);
  initScene(); // the panel left the main window current

  glutDisplayFunc(onDisplay);
  glutMainLoop();
  return 0;
}
