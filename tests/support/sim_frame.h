#pragma once

#include "sim/balls.h"

// One frame of the simulation in the order the renderer drives it, without drawing:
// each ball steps, then one contact pass runs over all pairs.
inline void simulateFrame() {
  for (int i = 0; i < numBalls; ++i) {
    stepBall(i);
    collideBalls();
  }
}
