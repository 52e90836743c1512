// Automatic gain control and spiking deconvolution of a record of 96 traces
// x 16,384 float samples at 0.5 ms: the instantaneous AGC (median windows
// of 20 samples, the default 10 ms, and of 201, the longest) and the QEL
// AGC against a plain memcpy of the same samples, and the unknown-wavelet
// deconvolution through Levinson's recursion (100-sample operators).
// bench_agc_deconvolution.py runs this program beside scipy's solve_toeplitz
// and numpy's convolution of the same traces and prints the ratios.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "processing/deconvolution/deconvolution.h"
#include "processing/deconvolution/wiener_filter.h"
#include "processing/gain/agc.h"
#include "processing/spectral/response_filter.h"
#include "processing/spectral/spectral_toolbox.h"

namespace {

constexpr int kTraces = 96;
constexpr int kSamples = 16384;
constexpr int kOperator = 100;

// The record of bench_agc_deconvolution.py: decaying reflections through a
// short wavelet and a little noise.
const std::vector<float>& Record() {
  static std::vector<float> record = [] {
    std::vector<float> r(static_cast<std::size_t>(kTraces) * kSamples);
    for (int i = 0; i < kTraces; ++i)
      for (int j = 0; j < kSamples; ++j) {
        const double t = j * 0.0005;
        r[static_cast<std::size_t>(i) * kSamples + j] = static_cast<float>(
            std::exp(-2.0 * t) * std::sin(2 * 3.141592653589793 * (20 + i % 7) * t) * std::sin(0.013 * j + i) +
            0.01 * ((j * 7919 + i * 104729) % 1000 - 500) / 500.0);
      }
    return r;
  }();
  return record;
}

std::vector<float>& Rows() {
  static std::vector<float> rows(static_cast<std::size_t>(kTraces) * kSamples);
  return rows;
}

void Reload() { std::memcpy(Rows().data(), Record().data(), Rows().size() * sizeof(float)); }

// Times body(row) over every trace of a fresh copy of the record.
template <typename Body>
void EveryTrace(benchmark::State& state, Body body) {
  for (auto _ : state) {
    state.PauseTiming();
    Reload();
    state.ResumeTiming();
    for (int i = 0; i < kTraces; ++i) body(Rows().data() + static_cast<std::size_t>(i) * kSamples);
    benchmark::ClobberMemory();
  }
}

void BM_Memcpy(benchmark::State& state) {
  Reload();
  for (auto _ : state) {
    Reload();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_InstantaneousAgc(benchmark::State& state) {
  const int window = static_cast<int>(state.range(0));
  EveryTrace(state, [window](float* row) { CAgc::ApplyInstantaneousAgc(row, window, kSamples, 10.0f); });
}
BENCHMARK(BM_InstantaneousAgc)->Arg(20)->Arg(201)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QelAgc(benchmark::State& state) {
  std::vector<double> response(kSamples / 2 + 1);
  MakeBandPassResponse(kSamples / 2 + 1, 0.5f, 1.0f, 50.0f, 20.0f, 20.0f, response.data());
  response[0] = 1.0;
  CResponseFilter filter;
  filter.SetResponse(response.data(), kSamples);
  std::vector<double> envelope(kSamples);
  EveryTrace(state, [&](float* row) {
    for (int j = 0; j < kSamples; ++j) envelope[j] = std::fabs(row[j]);
    filter.Filter(envelope.data(), kSamples);
    CAgc::GainCurve(envelope.data(), 10.0f, kSamples);
    filter.Filter(envelope.data(), kSamples);
    for (int j = 0; j < kSamples; ++j) row[j] = static_cast<float>(envelope[j] * row[j]);
  });
}
BENCHMARK(BM_QelAgc)->Unit(benchmark::kMillisecond)->UseRealTime();

// The body of Unknown wavelet with Levinson's method, per trace:
// autocorrelation, design, operator spectrum and application.
void BM_DeconvolutionLevinson(benchmark::State& state) {
  CWienerWork work(kSamples);
  std::vector<double> lags(kOperator);
  EveryTrace(state, [&](float* row) {
    work.Autocorrelation(row, kSamples, lags.data(), kOperator);
    DesignWienerFilter(lags.data(), kOperator, 2, 1.0f);
    work.SetOperator(lags.data(), kOperator);
    work.Apply(row, kSamples);
  });
}
BENCHMARK(BM_DeconvolutionLevinson)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
