// The F-K velocity filter and the tau-p transform: F-K forward transform,
// fan filter and inverse of 1,024 traces x 4,096 float samples (one core),
// the F-K velocity filter command on a shot record of 96 traces x 4,096
// samples (one core), and the forward slant stack of 96 traces x 16,384
// samples onto 200 p values on one core and on every core. bench_transforms.py runs this program beside numpy (rfft2, the fan
// mask and irfft2; a slant stack by slices) and prints the ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <ctime>
#include <vector>

#include "core/header.h"
#include "core/parallel/parallel_for.h"
#include "core/trace_params.h"
#include "bench_plans.h"
#include "bench_store.h"
#include "core/store/trace_store.h"
#include "processing/transforms/fk_domain.h"
#include "processing/transforms/fk_transform.h"
#include "processing/transforms/taup.h"

namespace {

constexpr int kFkTraces = 1024;
constexpr int kShotTraces = 96;
constexpr int kFkSamples = 4096;
constexpr int kTaupTraces = 96;
constexpr int kTaupSamples = 16384;
constexpr int kTaupRows = 200;

// Trace i, sample j of both records (bench_transforms.py uses the same).
float Sample(int i, int j) {
  return static_cast<float>(std::sin(0.002 * j * (1 + i % 5) + 0.3 * i) * std::exp(-0.0003 * j) +
                            0.01 * ((j * 7919 + i * 104729) % 1000 - 500) / 500.0);
}

const std::vector<float>& Record(int traces, int samples) {
  static std::vector<float> record;
  if (record.size() != static_cast<std::size_t>(traces) * samples) {
    record.resize(static_cast<std::size_t>(traces) * samples);
    for (int i = 0; i < traces; ++i)
      for (int j = 0; j < samples; ++j) record[static_cast<std::size_t>(i) * samples + j] = Sample(i, j);
  }
  return record;
}

// Transform, fan (Fan-pass 1.6, 1.5, 0.3, 0.2 km/s at 0.5 ms and 2 m) and
// inverse of the whole record in the transform's own work arrays.
void BM_FkVelocityFilter(benchmark::State& state) {
  const std::vector<float>& record = Record(kFkTraces, kFkSamples);
  CFkTransform fk;
  const float df = 1000.0f / 0.5f / kFkSamples, dk = (1.0f / kFkTraces) / 2.0f;
  auto fan = [&](int f0, int count, std::complex<float>* block) {
    fk.ApplyVelocityFan(f0, count, block, 1600.0f, 1500.0f, 300.0f, 200.0f, 0.0f, 1.0f, 0.0f, df, dk);
  };
  // The plans are made (once per size and program) before the timing.
  bench_plans::WarmUp([&] {
    fk.AllocateWorkArrays(kFkSamples, kFkTraces, kFkTraces, false);
    fk.PlaceTrace(kFkTraces - 1, 1, kFkSamples, record.data());
    fk.TransformByBlocks(kFkSamples / 2 + 1, true, fan);
  });
  for (auto _ : state) {
    fk.AllocateWorkArrays(kFkSamples, kFkTraces, kFkTraces, false);
    for (int i = 0; i < kFkTraces; ++i) fk.PlaceTrace(i, 1, kFkSamples, record.data() + static_cast<std::size_t>(i) * kFkSamples);
    fk.TransformByBlocks(kFkSamples / 2 + 1, true, fan);
    benchmark::DoNotOptimize(fk.Column(kFkTraces / 2)[kFkSamples / 2]);
  }
}
BENCHMARK(BM_FkVelocityFilter)->Unit(benchmark::kMillisecond)->UseRealTime();

// Puts a shot record of `traces` traces x `samples` samples at 0.5 ms
// (96 x 4,096 unless given), receivers 2 m apart, into a trace store of the
// program's size (1,024 rows of 16,384 samples, longer for a longer
// record: the F-K commands' wavenumbers fill part of each row).
void LoadShotRecord(int traces = kShotTraces, int samples = kFkSamples) {
  static std::vector<float> shot;
  static int loadedTraces = 0, loadedSamples = 0;
  if (traces != loadedTraces || samples != loadedSamples) {
    if (samples > g_TraceStore.nMaxSamples || g_TraceStore.nMaxSamples == 0) AllocateProgramStore(traces, samples);
    shot.resize(static_cast<std::size_t>(traces) * samples);
    for (int i = 0; i < traces; ++i)
      for (int j = 0; j < samples; ++j) shot[static_cast<std::size_t>(i) * samples + j] = Sample(i, j);
    loadedTraces = traces;
    loadedSamples = samples;
  }
  parameter.i_number_of_traces = traces;
  parameter.i_max_samples = samples;
  parameter.f_sampling_ms = 0.5f;
  parameter.i_data_domain = 0;
  for (int i = 0; i < traces; ++i) {
    CHeader& h = g_TraceStore.pHeaders[i];
    h.i_samples = samples;
    h.f_sampling = 500.0f;
    h.i_receiver = 200 * i;
    std::copy_n(shot.data() + static_cast<std::size_t>(i) * samples, samples, g_TraceStore.ppData[i]);
  }
}

// Option > Processing > Velocity filter > F-K on a shot record of 96 traces
// x 4,096 float samples at 0.5 ms, receivers 2 m apart, in the trace store:
// the whole filter as the command runs it (its wavenumber axis padded with
// zero traces to 512; the transforms of the zero traces are skipped),
// Fan-pass 1.6, 1.5, 0.3, 0.2 km/s, one core.
void BM_FkVelocityFilterCommand(benchmark::State& state) {
  CFkTransform fk;
  const auto filter = [&] {
    fk.VelocityFilter(nullptr, parameter, g_TraceStore.pHeaders, g_TraceStore.ppData, 1.6f, 1.5f, 0.3f, 0.2f, 0);
  };
  bench_plans::WarmUp([&] {
    LoadShotRecord();
    filter();
  });
  for (auto _ : state) {
    state.PauseTiming();
    LoadShotRecord();
    state.ResumeTiming();
    filter();
    benchmark::DoNotOptimize(g_TraceStore.ppData[kShotTraces / 2][kFkSamples / 2]);
  }
}
BENCHMARK(BM_FkVelocityFilterCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

// Option > Processing > Fourier analysis > Transform to F-K domain of the
// shot record (argument 0), and Inverse transform from F-K domain of its
// F-K domain (1), one core; the other arguments are the record's traces and
// samples. The forward command: the undo snapshot, the 2-D transform of the
// record padded to its wavenumbers (256 for 96 traces), and every bin of
// their rows (real and imaginary parts) with their peaks. 387 x 26,769: a
// length with a large prime factor (3 x 8,923).
void BM_FkDomainCommand(benchmark::State& state) {
  const bool inverse = state.range(0) == 1;
  const int traces = static_cast<int>(state.range(1)), samples = static_cast<int>(state.range(2));
  CFkDomainStamp stamp;
  CTraceStore& s = g_TraceStore;
  const auto forward = [&] { TransformToFkDomain(parameter, s.ppData, s.ppDataStack, s.pHeaders, nullptr, stamp, 1); };
  const auto back = [&] {
    InverseFromFkDomain(parameter, s.ppData, s.ppDataStack, s.pHeaders, nullptr, 0.0f, 2.0f, stamp, 1);
  };
  // Three rounds: every level of the undo snapshots has held both the
  // record and its F-K domain, as after a user's first few transforms.
  bench_plans::WarmUp([&] {
    for (int round = 0; round < 3; ++round) {
      LoadShotRecord(traces, samples);
      forward();
      back();
    }
  });
  for (auto _ : state) {
    state.PauseTiming();
    LoadShotRecord(traces, samples);
    if (inverse) forward();
    state.ResumeTiming();
    inverse ? back() : forward();
    benchmark::DoNotOptimize(s.ppData[traces / 2][samples / 2]);
  }
}
BENCHMARK(BM_FkDomainCommand)
    ->Args({0, kShotTraces, kFkSamples})
    ->Args({1, kShotTraces, kFkSamples})
    ->Args({0, 387, 26769})
    ->Args({1, 387, 26769})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The two 2-D transforms alone, for the share of the fan.
void BM_FkTransformsOnly(benchmark::State& state) {
  const std::vector<float>& record = Record(kFkTraces, kFkSamples);
  CFkTransform fk;
  auto none = [](int, int, std::complex<float>*) {};
  bench_plans::WarmUp([&] {
    fk.AllocateWorkArrays(kFkSamples, kFkTraces, kFkTraces, false);
    fk.PlaceTrace(kFkTraces - 1, 1, kFkSamples, record.data());
    fk.TransformByBlocks(kFkSamples / 2 + 1, true, none);
  });
  for (auto _ : state) {
    fk.AllocateWorkArrays(kFkSamples, kFkTraces, kFkTraces, false);
    for (int i = 0; i < kFkTraces; ++i) fk.PlaceTrace(i, 1, kFkSamples, record.data() + static_cast<std::size_t>(i) * kFkSamples);
    fk.TransformByBlocks(kFkSamples / 2 + 1, true, none);
    benchmark::DoNotOptimize(fk.Column(kFkTraces / 2)[kFkSamples / 2]);
  }
}
BENCHMARK(BM_FkTransformsOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// Forward slant stack (sum) of 96 traces 1 m apart at 0.5 ms onto p =
// 0.01 .. 2 s/km; the argument is the number of threads (0: every core).
void BM_TaupForward(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  const std::vector<float>& record = Record(kTaupTraces, kTaupSamples);
  std::vector<const float*> in(kTaupTraces);
  std::vector<float> offsets(kTaupTraces);
  for (int j = 0; j < kTaupTraces; ++j) {
    in[j] = record.data() + static_cast<std::size_t>(j) * kTaupSamples;
    offsets[j] = static_cast<float>(j);
  }
  std::vector<float> out(static_cast<std::size_t>(kTaupRows) * kTaupSamples);
  std::vector<float*> rows(kTaupRows);
  for (int i = 0; i < kTaupRows; ++i) rows[i] = out.data() + static_cast<std::size_t>(i) * kTaupSamples;
  // The processor time of every thread of the program, beside the real time:
  // on a busy machine the real time of many threads says little.
  timespec start{}, end{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
  for (auto _ : state) {
    const CTaupLines lines(TaupSlownesses(0.01f, 0.01f, kTaupRows, 0), offsets, 0.5f, kTaupSamples);
    TaupForward(lines, in.data(), 0, kTaupRows, 0, rows.data(), threads);
    benchmark::DoNotOptimize(out[kTaupSamples / 2]);
  }
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &end);
  const double cpuMs = (end.tv_sec - start.tv_sec) * 1e3 + (end.tv_nsec - start.tv_nsec) / 1e6;
  state.counters["all_threads_cpu_ms"] = cpuMs / static_cast<double>(state.iterations());
  state.counters["threads"] = ParallelThreads(threads);
}
BENCHMARK(BM_TaupForward)->Arg(1)->Arg(2)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
