// Band-pass (standard method, dB/octave slopes) and amplitude spectra of a
// record of 96 traces x 16,384 float samples: the whole command bodies and
// the toolbox band-pass of every trace against the FFTW transforms they
// make. bench_bandpass.py runs this program
// beside numpy's rfft/irfft and scipy.fft's in float32 of the same record
// and prints the ratios.
#include <benchmark/benchmark.h>

#include "bench_plans.h"
#include "bench_processing_record.h"
#include "core/commands/marlock95_functions.h"
#include "processing/spectral/spectral_toolbox.h"

namespace {

using bench_record::kTraces;
using bench_record::LoadRecord;
using bench_record::Setup;

void BM_BandPassCommand(benchmark::State& state) {
  Setup();
  CMarlock95Functions functions;
  bench_plans::WarmUp([&] {
    LoadRecord();
    functions.BandPassTraces(g_TraceStore.ppData, g_TraceStore.pHeaders, 0, 0, 20.0f, 20.0f, 0, nullptr, 0, 10.0f,
                             100.0f);
  });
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

// The toolbox band-pass (BandPassTrace) of every trace with the settings of
// the command above, one call per trace as its callers make them.
void BM_ToolboxBandPass(benchmark::State& state) {
  Setup();
  CHeader header;
  header.i_samples = bench_record::kSamples;
  header.f_sampling = 500.0f;
  for (auto _ : state) {
    state.PauseTiming();
    LoadRecord();
    state.ResumeTiming();
    for (int i = 0; i < kTraces; ++i) BandPassTrace(g_TraceStore.ppData[i], header, 0, 0, 20.0f, 20.0f, 10.0f, 100.0f);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kTraces);
}
BENCHMARK(BM_ToolboxBandPass)->Unit(benchmark::kMillisecond)->UseRealTime();

// The transforms the band-pass makes: one real forward and one real inverse
// transform of 16,384 points per trace, in single precision.
void BM_BandPassTransforms(benchmark::State& state) {
  Setup();
  fft_engine::RealBuffer<float> work(bench_record::kSamples);
  for (auto _ : state) {
    bench_record::RecordTransforms(work, true);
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
  bench_plans::WarmUp([&] {
    LoadRecord();
    functions.PowerSpectrum();
  });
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
  fft_engine::RealBuffer<double> work(bench_record::kSamples);
  for (auto _ : state) {
    bench_record::RecordTransforms(work, false);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kTraces);
}
BENCHMARK(BM_AmplitudeSpectraTransforms)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
