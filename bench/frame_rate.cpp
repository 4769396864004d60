// Frames per second of the real drawing in a real window, against a floor that only
// clears and swaps, so the cost of one frame of the scene is known.
// Usage: frame-rate [frames]   (needs an X display; default 1000 frames)

#include <GL/freeglut.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "render/scene.h"

namespace {

void sceneFrame() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  drawScene();
  glutSwapBuffers();
}

void floorFrame() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glutSwapBuffers();
}

double framesPerSecond(void (*frame)(), int frames) {
  for (int k = 0; k < frames / 10; ++k) // warm up: shaders compiled, caches filled
    frame();
  glFinish();
  const auto start = std::chrono::steady_clock::now();
  for (int k = 0; k < frames; ++k) {
    frame();
    glutMainLoopEvent();
  }
  glFinish();
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  return frames / elapsed.count();
}

void onDisplay() {}

} // namespace

int main(int argc, char **argv) {
  glutInit(&argc, argv);
  const int frames = argc > 1 ? std::atoi(argv[1]) : 1000;
  if (frames <= 0) {
    std::fprintf(stderr, "usage: frame-rate [frames]\n");
    return 2;
  }
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
  glutInitWindowSize(800, 600);
  glutInitWindowPosition(50, 50);
  glutCreateWindow("Tavrel Balls frame rate");
  glutDisplayFunc(onDisplay);
  initScene();
  for (int k = 0; k < 20; ++k) // let the window be mapped
    glutMainLoopEvent();

  const double floor = framesPerSecond(floorFrame, frames);
  const double scene = framesPerSecond(sceneFrame, frames);
  std::printf("floor (clear and swap): %8.1f fps  %6.3f ms/frame\n", floor, 1000 / floor);
  std::printf("scene:                  %8.1f fps  %6.3f ms/frame\n", scene, 1000 / scene);
  std::printf("cost of the scene:      %15.3f ms/frame\n", 1000 / scene - 1000 / floor);
  return 0;
}
