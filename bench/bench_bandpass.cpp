// Band-pass (standard method, dB/octave slopes) and amplitude spectra of a
// record of 96 traces x 16,384 float samples: the whole command bodies
// against the FFTW transforms they make. bench_bandpass.py runs this program
// beside numpy's rfft/irfft of the same record and prints the ratios.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "bench_store.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/trace_store.h"
#include "processing/core/marlock95_functions.h"
#include "processing/spectral/fft_engine.h"
#include "processing/spectral/spectral_toolbox.h"

namespace {

constexpr int kTraces = 96;
constexpr int kSamples = 16384;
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
  PrepareBenchStore(kTraces, kSamples);
  g_record.resize(static_cast<std::size_t>(kTraces) * kSamples);
  for (int i = 0; i < kTraces; ++i)
    for (int j = 0; j < kSamples; ++j) g_record[static_cast<std::size_t>(i) * kSamples + j] = Sample(i, j);
  PrepareFftPlans(kSamples);
}

// Puts the record back into the current set (time domain).
void LoadRecord() {
  CTraceStore& s = g_TraceStore;
  parameter.i_number_of_traces = kTraces;
  parameter.i_max_samples = kSamples;
  parameter.i_data_domain = 0;
  parameter.f_sampling_ms = 0.5f;
  for (int i = 0; i < kTraces; ++i) {
    s.pHeaders[i].i_samples = kSamples;
    s.pHeaders[i].f_sampling = 500.0f;
    std::copy_n(g_record.data() + static_cast<std::size_t>(i) * kSamples, kSamples, s.ppData[i]);
  }
}

void BM_BandPassCommand(benchmark::State& state) {
  Setup();
  CMarlock95Functions functions;
  for (auto _ : state) {
    state.PauseTiming();
    LoadRecord();
    state.ResumeTiming();
    functions.BandPassTraces(g_TraceStore.ppData, g_TraceStore.pHeaders, 0, 0, 20.0f, 20.0f, 0, nullptr, 0, 10.0f,
                             100.0f);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kTraces);
}
BENCHMARK(BM_BandPassCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

// The transforms the band-pass makes: one real forward and one real inverse
// transform of 16,384 points per trace.
void BM_BandPassTransforms(benchmark::State& state) {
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
BENCHMARK(BM_BandPassTransforms)->Unit(benchmark::kMillisecond)->UseRealTime();

// Option > Processing > Power spectrum: amplitude spectra of every trace,
// with the undo snapshot the command takes.
void BM_AmplitudeSpectraCommand(benchmark::State& state) {
  Setup();
  CMarlock95Functions functions;
  for (auto _ : state) {
    state.PauseTiming();
    LoadRecord();
    state.ResumeTiming();
    functions.PowerSpectrum();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kTraces);
}
BENCHMARK(BM_AmplitudeSpectraCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AmplitudeSpectraTransforms(benchmark::State& state) {
  Setup();
  fft_engine::RealBuffer<double> work(kSamples);
  for (auto _ : state) {
    for (int i = 0; i < kTraces; ++i) {
      const float* x = g_record.data() + static_cast<std::size_t>(i) * kSamples;
      double* in = work.in();
      for (int j = 0; j < kSamples; ++j) in[j] = x[j];
      work.Forward();
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kTraces);
}
BENCHMARK(BM_AmplitudeSpectraTransforms)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
