#include "program_values.h"

#include <algorithm>
#include <cmath>

#include "eventually.h"

double ProgramValues::value(Which which) const {
  if (which == Velocity)
    return memory_.read<float>("velocity");
  return memory_.read<int>("radius");
}

testing::AssertionResult ProgramValues::holds(Which which, double expected) const {
  // A float that steps its way there may be an ulp or two off a float parsed from text.
  const double slack = which == Velocity ? 1e-6 * std::max(1.0, std::fabs(expected)) : 0;
  double now = 0;
  if (eventually([&] { return std::fabs((now = value(which)) - expected) <= slack; }))
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "holds " << now << ", not " << expected;
}
