// SEG-2 reading and writing of a 96-trace x 16,384-sample float file,
// against plain copying of the file's bytes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_store.h"
#include "core/header.h"
#include "core/read_report.h"
#include "core/store/trace_store.h"
#include "formats/seg2/seg2_file.h"
#include "platform/files/file.h"
#include "platform/headless_ui.h"
#include "platform/ui.h"

namespace {

// 96 x 16,384 floats are 6 MiB of samples; the file is larger by its headers.
constexpr int kTraces = 96;
constexpr int kSamples = 16384;

// Message boxes answer their default button unseen; dialogs are cancelled.
struct SilentUi : platform::HeadlessUi {
  SilentUi() : HeadlessUi(true) {}
};

// Fills the trace store with sines and saves them as the file that the benchmarks read. The order
// matters: the rows exist only once the store is allocated, and the size can be taken only after
// the write.
struct Fixture {
  Fixture() : headers(kTraces), xy(kTraces) {
    platform::SetUi(&ui);
    AllocateProgramStore(kTraces, kSamples);
    rows = StoreRows(kTraces);
    // The process number keeps two runs at the same time out of each other's folder.
    folder = std::filesystem::temp_directory_path() / ("marlock-bench-seg2-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    path = (folder / "shot.sg2").string();
    for (int i = 0; i < kTraces; ++i) {
      // One period is about 628 samples, and each trace is shifted by one radian against the one
      // before.
      for (int k = 0; k < kSamples; ++k) rows[i][k] = std::sin(0.01f * k + i);
      headers[i].i_receiver = 100 * i;
      headers[i].f_sampling = 125.0f;
      headers[i].i_samples = kSamples;
    }
    CSeg2File seg2;
    CReadReport report;
    seg2.WriteSeg2File(path, rows.data(), headers.data(), kTraces, report);
    // Taken from the disk, so buffers and byte rates include the headers. If there is no file,
    // this call throws and no benchmark starts its loop.
    size = std::filesystem::file_size(path);
  }
  ~Fixture() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  SilentUi ui;
  std::filesystem::path folder;
  std::string path;
  std::uintmax_t size = 0;
  std::vector<float*> rows;  // the trace store's
  std::vector<CHeader> headers;
  std::vector<CHeaderXY> xy;
};

// Built by the first benchmark that asks, ahead of its timing loop, and shared by the later ones.
Fixture& Shared() {
  static Fixture f;
  return f;
}

// The baseline: the file's bytes copied into memory with one read.
void BM_CopyFileBytes(benchmark::State& state) {
  Fixture& f = Shared();
  // Allocated and zeroed before the loop, so a round times only opening, reading and closing.
  std::vector<char> buffer(f.size);
  for (auto _ : state) {
    std::FILE* fp = std::fopen(f.path.c_str(), "rb");
    std::size_t n = std::fread(buffer.data(), 1, buffer.size(), fp);
    std::fclose(fp);
    benchmark::DoNotOptimize(n);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.size));
}
BENCHMARK(BM_CopyFileBytes)->Unit(benchmark::kMillisecond);

// The same bytes read into a buffer allocated for the read, as a program
// that loads whole files does.
void BM_CopyFileBytesFreshBuffer(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    // Allocating, zeroing and freeing the buffer are part of each round here; the difference from
    // BM_CopyFileBytes is their cost.
    std::vector<char> buffer(f.size);
    std::FILE* fp = std::fopen(f.path.c_str(), "rb");
    std::size_t n = std::fread(buffer.data(), 1, buffer.size(), fp);
    std::fclose(fp);
    benchmark::DoNotOptimize(buffer.data());
    benchmark::DoNotOptimize(n);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.size));
}
BENCHMARK(BM_CopyFileBytesFreshBuffer)->Unit(benchmark::kMillisecond);

void BM_ReadSeg2(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    // File and reader are made anew in each round, so their construction is timed too. The traces
    // go into the store rows that the file was written from.
    platform::CFile file;
    file.Open(f.path, platform::CFile::modeRead);
    CSeg2File seg2;
    std::string note;
    CRecordInfo info;
    CReadReport report;
    int n = seg2.ReadSeg2(file, f.rows.data(), f.headers.data(),
                          {.coordinates = f.xy.data(), .note = &note, .info = &info}, report);
    if (n != kTraces) state.SkipWithError("read failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.size));
}
BENCHMARK(BM_ReadSeg2)->Unit(benchmark::kMillisecond);

// The save by path: temporary file, flushed to disk, renamed.
void BM_WriteSeg2File(benchmark::State& state) {
  Fixture& f = Shared();
  // A name of its own leaves shot.sg2 as it is for the reads. From the second round on, the save
  // meets the file of the round before.
  std::string out = (f.folder / "saved.sg2").string();
  for (auto _ : state) {
    CSeg2File seg2;
    CReadReport report;
    if (!seg2.WriteSeg2File(out, f.rows.data(), f.headers.data(), kTraces, report)) state.SkipWithError("save failed");
  }
  // Counts the size of shot.sg2, which the fixture wrote with the same call and the same trace
  // count.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.size));
}
BENCHMARK(BM_WriteSeg2File)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
