#pragma once
// Benchmarks time what the program runs once it knows a size: a run of the
// program makes estimated plans for a new size at once and measures them
// in the background, keeping a measured plan that runs faster. A benchmark
// runs its work once, then measures the plans that run made (as the
// program would once idle), before the timing. scripts/bench.sh keeps the
// wisdom of these measurements in a cache folder of its own.
#include "processing/fft/fft_wisdom.h"

namespace bench_plans {

// Runs work once and measures the plans it made.
template <typename F>
void WarmUp(F&& work) {
  work();
  fft_wisdom::MeasureWaitingProblems();
}

}  // namespace bench_plans
