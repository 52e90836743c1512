// Correlation of a record of 96 traces x 16,384 float samples with a pilot
// trace (Processing > Cross correlation, the frequency-domain correlation
// through the FFT engine), against the FFTW transforms it makes.
// bench_correlation.py runs this program beside scipy.signal.fftconvolve
// of the same record and prints the ratios.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/header.h"
#include "core/trace_params.h"
#include "core/trace_store.h"
#include "processing/correlation/correlation_routines.h"
#include "processing/spectral/fft_engine.h"

namespace {

constexpr int kTraces = 96;
constexpr int kSamples = 16384;
constexpr int kPilot = 40;
std::vector<float> g_record;  // the record as read, trace after trace

float Sample(int i, int j) {
  const double t = j * 0.0005;
  return static_cast<float>(std::sin(2 * 3.141592653589793 * (5 + i) * t) + 0.3 * std::sin(0.37 * j + i) +
                            0.01 * ((j * 7919 + i * 104729) % 1000 - 500) / 500.0);
}

void Setup() {
  static bool ready = false;
  if (ready) return;
  ready = true;
  const std::string home = (std::filesystem::temp_directory_path() / "marlock-bench-config").string();
  ::setenv("MARLOCK_CONFIG_HOME", home.c_str(), 1);
  AllocateTraceStore(kTraces, kSamples);
  g_record.resize(static_cast<std::size_t>(kTraces) * kSamples);
  for (int i = 0; i < kTraces; ++i)
    for (int j = 0; j < kSamples; ++j) g_record[static_cast<std::size_t>(i) * kSamples + j] = Sample(i, j);
  // Plans are made (measured) once per program; not part of the figures.
  fft_engine::RealBuffer<double> warm(kSamples);
  std::fill(warm.in(), warm.in() + kSamples, 0.0);
  warm.Forward();
  warm.Inverse();
}

// Puts the record back into the current set (time domain).
void LoadRecord() {
  CTraceStore& s = g_TraceStore;
  parameter.i_number_of_traces = kTraces;
  parameter.i_max_samples = kSamples;
  parameter.i_samples_shown = kSamples;
  parameter.i_data_domain = 0;
  parameter.f_sampling_ms = 0.5f;
  parameter.f_correlation_lag_time = 0.0f;
  for (int i = 0; i < kTraces; ++i) {
    s.pHeaders[i].i_samples = kSamples;
    s.pHeaders[i].f_sampling = 500.0f;
    std::copy_n(g_record.data() + static_cast<std::size_t>(i) * kSamples, kSamples, s.ppData[i]);
  }
}

// The body of the command: every trace correlated with the pilot, maxima
// refreshed.
void BM_PilotCorrelationCommand(benchmark::State& state) {
  Setup();
  for (auto _ : state) {
    state.PauseTiming();
    LoadRecord();
    state.ResumeTiming();
    CrossCorrelateWithPilot(nullptr, kPilot, g_TraceStore.ppData, g_TraceStore.pHeaders);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kTraces);
}
BENCHMARK(BM_PilotCorrelationCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

// The transforms it makes: one real forward and one real inverse transform
// of 16,384 points per trace.
void BM_PilotCorrelationTransforms(benchmark::State& state) {
  Setup();
  fft_engine::RealBuffer<double> work(kSamples);
  for (auto _ : state) {
    for (int i = 0; i < kTraces; ++i) {
      const float* x = g_record.data() + static_cast<std::size_t>(i) * kSamples;
      double* in = work.in();
      for (int j = 0; j < kSamples; ++j) in[j] = x[j];
      work.Forward();
      work.Inverse();
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kTraces);
}
BENCHMARK(BM_PilotCorrelationTransforms)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
