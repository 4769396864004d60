// The cost of drawing in real windows, with and without the control panel.
//
//   frame-rate [frames]
//     Frames per second of the scene alone, of the scene with the panel attached, and of a
//     floor that only clears and swaps, in alternating rounds so that both scene windows
//     see the same machine; and, with the project's own toolkit, how often the untouched
//     panel redrew meanwhile (never, if it draws only on change).
//   frame-rate count scene|panel [frames]
//     Draws the frames in one window, without or with the panel, inside measuredFrames,
//     for counting instructions there: valgrind --tool=callgrind
//     --toggle-collect="measuredFrames*". Counts repeat exactly where timings on a shared
//     machine do not, so they show a cost far below the timing noise.
//
// Needs an X display about 1700 by 700 (scripts/bench.sh starts one).

#include <GL/freeglut.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "control_panel.h"
#include "scene.h"
#ifdef TAVREL_COUNT_PANEL_REDRAWS
#include "panel_window.h" // the project's own toolkit, which counts its redraws
#endif

namespace {

// How many times any panel has drawn itself so far, or -1 where the program is built
// against an installed GLUI, which does not say.
long panelRedraws() {
#ifdef TAVREL_COUNT_PANEL_REDRAWS
  return glui::PanelWindow::redrawCount();
#else
  return -1;
#endif
}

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

void nothing() {}

int openWindow(const char *title, int x, bool withPanel) {
  glutInitWindowSize(800, 600);
  glutInitWindowPosition(x, 50);
  const int window = glutCreateWindow(title);
  glutDisplayFunc(nothing);
  if (withPanel)
    attachPanel(window);
  initScene();
  for (int k = 0; k < 50; ++k) // mapped, and the panel drawn once
    glutMainLoopEvent();
  return window;
}

} // namespace

// Not static and not inlined, so that callgrind can count inside it by name.
extern "C" __attribute__((noinline)) void measuredFrames(int window, void (*frame)(), int frames) {
  for (int k = 0; k < frames; ++k) {
    glutSetWindow(window);
    frame();
    glutMainLoopEvent();
  }
  glutSetWindow(window);
  glFinish();
}

namespace {

double framesPerSecond(int window, void (*frame)(), int frames) {
  glutSetWindow(window);
  glFinish();
  const auto start = std::chrono::steady_clock::now();
  measuredFrames(window, frame, frames);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  return frames / elapsed.count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

int compareRates(int frames) {
  const int plain = openWindow("frame rate: scene", 20, false);
  const int withPanel = openWindow("frame rate: scene and panel", 860, true);
  framesPerSecond(plain, sceneFrame, frames); // warm up
  framesPerSecond(withPanel, sceneFrame, frames);

  const long redrawsBefore = panelRedraws();
  constexpr int rounds = 15;
  std::vector<double> alone, panelled, floors;
  for (int round = 0; round < rounds; ++round) {
    alone.push_back(framesPerSecond(plain, sceneFrame, frames));
    panelled.push_back(framesPerSecond(withPanel, sceneFrame, frames));
    floors.push_back(framesPerSecond(plain, floorFrame, frames));
  }
  const long redrawsAfter = panelRedraws();

  const double a = median(alone), p = median(panelled), f = median(floors);
  std::printf("medians of %d rounds of %d frames each\n", rounds, frames);
  std::printf("floor (clear and swap):  %8.1f fps  %6.3f ms/frame\n", f, 1000 / f);
  std::printf("scene:                   %8.1f fps  %6.3f ms/frame\n", a, 1000 / a);
  std::printf("scene with the panel:    %8.1f fps  %6.3f ms/frame\n", p, 1000 / p);
  std::printf("cost of the scene:       %15.3f ms/frame over the floor\n", 1000 / a - 1000 / f);
  if (redrawsBefore >= 0)
    std::printf("panel redraws in %d frames with the panel untouched: %ld\n", rounds * frames,
                redrawsAfter - redrawsBefore);
  else
    std::printf("panel redraws: not counted by an installed GLUI\n");
  return 0;
}

int countFrames(bool withPanel, int frames) {
  const int window = openWindow("frame rate: counted", 20, withPanel);
  measuredFrames(window, sceneFrame, frames);
  return 0;
}

int usage() {
  std::fprintf(stderr, "usage: frame-rate [frames] | frame-rate count scene|panel [frames]\n");
  return 2;
}

} // namespace

int main(int argc, char **argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
  if (argc >= 3 && std::strcmp(argv[1], "count") == 0) {
    const bool panel = std::strcmp(argv[2], "panel") == 0;
    if (!panel && std::strcmp(argv[2], "scene") != 0)
      return usage();
    const int frames = argc > 3 ? std::atoi(argv[3]) : 10;
    return frames > 0 ? countFrames(panel, frames) : usage();
  }
  const int frames = argc > 1 ? std::atoi(argv[1]) : 200;
  return frames > 0 ? compareRates(frames) : usage();
}
