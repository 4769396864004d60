#pragma once

#include <cstdlib>
#include <string>

// The program the tests run: the one this build made (TAVREL_BALLS), or another copy
// named by the environment variable TAVREL_BALLS_PROGRAM, such as an installed one.
inline std::string programPath() {
  const char *other = std::getenv("TAVREL_BALLS_PROGRAM");
  return other && *other ? other : TAVREL_BALLS;
}
