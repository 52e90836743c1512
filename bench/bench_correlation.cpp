// Correlation of a record of 96 traces x 16,384 float samples with a pilot
// trace (Processing > Cross correlation, the frequency-domain correlation
// through the FFT engine), against the FFTW transforms it makes.
// bench_correlation.py runs this program beside scipy.signal.fftconvolve
// of the same record and prints the ratios.
#include <benchmark/benchmark.h>

#include "bench_plans.h"
#include "bench_processing_record.h"
#include "processing/correlation/correlation_routines.h"

namespace {

using bench_record::kTraces;
using bench_record::LoadRecord;
using bench_record::Setup;
constexpr int kPilot = 40;

// The body of the command: every trace correlated with the pilot, maxima
// refreshed.
void BM_PilotCorrelationCommand(benchmark::State& state) {
  Setup();
  bench_plans::WarmUp([&] {
    LoadRecord();
    CrossCorrelateWithPilot(nullptr, kPilot, g_TraceStore.ppData, g_TraceStore.pHeaders);
  });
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
  fft_engine::RealBuffer<double> work(bench_record::kSamples);
  for (auto _ : state) {
    bench_record::RecordTransforms(work, true);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kTraces);
}
BENCHMARK(BM_PilotCorrelationTransforms)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
