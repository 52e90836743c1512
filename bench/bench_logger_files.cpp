// Reading speed of the recorder CSV files and the data-logger text files.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_store.h"
#include "core/header.h"
#include "core/read_report.h"
#include "core/store/trace_store.h"
#include "formats/recorders/data_loggers/logger_file_reader.h"
#include "platform/paths.h"
#include "support/scripted_ui.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRows = 200000;

struct Fixture {
  Fixture() {
    // mkdtemp writes the unique name over the X's, so the template has to be a writable array.
    char tmpl[] = "/tmp/marlock_bench_logger_XXXXXX";
    dir = mkdtemp(tmpl);
    platform::SetCurrentFolder(dir.string());
    platform::SetUi(&ui);
    AllocateProgramStore(8, kRows);
    // The pointers lead into the store, so they are taken after it is allocated for 8 traces of
    // kRows samples.
    rows = StoreRows(8);
    headers.resize(8);

    // Both streams close when the constructor returns, which flushes them, so the files are
    // written out before a benchmark reads them.
    std::ofstream csv(dir / "bench.csv");
    csv << "Recorder,1\nFrequency,1000.0,Hz\nx\nx\nx\nChannels,3\nTime,CH1,CH2,CH3\n";
    char line[128];
    for (int i = 0; i < kRows; ++i) {
      std::snprintf(line, sizeof line, "%d,%.6e,%.6e,%.6e\n", i, i * 1e-3, -i * 2e-3, (i % 97) * 0.5);
      csv << line;
    }
    std::ofstream txt(dir / "bench.txt");
    txt << "XAxGxa01234@\n";
    for (int i = 0; i < kRows; ++i) {
      // The masks keep each value to 24 bits, so a field is exactly six hex digits even for a
      // negative number: i = 1 gives R000001000007FFFFFF, two spaces and 00.
      std::snprintf(line, sizeof line, "R%06X%06X%06X  00\n", i & 0xFFFFFF, (i * 7) & 0xFFFFFF, (-i) & 0xFFFFFF);
      txt << line;
    }
  }
  ~Fixture() { fs::remove_all(dir); }

  fs::path dir;
  platform::ScriptedUi ui;
  std::vector<float*> rows;  // the trace store's
  std::vector<CHeader> headers;
};

Fixture& Shared() {
  // The first benchmark to ask writes both files, before its timed loop; the folder goes when the
  // process ends.
  static Fixture f;
  return f;
}

void BM_ReadCsvFile(benchmark::State& state) {
  Fixture& f = Shared();
  const std::string path = (f.dir / "bench.csv").string();
  CLoggerFileReader reader;
  CReadReport report;
  for (auto _ : state) benchmark::DoNotOptimize(reader.ReadCsvFile(path, f.rows.data(), f.headers.data(), 0, report));
  // One item is one line of the file, not one value, so the rate reads as rows per second.
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ReadCsvFile)->Unit(benchmark::kMillisecond);

void BM_ReadLoggerTextFile(benchmark::State& state) {
  Fixture& f = Shared();
  const std::string path = (f.dir / "bench.txt").string();
  CLoggerFileReader reader;
  CReadReport report;
  for (auto _ : state)
    benchmark::DoNotOptimize(reader.ReadLoggerTextFile(path, f.rows.data(), f.headers.data(), 0, report));
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ReadLoggerTextFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
