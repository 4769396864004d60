#include "hold_schedule.h"

#include <algorithm>
#include <cmath>

namespace glui {

void HoldSchedule::start(Ms now) {
  *this = HoldSchedule{};
  started_ = true;
  servedAt_ = now;
}

void HoldSchedule::stop() { *this = HoldSchedule{}; }

void HoldSchedule::setWaiting(bool waiting, Ms now) {
  if (!started_ || waiting == waiting_)
    return;
  waiting_ = waiting;
  if (!waiting)
    servedAt_ = now; // the wait is no time served
}

int HoldSchedule::stepsDue(Ms now) {
  if (!running())
    return 0;
  const Ms elapsed = std::min(now - servedAt_, longestPass);
  servedAt_ = now;
  held_ += std::max<Ms>(elapsed, 0);
  const double held = static_cast<double>(held_ - firstDelay) / 1000.0;
  if (held <= 0 || elapsed <= 0)
    return 0;
  const double rate = std::min(maxRate, startRate * std::pow(growth, held));
  pending_ += rate * static_cast<double>(elapsed) / 1000.0;
  const double whole = std::floor(pending_);
  pending_ -= whole;
  // The fraction carried over may add one step to a full pass; that one is dropped.
  const double perPass = std::floor(rate * static_cast<double>(longestPass) / 1000.0);
  return static_cast<int>(std::min(whole, perPass));
}

} // namespace glui
