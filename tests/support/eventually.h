#pragma once

#include <chrono>
#include <functional>
#include <thread>

// Waits until the condition holds, checking it every few milliseconds, and says whether it
// did before the deadline. The deadlines are generous: a loaded two-core machine running
// the sanitizer build may take a second or more for what takes milliseconds here. A
// caller that times what it waits for checks more often.
inline bool eventually(const std::function<bool()> &condition,
                       std::chrono::milliseconds limit = std::chrono::seconds(20),
                       std::chrono::milliseconds every = std::chrono::milliseconds(20)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    std::this_thread::sleep_for(every);
  }
  return true;
}
