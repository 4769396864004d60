#pragma once

#include "balls.h"

// One frame of the simulation as the renderer drives it, without drawing: each ball in
// index order advanced by its share of the frame.
inline void simulateFrame() {
  for (int i = 0; i < numBalls; ++i)
    advanceBall(i);
}
