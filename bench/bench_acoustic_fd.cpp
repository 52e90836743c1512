// Acoustic finite differences on a 1,000 x 1,000 grid for 1,000 time steps
// (a point source in a uniform model), second and fourth order, on one core
// and on all: cell updates per second. The run is the modelling command's:
// one team of threads for all steps, each thread keeping its band of
// columns from step to step. Beside them the memory bandwidth of the
// machine (a triad over arrays far larger than the caches, one core and
// all), from which the bound of the stencil follows: each cell update reads
// the current and old levels (8 + 8 bytes) and the velocity (4 bytes) and
// writes the new level (8 bytes, and 8 more read for ownership), 36 bytes.
// The whole grid (28 MB) is larger than the caches of one core but its
// bands on eight cores are not far from theirs: what the caches keep of a
// band from one step to the next is traffic the bound counts but the run
// does not pay.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "core/parallel/parallel_for.h"
#include "display/plots/model_grids.h"
#include "modelling/finite_difference/reverse_time_migration.h"
#include "modelling/finite_difference/wave_propagator.h"

namespace {

constexpr int kCells = 1000;
constexpr int kSteps = 1000;
constexpr double kBytesPerUpdate = 36.0;

// Arguments: scheme (0 second order, 1 fourth order), threads (0 all).
void BM_AcousticFiniteDifference(benchmark::State& state) {
  const int scheme = static_cast<int>(state.range(0));
  const int threads = static_cast<int>(state.range(1));
  CModelGrid velocity;
  velocity.Resize(kCells, kCells, 1.0f);
  std::fill(velocity.values.begin(), velocity.values.end(), 2500.0f);
  for (auto _ : state) {
    CWavePropagator w(threads);
    w.Start(scheme, velocity, nullptr, kCells, kCells, 1.0f, 0.0001f);
    w.Run(1, kSteps, [&](int s) {
      if (s < 40) w.p.At(CWavePropagator::CurrentLevel(s), kCells / 2, kCells / 2) += 1.0;
    }, {});
    benchmark::DoNotOptimize(w.p.Level(0)[kCells]);
  }
  const double updates = static_cast<double>(kCells - 1) * (kCells - 1) * kSteps;
  state.counters["cell_updates_per_s"] = benchmark::Counter(updates * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["threads"] = ParallelThreads(threads);
}
BENCHMARK(BM_AcousticFiniteDifference)
    ->ArgsProduct({{0, 1}, {1, 2, 4, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3);

// a = b + s c over 3 x 64 MB: bytes moved per second (read b, c, write a
// and read it for ownership), on `threads` threads.
void BM_MemoryTriad(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  constexpr int n = 8 * 1024 * 1024;
  std::vector<double> a(n, 0.0), b(n, 1.0), c(n, 2.0);
  for (auto _ : state) {
    ParallelFor(n, 1 << 16, [&](int begin, int end) {
      for (int i = begin; i < end; ++i) a[i] = b[i] + 0.5 * c[i];
    }, threads);
    benchmark::ClobberMemory();
  }
  state.counters["bytes_per_s"] = benchmark::Counter(32.0 * n * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["stencil_bound_updates_per_s"] =
      benchmark::Counter(32.0 * n * state.iterations() / kBytesPerUpdate, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MemoryTriad)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
