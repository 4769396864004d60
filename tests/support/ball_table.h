#pragma once

#include <gtest/gtest.h>

#include "balls.h"

// Whether two tables of balls hold exactly the same values. The simulation is
// deterministic, so a table that took the same steps matches to the last bit; the first
// ball that differs is named in the failure.
inline testing::AssertionResult sameBalls(const Ball *actual, const Ball *expected) {
  for (int i = 0; i < numBalls; ++i) {
    const Ball &a = actual[i], &e = expected[i];
    if (a.x != e.x || a.y != e.y || a.z != e.z || a.dx != e.dx || a.dy != e.dy || a.dz != e.dz)
      return testing::AssertionFailure()
             << "ball " << i << " is at (" << a.x << ", " << a.y << ", " << a.z << ") heading ("
             << a.dx << ", " << a.dy << ", " << a.dz << "), not at (" << e.x << ", " << e.y << ", "
             << e.z << ") heading (" << e.dx << ", " << e.dy << ", " << e.dz << ")";
  }
  return testing::AssertionSuccess();
}
