// Tavrel Balls: five coloured balls bouncing in an open box.

#include <GL/glui.h>
#include <GL/glut.h>

#include "control_panel.h"
#include "scene.h"
#include "window_class.h"

static int mainWindow;

// Asks for the next frame as soon as the loop is idle; the simulation has no clock and
// advances one step per frame drawn.
static void onIdle() {
  // The toolkit may leave its panel's window current; the frame belongs to ours.
  if (glutGetWindow() != mainWindow)
    glutSetWindow(mainWindow);
  glutPostRedisplay();
}

// Frames are asked for only while the main window can be seen. Hidden or fully covered,
// it would draw nothing, and asking for frames would keep a core busy for nothing; with
// no idle function to call and nothing of its own to serve, the toolkit releases GLUT's
// idle slot and the process sleeps until the window shows again. The simulation steps
// only while drawing, so it stands still meanwhile and goes on from where it stopped.
static void onWindowStatus(int state) {
  const bool seen = state != GLUT_HIDDEN && state != GLUT_FULLY_COVERED;
  GLUI_Master.set_glutIdleFunc(seen ? onIdle : nullptr);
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
  setWindowClass();
  GLUI_Master.set_glutIdleFunc(onIdle);
  attachPanel(mainWindow);
  initScene(); // the panel left the main window current

  glutDisplayFunc(onDisplay);
  glutWindowStatusFunc(onWindowStatus);
  glutMainLoop();
  return 0;
}
