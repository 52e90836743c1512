// A synthetic shot gather of 96 traces x 16,384 samples (a point diffractor
// with its direct wave, Ricker wavelets, undo snapshot and finishing step
// included) against what it must at least cost: a copy of the record's
// samples plus the convolution of every trace with the wavelet through the
// FFT (one real forward and one real inverse transform per trace).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "bench_store.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "modelling/synthetics/traveltimes/shot_gather_dialogs.h"
#include "modelling/synthetics/traveltimes/shot_gathers.h"
#include "processing/wavelets/wavelet.h"
#include "processing/fft/fft_engine.h"
#include "processing/wavelets/wavelet.h"

namespace {

constexpr int kTraces = 96;
constexpr int kSamples = 16384;
constexpr float kDtMs = 0.1f;

void Setup() {
  static bool ready = false;
  if (ready) return;
  ready = true;
  PrepareBenchStore(kTraces, kSamples);
  PrepareFftPlans(kSamples);
}

CShotGatherLayout Layout() {
  CShotGatherLayout layout;
  layout.traces = kTraces;
  layout.samples = kSamples;
  layout.dtMs = kDtMs;
  layout.interval = 1.0f;
  layout.source = 0.0f;
  layout.includeDirect = 1;
  layout.waveletType = kWaveletRicker;
  layout.frequency = 100.0f;
  return layout;
}

void BM_SyntheticShotGather(benchmark::State& state) {
  Setup();
  const CShotGatherLayout layout = Layout();
  for (auto _ : state) {
    const bool made = MakeShotGatherRecord(nullptr, layout, [](float x) {
      return ShotEventsOf(CDlgDiffraction::DiffractionTraveltimes(0.0f, x, 40.0f, 30.0f, 1.5f));
    });
    benchmark::DoNotOptimize(made);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kTraces);
}
BENCHMARK(BM_SyntheticShotGather)->Unit(benchmark::kMillisecond)->UseRealTime();

// Copying the record's samples once.
void BM_RecordCopy(benchmark::State& state) {
  Setup();
  std::vector<float> from(static_cast<std::size_t>(kTraces) * kSamples, 1.0f), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), sizeof(float) * from.size());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RecordCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every trace (a spike at its arrival) convolved with the wavelet through
// the FFT.
void BM_WaveletConvolutionsFft(benchmark::State& state) {
  Setup();
  std::vector<float> wavelet(kSamples + 1);
  GenerateWavelet(kWaveletRicker, 0, kSamples, wavelet.data(), 100.0f, 0, 1, 0, kDtMs / 1000.0f);
  fft_engine::RealBuffer<double> w(kSamples);
  for (int j = 0; j < kSamples; ++j) w.in()[j] = wavelet[j + 1];
  w.Forward();
  fft_engine::RealBuffer<double> trace(kSamples);
  for (auto _ : state) {
    for (int i = 0; i < kTraces; ++i) {
      std::fill(trace.in(), trace.in() + kSamples, 0.0);
      trace.in()[100 + 10 * i] = 1.0;
      trace.Forward();
      for (int k = 0; k <= kSamples / 2; ++k) {
        const double re = trace.re()[k] * w.re()[k] - trace.im()[k] * w.im()[k];
        const double im = trace.re()[k] * w.im()[k] + trace.im()[k] * w.re()[k];
        trace.re()[k] = re;
        trace.im()[k] = im;
      }
      trace.Inverse();
      float* row = g_TraceStore.ppData[i];
      for (int j = 0; j < kSamples; ++j) row[j] = static_cast<float>(trace.in()[j] / kSamples);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kTraces);
}
BENCHMARK(BM_WaveletConvolutionsFft)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
