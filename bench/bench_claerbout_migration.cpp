// The 15-degree finite-difference (Claerbout) migration of a zero-offset
// section of 101 traces 1 m apart and of 401 traces, 2,048 samples at
// 0.1 ms, 3 km/s (the diffractor section the tests focus), on the cores the
// program may use (taskset -c 0 for one).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench_plans.h"
#include "core/parallel/parallel_for.h"
#include "modelling/migration/claerbout_migration.h"

namespace {

constexpr int kSamples = 2048;
constexpr double kDt = 0.0001, kDx = 1.0, kHalfVelocity = 1500.0;

// A diffraction hyperbola under the middle trace and a dipping event,
// 500 Hz Ricker wavelets.
float SectionSample(int k, int j, int traces) {
  auto ricker = [](double t) {
    const double a = 3.141592653589793 * 500.0 * t;
    return (1.0 - 2.0 * a * a) * std::exp(-a * a);
  };
  const double t = j * kDt, x = (k - traces / 2) * kDx;
  return static_cast<float>(ricker(t - std::hypot(15.0, x) / kHalfVelocity - 0.01) +
                            0.5 * ricker(t - 0.08 - 0.00005 * k));
}

// Argument: traces.
void BM_ClaerboutMigration(benchmark::State& state) {
  const int traces = static_cast<int>(state.range(0));
  std::vector<std::vector<float>> section(traces, std::vector<float>(kSamples)), work = section;
  for (int k = 0; k < traces; ++k)
    for (int j = 0; j < kSamples; ++j) section[k][j] = SectionSample(k, j, traces);
  std::vector<float*> rows;
  for (std::vector<float>& row : work) rows.push_back(row.data());
  auto migrate = [&] {
    work = section;
    ClaerboutMigrate(rows.data(), traces, kSamples, kDt, kDx, kHalfVelocity);
  };
  bench_plans::WarmUp(migrate);
  for (auto _ : state) {
    migrate();
    benchmark::ClobberMemory();
  }
  state.counters["threads"] = ParallelThreads();
}
BENCHMARK(BM_ClaerboutMigration)
    ->Arg(101)
    ->Arg(401)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
