// The toolkit's panel in a real GLUT window of this process, driven by real X input: what
// it does to the current window, the live variable, the callback and the redraws.

#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <GL/glui.h>

#include <chrono>
#include <functional>
#include <thread>

#include "panel.h"
#include "support/panel_view.h"
#include "support/test_window.h"
#include "support/x_input.h"
#include "support/x_window.h"

namespace {

using namespace std::chrono_literals;

int mainFrames = 0;
void countMainFrame() {
  ++mainFrames;
  glClear(GL_COLOR_BUFFER_BIT);
  glutSwapBuffers();
}

int callbackId = 0;
void recordCallback(int id) { callbackId = id; }

class PanelInWindow : public testing::Test {
protected:
  Display *display = XOpenDisplay(nullptr);
  XInput input{display};
  int mainWindow = 0;
  GLUI *panel = nullptr;
  int value = 25;
  int currentAfterCreating = 0;
  Window xPanel = 0;
  std::vector<SpinnerSpot> spots;

  // A main window with a panel holding one integer spinner over value.
  void open(bool withMainGfxWindow) {
    mainWindow = openTestWindow("panel test", 400, 300);
    glutDisplayFunc(countMainFrame);
    panel = GLUI_Master.create_glui_subwindow(mainWindow, GLUI_SUBWINDOW_BOTTOM);
    if (withMainGfxWindow)
      panel->set_main_gfx_window(mainWindow);
    panel->add_spinner("Value:", GLUI_SPINNER_INT, &value, 5, recordCallback)
        ->set_int_limits(1, 100);
    currentAfterCreating = glutGetWindow();
    ASSERT_TRUE(pumpUntil([&] {
      const std::vector<Window> tops = viewableWindowsTitled(display, "panel test");
      if (tops.size() != 1 || childrenOf(display, tops[0]).size() != 1)
        return false;
      xPanel = childrenOf(display, tops[0]).front();
      spots = findSpinners(capture(display, xPanel));
      return spots.size() == 1 && spots[0].bottom - spots[0].top > 10;
    }));
    pumpUntil([] { return false; }, 200ms); // first exposes and reshapes settle
    mainFrames = 0;
    callbackId = 0;
  }

  void TearDown() override {
    if (mainWindow)
      glutDestroyWindow(mainWindow); // and its panel with it
    glutMainLoopEvent();
    XCloseDisplay(display);
  }

  // Runs GLUT's events, as its main loop would, until the condition holds.
  static bool pumpUntil(const std::function<bool()> &condition,
                        std::chrono::milliseconds limit = 3s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline)
        return false;
      glutMainLoopEvent();
      std::this_thread::sleep_for(5ms);
    }
    return true;
  }

  void clickUpArrow() { input.click(xPanel, spots[0].arrowX(), spots[0].upY()); }
};

TEST_F(PanelInWindow, CreatingItKeepsTheCurrentWindowAndDocksItAlongTheBottom) {
  open(true);
  EXPECT_EQ(currentAfterCreating, mainWindow);
  const Geometry g = geometryOf(display, xPanel);
  EXPECT_EQ(g.x, 0);
  EXPECT_EQ(g.width, 400);
  EXPECT_EQ(g.y + g.height, 300);
  EXPECT_GE(g.height, spots[0].bottom - spots[0].top) << "tall enough for its spinner";
  EXPECT_EQ(value, 25) << "nothing written at creation";
}

TEST_F(PanelInWindow, AUserChangeWritesTheVariableCallsBackAndRedrawsTheMainWindow) {
  open(true);
  clickUpArrow();
  ASSERT_TRUE(pumpUntil([&] { return value == 26; }));
  EXPECT_EQ(callbackId, 5);
  EXPECT_TRUE(pumpUntil([&] { return mainFrames > 0; }));
}

TEST_F(PanelInWindow, WithoutAMainGfxWindowNoRedisplayIsPosted) {
  open(false);
  clickUpArrow();
  ASSERT_TRUE(pumpUntil([&] { return value == 26; }));
  EXPECT_EQ(callbackId, 5);
  pumpUntil([] { return false; }, 300ms);
  EXPECT_EQ(mainFrames, 0);
}

TEST_F(PanelInWindow, AnUntouchedPanelDoesNotRedrawWhileTheMainWindowDoes) {
  open(true);
  const long before = glui::Panel::redrawCount();
  for (int frame = 0; frame < 300; ++frame) {
    glutPostWindowRedisplay(mainWindow);
    glutMainLoopEvent();
  }
  EXPECT_GE(mainFrames, 300);
  EXPECT_EQ(glui::Panel::redrawCount(), before);

  clickUpArrow();
  EXPECT_TRUE(pumpUntil([&] { return glui::Panel::redrawCount() > before; }))
      << "a change redraws it";
}

} // namespace
