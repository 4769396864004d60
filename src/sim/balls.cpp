#include "balls.h"

#include <cmath>

#include "settings.h"

Ball balls[numBalls];
float velocity = startingVelocity;
int radius = startingRadius;

void initBalls() {
  static const float startDirections[numBalls][3] = {
      {0.7f, 0.4f, -1.0f}, {0.6f, 0.1f, -0.6f}, {0.9f, 0.6f, -0.5f},
      {0.4f, 0.2f, -0.3f}, {0.2f, 0.7f, -0.7f},
  };
  for (int i = 0; i < numBalls; ++i) {
    const float *d = startDirections[i];
    balls[i] = {100.0f, 0.0f, static_cast<float>(-150 - 70 * i), d[0], d[1], d[2]};
  }
}

// The limits are the centre positions where a sphere of the current radius touches the
// walls. The position is never corrected, so a centre may overshoot a limit by up to a
// step; testing the direction too keeps it from flipping again on the way back.
static void bounce(float position, float &direction, int low, int high) {
  if (position < static_cast<float>(low) && direction < 0)
    direction = static_cast<float>(direction * -1.0);
  if (position > static_cast<float>(high) && direction > 0)
    direction = static_cast<float>(direction * -1.0);
}

// Computed in double and rounded once, when stored back into the table.
static float moved(float position, float direction) {
  return static_cast<float>(position + static_cast<double>(velocity) * direction);
}

void stepBall(int i) {
  Ball &b = balls[i];
  b.x = moved(b.x, b.dx);
  b.y = moved(b.y, b.dy);
  b.z = moved(b.z, b.dz);
  const int r = radius;
  bounce(b.x, b.dx, r - 250, 250 - r);
  bounce(b.y, b.dy, r - 250, 250 - r);
  bounce(b.z, b.dz, r - 500, -r);
}

// The contact arithmetic works on differences of the stored floats, taken in double.
static double minus(float a, float b) { return static_cast<double>(a) - b; }

// Direction from the partner's centre through this ball's own, scaled by 1/2r, so its
// length is at most 1 for a touching pair.
static void pointAway(Ball &self, const Ball &partner, double twoR) {
  self.dx = static_cast<float>(minus(self.x, partner.x) / twoR);
  self.dy = static_cast<float>(minus(self.y, partner.y) / twoR);
  self.dz = static_cast<float>(minus(self.z, partner.z) / twoR);
}

void collideBalls() {
  const auto twoR = static_cast<double>(2 * radius);
  for (int i = 0; i < numBalls - 1; ++i) {
    for (int j = i + 1; j < numBalls; ++j) {
      Ball &a = balls[i];
      Ball &b = balls[j];
      const auto distanceSquared =
          static_cast<float>(std::pow(minus(a.x, b.x), 2) + std::pow(minus(a.y, b.y), 2) +
                             std::pow(minus(a.z, b.z), 2));
      if (twoR * twoR >= distanceSquared) {
        pointAway(a, b, twoR);
        pointAway(b, a, twoR);
      }
    }
  }
}

void advanceBall(int i) {
  stepBall(i);
  collideBalls();
}
