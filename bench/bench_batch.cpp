// The band-pass batch over 200 SEG-2 files of 24 x 4,096 samples, against
// the three steps it makes of each file on their own (the read, the filter
// of every trace, the write of the 8-header output through a temporary
// file); and the Kirchhoff migration of 500 traces x 2,000 samples on one
// core and on every core.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench_store.h"
#include "batch/frame/batch_processing.h"
#include "batch/frame/batch_run.h"
#include "core/header.h"
#include "core/read_report.h"
#include "core/store/trace_store.h"
#include "formats/seg2/seg2_file.h"
#include "core/parallel/parallel_for.h"
#include "modelling/migration/kirchhoff_migration.h"
#include "platform/paths.h"
#include "support/scripted_ui.h"
#include "platform/text.h"
#include "processing/filters/bpf.h"
#include "processing/spectral/response_filter.h"
#include "processing/spectral/spectral_toolbox.h"

namespace {

constexpr int kFiles = 200;
constexpr int kTraces = 24;
constexpr int kSamples = 4096;
constexpr float kIntervalUs = 500.0f;

// Also the mark that Setup has run: it returns at once when this is not empty.
std::string g_folder;
std::vector<std::string> g_paths;
platform::ScriptedUi* g_ui = nullptr;

// A sine of 15 + t Hz (15 to 38 Hz over the 24 traces) inside the 10 to 100 Hz pass band, one of
// 0.37 radians per sample, about 118 Hz at 500 us, above it, and a repeatable pseudo-noise within
// 0.01.
float Sample(int file, int t, int j) {
  const double s = j * kIntervalUs / 1e6;
  return static_cast<float>(std::sin(2 * 3.141592653589793 * (15 + t) * s) + 0.3 * std::sin(0.37 * j + file) +
                            0.01 * ((j * 7919 + t * 104729 + file) % 1000 - 500) / 500.0);
}

// Each benchmark on the files calls this before its loop; the first call writes the 200 files, so
// no timing includes it.
void Setup() {
  if (!g_folder.empty()) return;
  const std::string root = (std::filesystem::temp_directory_path() / "marlock-bench-batch").string();
  ::setenv("MARLOCK_CONFIG_HOME", (root + "/config").c_str(), 1);
  g_folder = root + "/files";
  // Clears what an earlier run left, as the folder has a fixed name and is not removed at the end.
  std::filesystem::remove_all(g_folder);
  platform::MakeFolders(g_folder);
  g_ui = new platform::ScriptedUi;
  platform::SetUi(g_ui);
  AllocateProgramStore(64, kSamples);
  std::vector<std::vector<float>> data(kTraces, std::vector<float>(kSamples));
  std::vector<float*> rows;
  for (auto& d : data) rows.push_back(d.data());
  std::vector<CHeader> headers(kTraces);
  for (int f = 0; f < kFiles; ++f) {
    for (int t = 0; t < kTraces; ++t) {
      headers[t].i_channel = t + 1;
      headers[t].i_receiver = 100 * t;
      headers[t].f_sampling = kIntervalUs;
      headers[t].i_samples = kSamples;
      for (int j = 0; j < kSamples; ++j) data[t][j] = Sample(f, t, j);
    }
    g_paths.push_back(platform::Format("%s/shot%04d.sg2", g_folder.c_str(), f));
    CReadReport report;
    CSeg2File().WriteSeg2File(g_paths.back(), rows.data(), headers.data(), kTraces, report);
  }
}

// Queues one answer to the band-pass dialog, with the same 10 and 100 Hz cuts that CFileSteps
// designs its filter from, so the batch and the single steps compare.
void AnswerBandPass() {
  platform::DialogResponse r;
  r.templateId = CBpf::IDD;
  r.texts = {{CBpf::IDC_LOW_CUT, "10"}, {CBpf::IDC_HIGH_CUT, "100"}};
  g_ui->QueueDialog(r);
}

// The whole batch: 200 files read, filtered and written; time per file.
void BM_BandPassBatch(benchmark::State& state) {
  Setup();
  for (auto _ : state) {
    // Files and answer are queued anew for each pass, since the batch takes them from the scripted
    // interface instead of a user.
    g_ui->QueueFiles(g_paths);
    AnswerBandPass();
    CBatchProcessing().BatchBandPassFiles(kTraces, kSamples, nullptr);
  }
  g_ui->messages.clear();
  state.SetItemsProcessed(state.iterations() * kFiles);
  // An inverted rate is the elapsed time over the count, in seconds: three passes in 6 s give 6 /
  // 600 = 0.01, that is 10 ms a file.
  state.counters["per_file_ms"] =
      benchmark::Counter(static_cast<double>(kFiles) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BandPassBatch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The steps of one file on their own.
struct CFileSteps {
  CBatchBuffers buffers;
  CResponseFilter filter;
  CFileSteps() {
    buffers.Allocate(kTraces, kSamples);
    const int nfft = NextPowerOfTwo(kSamples, 1);
    // A real transform of nfft points has nfft / 2 + 1 distinct bins, from zero frequency to
    // Nyquist, and the response needs a value for each.
    std::vector<double> response(static_cast<std::size_t>(nfft / 2) + 1);
    CBpf::MakeCosineTaperResponse(nfft / 2 + 1, kIntervalUs / 1000.0f, 10.0f, 100.0f, response.data());
    filter.SetResponse(response.data(), nfft);
  }
};

void BM_FileRead(benchmark::State& state) {
  Setup();
  CFileSteps steps;
  int f = 0;
  for (auto _ : state) {
    // One iteration reads one file; f runs on and wraps, so iteration 200 reads file 0 again.
    benchmark::DoNotOptimize(
        CBatchProcessing::OpenBatchFile(g_paths[f++ % kFiles], steps.buffers.Rows(), steps.buffers.Headers()));
  }
}
BENCHMARK(BM_FileRead)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FileFilter(benchmark::State& state) {
  Setup();
  CFileSteps steps;
  // Read once: the loop filters the same rows over and over, so later passes work on samples
  // already filtered and reading is not timed.
  CBatchProcessing::OpenBatchFile(g_paths[0], steps.buffers.Rows(), steps.buffers.Headers());
  for (auto _ : state)
    for (int t = 0; t < kTraces; ++t) steps.filter.Filter(steps.buffers.Rows()[t], kSamples);
}
BENCHMARK(BM_FileFilter)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FileWrite(benchmark::State& state) {
  Setup();
  CFileSteps steps;
  CBatchProcessing::OpenBatchFile(g_paths[0], steps.buffers.Rows(), steps.buffers.Headers());
  // Not in g_paths, so no batch reads it; passes after the first write to the same name again.
  const std::string target = g_folder + "/written.8hd";
  for (auto _ : state) {
    CBatchRun run(nullptr, 0);
    WriteBatch8hd(run, g_paths[0], target, steps.buffers.Rows(), steps.buffers.Headers(), kTraces);
  }
}
BENCHMARK(BM_FileWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

// A zero-offset section of 500 traces x 2,000 samples migrated with one
// thread and with every core.
void BM_KirchhoffMigration(benchmark::State& state) {
  constexpr int kSectionTraces = 500, kSectionSamples = 2000;
  std::vector<std::vector<float>> section(kSectionTraces, std::vector<float>(kSectionSamples));
  std::vector<float*> rows;
  std::vector<float> x;
  for (int i = 0; i < kSectionTraces; ++i) {
    rows.push_back(section[i].data());
    x.push_back(2.0f * i);
  }
  // Argument 0 means every core; hardware_concurrency may return 0 when the count is unknown, so
  // at least one thread is used.
  const int threads = state.range(0) > 0 ? static_cast<int>(state.range(0))
                                         : static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
  CKirchhoff k;
  for (auto _ : state) {
    // The section is computed again with the clock stopped, so each pass starts from the same
    // values whatever Migrate left in the rows.
    state.PauseTiming();
    for (int i = 0; i < kSectionTraces; ++i)
      for (int j = 0; j < kSectionSamples; ++j)
        section[i][j] = static_cast<float>(std::sin(0.05 * j + 0.01 * i) * std::exp(-0.001 * j));
    state.ResumeTiming();
    k.Migrate(rows.data(), 2000.0f, 0.0005f, x.data(), kSectionTraces, kSectionSamples, nullptr, threads);
  }
  state.counters["threads"] = threads;
}
BENCHMARK(BM_KirchhoffMigration)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
