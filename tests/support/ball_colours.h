#pragma once

#include <cmath>

// The five balls' colours as the tests expect to see them, in the order of the ball
// table. They are stated here, not read from the renderer's table, so that a wrong colour
// there fails the tests.
constexpr int ballColourCount = 5;
constexpr double ballColours[ballColourCount][3] = {
    {1.0, 0.5, 0.5}, {0.2, 1.0, 1.0}, {0.5, 0.5, 1.0}, {0.4, 1.0, 0.2}, {0.8, 0.6, 0.3}};

// How near a pixel's hue is to a ball's colour, however brightly it is lit: the cosine of
// the angle between the two as vectors of red, green and blue (1 for the same hue).
inline double hueCosine(double r, double g, double b, int ball) {
  const double *c = ballColours[ball];
  return (r * c[0] + g * c[1] + b * c[2]) /
         std::sqrt((r * r + g * g + b * b) * (c[0] * c[0] + c[1] * c[1] + c[2] * c[2]));
}

// The ball whose colour is nearest to the pixel's hue, or -1 for black, which has none.
inline int nearestBallColour(double r, double g, double b) {
  int best = -1;
  double bestCosine = -1;
  for (int i = 0; i < ballColourCount; ++i)
    if (const double cosine = hueCosine(r, g, b, i); cosine > bestCosine) {
      bestCosine = cosine;
      best = i;
    }
  return best;
}
