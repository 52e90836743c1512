// CMP cross-correlation gathers of a 2-D surface-wave line, the core of
// "Calculate CMP Cross-Correlation (CMPCC) gathers" and of the phase
// velocity of CMP gathers: 12 shots into 48 receivers 1 m apart, 2,048
// samples at 1 ms; every CMP of the line (bins of 2 m, 24 CMPs) with the
// separation classes 1..12. Argument: the method (0 phase-difference,
// 1 cross-correlation with the phase-velocity estimate, 2 coherence). Each
// trace's spectrum is computed once per line; a pair then costs one
// spectral product (and one inverse transform for cross-correlations).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "surfacewave/gathers/cmp_gathers.h"

namespace {

constexpr int kShots = 12;
constexpr int kReceivers = 48;
constexpr int kSamples = 2048;
constexpr double kDt = 0.001;

double PhaseVelocity(double f) { return 150.0 + 250.0 * std::exp(-f / 10.0); }

const std::vector<CCmpSource>& TheLine() {
  static std::vector<CCmpSource> line;
  if (!line.empty()) return line;
  const double pi = 3.141592653589793;
  for (int s = 0; s < kShots; ++s) {
    const double source = -2.0 + 4.0 * s;
    CCmpSource shot;
    for (int r = 0; r < kReceivers; ++r) {
      CCmpTrace t;
      t.source = static_cast<float>(source);
      t.receiver = static_cast<float>(r);
      t.samplingUs = 1000.0f;
      t.samples.resize(kSamples);
      const double offset = std::fabs(r - source);
      for (int j = 0; j < kSamples; ++j) {
        double x = 0.0;
        for (int b = 10; b < 200; b += 9) {
          const double f = b / (kSamples * kDt);
          x += std::cos(2.0 * pi * f * (j * kDt - offset / PhaseVelocity(f)));
        }
        t.samples[j] = static_cast<float>(x + 0.1 * (((j * 7919L + r * 104729L + s) % 2001) - 1000) / 1000.0);
      }
      shot.traces.push_back(std::move(t));
    }
    line.push_back(std::move(shot));
  }
  return line;
}

void BM_CmpGathersOfALine(benchmark::State& state) {
  const std::vector<CCmpSource>& line = TheLine();
  CCmpSettings settings;
  settings.binSize = 2.0f;
  settings.method = static_cast<int>(state.range(0));
  settings.phaseLists = settings.method != 2;
  settings.maxPairStep = 12;
  settings.capacity = 16384;
  int pairs = 0;
  for (auto _ : state) {
    CCmpCorrelator correlator(line, settings);
    CCmpGather gather;
    pairs = 0;
    for (int c = 0; c < 24; ++c) {
      correlator.Build(2.0f * c, gather);
      pairs += gather.pairs;
      benchmark::DoNotOptimize(gather.rows.data());
    }
  }
  state.counters["pairs"] = pairs;
}
BENCHMARK(BM_CmpGathersOfALine)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
