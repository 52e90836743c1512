// The first phase velocity-frequency transformation (Ctrl+D) of a run of
// the program against later ones, on a shot record of 48 traces x 2,048
// samples at 1 ms, run by its command id through the view as the key runs
// it. The first makes the plans of its transforms (from the wisdom in the
// cache folder, or estimated when there is none); the later ones find them
// made. At its start the program readies a block of its heap, the threads
// of its loops and FFTW with the plans of the usual lengths (main.cpp); so
// does this one, a little before the first transformation. Prints one
// line: "first <ms> later <ms>" (later: the median of nine).
// bench_first_transform.py runs it with an empty cache folder and again
// with the wisdom the first run left.
//
//   bench_first_transform [--store-wisdom] [--back-to-back]
//
// With --store-wisdom the problems planned without wisdom are measured
// before the program ends (as the measuring thread would once the program
// is idle) and their wisdom stored for the next run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "bench_record_view.h"
#include "core/parallel/parallel_for.h"
#include "platform/command.h"
#include "platform/heap_reserve.h"
#include "support/scripted_ui.h"
#include "processing/fft/fft_engine.h"
#include "processing/fft/fft_wisdom.h"
#include "surfacewave/surfacewave_command_ids.h"

namespace {

constexpr int kTraces = 48;
constexpr int kSamples = 2048;
constexpr auto kPause = std::chrono::milliseconds(300);

// The command's dialog ("Phase velocity-frequency transformation") is
// answered with OK, its values as they stand.
double TimeTransformation() {
  platform::ScopedScriptedUi ui;
  BenchRecordView record(kTraces, kSamples, 1366, 768);
  for (int t = 0; t < kTraces; ++t) g_TraceStore.pHeaders[t].f_sampling = 1000.0f;
  parameter.f_sampling_ms = 1.0f;
  parameter.f_time_end = kSamples * 1.0f;
  const auto start = std::chrono::steady_clock::now();
  record.view->m_commands.Execute(ID_PHASE_VELOCITY_TRANSFORMATION);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (parameter.i_data_kind != 1) std::fprintf(stderr, "the transformation did not run\n");
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  const auto given = [&](const char* flag) {
    return std::find_if(argv + 1, argv + argc, [&](const char* a) { return std::strcmp(a, flag) == 0; }) != argv + argc;
  };
  const bool storeWisdom = given("--store-wisdom");
  // As the program does at its start; the user takes longer than this to
  // open a record.
  platform::CHeapReserve reserve(16 << 20);
  PrepareParallelPool();
  fft_engine::PrepareInBackground();
  std::this_thread::sleep_for(kPause);
  const double first = TimeTransformation();
  // Each later one, as the first, after a pause (a user looks at the image
  // before asking again; back to back, the caches and the idle cores of the
  // machine are warmer than any user finds them). --back-to-back leaves the
  // pauses out.
  const bool backToBack = given("--back-to-back");
  std::vector<double> later;
  for (int i = 0; i < 9; ++i) {
    if (!backToBack) std::this_thread::sleep_for(kPause);
    later.push_back(TimeTransformation());
  }
  std::nth_element(later.begin(), later.begin() + 4, later.end());
  std::printf("first %.2f later %.2f\n", first, later[4]);
  if (storeWisdom) fft_wisdom::MeasureWaitingProblems();
  return 0;
}
