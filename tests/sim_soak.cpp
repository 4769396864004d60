// A long run of the simulation while the live settings jump at random within the
// panel's limits, as a user holding and typing into the spinners makes them do. Every
// coordinate and direction must stay finite; the run reports how far beyond the box a
// centre was pushed, since overlapping balls can push each other through the walls.
//
// Usage: sim_soak [frames [seed]]. Exits 1 when a value is not finite.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "balls.h"
#include "settings.h"
#include "support/sim_frame.h"

namespace {

// How far a centre is outside the box, 0 when it is inside.
double excursion(const Ball &b) {
  return std::max({0.0, std::fabs(b.x) - 250.0, std::fabs(b.y) - 250.0, static_cast<double>(b.z),
                   -500.0 - b.z});
}

bool allFinite() {
  return std::all_of(std::begin(balls), std::end(balls), [](const Ball &b) {
    return std::isfinite(b.x) && std::isfinite(b.y) && std::isfinite(b.z) && std::isfinite(b.dx) &&
           std::isfinite(b.dy) && std::isfinite(b.dz);
  });
}

struct Largest {
  double excursion = 0;
  long long frame = 0;
  int radius = 0;
  float velocity = 0;
};

} // namespace

int main(int argc, char **argv) {
  const long long frames = argc > 1 ? std::atoll(argv[1]) : 100'000'000;
  const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : 1;
  std::mt19937 random(seed);
  // Settings hold for a random stretch of up to a few seconds of frames; one jump in
  // eight goes to a limit, where the arithmetic is most strained.
  std::uniform_int_distribution<int> stretch(1, 2000);
  std::uniform_real_distribution<float> anyVelocity(static_cast<float>(velocityRange.low),
                                                    static_cast<float>(velocityRange.high));
  std::uniform_int_distribution<int> anyRadius(static_cast<int>(radiusRange.low),
                                               static_cast<int>(radiusRange.high));
  std::uniform_int_distribution<int> toLimit(0, 7);

  initBalls();
  Largest largest;
  long long nextJump = 0;
  for (long long frame = 0; frame < frames; ++frame) {
    if (frame == nextJump) {
      const bool limit = toLimit(random) == 0;
      velocity =
          limit ? static_cast<float>(toLimit(random) % 2 ? velocityRange.high : velocityRange.low)
                : anyVelocity(random);
      radius = limit ? static_cast<int>(toLimit(random) % 2 ? radiusRange.high : radiusRange.low)
                     : anyRadius(random);
      nextJump += stretch(random);
    }
    simulateFrame();
    if (!allFinite()) {
      std::printf("frame %lld: a value is not finite (velocity %g, radius %d)\n", frame,
                  static_cast<double>(velocity), radius);
      return 1;
    }
    for (const Ball &b : balls) {
      const double beyond = excursion(b);
      if (beyond > largest.excursion)
        largest = {beyond, frame, radius, velocity};
    }
  }
  std::printf("%lld frames, seed %u: every coordinate and direction finite\n", frames, seed);
  std::printf("largest excursion of a centre beyond the box: %.1f units, at frame %lld "
              "(radius %d, velocity %.2f)\n",
              largest.excursion, largest.frame, largest.radius,
              static_cast<double>(largest.velocity));
  return 0;
}
