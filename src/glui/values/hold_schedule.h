#pragma once

#include <cstdint>

namespace glui {

using Ms = std::int64_t; // milliseconds, on any clock that only goes forward

// When a held arrow steps again: plain arithmetic on times the caller reads from its own
// clock, shared by the desktop panel and the web page.
//
// The press itself steps once (the caller's step). After firstDelay the hold repeats at
// startRate steps a second, the rate multiplying by growth each second up to maxRate.
// Only the time the hold was served counts towards the delay and the growth: while it
// waits (the pointer off the arrow, or the button out of sight) it counts not at all, and
// of a pass later than longestPass (the process stalled, the machine was busy) only
// longestPass counts, so that after either it goes on at the pace it had. Nor does a pass
// make up for time the hold was not served: it takes at most the steps the current rate
// allows in longestPass, however long ago the last pass was.
class HoldSchedule {
public:
  static constexpr Ms firstDelay = 400;
  static constexpr double startRate = 20; // steps a second
  static constexpr double growth = 4;     // the rate's factor each second
  static constexpr double maxRate = 1000; // steps a second
  static constexpr Ms longestPass = 50;

  void start(Ms now); // the arrow pressed, not waiting
  void stop();        // released: no steps until the next start
  // Off the arrow or unseen (true), or back (false); the same state again changes nothing.
  void setWaiting(bool waiting, Ms now);
  bool running() const { return started_ && !waiting_; } // whether stepsDue may give any
  // The steps to take now, from the last pass (or start, or the end of a wait) to now.
  int stepsDue(Ms now);

private:
  bool started_ = false, waiting_ = false;
  Ms held_ = 0; // the time served since the press
  Ms servedAt_ = 0;
  double pending_ = 0; // a fraction of a step accrued, not taken yet
};

} // namespace glui
