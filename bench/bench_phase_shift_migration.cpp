// Phase-shift (Gazdag) migration of a section of 201 traces x 2,048 samples
// (2 m, 0.5 ms, 2 km/s) onto 2,048 depths, on one core and on all.
// bench_phase_shift_migration.py runs this program beside numpy's migration
// of the same section and prints the ratios.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench_plans.h"
#include "core/parallel/parallel_for.h"
#include "modelling/migration/phase_shift_migration.h"

namespace {

constexpr int kTraces = 201;
constexpr int kSamples = 2048;

// The section of the numpy side: a diffraction and a dipping event.
float SectionSample(int k, int j) {
  return static_cast<float>(std::sin(0.05 * j + 0.013 * k) * std::exp(-std::pow((j - 600 - 0.4 * k) / 30.0, 2)) +
                            std::exp(-std::pow((j - std::hypot(500.0, 2.0 * (k - 100))) / 8.0, 2)));
}

void BM_PhaseShiftMigration(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  std::vector<std::vector<float>> in(kTraces, std::vector<float>(kSamples)), out(kTraces, std::vector<float>(kSamples));
  std::vector<const float*> inRows;
  std::vector<float*> outRows;
  for (int k = 0; k < kTraces; ++k) {
    for (int j = 0; j < kSamples; ++j) in[k][j] = SectionSample(k, j);
    inRows.push_back(in[k].data());
    outRows.push_back(out[k].data());
  }
  // The first run makes the plans; not part of the figures.
  bench_plans::WarmUp(
      [&] { PhaseShiftMigrate(inRows.data(), kTraces, kSamples, 0.002f, 0.0005f, 2.0f, outRows.data(), nullptr, threads); });
  for (auto _ : state) {
    PhaseShiftMigrate(inRows.data(), kTraces, kSamples, 0.002f, 0.0005f, 2.0f, outRows.data(), nullptr, threads);
    benchmark::ClobberMemory();
  }
  state.counters["threads"] = ParallelThreads(threads);
}
BENCHMARK(BM_PhaseShiftMigration)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
