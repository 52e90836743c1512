// Band-pass (standard method, dB/octave slopes) and amplitude spectra of a
// record of 96 traces x 16,384 float samples: the whole command bodies and
// the toolbox band-pass of every trace against the FFTW transforms they
// make, and the command at two lengths with a large prime factor.
// bench_bandpass.py runs this program
// beside numpy's rfft/irfft and scipy.fft's in float32 of the same record
// and prints the ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <vector>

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

// The band-pass command on 96 traces of a length with a large prime factor
// (6,726 = 2 x 3 x 19 x 59, 58,025 = 5^2 x 11 x 211: transforms of 8,192
// and 65,536 points), in a trace store of the program's size for that
// length; the record is the formula above at that length. Run last: it
// reallocates the store.
void BM_BandPassCommandOfLength(benchmark::State& state) {
  Setup();
  const int samples = static_cast<int>(state.range(0));
  AllocateProgramStore(kTraces, samples);
  std::vector<float> record(static_cast<std::size_t>(kTraces) * samples);
  for (int i = 0; i < kTraces; ++i)
    for (int j = 0; j < samples; ++j) record[static_cast<std::size_t>(i) * samples + j] = bench_record::Sample(i, j);
  const auto load = [&] {
    LoadRecord();
    parameter.i_max_samples = samples;
    parameter.i_samples_shown = samples;
    for (int i = 0; i < kTraces; ++i) {
      g_TraceStore.pHeaders[i].i_samples = samples;
      std::copy_n(record.data() + static_cast<std::size_t>(i) * samples, samples, g_TraceStore.ppData[i]);
    }
  };
  CMarlock95Functions functions;
  const auto run = [&] {
    functions.BandPassTraces(g_TraceStore.ppData, g_TraceStore.pHeaders, 0, 0, 20.0f, 20.0f, 0, nullptr, 0, 10.0f,
                             100.0f);
  };
  bench_plans::WarmUp([&] {
    load();
    run();
  });
  for (auto _ : state) {
    state.PauseTiming();
    load();
    state.ResumeTiming();
    run();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kTraces);
}
BENCHMARK(BM_BandPassCommandOfLength)->Arg(6726)->Arg(58025)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
