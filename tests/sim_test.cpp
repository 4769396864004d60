/*
 * Checks the ball simulation with hand-worked cases for its two operations, the step that moves
 * one ball and tests the walls and the pass that rewrites the directions of touching pairs, and
 * then with longer runs of whole frames. The code under test works on global state, the table of
 * balls and the live velocity and radius, which the fixture sets back before each test so that
 * none depends on what ran earlier. Many tests then park the balls out of reach, place the few
 * they need, run an operation and read the table. Parking rewrites the whole table, so it has to
 * come before any placing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "balls.h"
#include "support/ball_table.h"
#include "support/live_settings.h"
#include "support/sim_frame.h"

namespace {

// The live settings as the program starts with them, before any test changes them.
const float velocityAtStart = velocity;
const int radiusAtStart = radius;

// Puts every ball far from the others and from the walls, at rest, so a test can place
// the few it needs without unwanted contacts.
void spreadOut() {
  // The centres end up at x -200, -100, 0, 100 and 200. Neighbours are 100 apart, so they stay out
  // of contact only while the radius is below 50; at a larger radius a contact pass would rewrite
  // their directions.
  for (int i = 0; i < numBalls; ++i)
    balls[i] = {-200.0f + 100.0f * static_cast<float>(i), 200.0f, -250.0f, 0, 0, 0};
}

class Sim : public testing::Test {
protected:
  // Every test starts from the starting line at the speed and size its cases are worked
  // out for, the program's starting values when they were written.
  void SetUp() override {
    velocity = 3.5f;
    radius = 25;
    initBalls();
  }
};

TEST_F(Sim, StartsOnALineParallelToZWithTheFixedDirections) {
  const Ball expected[numBalls] = {
      {100, 0, -150, 0.7f, 0.4f, -1.0f}, {100, 0, -220, 0.6f, 0.1f, -0.6f},
      {100, 0, -290, 0.9f, 0.6f, -0.5f}, {100, 0, -360, 0.4f, 0.2f, -0.3f},
      {100, 0, -430, 0.2f, 0.7f, -0.7f},
  };
  EXPECT_TRUE(sameBalls(balls, expected));
  // The copies taken at start-up are compared, because SetUp has by now overwritten the globals
  // themselves.
  EXPECT_EQ(velocityAtStart, static_cast<float>(live::velocity.start));
  EXPECT_EQ(radiusAtStart, static_cast<int>(live::radius.start));

  // 70 apart against a reach of 50: the first contact pass changes nothing.
  collideBalls();
  EXPECT_EQ(balls[2].dx, 0.9f);
  EXPECT_EQ(balls[4].dz, -0.7f);
}

TEST_F(Sim, StepMovesByVelocityTimesDirection) {
  spreadOut();
  balls[0] = {10, 20, -30, 2, -1, 0.5f};
  velocity = 4;
  stepBall(0);
  // 10 + 4 * 2 = 18, 20 - 4 * 1 = 16 and -30 + 4 * 0.5 = -28. With radius 25 the new centre is
  // still inside every wall limit, z's being -25 on the open side.
  EXPECT_FLOAT_EQ(balls[0].x, 18);
  EXPECT_FLOAT_EQ(balls[0].y, 16);
  EXPECT_FLOAT_EQ(balls[0].z, -28);
  EXPECT_EQ(balls[1].x, -100); // other balls stay put
}

// The values index the pointer arrays in the wall test, so they must stay 0, 1, 2 in the order of
// a ball's coordinates.
enum Axis { X, Y, Z };

// One coordinate and its direction before a step, and whether the step negates that direction. The
// limits for a centre are 250 - radius either way in x and y, and -radius and radius - 500 in z:
// radius 100 gives 150 in x, so 160 is beyond it, and -100 and -400 in z.
struct WallCase {
  const char *what;
  Axis axis;
  float position;
  float direction;
  int radius;
  bool flips;
};

TEST_F(Sim, AWallReversesADirectionOnlyBeyondALimitAndMovingOut) {
  // Velocity is 0 in these cases, so the centre stays where the case puts it and only
  // the wall test acts on the direction.
  const WallCase cases[] = {
      {"inside, moving out", X, 224, 1, 25, false},
      {"exactly on the high limit", X, 225, 1, 25, false},
      {"beyond the high limit, moving out", X, 226, 1, 25, true},
      {"beyond the high limit, moving back", X, 226, -1, 25, false},
      {"exactly on the low limit", X, -225, -1, 25, false},
      {"beyond the low limit, moving out", X, -226, -1, 25, true},
      {"beyond the low limit, moving back", X, -226, 1, 25, false},
      {"y beyond the high limit", Y, 225.5f, 0.5f, 25, true},
      {"y beyond the low limit", Y, -225.5f, -0.5f, 25, true},
      {"y on the low limit", Y, -225, -0.5f, 25, false},
      {"z towards the open side", Z, -24, 1, 25, true},
      {"z on the open side's limit", Z, -25, 1, 25, false},
      {"z towards the back wall", Z, -476, -1, 25, true},
      {"z on the back wall's limit", Z, -475, -1, 25, false},
      {"still; nothing to reverse", X, 240, 0, 25, false},
      {"a larger radius moves the limit in", X, 160, 1, 100, true},
      {"a larger radius, moving back", X, 160, -1, 100, false},
      {"radius 100 on the open side", Z, -99, 1, 100, true},
      {"radius 100 on the back wall", Z, -401, -1, 100, true},
      {"radius 1 near the wall", X, 249, 1, 1, false},
      {"radius 1 past its limit", X, 249.5f, 1, 1, true},
  };
  for (const WallCase &c : cases) {
    SCOPED_TRACE(c.what);
    spreadOut();
    velocity = 0;
    radius = c.radius;
    Ball &b = balls[2];
    // Centred on the axes the case leaves alone, so that only the chosen one can be near a limit.
    // The parked y of 200 would be past the limit of 150 at radius 100.
    b = {0, 0, -250, 0, 0, 0};
    float *position[] = {&b.x, &b.y, &b.z};
    float *direction[] = {&b.dx, &b.dy, &b.dz};
    *position[c.axis] = c.position;
    *direction[c.axis] = c.direction;

    stepBall(2);

    EXPECT_EQ(*position[c.axis], c.position) << "the position is never corrected";
    EXPECT_EQ(*direction[c.axis], c.flips ? -c.direction : c.direction);
  }
}

TEST_F(Sim, ReflectsOnTheFirstStepStrictlyBeyondALimitAndComesBack) {
  spreadOut();
  velocity = 1;
  balls[0] = {223, 0, -250, 1, 0, 0};
  stepBall(0); // 224
  stepBall(0); // 225, exactly on the limit
  EXPECT_EQ(balls[0].dx, 1);
  // The move comes before the wall test within one step, so the ball is seen at 226 with its
  // direction already reversed.
  stepBall(0); // 226, beyond
  EXPECT_EQ(balls[0].x, 226);
  EXPECT_EQ(balls[0].dx, -1);
  stepBall(0); // 225, on its way back: no second flip
  stepBall(0);
  EXPECT_EQ(balls[0].x, 224);
  EXPECT_EQ(balls[0].dx, -1);
}

// Puts balls 0 and 1 at the given offset apart; the rest are far away.
void placePair(float dx, float dy, float dz) {
  // Parking leaves ball 2 at (0, 200, -250), straight above ball 0, so offsets have to stay small
  // in y. The 0.3 directions differ from the results the contact tests expect, which shows whether
  // the pass wrote them.
  spreadOut();
  balls[0] = {0, 0, -250, 0.3f, 0.3f, 0.3f};
  balls[1] = {dx, dy, -250 + dz, -0.3f, -0.3f, -0.3f};
}

TEST_F(Sim, APairExactlyTwoRadiiApartTouches) {
  placePair(30, 40, 0); // 50 apart
  collideBalls();
  // A contact sets each direction to the difference of the centres over two radii: (0 - 30) / 50 =
  // -0.6 and (0 - 40) / 50 = -0.8 for ball 0, and the opposite for ball 1.
  EXPECT_FLOAT_EQ(balls[0].dx, -0.6f);
  EXPECT_FLOAT_EQ(balls[0].dy, -0.8f);
  EXPECT_FLOAT_EQ(balls[0].dz, 0);
  EXPECT_FLOAT_EQ(balls[1].dx, 0.6f);
  EXPECT_FLOAT_EQ(balls[1].dy, 0.8f);
  EXPECT_FLOAT_EQ(balls[1].dz, 0);
}

TEST_F(Sim, APairJustOverTwoRadiiApartKeepsItsDirections) {
  placePair(0, 0, 50.5f);
  collideBalls();
  EXPECT_EQ(balls[0].dz, 0.3f);
  EXPECT_EQ(balls[1].dz, -0.3f);
}

TEST_F(Sim, OverlappingPairPointsApartScaledByTwoRadii) {
  radius = 40;
  placePair(-8, 0, 24); // 25.3 apart, reach 80
  collideBalls();
  // The divisor is the reach of 80, not the distance of 25.3, so the direction's length is about
  // 0.32: the deeper the overlap, the slower the balls part.
  EXPECT_FLOAT_EQ(balls[0].dx, 8.0f / 80);
  EXPECT_FLOAT_EQ(balls[0].dy, 0);
  EXPECT_FLOAT_EQ(balls[0].dz, -24.0f / 80);
  EXPECT_FLOAT_EQ(balls[1].dx, -8.0f / 80);
  EXPECT_FLOAT_EQ(balls[1].dz, 24.0f / 80);
  EXPECT_EQ(balls[0].x, 0) << "positions are not changed";
  EXPECT_EQ(balls[1].z, -226);
}

TEST_F(Sim, ABallTouchingTwoOthersKeepsTheLastPairsDirection) {
  spreadOut();
  balls[0] = {-40, 0, -250, 0, 0, 0};
  balls[1] = {0, 0, -250, 0, 0, 0};
  balls[3] = {0, 40, -250, 0, 0, 0};
  collideBalls(); // pairs (0,1) then (1,3) touch; 0 and 3 are 56.6 apart
  EXPECT_FLOAT_EQ(balls[0].dx, -0.8f);
  // Pair (0,1) gives ball 1 an x direction of 40 / 50 = 0.8. Pair (1,3) then replaces the whole
  // direction with (0, -0.8, 0) rather than adding to it, so the result depends on the order of
  // the pairs.
  EXPECT_FLOAT_EQ(balls[1].dx, 0) << "(1,3) overwrote what (0,1) wrote";
  EXPECT_FLOAT_EQ(balls[1].dy, -0.8f);
  EXPECT_FLOAT_EQ(balls[3].dy, 0.8f);
}

// Two balls a < b at the same centre and a third, c, 30 to the side of them.
struct CoincidentCase {
  const char *what;
  int a, b, c;
  float aDx, bDx; // x directions after the pass
};

TEST_F(Sim, CoincidentBallsFollowTheLastTouchingPair) {
  // Pairs are taken by rising first index, then second. In the second case they run (1,2), (1,3),
  // (2,3): ball 1 ends with the zero difference to ball 3, while ball 3 ends with (0 - 30) / 50 =
  // -0.6 from ball 2. Equal centres must give a zero direction, not a division by zero.
  const CoincidentCase cases[] = {
      {"(a,b) last for both: still", 2, 3, 1, 0, 0},
      {"a still, b moves away from c", 1, 3, 2, 0, -0.6f},
      {"both away from c, together", 0, 2, 4, -0.6f, -0.6f},
  };
  for (const CoincidentCase &k : cases) {
    SCOPED_TRACE(k.what);
    spreadOut();
    balls[k.a] = {0, 0, -250, 1, 1, 1};
    balls[k.b] = {0, 0, -250, 1, 1, 1};
    balls[k.c] = {30, 0, -250, 1, 1, 1};
    collideBalls();
    for (int i : {k.a, k.b}) {
      EXPECT_EQ(balls[i].dy, 0);
      EXPECT_EQ(balls[i].dz, 0);
    }
    EXPECT_FLOAT_EQ(balls[k.a].dx, k.aDx);
    EXPECT_FLOAT_EQ(balls[k.b].dx, k.bDx);
  }
}

TEST_F(Sim, VelocityZeroFreezesPositionsButContactsStillRewriteDirections) {
  placePair(10, 0, 0);
  velocity = 0;
  for (int i = 0; i < 3; ++i)
    simulateFrame();
  EXPECT_EQ(balls[0].x, 0);
  EXPECT_EQ(balls[1].x, 10);
  // (0 - 10) / 50 = -0.2, the same after each frame because the centres do not move.
  EXPECT_FLOAT_EQ(balls[0].dx, -0.2f);
  EXPECT_FLOAT_EQ(balls[1].dx, 0.2f);
  EXPECT_EQ(balls[0].dy, 0);
}

TEST_F(Sim, ContactDirectionsNeverExceedUnitLength) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> coordinate(-60, 60);
  std::uniform_int_distribution<int> anyRadius(static_cast<int>(live::radius.low),
                                               static_cast<int>(live::radius.high));
  int touched = 0;
  for (int trial = 0; trial < 2000; ++trial) {
    radius = anyRadius(random);
    for (Ball &b : balls)
      b = {coordinate(random), coordinate(random), -250 + coordinate(random), 9, 9, 9};
    collideBalls();
    for (const Ball &b : balls) {
      // 9 marks a direction the pass has not written. A contact cannot produce it, since touching
      // centres differ by at most two radii and each component is therefore at most 1.
      if (b.dx == 9)
        continue;
      ++touched;
      EXPECT_LE(std::sqrt(b.dx * b.dx + b.dy * b.dy + b.dz * b.dz), 1.0f + 1e-6f);
    }
  }
  // Keeps the test from passing with hardly a contact checked; the trials look at 10,000 balls in
  // all.
  EXPECT_GT(touched, 1000);
}

TEST_F(Sim, AfterAContactEachBallMovesAtMostVelocityPerStep) {
  placePair(20, 0, 0);
  balls[0].dx = 5; // fast before the contact
  velocity = 2;
  // The contact replaces the 5 with -20 / 50 = -0.4, so the step covers 0.8. With the old
  // direction it would cover 10.
  collideBalls();
  const float before = balls[0].x;
  stepBall(0);
  EXPECT_LE(std::fabs(balls[0].x - before), 2.0f);
}

TEST_F(Sim, RadiusHundredPushesTheEndBallsOutOfTheBoxAndTheyComeBack) {
  radius = 100;
  // Both start outside the range being tested, on the side that the first frame's values replace.
  float highestFront = -1000, lowestBack = 1000;
  for (int frame = 0; frame < 400; ++frame) {
    // The reach is now 200 and neighbours start 70 apart, so contacts keep rewriting directions,
    // including those a wall has just reversed. That is how the end balls get through.
    simulateFrame();
    highestFront = std::max(highestFront, balls[0].z);
    lowestBack = std::min(lowestBack, balls[4].z);
  }
  EXPECT_GT(highestFront, 0) << "ball 0 leaves through the open side";
  EXPECT_LT(lowestBack, -500) << "ball 4 leaves through the back wall";

  radius = 25; // contacts end; the wall tests bring every ball back
  for (int frame = 0; frame < 5000; ++frame)
    simulateFrame();
  for (const Ball &b : balls) {
    // The bounds are the box itself, not the limit of 225 for a centre, because a ball turns back
    // only after a step has taken it past that limit.
    EXPECT_LE(std::fabs(b.x), 250);
    EXPECT_LE(std::fabs(b.y), 250);
    EXPECT_LE(b.z, 0);
    EXPECT_GE(b.z, -500);
  }
}

TEST_F(Sim, ALongRunWithChangingSettingsStaysFinite) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> anyVelocity(static_cast<float>(live::velocity.low),
                                                    static_cast<float>(live::velocity.high));
  std::uniform_int_distribution<int> anyRadius(static_cast<int>(live::radius.low),
                                               static_cast<int>(live::radius.high));
  for (int frame = 0; frame < 1000000; ++frame) {
    // True at frame 0 as well, so the run goes through 2000 random pairs of settings.
    if (frame % 500 == 0) {
      velocity = anyVelocity(random);
      radius = anyRadius(random);
    }
    simulateFrame();
  }
  // Checking once at the end is enough for the coordinates: a step only adds to them, and no sum
  // brings an infinity or NaN back to a finite value.
  for (const Ball &b : balls)
    for (float value : {b.x, b.y, b.z, b.dx, b.dy, b.dz})
      EXPECT_TRUE(std::isfinite(value));
}

} // namespace
