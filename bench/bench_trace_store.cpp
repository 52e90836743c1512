// Undo snapshot, Undo and Redo on a full trace store (1,000 traces of 16,384
// samples, waveforms or complex data) against plain memcpy of the same
// number of bytes. The store is
// the program's view's, whose per-trace values (amplitude readings, gains,
// the time-shift and flattening tables, image values at the picks, event
// marks) are filled for every trace and travel with the undo levels.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench_store.h"
#include "core/store/trace_store.h"
#include "picking/amplitude/amp_read.h"
#include "processing/analysis/event_detection.h"
#include "support/standalone_view.h"

namespace {

constexpr int kTraces = 1000;
constexpr int kSamples = 16384;
constexpr std::size_t kLevelBytes = std::size_t(kTraces) * kSamples * sizeof(float);

void MakeStore();

// The store filled once; `complex`: its traces are then complex data (an
// F-K domain: the imaginary parts in the stacking rows travel with the
// levels too), otherwise waveforms.
void FillStore(bool complex = false) {
  static int filled = -1;
  if (filled == static_cast<int>(complex)) return;
  const bool first = filled < 0;
  filled = static_cast<int>(complex);
  if (first) MakeStore();
  CTraceStore& s = g_TraceStore;
  parameter.i_data_domain = complex ? 2 : 0;
  if (complex)
    for (int i = 0; i < kTraces; ++i)
      for (int j = 0; j < kSamples; ++j) s.ppDataStack[i][j] = static_cast<float>(i - j);
  // Two snapshots: every level is filled and Undo rotates all three.
  SaveUndoSnapshot();
  SaveUndoSnapshot();
}

void MakeStore() {
  // Made whole in one statement, so it goes before the program's registries
  // it signs up in are taken down at exit.
  static StandaloneView view(ProgramTraces(kTraces), ProgramSamples(kSamples));
  CMarlock95View& v = *view.view;
  for (std::vector<float>* list : {&v.m_AmplitudeReadings->time, &v.m_AmplitudeReadings->arrival,
                                   &v.m_AmplitudeReadings->third, &v.m_pfTraceGain, &v.m_pfTimeShiftPosition,
                                   &v.m_pfTimeShiftMs, &v.m_pfFlattenPosition, &v.m_pfFlattenPick, &v.m_pfPickValues})
    list->assign(kTraces, 1.0f);
  v.m_pEventDetection = std::make_shared<CEventDetection>(kTraces);
  for (auto& times : v.m_pEventDetection->m_ppfChannelTimes) times.assign(2, 1.0f);
  CTraceStore& s = g_TraceStore;
  parameter.i_number_of_traces = kTraces;
  for (int i = 0; i < kTraces; ++i) {
    s.pHeaders[i].i_samples = kSamples;
    for (int j = 0; j < kSamples; ++j) s.ppData[i][j] = static_cast<float>(i + j);
  }
}

void SaveUndoSnapshots(benchmark::State& state, bool complex) {
  FillStore(complex);
  for (auto _ : state) {
    SaveUndoSnapshot();
    benchmark::ClobberMemory();
  }
  // Undo 1 -> undo 2 and current -> undo 1, of both parts of complex data.
  state.SetBytesProcessed(std::int64_t(state.iterations()) * (complex ? 4 : 2) * kLevelBytes);
}
void BM_SaveUndoSnapshot(benchmark::State& state) { SaveUndoSnapshots(state, false); }
BENCHMARK(BM_SaveUndoSnapshot)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_SaveUndoSnapshotOfComplexData(benchmark::State& state) { SaveUndoSnapshots(state, true); }
BENCHMARK(BM_SaveUndoSnapshotOfComplexData)->Unit(benchmark::kMillisecond)->UseRealTime();

void Undos(benchmark::State& state, bool complex) {
  FillStore(complex);
  for (auto _ : state) {
    RestoreUndoSnapshot();
    benchmark::ClobberMemory();
    state.PauseTiming();
    RedoUndoneCommand();
    state.ResumeTiming();
  }
  // Three levels change places (both parts of complex data).
  state.SetBytesProcessed(std::int64_t(state.iterations()) * (complex ? 6 : 3) * kLevelBytes);
}
void BM_Undo(benchmark::State& state) { Undos(state, false); }
BENCHMARK(BM_Undo)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_UndoOfComplexData(benchmark::State& state) { Undos(state, true); }
BENCHMARK(BM_UndoOfComplexData)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Redo(benchmark::State& state) {
  FillStore();
  for (auto _ : state) {
    state.PauseTiming();
    RestoreUndoSnapshot();
    state.ResumeTiming();
    RedoUndoneCommand();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * 3 * kLevelBytes);
}
BENCHMARK(BM_Redo)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: `levels` plain memcpy calls of one whole level each.
void BM_MemcpyLevels(benchmark::State& state) {
  const int levels = static_cast<int>(state.range(0));
  std::vector<std::vector<float>> blocks(levels + 1, std::vector<float>(std::size_t(kTraces) * kSamples, 1.0f));
  for (auto _ : state) {
    for (int l = 0; l < levels; ++l) std::memcpy(blocks[l + 1].data(), blocks[l].data(), kLevelBytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * levels * kLevelBytes);
}
BENCHMARK(BM_MemcpyLevels)->Arg(2)->Arg(3)->Arg(4)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
