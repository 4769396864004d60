#pragma once

#include <gtest/gtest.h>

#include <string>
#include <sys/types.h>

#include "process_memory.h"
#include "program_panel.h"

// The live variables of the real program's spinners, read out of its memory: what the
// program itself holds, whatever its panel shows. On X only: under Wine the program is
// not a file whose symbols can be read here.
class ProgramValues {
public:
  ProgramValues(pid_t pid, const std::string &programPath) : memory_(pid, programPath) {}

  double value(Which which) const;
  // Waits until the spinner's live variable holds the value: the int exactly, the float to
  // a millionth of it.
  testing::AssertionResult holds(Which which, double expected) const;

private:
  ProcessMemory memory_;
};
