// The time-domain processing commands' bodies over the record of
// bench_agc_deconvolution (96 traces x 16,384 float samples at 0.5 ms,
// receivers 1 m apart), one core: the median filter across 5 traces, the
// median velocity filter (5 traces, 11 steers from 0.2 to 2 km/s) and the
// event detection's RMS-ratio scan (windows of 50 and 50 ms (100 samples) on every
// channel, ratio 3). bench_time_processing.py holds the numpy and scipy
// peers of bench/table.py.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_store.h"
#include "core/globals.h"
#include "core/header.h"
#include "core/store/trace_store.h"
#include "platform/paths.h"
#include "processing/analysis/event_detection.h"
#include "processing/filters/median_filter.h"

namespace {

constexpr int kTraces = 96;
constexpr int kSamples = 16384;
constexpr int kMedianTraces = 5;

// The record of bench_agc_deconvolution.py.
float Sample(int i, int j) {
  const double t = j * 0.0005;
  return static_cast<float>(std::exp(-2.0 * t) * std::sin(2 * 3.141592653589793 * (20 + i % 7) * t) *
                                std::sin(0.013 * j + i) +
                            0.01 * ((j * 7919 + i * 104729) % 1000 - 500) / 500.0);
}

// The record in the current rows of a trace store of the program's size,
// the output rows of the filters in undo level 1's (as the commands have
// them the other way round: input in the undo rows, output in the current).
void Setup() {
  static bool ready = false;
  if (ready) return;
  ready = true;
  PrepareBenchStore(kTraces, kSamples);
  for (int i = 0; i < kTraces; ++i) {
    CHeader& h = g_TraceStore.pHeaders[i];
    h.i_channel = i + 1;
    h.i_receiver = 100 * i;
    h.f_sampling = 500.0f;
    h.i_samples = kSamples;
    for (int j = 0; j < kSamples; ++j) g_TraceStore.ppData[i][j] = Sample(i, j);
  }
}

void BM_MedianAcrossTraces(benchmark::State& state) {
  Setup();
  for (auto _ : state) {
    CMedian::MedianAcrossTraces(kTraces, kMedianTraces, g_TraceStore.ppData, g_TraceStore.ppDataUndo1, kSamples);
    benchmark::DoNotOptimize(g_TraceStore.ppDataUndo1[kTraces / 2][kSamples / 2]);
  }
}
BENCHMARK(BM_MedianAcrossTraces)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MedianVelocityFilter(benchmark::State& state) {
  Setup();
  std::vector<float> positions(kTraces);
  for (int i = 0; i < kTraces; ++i) positions[i] = static_cast<float>(i);
  for (auto _ : state) {
    CMedian::MedianVelocityFilter(kTraces, kMedianTraces, g_TraceStore.ppData, g_TraceStore.ppDataUndo1, kSamples,
                                  0.5f, positions.data(), 0.2f, 2.0f, 11, 1);
    benchmark::DoNotOptimize(g_TraceStore.ppDataUndo1[kTraces / 2][kSamples / 2]);
  }
}
BENCHMARK(BM_MedianVelocityFilter)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EventDetection(benchmark::State& state) {
  Setup();
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("marlock-bench-events-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  platform::SetCurrentFolder(folder.string());
  g_csDataFolder = folder.string();
  CEventDetection detector(kTraces);
  detector.m_iMethod = 0;
  detector.m_csChannelOr = "0-95";
  detector.m_fWindow1 = 50.0f;
  detector.m_fWindow2 = 50.0f;
  detector.m_fRatio = 3.0f;
  detector.SelectChannels();
  int events = 0;
  for (auto _ : state) {
    // Each run appends to a file of its own, as the first run of a folder.
    state.PauseTiming();
    std::filesystem::remove(folder / "EventDetection.txt");
    state.ResumeTiming();
    events = detector.Detect(kTraces, g_TraceStore.pHeaders, g_TraceStore.ppData, folder.string(), "EventDetection.txt",
                             "bench");
    benchmark::DoNotOptimize(events);
  }
  state.counters["events"] = events;
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_EventDetection)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
