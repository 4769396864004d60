// The toolkit's panel in a real GLUT window of this process, driven by real X input: what
// it does to the current window, the live variable, the callback and the redraws.

#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <GL/glui.h>

#include <chrono>
#include <functional>

#include "panel_window.h"
#include "support/eventually.h"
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
  float speed = 3.5f;
  GLUI_Spinner *speedSpinner = nullptr;
  int currentAfterCreating = 0;
  Window xPanel = 0;
  std::vector<SpinnerSpot> spots;

  // A main window with a panel holding one integer spinner over value, and with a float
  // one over speed in a second column.
  void open(bool withMainGfxWindow, bool withFloat = false) {
    mainWindow = openTestWindow("panel test", 400, 300);
    glutDisplayFunc(countMainFrame);
    panel = GLUI_Master.create_glui_subwindow(mainWindow, GLUI_SUBWINDOW_BOTTOM);
    if (withMainGfxWindow)
      panel->set_main_gfx_window(mainWindow);
    panel->add_spinner("Value:", GLUI_SPINNER_INT, &value, 5, recordCallback)
        ->set_int_limits(1, 100);
    if (withFloat) {
      panel->add_column(false);
      speedSpinner = panel->add_spinner("Speed:", GLUI_SPINNER_FLOAT, &speed, 6, recordCallback);
      speedSpinner->set_float_limits(0, 35);
    }
    currentAfterCreating = glutGetWindow();
    const std::size_t count = withFloat ? 2 : 1;
    ASSERT_TRUE(pumpUntil([&] {
      const std::vector<Window> tops = viewableWindowsTitled(display, "panel test");
      if (tops.size() != 1 || childrenOf(display, tops[0]).size() != 1)
        return false;
      xPanel = childrenOf(display, tops[0]).front();
      spots = findSpinners(capture(display, xPanel));
      return spots.size() == count && spots[0].bottom - spots[0].top > 10;
    }));
    settle();
    mainFrames = 0;
    callbackId = 0;
  }

  // Runs GLUT's events until nothing more is drawn for a while: the first exposes and
  // reshapes are over.
  static void settle() {
    int frames = -1, quiet = 0;
    long redraws = -1;
    pumpUntil([&] {
      const bool same = frames == mainFrames && redraws == glui::PanelWindow::redrawCount();
      quiet = same ? quiet + 1 : 0;
      frames = mainFrames;
      redraws = glui::PanelWindow::redrawCount();
      return quiet >= 10;
    });
  }

  // Runs GLUT's events until the panel has drawn itself again.
  static bool redrawn(long since) {
    return pumpUntil([&] { return glui::PanelWindow::redrawCount() > since; });
  }

  void TearDown() override {
    if (mainWindow)
      glutDestroyWindow(mainWindow); // and its panel with it
    glutMainLoopEvent();
    XCloseDisplay(display);
  }

  // Runs GLUT's events, as its main loop would, until the condition holds.
  static bool pumpUntil(const std::function<bool()> &condition,
                        std::chrono::milliseconds limit = 20s) {
    return eventually(
        [&] {
          glutMainLoopEvent();
          return condition();
        },
        limit, 5ms);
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
  const long before = glui::PanelWindow::redrawCount();
  clickUpArrow();
  ASSERT_TRUE(pumpUntil([&] { return value == 26; }));
  EXPECT_EQ(callbackId, 5);
  // A redisplay posted with the change would be done in the same pass as the panel's.
  ASSERT_TRUE(redrawn(before));
  glutMainLoopEvent();
  EXPECT_EQ(mainFrames, 0);
}

TEST_F(PanelInWindow, AnUntouchedPanelDoesNotRedrawWhileTheMainWindowDoes) {
  open(true);
  const long before = glui::PanelWindow::redrawCount();
  for (int frame = 0; frame < 300; ++frame) {
    glutPostWindowRedisplay(mainWindow);
    glutMainLoopEvent();
  }
  EXPECT_GE(mainFrames, 300);
  EXPECT_EQ(glui::PanelWindow::redrawCount(), before);

  clickUpArrow();
  EXPECT_TRUE(pumpUntil([&] { return glui::PanelWindow::redrawCount() > before; }))
      << "a change redraws it";
}

// The behaviour test holds the rule; here the key comes through GLUT and the commit calls back.
TEST_F(PanelInWindow, TabInAPanelWithOneSpinnerCommitsTheEntry) {
  open(true);
  input.click(xPanel, spots[0].boxX(), spots[0].boxY());
  input.keyWith("Control_L", "a"); // the click put the caret there
  input.type("40");
  input.key("Tab");
  EXPECT_TRUE(pumpUntil([&] { return value == 40; }));
  EXPECT_EQ(callbackId, 5);
}

TEST_F(PanelInWindow, AStepAfterAnEntryRedrawsTheMainWindowEvenAtTheLimit) {
  open(true);
  input.click(xPanel, spots[0].boxX(), spots[0].boxY());
  input.keyWith("Control_L", "a"); // the click put the caret there
  input.type("100");
  input.key("Up"); // commits 100; the step beyond the limit changes nothing more
  ASSERT_TRUE(pumpUntil([&] { return value == 100; }));
  EXPECT_TRUE(pumpUntil([&] { return mainFrames > 0; })) << "the entry changed the value";
}

struct CommitCase {
  const char *what;
  std::function<void()> commit;
};

TEST_F(PanelInWindow, CommittingAnUneditedEntryLeavesTheValueExactlyAsItWas) {
  open(true, true);
  speedSpinner->set_float_val(14.04375f); // shown as 14.0437
  const SpinnerSpot &box = spots[1];
  const CommitCase cases[] = {
      {"Enter", [&] { input.key("Return"); }},
      {"Tab", [&] { input.key("Tab"); }},
      {"a click in the panel",
       [&] { input.click(xPanel, geometryOf(display, xPanel).width - 4, 2); }},
      {"a click in the picture", [&] { input.click(xPanel, box.boxX(), -100); }},
  };
  for (const CommitCase &c : cases) {
    SCOPED_TRACE(c.what);
    input.click(xPanel, box.boxX(), box.boxY());
    c.commit();
    const int before = value;
    input.click(xPanel, geometryOf(display, xPanel).width - 4, 2);
    clickUpArrow(); // done after the commit: the events come in order
    ASSERT_TRUE(pumpUntil([&] { return value == before + 1; }));
    EXPECT_EQ(speed, 14.04375f);
    EXPECT_EQ(speedSpinner->get_float_val(), 14.04375f);
  }
  EXPECT_EQ(callbackId, 5) << "no callback for the float spinner";
}

TEST_F(PanelInWindow, APanelWiderThanTheLargestViewportIsDrawnAndHitInTheSamePixels) {
  open(true);
  GLint largest[2] = {0, 0};
  glutSetWindow(mainWindow);
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, largest);
  const int wide = largest[0] + 1000;
  if (wide > 32000)
    GTEST_SKIP() << "the renderer takes viewports as wide as X windows can be";
  const SpinnerSpot narrow = spots[0];
  const long before = glui::PanelWindow::redrawCount();
  glutReshapeWindow(wide, 300);
  ASSERT_TRUE(pumpUntil([&] { return geometryOf(display, xPanel).width == wide; }, 10s));
  ASSERT_TRUE(redrawn(before));
  settle(); // drawn at the new width
  // The panel is drawn as at its narrow width: its box where it was, as wide as it was.
  const std::vector<SpinnerSpot> shown = findSpinners(captureLeft(display, xPanel, 300));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].left, narrow.left);
  EXPECT_EQ(shown[0].right, narrow.right);
  EXPECT_EQ(shown[0].top, narrow.top);
  EXPECT_EQ(shown[0].bottom, narrow.bottom);
  input.click(xPanel, shown[0].arrowX(), shown[0].upY()); // where the arrow shows
  EXPECT_TRUE(pumpUntil([&] { return value == 26; }));
}

} // namespace
