// 2-D SPAC of a microtremor array record: ten channels of one hour at
// 100 Hz (360,000 samples each) on a ten-receiver triangle, the core of
// the Spatial Autocorrelation (2D SPAC:MAM) command: the receivers'
// spectra, the normalised cross spectra of the 54 receiver pairs summed by
// spacing, and the running mean over frequency. Run on every core and on
// one; both give the same numbers (checked before the timings).
// bench_spac2d.py runs this program beside numpy's version of the same
// coherences and prints the ratios.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/header.h"
#include "core/parallel/parallel_for.h"
#include "processing/fft/fft_wisdom.h"
#include "platform/paths.h"
#include "surfacewave/array/mam_array.h"

namespace {

constexpr int kChannels = 10;
constexpr int kSamples = 360000;  // one hour at 100 Hz
constexpr float kSamplingUs = 10000.0f;

struct Record {
  std::vector<float> samples;  // channel after channel
  std::vector<std::vector<float>> re, im;
  std::vector<float*> rowRe, rowIm;
  std::vector<CHeader> headers;
  CMamArray array;
  std::string folder;
};

float Sample(int c, int j) {
  // Microtremor-like: a few drifting sines and a deterministic noise.
  const double t = j * 0.01;
  const double noise = ((static_cast<long long>(j) * 7919 + c * 104729) % 2001 - 1000) / 1000.0;
  return static_cast<float>(std::sin(2 * 3.141592653589793 * (1.3 + 0.01 * c) * t + c) +
                            0.5 * std::sin(2 * 3.141592653589793 * 4.7 * t + 0.3 * c) + 0.3 * noise);
}

Record& TheRecord() {
  static Record r;
  if (!r.samples.empty()) return r;
  r.folder = (std::filesystem::temp_directory_path() / "marlock-bench-spac2d").string();
  std::filesystem::create_directories(r.folder);
  ::setenv("MARLOCK_CONFIG_HOME", r.folder.c_str(), 1);
  platform::SetCurrentFolder(r.folder);  // the spacing table's file goes there
  r.samples.resize(static_cast<std::size_t>(kChannels) * kSamples);
  r.headers.resize(64);
  for (int c = 0; c < kChannels; ++c) {
    for (int j = 0; j < kSamples; ++j) r.samples[static_cast<std::size_t>(c) * kSamples + j] = Sample(c, j);
    r.headers[c].i_samples = kSamples;
    r.headers[c].f_sampling = kSamplingUs;
  }
  r.re.assign(64, std::vector<float>(kSamples));
  r.im = r.re;
  for (int i = 0; i < 64; ++i) {
    r.rowRe.push_back(r.re[i].data());
    r.rowIm.push_back(r.im[i].data());
  }
  r.array.iGeometry = CMamArray::kTriangle10;
  r.array.ArraySize = 20.0f;
  int count = kChannels;
  r.array.BuildGeometry(&count, r.headers.data(), r.folder, false);
  return r;
}

void LoadRecord(Record& r) {
  for (int c = 0; c < kChannels; ++c)
    std::copy_n(r.samples.data() + static_cast<std::size_t>(c) * kSamples, kSamples, r.re[c].data());
}

int Run(Record& r, int threads) {
  return r.array.CalculateSpac2D(kChannels, kSamples, r.rowRe.data(), r.rowIm.data(), r.headers.data(), 1, 0, nullptr,
                                 nullptr, r.folder, kChannels, threads);
}

// One core and every core: the same coherences, bit for bit.
void CheckSameResults() {
  static bool done = false;
  if (done) return;
  done = true;
  Record& r = TheRecord();
  LoadRecord(r);
  Run(r, 1);
  const auto re = r.re, im = r.im;
  LoadRecord(r);
  Run(r, kEveryCore);
  bool same = true;
  for (int s = 0; s < r.array.nSpacing; ++s) same = same && re[s] == r.re[s] && im[s] == r.im[s];
  std::fprintf(stderr, "2D SPAC: %d spacings; one core and %d cores give %s results\n", r.array.nSpacing,
               ParallelThreads(), same ? "identical" : "DIFFERENT");
  if (!same) std::abort();
}

void BM_Spac2D(benchmark::State& state) {
  CheckSameResults();
  fft_wisdom::MeasureWaitingProblems();  // the plans the checks made, as the program measures them once idle
  Record& r = TheRecord();
  const int threads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    LoadRecord(r);
    state.ResumeTiming();
    benchmark::DoNotOptimize(Run(r, threads));
    benchmark::ClobberMemory();
  }
  state.counters["cores"] = ParallelThreads(threads);
}
// Argument: threads (0 = every core).
BENCHMARK(BM_Spac2D)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
