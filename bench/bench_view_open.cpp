// Opening a shot record through the document: reading the SEG-2 file into
// the trace store and handing the traces over to the view (headers in
// place, sort by receiver, maxima, extents), as File > Open does it; once
// into rows already in memory, and as the first open a user meets: a trace
// store newly allocated for the record's capacity (nothing of it in memory
// yet), the file in the page cache. Beside the first open, in the same run,
// the time to read() the same bytes into newly allocated memory, which is
// what any program that loads the file pays at least; and the check of the
// record's values that every open makes.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_store.h"
#include "app/document.h"
#include "core/read_report.h"
#include "core/settings_section.h"
#include "platform/paths.h"
#include "app/view.h"
#include "core/header.h"
#include "core/record_values.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "formats/seg2/seg2_file.h"
#include "support/scripted_ui.h"

namespace {

struct Program {
  // `reversed`: receivers in the reverse order (the hand-over sorts them);
  // otherwise in order, as recorders write them.
  Program(int traces, int samples, bool reversed = true) : traces(traces), samples(samples) {
    folder = std::filesystem::temp_directory_path() / ("marlock-bench-open-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    ::setenv("MARLOCK_CONFIG_HOME", (folder / "config").c_str(), 1);
    ::setenv("HOME", folder.c_str(), 1);
    platform::TakeFoldersFromEnvironment();
    CSettingsSection settings;
    settings.PutInt("MAXTRACES", ProgramTraces(traces));
    settings.PutInt("MAX_SAMPLE", ProgramSamples(samples));
    std::vector<CHeader> headers(static_cast<std::size_t>(traces));
    std::vector<std::vector<float>> rows(static_cast<std::size_t>(traces), std::vector<float>(samples));
    std::vector<float*> p;
    for (int i = 0; i < traces; ++i) {
      headers[i].i_channel = i + 1;
      headers[i].i_receiver = (reversed ? traces - i : i) * 100;
      headers[i].f_sampling = 125.0f;
      headers[i].i_samples = samples;
      for (int j = 0; j < samples; ++j) rows[i][j] = static_cast<float>((i * 31 + j * 7) % 1000) - 500.0f;
      p.push_back(rows[i].data());
    }
    path = (folder / "shot.sg2").string();
    CSeg2File seg2;
    CReadReport report;
    seg2.WriteSeg2File(path, p.data(), headers.data(), traces, report);
    bytes = std::filesystem::file_size(path);
    doc = std::make_unique<CMarlock95Doc>();
    view = std::make_unique<CMarlock95View>(doc.get());
    doc->SetView(view.get());
    // The file is in the page cache, as after any earlier use of it.
    std::vector<char> warm(bytes);
    const int fd = ::open(path.c_str(), O_RDONLY);
    benchmark::DoNotOptimize(::read(fd, warm.data(), warm.size()));
    ::close(fd);
  }
  ~Program() {
    view.reset();
    doc.reset();
    std::filesystem::remove_all(folder);
  }
  int traces, samples;
  platform::ScopedScriptedUi scripted;
  std::filesystem::path folder;
  std::string path;
  std::uintmax_t bytes = 0;
  std::unique_ptr<CMarlock95Doc> doc;
  std::unique_ptr<CMarlock95View> view;
};

void BM_OpenShotRecordThroughTheDocument(benchmark::State& state) {
  const int traces = static_cast<int>(state.range(0));
  const int samples = static_cast<int>(state.range(1));
  Program program(traces, samples);
  for (auto _ : state) {
    const bool ok = program.doc->OnOpenDocument(program.path);
    benchmark::DoNotOptimize(ok);
    program.scripted.ui.messages.clear();
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(traces) * samples * 4);
}
BENCHMARK(BM_OpenShotRecordThroughTheDocument)->Args({24, 4096})->Args({96, 16384})->Unit(benchmark::kMillisecond);

// Resident memory of the process, MB.
double ResidentMegabytes() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1048576.0;
}

// range(2) 1: as on a system that offers no large pages.
void BM_FirstOpenThroughTheDocument(benchmark::State& state) {
  Program program(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false);
  const bool smallPages = state.range(2) == 1;
  if (smallPages) ::prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0);
  double added = 0.0, faults = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    // A store newly allocated for the record: none of its pages in memory.
    AllocateProgramStore(program.traces, program.samples);
    program.scripted.ui.messages.clear();
    const double before = ResidentMegabytes();
    struct rusage usage0;
    ::getrusage(RUSAGE_SELF, &usage0);
    state.ResumeTiming();
    if (!program.doc->OnOpenDocument(program.path)) state.SkipWithError("open failed");
    state.PauseTiming();
    struct rusage usage1;
    ::getrusage(RUSAGE_SELF, &usage1);
    faults = static_cast<double>(usage1.ru_minflt - usage0.ru_minflt);
    added = ResidentMegabytes() - before;
    state.ResumeTiming();
  }
  state.counters["page_faults"] = faults;
  if (smallPages) ::prctl(PR_SET_THP_DISABLE, 0, 0, 0, 0);
  state.counters["record_MB"] = static_cast<double>(program.bytes) / 1048576.0;
  state.counters["resident_added_MB"] = added;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * program.bytes));
}

// The baseline: read() of the whole file into memory newly allocated for it
// (a mapping of its own, so that its pages are new to the process, as those
// of a newly allocated trace store are; the heap would hand back pages an
// earlier round had already touched).
void BM_ReadIntoNewMemory(benchmark::State& state) {
  Program program(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false);
  for (auto _ : state) {
    void* block = ::mmap(nullptr, program.bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) state.SkipWithError("no memory");
    auto* buffer = static_cast<char*>(block);
    const int fd = ::open(program.path.c_str(), O_RDONLY);
    std::size_t done = 0;
    while (done < program.bytes) {
      const ssize_t n = ::read(fd, buffer + done, program.bytes - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    benchmark::DoNotOptimize(buffer);
    if (done != program.bytes) state.SkipWithError("read failed");
    state.PauseTiming();
    ::munmap(block, program.bytes);  // returning the memory is not part of the read
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * program.bytes));
}

// The check every record passes where it enters the trace store (interval,
// delay, positions, counts and every sample finite), of a record of the
// given size already in memory: part of every open above.
void BM_EntryCheck(benchmark::State& state) {
  const int traces = static_cast<int>(state.range(0)), samples = static_cast<int>(state.range(1));
  Program program(traces, samples);
  std::vector<CHeader> headers(static_cast<std::size_t>(traces));
  std::vector<std::vector<float>> data(static_cast<std::size_t>(traces), std::vector<float>(samples));
  std::vector<float*> rows;
  for (int t = 0; t < traces; ++t) {
    headers[t].f_sampling = 250.0f;
    headers[t].i_samples = samples;
    for (int j = 0; j < samples; ++j) data[t][j] = static_cast<float>((j * 37 + t) % 200 - 100) * 0.01f;
    rows.push_back(data[t].data());
  }
  for (auto _ : state) {
    const std::string problem = RecordValueRefusal("", headers.data(), rows.data(), traces);
    benchmark::DoNotOptimize(problem);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * traces * samples * 4);
}
BENCHMARK(BM_EntryCheck)->Args({96, 16384})->Unit(benchmark::kMillisecond);

// Side by side for each size: the read, the open, the open on small pages.
BENCHMARK(BM_ReadIntoNewMemory)->Args({96, 16384})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FirstOpenThroughTheDocument)
    ->Args({96, 16384, 0})
    ->Args({96, 16384, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ReadIntoNewMemory)->Args({1000, 16384})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FirstOpenThroughTheDocument)
    ->Args({1000, 16384, 0})
    ->Args({1000, 16384, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();


}  // namespace

BENCHMARK_MAIN();
