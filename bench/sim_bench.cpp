// One frame of the simulation, as the renderer drives it: five steps, each followed by
// a contact pass. Reports the heap allocations made per frame, which should be none.

#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "balls.h"
#include "settings.h"
#include "support/sim_frame.h"

namespace {

void frame(benchmark::State &state) {
  radius = static_cast<int>(state.range(0));
  velocity = startingVelocity;
  initBalls();
  const long before = allocationCount();
  for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop idiom
    simulateFrame();
    benchmark::DoNotOptimize(balls);
    benchmark::ClobberMemory();
  }
  state.counters["allocs/frame"] = benchmark::Counter(
      static_cast<double>(allocationCount() - before), benchmark::Counter::kAvgIterations);
}

// Radius 25 is the default; at 100 the balls are in contact most of the time.
BENCHMARK(frame)->Arg(25)->Arg(100);

} // namespace

BENCHMARK_MAIN();
