#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "panel_view.h"
#include "program.h"
#include "x_input.h"

// Where the panel of the program's window shows on the X display. On X its panel is a
// window of its own, a child of the program's window. Under Wine it is not: Wine draws a
// child window into its top-level window's X window, so the panel is found by position,
// as the band along the bottom of the program's window.
enum class PanelPlace { OwnXWindow, BottomBand };

enum Which { Velocity = 0, Radius = 1 }; // the panel's spinners, left to right

// The program under test and how it is watched.
struct PanelProgram {
  std::string path;
  std::vector<std::string> arguments;
  double windowSeconds; // how long its window may take to show
  PanelPlace panelPlace;
};

// The real program with its panel of two spinners, driven by real X input events and
// observed as a user would: by what its windows show. A test program derives its fixture
// from this one, naming the program it runs.
class ProgramPanel : public testing::Test {
protected:
  explicit ProgramPanel(const PanelProgram &watched);
  void SetUp() override;

  Program program;
  XInput input{program.display()};
  Display *display = program.display();
  Window window = 0; // the program's window
  // The X window that shows the panel, and the panel's first row in it: 0 in the panel's
  // own window, the row below the picture where the panel is the program's window's
  // bottom band.
  Window panel = 0;
  int panelTop = 0;
  std::vector<SpinnerSpot> spots; // in the panel's coordinates

  // Finds the panel again and its two spinners, waiting until it has been drawn at its
  // final size: until then its boxes may show only partly. A panel drawn otherwise (another
  // number of spinners or of panels) fails once it has shown the same for a few seconds,
  // naming what it shows, rather than at the end of the wait.
  testing::AssertionResult
  findSpotsWhenDrawn(std::chrono::milliseconds limit = std::chrono::seconds(20));

  // The panel's pixels, from its first row.
  Capture panelPicture() const;
  // The 3-D picture above the panel.
  Capture scene() const;

  // Waits until the spinner's box shows the text.
  testing::AssertionResult shows(Which which, const std::string &text,
                                 std::chrono::milliseconds limit = std::chrono::seconds(20));

  // The same, with any caret in the box left out: while an entry is open.
  testing::AssertionResult showsBeside(Which which, const std::string &text,
                                       std::chrono::milliseconds limit = std::chrono::seconds(20));

  // Clicks into the box and selects all its text with Ctrl+A, types over it and commits
  // with a key, or with a click on the panel's background when commitKey is null.
  void enter(Which which, const std::string &keys, const char *commitKey = "Return");
  // A click into the box and Ctrl+A: its text selected, to be typed over.
  void selectAllIn(Which which);
  // Focuses the box and deletes its text key by key, which selects nothing.
  void emptyBox(Which which);
  // Deletes the focused box's text key by key.
  void deleteText();
  // Presses keys as a user does, one step each: "Shift+Home" and "Ctrl+a" with their
  // modifier held, "End" or any key by its X name (which starts with a capital), and
  // anything else typed as text ("12.5", "-").
  void pressKeys(const std::vector<std::string> &steps);
  // A click on the panel away from any control, which takes the focus away.
  void clickBackground();
  void clickArrow(Which which, bool up);
  void clickInPanel(int x, int y);
  // Two clicks on the spot, which the program takes in one look, as a double click: the
  // process is stopped while they are sent.
  void doubleClickInPanel(int x, int y);
  // Sends what `send` sends (input, requests to the server) with the program stopped, so
  // that its next look finds all it caused together, as the input of one moment.
  void whileStopped(const std::function<void()> &send);
  // A right press and release into the box, the pointer seen over it first, and the
  // pop-up menu it opens as found on the screen: a top-level window newly shown at the
  // pointer. 0 when none shows.
  Window openMenuOn(Which which);

  // Waits until two pictures in a row are the same: with velocity 0 the balls stand
  // still once a frame with it has been drawn.
  bool sceneStill();

private:
  // What a look for the panel found: the panel as expected, nothing yet, or something
  // else, which a panel still being drawn may show too until it settles.
  struct Found {
    enum Kind { Expected, NotYet, Other } kind;
    std::string what;
    Capture picture; // of the panel, when something else was found in it
  };
  Found locatePanel();

  PanelPlace panelPlace_;
  double windowSeconds_;
};
