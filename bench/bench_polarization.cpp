// Polarization of a downhole gather: 100 depths x 3 components (X, Y, Z) x
// 4,096 samples, the components of each depth sorted and the horizontal
// pair rotated into the least-squares direction over a window around the
// depth's pick, keeping the maximum components. The traces are brought back
// before every run; BM_RestoreOnly measures that copy alone.
// bench_polarization.py runs numpy's same sums and rotation beside it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench_store.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "downhole/downhole_table.h"
#include "downhole/polarization.h"

namespace {

constexpr int kDepths = 100;
constexpr int kComponents = 3;
constexpr int kSamples = 4096;
constexpr int kTraces = kDepths * kComponents;

// The gather of bench_polarization.py: depth d (1 m apart) has a wavelet at
// 20 + d / 2 ms along azimuth 7 d degrees, with a little deterministic noise.
struct Gather {
  std::vector<std::vector<float>> rows;
  std::vector<CHeader> headers;
  std::vector<float> picks;
};

const Gather& Pristine() {
  static const Gather g = [] {
    Gather out;
    out.rows.assign(kTraces, std::vector<float>(kSamples + 1, 0.0f));
    for (int d = 0; d < kDepths; ++d) {
      const double azimuth = 7.0 * d * 3.141592653589793 / 180.0;
      const double arrival = 20.0 + d * 0.5;
      for (int c = 0; c < kComponents; ++c) {
        const int i = d * kComponents + c;
        CHeader h;
        h.i_channel = i + 1;
        h.i_receiver = 100 * (d + 1);
        h.i_component = c == 2 ? 5 : c + 1;
        h.i_samples = kSamples;
        h.f_sampling = 250.0f;
        out.headers.push_back(h);
        out.picks.push_back(static_cast<float>(arrival));
        const double weight = c == 0 ? std::cos(azimuth) : c == 1 ? std::sin(azimuth) : 0.3;
        for (int k = 0; k < kSamples; ++k) {
          const double t = k * 0.25 - arrival;
          const double w = (1.0 - 2.0 * std::pow(3.14159 * 0.05 * t, 2)) * std::exp(-std::pow(3.14159 * 0.05 * t, 2));
          const double noise = 0.01 * std::sin(0.37 * k * (i + 1));
          out.rows[i][k] = static_cast<float>(weight * w + noise);
        }
      }
    }
    return out;
  }();
  return g;
}

void Restore() {
  const Gather& g = Pristine();
  for (int i = 0; i < kTraces; ++i) {
    std::copy(g.rows[i].begin(), g.rows[i].end(), g_TraceStore.ppData[i]);
    g_TraceStore.pHeaders[i] = g.headers[i];
    parameter.pf_pick[i] = g.picks[i];
  }
  parameter.i_number_of_traces = kTraces;
}

CDownholeTable& Table() {
  static CDownholeTable* table = [] {
    PrepareBenchStore(kTraces, kSamples);
    parameter.AllocateArrays(kTraces);
    auto* t = new CDownholeTable(kTraces);
    t->m_bUseTimeWindow = 1;
    t->m_fWindowStart = -10.0f;
    t->m_fWindowEnd = 40.0f;
    return t;
  }();
  return *table;
}

void BM_PolarizeGather(benchmark::State& state) {
  CDownholeTable& table = Table();
  for (auto _ : state) {
    state.PauseTiming();
    Restore();
    state.ResumeTiming();
    SortComponentsPerReceiver(g_TraceStore.ppData, g_TraceStore.pHeaders, kTraces, g_TraceStore.nMaxTraces,
                              g_TraceStore.nMaxSamples);
    RotateTracePairs(0, table);
    benchmark::DoNotOptimize(g_TraceStore.ppData[0][100]);
  }
  state.counters["traces_out"] = parameter.i_number_of_traces;
}
BENCHMARK(BM_PolarizeGather)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole gather with the copy that brings it back, and the copy alone.
void BM_RestoreAndPolarize(benchmark::State& state) {
  CDownholeTable& table = Table();
  for (auto _ : state) {
    Restore();
    SortComponentsPerReceiver(g_TraceStore.ppData, g_TraceStore.pHeaders, kTraces, g_TraceStore.nMaxTraces,
                              g_TraceStore.nMaxSamples);
    RotateTracePairs(0, table);
    benchmark::DoNotOptimize(g_TraceStore.ppData[0][100]);
  }
}
BENCHMARK(BM_RestoreAndPolarize)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RestoreOnly(benchmark::State& state) {
  Table();
  for (auto _ : state) {
    Restore();
    benchmark::DoNotOptimize(g_TraceStore.ppData[0][100]);
  }
}
BENCHMARK(BM_RestoreOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
