// Microtremor recorder folders: scanning 1,000 recorder files (headers
// only) and building the time table of all recorders; reading one long
// three-channel recorder file against copying its bytes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/oska_file_maker.h"
#include "filelist/recorders/oska_import_file.h"
#include "filelist/recorders/oska_time_table.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace {

constexpr int kRecorders = 10;
constexpr int kFilesPerRecorder = 100;  // one-minute files at 10 ms, one after the other
constexpr int kLongRecords = 1 << 20;   // the long file: 1,048,576 records of X, Y and Z (16 MiB)

struct Fixture {
  Fixture() {
    folder = platform::Format("/tmp/marlock-bench-recfolders-%d", static_cast<int>(getpid()));
    for (int r = 0; r < kRecorders; ++r)
      for (int f = 0; f < kFilesPerRecorder; ++f) {
        COskaFileSpec s;
        s.identifier = platform::Format("%06d", 100 * (r + 1));
        s.dataFormat = 1;
        s.intervalCode = 10;
        s.year = 2024;
        s.month = 5;
        s.day = 1;
        const int minutes = f + (r % 3);  // the recorders start a little apart
        s.hour = 8 + minutes / 60;
        s.minute = minutes % 60;
        s.raw.assign(6000, r * 1000 + f);
        WriteOskaFile(platform::JoinPath(folder, platform::Format("%06d/%04d.mtn", 100 * (r + 1), f)), s);
      }
    longFile = platform::JoinPath(folder, "long/long.mtn");
    COskaFileSpec s;
    s.dataFormat = 3;
    s.raw.resize(3 * static_cast<std::size_t>(kLongRecords));
    for (std::size_t i = 0; i < s.raw.size(); ++i) s.raw[i] = static_cast<std::int32_t>((i * 2654435761u) >> 3);
    WriteOskaFile(longFile, s);
    x.resize(kLongRecords);
    y.resize(kLongRecords);
    z.resize(kLongRecords);
  }
  ~Fixture() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::string folder, longFile;
  std::vector<float> x, y, z;
};

Fixture& F() {
  static Fixture f;
  return f;
}

// Scan (1,000 headers), grouping, spans, and the table of all ten recorders.
void BM_ScanFolderAndBuildTimeTable(benchmark::State& state) {
  Fixture& f = F();
  std::vector<int> all(kRecorders);
  for (int r = 0; r < kRecorders; ++r) all[static_cast<std::size_t>(r)] = r;
  for (auto _ : state) {
    CMTOskaTimeTable table;
    if (table.Build(f.folder) != kRecorders) state.SkipWithError("scan");
    benchmark::DoNotOptimize(table.BuildTable(all.data(), kRecorders));
  }
  state.counters["files"] = kRecorders * kFilesPerRecorder;
}

void BM_ReadLongRecorderFile(benchmark::State& state) {
  Fixture& f = F();
  CMTOskaInportFile reader;
  for (auto _ : state) {
    COskaInfoHeaderEx h;
    benchmark::DoNotOptimize(reader.ReadPath3(f.longFile, h, f.x.data(), f.y.data(), f.z.data(), kLongRecords, 0, 0));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * (512 + 16LL * kLongRecords));
}

// The baseline: the file's bytes copied into memory with one read.
void BM_CopyLongRecorderFileBytes(benchmark::State& state) {
  Fixture& f = F();
  const std::size_t size = 512 + 16 * static_cast<std::size_t>(kLongRecords);
  std::vector<char> buffer(size);
  for (auto _ : state) {
    std::FILE* fp = std::fopen(f.longFile.c_str(), "rb");
    const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), fp);
    std::fclose(fp);
    benchmark::DoNotOptimize(n);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

}  // namespace

BENCHMARK(BM_ScanFolderAndBuildTimeTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLongRecorderFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyLongRecorderFileBytes)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
