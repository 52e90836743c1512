// Stolt migration of a section of 201 (the velocity model's width) and of
// 1,024 traces x 2,048 samples at 2 km/s, on one core and on all.
// bench_stolt.py runs this program beside a numpy implementation of the
// same migration and prints the ratios.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench_plans.h"
#include "core/parallel/parallel_for.h"
#include "modelling/migration/stolt_migration.h"

namespace {

constexpr int kSamples = 2048;

// The section of the numpy side: a few diffractions and a dipping event
// (centred on the section's middle trace).
float SectionSample(int k, int j, int traces) {
  return static_cast<float>(std::sin(0.05 * j + 0.013 * k) * std::exp(-std::pow((j - 600 - 0.4 * k) / 30.0, 2)) +
                            std::exp(-std::pow((j - std::hypot(1000.0, 2.0 * (k - traces / 2)) / 1.0) / 8.0, 2)));
}

// Arguments: traces, threads (0: every core).
void BM_StoltMigration(benchmark::State& state) {
  const int kTraces = static_cast<int>(state.range(0));
  const int threads = static_cast<int>(state.range(1));
  std::vector<std::vector<float>> in(kTraces, std::vector<float>(kSamples)), out(kTraces, std::vector<float>(kSamples));
  std::vector<const float*> inRows;
  std::vector<float*> outRows;
  for (int k = 0; k < kTraces; ++k) {
    for (int j = 0; j < kSamples; ++j) in[k][j] = SectionSample(k, j, kTraces);
    inRows.push_back(in[k].data());
    outRows.push_back(out[k].data());
  }
  bench_plans::WarmUp(
      [&] { StoltMigrate(inRows.data(), kTraces, kSamples, 2.0f, 0.5f, 2.0f, outRows.data(), kSamples, nullptr, threads); });
  for (auto _ : state) {
    StoltMigrate(inRows.data(), kTraces, kSamples, 2.0f, 0.5f, 2.0f, outRows.data(), kSamples, nullptr, threads);
    benchmark::ClobberMemory();
  }
  state.counters["threads"] = ParallelThreads(threads);
}
BENCHMARK(BM_StoltMigration)
    ->Args({201, 1})
    ->Args({201, 0})
    ->Args({1024, 1})
    ->Args({1024, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
