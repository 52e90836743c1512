// Opening a record of 1,000 traces x 16,384 float samples (65.5 MB) one
// open after another with the traces of the last one in memory, as a user
// goes through files: SEG-2 through the document (File > Open), SEG-Y
// (big-endian IEEE floats) through the document and through its command
// (33066), each with the page faults of one open. bench_open_formats.py
// runs this program beside segyio's read of the same SEG-Y file and prints
// the ratios to the SEG-2 open and to segyio.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_store.h"
#include "app/document.h"
#include "app/view.h"
#include "core/header.h"
#include "core/read_report.h"
#include "platform/paths.h"
#include "core/settings_section.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "formats/recorders/recorder_command_ids.h"
#include "formats/seg2/seg2_file.h"
#include "support/scripted_ui.h"

namespace {

constexpr int kTraces = 1000;
constexpr int kSamples = 16384;

void Put(std::string& b, std::size_t at, std::uint32_t v, int bytes) {
  for (int k = 0; k < bytes; ++k) b[at + k] = static_cast<char>((v >> (8 * (bytes - 1 - k))) & 0xFF);
}

struct Program {
  Program() {
    folder = std::filesystem::temp_directory_path() / ("marlock-bench-formats-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    ::setenv("MARLOCK_CONFIG_HOME", (folder / "config").c_str(), 1);
    ::setenv("HOME", folder.c_str(), 1);
    platform::TakeFoldersFromEnvironment();
    CSettingsSection settings;
    settings.PutInt("MAXTRACES", ProgramTraces(kTraces));
    settings.PutInt("MAX_SAMPLE", ProgramSamples(kSamples));
    std::vector<CHeader> headers(kTraces);
    std::vector<std::vector<float>> rows(kTraces, std::vector<float>(kSamples));
    std::vector<float*> p;
    for (int i = 0; i < kTraces; ++i) {
      headers[i].i_channel = i + 1;
      headers[i].i_receiver = i * 100;
      headers[i].f_sampling = 125.0f;
      headers[i].i_samples = kSamples;
      for (int j = 0; j < kSamples; ++j) rows[i][j] = std::sin(0.01f * j + i) * 1000.0f;
      p.push_back(rows[i].data());
    }
    CSeg2File seg2;
    CReadReport report;
    seg2.WriteSeg2File(Path("shot.sg2"), p.data(), headers.data(), kTraces, report);
    // Big-endian IEEE SEG-Y.
    std::string b(3600, '\0');
    Put(b, 3212, kTraces, 2);
    Put(b, 3216, 125, 2);
    Put(b, 3220, kSamples, 2);
    Put(b, 3224, 5, 2);
    for (int i = 0; i < kTraces; ++i) {
      std::string r(240 + 4 * kSamples, '\0');
      Put(r, 114, kSamples, 2);
      Put(r, 116, 125, 2);
      for (int k = 0; k < kSamples; ++k) {
        std::uint32_t w;
        std::memcpy(&w, &rows[i][k], 4);
        Put(r, 240 + 4 * k, w, 4);
      }
      b += r;
    }
    // Written to disk as the SEG-2 writer writes its file: both files'
    // pages are then alike in the system's cache.
    std::FILE* f = std::fopen(Path("shot.sgy").c_str(), "wb");
    std::fwrite(b.data(), 1, b.size(), f);
    std::fflush(f);
    ::fsync(::fileno(f));
    std::fclose(f);
    std::fprintf(stderr, "segy %s\n", Path("shot.sgy").c_str());
    doc = std::make_unique<CMarlock95Doc>();
    view = std::make_unique<CMarlock95View>(doc.get());
    doc->SetView(view.get());
    doc->OnOpenDocument(Path("shot.sg2"));
  }
  ~Program() {
    view.reset();
    doc.reset();
    if (!std::getenv("MARLOCK_BENCH_KEEP")) std::filesystem::remove_all(folder);
  }
  std::string Path(const char* name) const { return (folder / name).string(); }
  platform::ScopedScriptedUi scripted;
  std::filesystem::path folder;
  std::unique_ptr<CMarlock95Doc> doc;
  std::unique_ptr<CMarlock95View> view;
};

Program& Shared() {
  static Program program;
  return program;
}

long MinorFaults() {
  struct rusage usage;
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

template <typename Open>
void OpenRepeatedly(benchmark::State& state, Open open) {
  Program& program = Shared();
  long faults = 0;
  for (auto _ : state) {
    state.PauseTiming();
    parameter.i_number_of_traces = 1;  // what a successful open changes
    state.ResumeTiming();
    const long before = MinorFaults();
    open(program);
    faults = MinorFaults() - before;
    program.scripted.ui.messages.clear();
    if (parameter.i_number_of_traces != kTraces || g_TraceStore.pHeaders[kTraces - 1].i_samples != kSamples)
      state.SkipWithError("open failed");
  }
  state.counters["page_faults"] = static_cast<double>(faults);
}

void BM_OpenSeg2(benchmark::State& state) {
  OpenRepeatedly(state, [](Program& p) { p.doc->OnOpenDocument(p.Path("shot.sg2")); });
}
BENCHMARK(BM_OpenSeg2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenSegyDocument(benchmark::State& state) {
  OpenRepeatedly(state, [](Program& p) {
    // As new data; IEEE floats, the three notes, no gather files.
    p.scripted.ui.QueueDialog({174, {}, {{1119, 1}}, nullptr, platform::IDOK});
    for (int a : {platform::IDYES, platform::IDOK, platform::IDOK, platform::IDOK, platform::IDNO})
      p.scripted.ui.QueueAnswer(a);
    p.doc->OnOpenDocument(p.Path("shot.sgy"));
  });
}
BENCHMARK(BM_OpenSegyDocument)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenSegyCommand(benchmark::State& state) {
  OpenRepeatedly(state, [](Program& p) {
    p.scripted.ui.QueueFile(p.Path("shot.sgy"));
    p.view->m_commands.Execute(ID_OPEN_SEGY_FILE);
  });
}
BENCHMARK(BM_OpenSegyCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
