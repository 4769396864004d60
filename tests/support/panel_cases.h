#pragma once

// The panel's cases that every build of the program must pass: the Linux build's tests
// (program_panel_test.cpp) and the Windows build's under Wine (wine/wine_test.cpp) each
// include this once, after their fixture Panel, a ProgramPanel.

TEST_F(Panel, ShowsBothSpinnersAtTheirStartingValues) {
  EXPECT_LT(spots[Velocity].right, spots[Radius].left) << "velocity left, radius right";
  EXPECT_TRUE(shows(Velocity, "3.5"));
  EXPECT_TRUE(shows(Radius, "25"));
}

TEST_F(Panel, ArrowClicksStepOnceEach) {
  clickArrow(Radius, true);
  EXPECT_TRUE(shows(Radius, "26"));
  clickArrow(Radius, false);
  clickArrow(Radius, false);
  EXPECT_TRUE(shows(Radius, "24"));
  clickArrow(Velocity, true);
  EXPECT_TRUE(shows(Velocity, "3.54375")) << "a float steps by 1/800 of its range";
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
