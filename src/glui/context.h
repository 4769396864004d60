#pragma once

#include <memory>
#include <vector>

#include "panel.h"

namespace glui {

// The toolkit's process-wide state, all of it.
struct Context {
  std::vector<std::unique_ptr<Panel>> panels; // they live until the process ends
  void (*programIdle)() = nullptr;            // the program's idle function, if any
  long redraws = 0;                           // of any panel, ever
};

Context &context();

} // namespace glui
