#pragma once

// The panel's cases that every build of the program must pass: the Linux build's tests
// (program_panel_test.cpp) and the Windows build's under Wine (wine/wine_test.cpp) each
// include this once, after their fixture Panel, a ProgramPanel, and after
// support/x_selection.h and support/live_settings.h.

TEST_F(Panel, ShowsBothSpinnersAtTheirStartingValues) {
  EXPECT_LT(spots[Velocity].right, spots[Radius].left) << "velocity left, radius right";
  EXPECT_TRUE(shows(Velocity, live::shownStart(live::velocity)));
  EXPECT_TRUE(shows(Radius, live::shownStart(live::radius)));
}

TEST_F(Panel, ArrowClicksStepOnceEach) {
  const live::Setting &r = live::radius;
  clickArrow(Radius, true);
  EXPECT_TRUE(shows(Radius, live::shown(r, r.start + 1)));
  clickArrow(Radius, false);
  clickArrow(Radius, false);
  EXPECT_TRUE(shows(Radius, live::shown(r, r.start - 1)));
  clickArrow(Velocity, true);
  EXPECT_TRUE(shows(Velocity, live::shownStepUp(live::velocity)))
      << "a float steps by 1/800 of its range";
}

TEST_F(Panel, ALargerRadiusShowsInTheNextFrames) {
  enter(Velocity, "0"); // still balls, so their discs can be compared
  ASSERT_TRUE(shows(Velocity, "0.0"));
  ASSERT_TRUE(sceneStill());
  const int small = colouredPixels(scene());
  enter(Radius, "60");
  ASSERT_TRUE(shows(Radius, "60"));
  EXPECT_TRUE(eventually([&] { return colouredPixels(scene()) > 2 * small; }))
      << "the balls drawn larger";
}

// The clipboard as another program on the display sees it: this test, a client of its own
// (under Wine, the program's clipboard is X's CLIPBOARD through Wine's X11 driver).
TEST_F(Panel, CtrlVPastesAndCtrlCCopiesThroughTheClipboard) {
  SelectionOwner other;
  other.own("CLIPBOARD", "12");
  emptyBox(Velocity);
  input.keyWith("Control_L", "v");
  // A paste goes in when its text comes, if nothing was typed before that.
  ASSERT_TRUE(shows(Velocity, "12"));
  input.type(".5");
  input.key("Return");
  clickBackground();
  EXPECT_TRUE(shows(Velocity, "12.5"));

  clickInPanel(spots[Radius].boxX(), spots[Radius].boxY());
  input.keyWith("Control_L", "a");
  input.keyWith("Control_L", "c");
  const std::string radiusText = live::shownStart(live::radius);
  EXPECT_TRUE(eventually([&] { return selectionText("CLIPBOARD") == radiusText; }))
      << "offers " << selectionText("CLIPBOARD").value_or("nothing");
  input.key("Escape");
  clickBackground();
}

// The program's window has the keyboard focus, then another window takes it.
TEST_F(Panel, AnEntryIsCommittedWhenTheWindowLosesTheKeyboardFocus) {
  const Window elsewhere =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 1000, 900, 50, 50, 0, 0, 0);
  XMapWindow(display, elsewhere);
  XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
  XSync(display, False);
  emptyBox(Velocity);
  input.type("12");
  ASSERT_TRUE(showsBeside(Velocity, "12"));
  ASSERT_TRUE(eventually([&] {
    XWindowAttributes a;
    return XGetWindowAttributes(display, elsewhere, &a) && a.map_state == IsViewable;
  }));
  XSetInputFocus(display, elsewhere, RevertToPointerRoot, CurrentTime);
  XSync(display, False);
  EXPECT_TRUE(showsBeside(Velocity, "12.0")) << "committed";
  XDestroyWindow(display, elsewhere);
  XSync(display, False);
}

// The context menu of a box, opened by a right click into it and found on the screen: with
// no selection and nothing to undo, its first entry is Paste, which pastes the clipboard at
// the caret, after the box's text.
TEST_F(Panel, TheContextMenusPasteEntryPastesTheClipboard) {
  SelectionOwner other;
  other.own("CLIPBOARD", "7");
  const Window menu = openMenuOn(Radius);
  ASSERT_NE(menu, 0u) << "a menu shown at the pointer";
  const Geometry g = geometryOf(display, menu);
  EXPECT_GT(g.height, 4 * 12) << "Paste, Select All and both steps at least";
  input.click(menu, 16, 10); // inside the first entry
  EXPECT_TRUE(showsBeside(Radius, live::shownStart(live::radius) + "7")) << "pasted at the end";
  EXPECT_TRUE(eventually([&] {
    XWindowAttributes a;
    return !XGetWindowAttributes(display, menu, &a) || a.map_state != IsViewable;
  })) << "the menu closed";
  input.key("Return");
  EXPECT_TRUE(shows(Radius, live::shownHigh(live::radius))) << "committed, clamped";
}

struct KeysCase {
  Which box;
  const char *start;             // entered and committed first
  std::vector<std::string> keys; // then, in the focused box (see pressKeys)
  const char *shown;             // after Return
};

// Selection and deletion as in a desktop text box, each case from a text of its own;
// "12.5" in Velocity, "25" in Radius, each inside its range.
TEST_F(Panel, ShiftCtrlAndTheEditingKeysSelectAndDeleteAsInADesktopTextBox) {
  const KeysCase cases[] = {
      {Velocity, "12.5", {"End", "Shift+Home", "4"}, "4.0"},
      {Velocity, "12.5", {"Home", "Shift+End", "7"}, "7.0"},
      {Velocity, "12.5", {"End", "Shift+Left", "Shift+Left", "BackSpace"}, "12.0"},
      {Velocity, "12.5", {"Home", "Shift+Right", "Delete"}, "2.5"},
      {Velocity, "12.5", {"End", "Shift+Home", "Shift+End", "1"}, "12.51"},
      {Velocity, "12.5", {"Home", "Ctrl+a", "9"}, "9.0"},
      {Velocity, "12.5", {"End", "Left", "Ctrl+BackSpace", "2"}, "25.0"},
      {Radius, "25", {"End", "Ctrl+BackSpace", "7"}, "7"},
      {Radius, "25", {"Home", "Ctrl+Delete", "8"}, "8"},
      {Radius, "25", {"Home", "Delete", "4"}, "45"},
      {Radius, "25", {"End", "BackSpace", "3"}, "23"},
      {Radius, "25", {"Ctrl+a", "BackSpace", "6"}, "6"},
      // Shift+Tab commits and goes to the box before, from the first to the last.
      {Radius, "25", {"End", "BackSpace", "3", "Shift+Tab", "7"}, "23"},
      {Velocity, "12.5", {"End", "BackSpace", "Shift+Tab", "Shift+Tab", "2"}, "2.0"},
      // Ctrl+Z undoes the entry's last edit, Ctrl+Y redoes it.
      {Radius, "25", {"End", "3", "Ctrl+z"}, "25"},
      {Radius, "25", {"End", "4", "Ctrl+z", "Ctrl+y", "BackSpace", "Ctrl+z"}, "100"},
      {Velocity, "12.5", {"Ctrl+a", "9", "Ctrl+z", "Ctrl+z", "End", "1"}, "12.51"},
  };
  for (const KeysCase &c : cases) {
    std::string trace = c.start;
    for (const std::string &k : c.keys)
      trace += " " + k;
    SCOPED_TRACE(trace);
    enter(c.box, c.start);
    clickInPanel(spots[c.box].boxX(), spots[c.box].boxY());
    pressKeys(c.keys);
    input.key("Return");
    clickBackground();
    EXPECT_TRUE(shows(c.box, c.shown));
  }
}
