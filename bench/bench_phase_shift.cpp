// The phase-shift image of a shot record, the core of the Phase
// velocity-frequency transformation: 48 traces of 4,096 samples at 1 ms,
// their spectra reduced to unit magnitude at 5-100 Hz in 0.5 Hz steps
// (the nearest bins of the 4,096-point FFT) and stacked onto 100-1,000 m/s
// in 1 m/s steps. Run on every core and on one; both give the same image
// (checked before the timings). bench_phase_shift.py runs this program
// beside numpy's version of the same image and prints the ratios.
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/parallel/parallel_for.h"
#include "processing/fft/fft_wisdom.h"
#include "processing/spectral/spectral_toolbox.h"
#include "surfacewave/active/phase_shift_image.h"

namespace {

constexpr int kTraces = 48;
constexpr int kSamples = 4096;
constexpr double kDt = 0.001;
constexpr int kFrequencies = 191;  // 5 .. 100 Hz
constexpr int kVelocities = 901;   // 100 .. 1000 m/s

double PhaseVelocity(double f) { return 150.0 + 250.0 * std::exp(-f / 10.0); }

// A record of one dispersive mode (receivers 1 m apart from 2 m), with a
// deterministic noise.
std::vector<std::vector<float>>& TheRecord() {
  static std::vector<std::vector<float>> rows;
  if (!rows.empty()) return rows;
  rows.assign(kTraces, std::vector<float>(kSamples));
  const double pi = 3.141592653589793;
  for (int m = 0; m < kTraces; ++m)
    for (int j = 0; j < kSamples; ++j) {
      double x = 0.0;
      for (int b = 20; b < 410; b += 13) {
        const double f = b / (kSamples * kDt);
        x += std::cos(2.0 * pi * f * (j * kDt - (2.0 + m) / PhaseVelocity(f)));
      }
      x += 0.1 * (((static_cast<long long>(j) * 7919 + m * 104729) % 2001) - 1000) / 1000.0;
      rows[m][j] = static_cast<float>(x);
    }
  return rows;
}

// Spectra at the image frequencies, then the stack.
std::vector<float> Image(int threads) {
  auto& rows = TheRecord();
  const double df = 1.0 / (kSamples * kDt);
  std::vector<std::complex<double>> spectra(static_cast<std::size_t>(kTraces) * kFrequencies);
  std::vector<double> distances(kTraces);
  ParallelFor(kTraces, 1, [&](int begin, int end) {
    std::vector<double> re(kSamples), im(kSamples);
    for (int m = begin; m < end; ++m) {
      SamplesToComplex(kSamples, kSamples, rows[m].data(), re.data(), im.data());
      Fft(re.data(), im.data(), kSamples, 0, 0);
      for (int k = 0; k < kFrequencies; ++k) {
        const int bin = static_cast<int>(std::lround((5.0 + 0.5 * k) / df));
        spectra[static_cast<std::size_t>(m) * kFrequencies + k] = UnitMagnitude({re[bin], im[bin]});
      }
      distances[m] = m;
    }
  }, threads);
  CPhaseShiftGrid grid;
  grid.nVelocities = kVelocities;
  grid.nFrequencies = kFrequencies;
  grid.velocityStart = 100.0;
  grid.velocityStep = 1.0;
  grid.frequencyStart = 5.0;
  grid.frequencyStep = 0.5;
  std::vector<float> image(static_cast<std::size_t>(kFrequencies) * kVelocities);
  StackPhaseShift(kTraces, distances.data(), spectra.data(), grid, image.data(), threads);
  return image;
}

void CheckSameResults() {
  static bool done = false;
  if (done) return;
  done = true;
  const std::vector<float> one = Image(1);
  const std::vector<float> many = Image(kEveryCore);
  double sum = 0.0;
  for (float v : many) sum += v;
  std::fprintf(stderr, "phase-shift image: one core and %d cores give %s results; sum %.6f\n", ParallelThreads(),
               one == many ? "identical" : "DIFFERENT", sum);
  if (one != many) std::abort();
}

void BM_PhaseShiftImage(benchmark::State& state) {
  CheckSameResults();
  fft_wisdom::MeasureWaitingProblems();  // the plans the checks made, as the program measures them once idle
  const int threads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    auto image = Image(threads);
    benchmark::DoNotOptimize(image.data());
    benchmark::ClobberMemory();
  }
  state.counters["cores"] = ParallelThreads(threads);
}
// Argument: threads (0 = every core).
BENCHMARK(BM_PhaseShiftImage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
