// A step's arithmetic to the last bit. The simulation computes each move in double and
// rounds it to float once; a float product rounded before the sum lands one float away
// in some cases. Over thousands of frames of contacts such bits grow into other paths,
// long before a picture of one frame could show them.

#include <gtest/gtest.h>

#include <iomanip>

#include "balls.h"

namespace {

struct RoundingCase {
  float position, direction, velocity;
  float moved; // float(position + double(velocity) * direction)
};

TEST(Step, IsComputedInDoubleAndRoundedOnce) {
  const RoundingCase cases[] = {
      {12.5f, 0.4f, 3.54375f, 13.9175005f},
      {12.5f, -0.6f, 35, -8.50000095f},
  };
  radius = 25;
  for (const RoundingCase &c : cases) {
    SCOPED_TRACE(testing::Message() << c.position << " + " << c.velocity << " * " << c.direction);
    const volatile float product = c.velocity * c.direction; // rounded, as float code would
    ASSERT_NE(c.position + product, c.moved) << "a case that tells the two apart";
    balls[0] = {c.position, 0, -250, c.direction, 0, 0};
    velocity = c.velocity;
    stepBall(0);
    EXPECT_EQ(balls[0].x, c.moved) << std::setprecision(9) << balls[0].x << ", not " << c.moved;
    EXPECT_EQ(balls[0].dx, c.direction) << "far from the walls";
  }
}

} // namespace
