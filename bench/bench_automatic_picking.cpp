// Automatic first-break picking of a record of 96 traces x 16,384 samples
// (Pick first breaks automatically), beside the time to copy the record.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "app/auto_pick_params.h"
#include "core/header.h"
#include "picking/automatic/pick_time_automatic.h"

namespace {

constexpr int kPickTraces = 96;
constexpr int kPickSamples = 16384;

// pointers holds addresses inside rows, so rows must not be resized once built, nor the struct
// copied.
struct PickRecord {
  std::vector<std::vector<float>> rows;
  std::vector<float*> pointers;
  std::vector<CHeader> headers;
  PickRecord() : rows(kPickTraces, std::vector<float>(kPickSamples)), headers(kPickTraces) {
    std::uint32_t state = 1;
    for (int i = 0; i < kPickTraces; ++i) {
      // The first break moves 30 samples later per trace, from sample 400 on trace 0 to 3,250 on
      // trace 95.
      const int onset = 400 + 30 * i;
      for (int j = 0; j < kPickSamples; ++j) {
        // The unsigned product wraps modulo 2^32; the fixed seed gives the same noise in each run.
        state = state * 1664525u + 1013904223u;
        // The top 24 bits over 2^24 give 0 up to but not including 1, so the noise lies between
        // -0.01 and 0.01.
        const float noise = (static_cast<float>(state >> 8) / 16777216.0f - 0.5f) * 0.02f;
        const int k = j - onset;
        // At the onset itself sin(0) is 0, so the arrival first shows one sample later; it fades
        // by a factor e every 200 samples.
        rows[i][j] = noise + (k >= 0 ? std::sin(0.3f * k) * std::exp(-k / 200.0f) : 0.0f);
      }
      pointers.push_back(rows[i].data());
      headers[i].i_receiver = 100 * i;
      headers[i].i_samples = kPickSamples;
      headers[i].f_sampling = 250.0f;
    }
  }
};

// Built at the first call and shared by the benchmarks, which call it before their timed loops.
PickRecord& Record() {
  static PickRecord record;
  return record;
}

void RunPicker(benchmark::State& state, int bpf) {
  PickRecord& r = Record();
  CAutoPickParams params;
  params.PICKBPF = bpf;
  std::vector<float> picks(kPickTraces);
  std::vector<std::int32_t> flags(kPickTraces);
  // The first band-pass of a transform length plans its transforms once for
  // the program's run (about a second); the figure is the picking after it.
  {
    CPick_time_automatic warm;
    warm.PickAllTraces(r.pointers.data(), r.headers.data(), kPickTraces, kPickSamples, 0, picks.data(), flags.data(),
                       params);
  }
  for (auto _ : state) {
    // A new picker each pass, so its construction is timed and nothing held in the object carries
    // over.
    CPick_time_automatic picker;
    picker.PickAllTraces(r.pointers.data(), r.headers.data(), kPickTraces, kPickSamples, 0, picks.data(),
                         flags.data(), params);
    benchmark::DoNotOptimize(picks.data());
  }
  state.SetItemsProcessed(state.iterations() * kPickTraces);
}

void BM_AutomaticPicking(benchmark::State& state) { RunPicker(state, 0); }
void BM_AutomaticPickingBandPassed(benchmark::State& state) { RunPicker(state, 1); }

void BM_CopyRecord(benchmark::State& state) {
  PickRecord& r = Record();
  // Allocated and zero-filled before the loop, so the timing covers only the copying.
  std::vector<float> copy(static_cast<std::size_t>(kPickTraces) * kPickSamples);
  for (auto _ : state) {
    for (int i = 0; i < kPickTraces; ++i)
      std::memcpy(copy.data() + static_cast<std::size_t>(i) * kPickSamples, r.rows[i].data(),
                  kPickSamples * sizeof(float));
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(BM_AutomaticPicking)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutomaticPickingBandPassed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyRecord)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
