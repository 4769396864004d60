// GLUI's public interface, member by member, as a program written against GLUI calls it:
// the types and constants, panels docked along either edge or refused elsewhere, columns
// with and without their bar, and what the program's own getters, setters and limits do
// to a spinner. Panels sit in real GLUT windows of this process, driven by real X input
// where the user's side matters. (set_glutIdleFunc and set_main_gfx_window are tested
// with the idle dispatch and with the panel's redraws.)

#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <GL/glui.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "support/eventually.h"
#include "support/panel_view.h"
#include "support/test_window.h"
#include "support/x_input.h"
#include "support/x_window.h"

namespace {

int callbacks = 0, lastCallbackId = 0;
void recordCallback(int id) {
  ++callbacks;
  lastCallbackId = id;
}

void drawNothing() {
  glClear(GL_COLOR_BUFFER_BIT);
  glutSwapBuffers();
}

TEST(GluiNames, TypesConstantsAndTheCallbackAreGluis) {
  static_assert(std::is_same_v<GLUI_String, std::string>);
  static_assert(std::is_same_v<GLUI_Update_CB, void (*)(int)>);
  // Programs compiled against GLUI pass these by value.
  const struct {
    const char *name;
    int value, gluis;
  } constants[] = {
      {"GLUI_SUBWINDOW_TOP", GLUI_SUBWINDOW_TOP, 4},
      {"GLUI_SUBWINDOW_BOTTOM", GLUI_SUBWINDOW_BOTTOM, 8},
      {"GLUI_SUBWINDOW_LEFT", GLUI_SUBWINDOW_LEFT, 16},
      {"GLUI_SUBWINDOW_RIGHT", GLUI_SUBWINDOW_RIGHT, 32},
      {"GLUI_SPINNER_INT", GLUI_SPINNER_INT, 2},
      {"GLUI_SPINNER_FLOAT", GLUI_SPINNER_FLOAT, 3},
      {"GLUI_LIMIT_NONE", GLUI_LIMIT_NONE, 0},
      {"GLUI_LIMIT_CLAMP", GLUI_LIMIT_CLAMP, 1},
      {"GLUI_LIMIT_WRAP", GLUI_LIMIT_WRAP, 2},
  };
  for (const auto &c : constants)
    EXPECT_EQ(c.value, c.gluis) << c.name;

  callbacks = 0;
  const GLUI_CB none;
  none(3);
  EXPECT_EQ(callbacks, 0) << "an empty callback calls nothing";
  const GLUI_CB some = recordCallback; // as add_spinner's callers pass a plain function
  some(7);
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(lastCallbackId, 7);
}

// Parent windows of the test's own, each with a title of its own, and their panels as
// the X server shows them.
class Interface : public testing::Test {
protected:
  Display *display = XOpenDisplay(nullptr);
  XInput input{display};
  std::vector<int> windows;
  int place = 0;

  void SetUp() override { callbacks = lastCallbackId = 0; }

  void TearDown() override {
    for (int w : windows)
      glutDestroyWindow(w); // and its panels with it
    glutMainLoopEvent();
    XCloseDisplay(display);
  }

  // Windows open at different places: X keeps no pixels of a window that another covers.
  int openParent(const char *title, int width = 400, int height = 300) {
    const int window =
        openTestWindow(title, width, height, 20 + 420 * (place % 3), 20 + 340 * (place / 3 % 2));
    ++place;
    glutDisplayFunc(drawNothing);
    windows.push_back(window);
    return window;
  }

  // Runs GLUT's events, as its main loop would, until the condition holds.
  static bool pumpUntil(const std::function<bool()> &condition) {
    return eventually([&] {
      glutMainLoopEvent();
      return condition();
    });
  }

  Window xParent(const char *title) const {
    const std::vector<Window> tops = viewableWindowsTitled(display, title);
    return tops.size() == 1 ? tops[0] : 0;
  }

  // The parent's one panel, once it is docked along an edge at the full width and shows
  // this many spinners, and its picture has stopped changing: the first reshapes and
  // redraws, which come in several passes, are over.
  Window shownPanel(const char *title, std::size_t spinners, std::vector<SpinnerSpot> &spots,
                    Capture *picture = nullptr) {
    Window panel = 0;
    Capture last;
    int same = 0;
    const bool settled = pumpUntil([&] {
      const Window parent = xParent(title);
      if (!parent || childrenOf(display, parent).size() != 1)
        return false;
      panel = childrenOf(display, parent).front();
      const Geometry p = geometryOf(display, parent), g = geometryOf(display, panel);
      Capture now = capture(display, panel);
      spots = findSpinners(now);
      const bool docked =
          g.x == 0 && g.width == p.width && (g.y == 0 || g.y + g.height == p.height);
      same = docked && spots.size() == spinners && now.pixels == last.pixels ? same + 1 : 0;
      last = std::move(now);
      return same >= 5;
    });
    if (picture)
      *picture = last;
    return settled ? panel : 0;
  }
};

struct EdgeCase {
  const char *title;
  long flags;
  bool top;
};

TEST_F(Interface, APanelDocksAlongTheEdgeAskedForAndStaysThereAfterResizes) {
  const EdgeCase edges[] = {
      {"docked at the top", GLUI_SUBWINDOW_TOP, true},
      {"docked at the bottom", GLUI_SUBWINDOW_BOTTOM, false},
  };
  for (const EdgeCase &edge : edges) {
    SCOPED_TRACE(edge.title);
    const int parent = openParent(edge.title);
    const int other = openParent("another window", 100, 100);
    GLUI *panel = GLUI_Master.create_glui_subwindow(parent, edge.flags);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(glutGetWindow(), other) << "the window current before is current again";
    int value = 25;
    panel->add_spinner("Value:", GLUI_SPINNER_INT, &value)->set_int_limits(1, 100);

    std::vector<SpinnerSpot> spots;
    const Window xPanel = shownPanel(edge.title, 1, spots);
    ASSERT_TRUE(xPanel);
    const struct { int width, height; } sizes[] = {{400, 300}, {560, 420}, {240, 180}};
    for (const auto &size : sizes) {
      SCOPED_TRACE(testing::Message() << size.width << " by " << size.height);
      glutSetWindow(parent);
      glutReshapeWindow(size.width, size.height);
      EXPECT_TRUE(pumpUntil([&] {
        const Geometry g = geometryOf(display, xPanel);
        const int y = edge.top ? 0 : size.height - g.height;
        return g.x == 0 && g.y == y && g.width == size.width && g.height > 10 &&
               g.height < size.height / 2;
      })) << "docked along its edge, spanning the width";
    }
    input.click(xPanel, spots[0].arrowX(), spots[0].upY());
    EXPECT_TRUE(pumpUntil([&] { return value == 26; })) << "and it works there";
  }
}

TEST_F(Interface, OtherPlacesAreRefusedWithAMessageAndNoWindow) {
  const int parent = openParent("refused panels");
  const struct {
    const char *what;
    std::function<GLUI *()> create;
  } places[] = {
      {"no place, the default", [&] { return GLUI_Master.create_glui_subwindow(parent); }},
      {"left", [&] { return GLUI_Master.create_glui_subwindow(parent, GLUI_SUBWINDOW_LEFT); }},
      {"right", [&] { return GLUI_Master.create_glui_subwindow(parent, GLUI_SUBWINDOW_RIGHT); }},
      {"top and bottom at once",
       [&] {
         return GLUI_Master.create_glui_subwindow(parent,
                                                  GLUI_SUBWINDOW_TOP | GLUI_SUBWINDOW_BOTTOM);
       }},
  };
  for (const auto &place : places) {
    SCOPED_TRACE(place.what);
    testing::internal::CaptureStderr();
    EXPECT_EQ(place.create(), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr(), "") << "a message says why";
    EXPECT_EQ(glutGetWindow(), parent);
    EXPECT_EQ(glutGet(GLUT_WINDOW_NUM_CHILDREN), 0);
  }
}

// What the program's own calls do to a spinner: the value is limited as the limits say,
// the live variable follows it, and the callback, which is the user's, is not called.
struct ProgramCase {
  const char *what;
  int kind;
  int limitType; // -1: no limits set
  double low, high;
  std::function<void(GLUI_Spinner *)> set;
  int intVal;
  float floatVal;
};

const ProgramCase programCases[] = {
    {"int within limits", GLUI_SPINNER_INT, GLUI_LIMIT_CLAMP, 1, 100,
     [](GLUI_Spinner *s) { s->set_int_val(40); }, 40, 40},
    {"int clamped above", GLUI_SPINNER_INT, GLUI_LIMIT_CLAMP, 1, 100,
     [](GLUI_Spinner *s) { s->set_int_val(500); }, 100, 100},
    {"int clamped below", GLUI_SPINNER_INT, GLUI_LIMIT_CLAMP, 1, 100,
     [](GLUI_Spinner *s) { s->set_int_val(-5); }, 1, 1},
    {"int wraps past the top", GLUI_SPINNER_INT, GLUI_LIMIT_WRAP, 1, 100,
     [](GLUI_Spinner *s) { s->set_int_val(101); }, 1, 1},
    {"int wraps past the bottom", GLUI_SPINNER_INT, GLUI_LIMIT_WRAP, 1, 100,
     [](GLUI_Spinner *s) { s->set_int_val(0); }, 100, 100},
    {"int with limits of type none", GLUI_SPINNER_INT, GLUI_LIMIT_NONE, 1, 100,
     [](GLUI_Spinner *s) { s->set_int_val(500); }, 500, 500},
    {"int with no limits", GLUI_SPINNER_INT, -1, 0, 0,
     [](GLUI_Spinner *s) { s->set_int_val(-123456); }, -123456, -123456},
    {"limits set around the value move it to the low one", GLUI_SPINNER_INT, GLUI_LIMIT_CLAMP, 50,
     60, [](GLUI_Spinner *) {}, 50, 50},
    {"int limits taken by the float call", GLUI_SPINNER_INT, -1, 0, 0,
     [](GLUI_Spinner *s) { s->set_float_limits(1.9f, 10.5f), s->set_int_val(20); }, 10, 10},
    {"float within limits", GLUI_SPINNER_FLOAT, GLUI_LIMIT_CLAMP, 0, 35,
     [](GLUI_Spinner *s) { s->set_float_val(12.75f); }, 12, 12.75f},
    {"float clamped above", GLUI_SPINNER_FLOAT, GLUI_LIMIT_CLAMP, 0, 35,
     [](GLUI_Spinner *s) { s->set_float_val(50); }, 35, 35},
    {"float wraps past the bottom", GLUI_SPINNER_FLOAT, GLUI_LIMIT_WRAP, 0, 35,
     [](GLUI_Spinner *s) { s->set_float_val(-1); }, 35, 35},
    {"float with limits of type none", GLUI_SPINNER_FLOAT, GLUI_LIMIT_NONE, 0, 35,
     [](GLUI_Spinner *s) { s->set_float_val(1000.25f); }, 1000, 1000.25f},
    {"float set by the int call", GLUI_SPINNER_FLOAT, GLUI_LIMIT_CLAMP, 0, 35,
     [](GLUI_Spinner *s) { s->set_int_val(7); }, 7, 7},
    {"float read as an int is cut towards zero", GLUI_SPINNER_FLOAT, -1, 0, 0,
     [](GLUI_Spinner *s) { s->set_float_val(-2.75f); }, -2, -2.75f},
    {"float beyond an int's range reads as the largest int", GLUI_SPINNER_FLOAT, -1, 0, 0,
     [](GLUI_Spinner *s) { s->set_float_val(1e20f); }, INT_MAX, 1e20f},
};

TEST_F(Interface, TheProgramsGettersSettersAndLimitsKeepTheLiveVariableInStep) {
  const int parent = openParent("program's calls", 400, 600);
  GLUI *panel = GLUI_Master.create_glui_subwindow(parent, GLUI_SUBWINDOW_BOTTOM);
  ASSERT_NE(panel, nullptr);
  constexpr int count = sizeof programCases / sizeof programCases[0];
  int ints[count];
  float floats[count];
  for (int k = 0; k < count; ++k) {
    const ProgramCase &c = programCases[k];
    SCOPED_TRACE(c.what);
    ints[k] = 25;
    floats[k] = 25;
    void *var = c.kind == GLUI_SPINNER_INT ? static_cast<void *>(&ints[k]) : &floats[k];
    GLUI_Spinner *s = panel->add_spinner("Case:", c.kind, var, k, recordCallback);
    if (c.limitType >= 0 && c.kind == GLUI_SPINNER_INT)
      s->set_int_limits(static_cast<int>(c.low), static_cast<int>(c.high), c.limitType);
    else if (c.limitType >= 0)
      s->set_float_limits(static_cast<float>(c.low), static_cast<float>(c.high), c.limitType);
    c.set(s);
    EXPECT_EQ(s->get_int_val(), c.intVal);
    EXPECT_EQ(s->get_float_val(), c.floatVal);
    if (c.kind == GLUI_SPINNER_INT)
      EXPECT_EQ(ints[k], c.intVal) << "the live variable";
    else
      EXPECT_EQ(floats[k], c.floatVal) << "the live variable";
  }
  EXPECT_EQ(callbacks, 0) << "the program's changes are not the user's";
}

TEST_F(Interface, AValueSetByTheProgramShowsInTheBox) {
  const int parent = openParent("shown values");
  GLUI *panel = GLUI_Master.create_glui_subwindow(parent, GLUI_SUBWINDOW_BOTTOM);
  int value = 25;
  float speed = 3.5f;
  GLUI_Spinner *count = panel->add_spinner("Count:", GLUI_SPINNER_INT, &value);
  panel->add_column(false);
  GLUI_Spinner *rate = panel->add_spinner("Rate:", GLUI_SPINNER_FLOAT, &speed);
  std::vector<SpinnerSpot> spots;
  const Window xPanel = shownPanel("shown values", 2, spots);
  ASSERT_TRUE(xPanel);

  count->set_int_val(42);
  rate->set_float_val(12.5f);
  std::string why;
  EXPECT_TRUE(pumpUntil([&] { return boxShows(capture(display, xPanel), spots[0], "42", &why); }))
      << why;
  EXPECT_TRUE(pumpUntil([&] { return boxShows(capture(display, xPanel), spots[1], "12.5", &why); }))
      << why;
  count->set_int_limits(50, 60); // around 42: the value becomes 50
  EXPECT_TRUE(pumpUntil([&] { return boxShows(capture(display, xPanel), spots[0], "50", &why); }))
      << why;
}

TEST_F(Interface, ASpinnerByDefaultIsAnIntegerWithNoVariableOrCallback) {
  const int parent = openParent("default spinner");
  GLUI *panel = GLUI_Master.create_glui_subwindow(parent, GLUI_SUBWINDOW_BOTTOM);
  GLUI_Spinner *plain = panel->add_spinner("Plain:");
  EXPECT_EQ(plain->get_int_val(), 0);
  std::vector<SpinnerSpot> spots;
  const Window xPanel = shownPanel("default spinner", 1, spots);
  ASSERT_TRUE(xPanel);
  input.click(xPanel, spots[0].arrowX(), spots[0].upY());
  EXPECT_TRUE(pumpUntil([&] { return plain->get_float_val() != 0; }));
  EXPECT_EQ(plain->get_float_val(), 1) << "an integer spinner steps by 1";
  EXPECT_EQ(plain->get_int_val(), 1);
}

TEST_F(Interface, AColumnsBarIsAThinLineBetweenTheColumnsOnlyWhenAskedFor) {
  const struct {
    const char *title;
    std::function<void(GLUI *)> split;
  } columns[] = {
      {"with a bar", [](GLUI *p) { p->add_column(true); }},
      {"without a bar", [](GLUI *p) { p->add_column(false); }},
      {"the default", [](GLUI *p) { p->add_column(); }},
  };
  Capture pictures[3];
  std::vector<SpinnerSpot> spots[3];
  for (int k = 0; k < 3; ++k) {
    const int parent = openParent(columns[k].title);
    GLUI *panel = GLUI_Master.create_glui_subwindow(parent, GLUI_SUBWINDOW_BOTTOM);
    panel->add_spinner("A:");
    columns[k].split(panel);
    panel->add_spinner("B:");
    ASSERT_TRUE(shownPanel(columns[k].title, 2, spots[k], &pictures[k])) << columns[k].title;
  }
  const Capture &bar = pictures[0], &none = pictures[1], &byDefault = pictures[2];
  ASSERT_EQ(bar.pixels.size(), none.pixels.size());
  EXPECT_EQ(byDefault.pixels, bar.pixels) << "a bar unless asked for none";
  for (int k = 1; k < 3; ++k) {
    EXPECT_EQ(spots[k][0].left, spots[0][0].left) << "the bar moves no spinner";
    EXPECT_EQ(spots[k][1].left, spots[0][1].left);
  }

  // Where the two differ: a line at most two pixels wide, most of the panel's height,
  // between the first column's arrows and the second box.
  int left = bar.width, right = -1, top = bar.height, bottom = -1;
  for (int y = 0; y < bar.height; ++y)
    for (int x = 0; x < bar.width; ++x)
      if (bar.at(x, y) != none.at(x, y)) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  ASSERT_GE(right, 0) << "no bar drawn";
  const unsigned long background = none.at(1, 1);
  for (int x = left; x <= right; ++x) {
    EXPECT_EQ(none.at(x, (top + bottom) / 2), background) << "the bar is the one asked for";
    EXPECT_NE(bar.at(x, (top + bottom) / 2), background);
  }
  EXPECT_LE(right - left, 1);
  EXPECT_GT(bottom - top, bar.height / 2);
  EXPECT_GT(left, spots[0][0].arrowX());
  EXPECT_LT(right, spots[0][1].left);
}

// Both of a keyboard's delete keys reach the box: X gives the main Delete key to GLUT as
// character 127 and the keypad's as its special key GLUT_KEY_DELETE; either erases the
// character after the caret, with the pointer over the panel or over the picture.
TEST_F(Interface, EitherDeleteKeyErasesTheCharacterAfterTheCaret) {
  const int parent = openParent("delete keys");
  GLUI *panel = GLUI_Master.create_glui_subwindow(parent, GLUI_SUBWINDOW_BOTTOM);
  int value = 25;
  GLUI_Spinner *spinner = panel->add_spinner("Value:", GLUI_SPINNER_INT, &value, 9, recordCallback);
  spinner->set_int_limits(1, 100);
  std::vector<SpinnerSpot> spots;
  const Window xPanel = shownPanel("delete keys", 1, spots);
  ASSERT_TRUE(xPanel);
  const Window xPicture = xParent("delete keys");

  const struct {
    const char *keysym;
    bool overPicture;
  } cases[] = {{"Delete", false}, {"KP_Delete", false}, {"Delete", true}, {"KP_Delete", true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.keysym << (c.overPicture ? " over the picture" : " over the panel"));
    spinner->set_int_val(25);
    value = 25;
    callbacks = 0;
    input.click(xPanel, spots[0].boxX(), spots[0].boxY());
    if (c.overPicture)
      input.moveTo(xPicture, 200, 50);
    input.key("Home");
    input.key(c.keysym); // "25" becomes "5"
    input.key("Return");
    EXPECT_TRUE(pumpUntil([&] { return callbacks > 0; }));
    EXPECT_EQ(value, 5);
    input.click(xPanel, geometryOf(display, xPanel).width - 4, 2); // the focus goes
  }
}

} // namespace
