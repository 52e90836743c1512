// Reading the partner maker's 417f/RL recordings (99 traces x 9,999 32-bit
// samples), GSSI radar files (1,000 scans x 512 16-bit samples) and the
// radar text export (200 scans x 512 samples), against plain copying of
// the file's bytes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_store.h"
#include "core/header.h"
#include "core/read_report.h"
#include "core/store/trace_store.h"
#include "formats/radar/gpr_radar_read.h"
#include "formats/seg2/seg2_file.h"
#include "platform/files/file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/headless_ui.h"
#include "platform/ui.h"

namespace {

// Message boxes answer their default button unseen; dialogs are cancelled.
struct SilentUi : platform::HeadlessUi {
  SilentUi() : HeadlessUi(true) {}
};

// The store has to take the largest input in each direction: 1,000 radar scans, and 9,999 samples
// of a recording.
constexpr int kTraces = 1000;
constexpr int kSamples = 10000;

// Writes the three input files once, so that the timed loops only read them. The store has to be
// allocated before its rows are asked for, because the readers are handed these row pointers.
struct Fixture {
  Fixture() : headers(kTraces) {
    platform::SetUi(&ui);
    AllocateProgramStore(kTraces, kSamples);
    rows = StoreRows(kTraces);
    folder = "/tmp/marlock-bench-rec-" + std::to_string(getpid());
    platform::MakeFolders(folder);
    platform::SetCurrentFolder(folder);
    org = folder + "/TX0001_RL.ORG";
    dzt = folder + "/line.dzt";
    gpr = folder + "/gpr.txt";
    // 417f/RL: areas A-C, then 99 x 9999 int32.
    std::string b(6144, '\0');
    // Ten characters without a closing zero; the rest of the 6,144 bytes stays zero but for what
    // the next line puts in.
    std::memcpy(&b[2], "001Tx417FP", 10);
    // Traces and samples as text, each number ended by a carriage return: 3 + 5 + 6 = 14 bytes.
    std::memcpy(&b[2867], "99\r9999\r0.125\r", 14);
    for (int i = 0; i < 99 * 9999; ++i) {
      // A ramp from -1000 to 1000 that runs on across the traces: 9,999 is no multiple of 2,001,
      // so the second trace starts at 995.
      const std::int32_t v = (i % 2001) - 1000;
      b.append(reinterpret_cast<const char*>(&v), 4);
    }
    Write(org, b);
    std::string d(1024, '\0');
    // The sample count is stored low byte first: 0 + 2 * 256 = 512.
    d[4] = 0;
    d[5] = 2;  // 512 samples
    d[6] = 16;
    for (int i = 0; i < 1000 * 512; ++i) {
      // Unsigned samples around the middle of the 16-bit range, from 32,618 to 32,918.
      const std::uint16_t v = static_cast<std::uint16_t>(32768 + (i % 301) - 150);
      d.append(reinterpret_cast<const char*>(&v), 2);
    }
    Write(dzt, d);
    std::string t;
    for (int s = 0; s < 200; ++s) {
      t += "512 0.0 0.0001 1.0 3\n 0.0 6.0 12.0\nscan 1\n";
      // Values from -2000 to 2000: s = 5 and j = 100 give 3705 % 4001 - 2000 = 1705.
      for (int j = 0; j < 512; ++j) t += platform::Format("%d ", (j * 37 + s) % 4001 - 2000);
      t += "\n";
    }
    Write(gpr, t);
  }
  // Runs at program exit, as the fixture is a static; the error_code keeps a failed removal from
  // throwing out of the destructor.
  ~Fixture() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  static void Write(const std::string& path, const std::string& bytes) {
    std::FILE* fp = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), fp);
    std::fclose(fp);
  }
  SilentUi ui;
  std::vector<float*> rows;  // the trace store's
  std::vector<CHeader> headers;
  std::string folder, org, dzt, gpr;
};

Fixture& F() {
  static Fixture f;
  return f;
}

void CopyBytes(benchmark::State& state, const std::string& path) {
  std::string bytes;
  for (auto _ : state) {
    platform::ReadWholeFile(path, bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  // The string outlives the loop, so its size after the last round gives the bytes of one read.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}

void BM_ReadOrg(benchmark::State& state) {
  Fixture& f = F();
  CSeg2File seg2;
  CReadReport report;
  for (auto _ : state) benchmark::DoNotOptimize(seg2.OpenOrgFile(f.org, f.rows.data(), f.headers.data(), 0, report));
  // Header and samples make 6,144 + 3,959,604 = 3,965,748 bytes; the sum has to follow a change of
  // the file the fixture writes.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * (6144 + 99 * 9999 * 4));
}
void BM_CopyOrgBytes(benchmark::State& state) { CopyBytes(state, F().org); }

void BM_ReadDzt(benchmark::State& state) {
  Fixture& f = F();
  CSeg2File seg2;
  CReadReport report;
  for (auto _ : state) benchmark::DoNotOptimize(seg2.OpenDztFile(f.dzt, f.rows.data(), 0, f.headers.data(), report));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * (1024 + 1000 * 512 * 2));
}
void BM_CopyDztBytes(benchmark::State& state) { CopyBytes(state, F().dzt); }

// Sets no byte rate, so it compares with BM_CopyGprTextBytes by time per round.
void BM_ReadGprText(benchmark::State& state) {
  Fixture& f = F();
  CRadarRead radar;
  int samples = 0, scans = 0;
  float interval = 0.0f;
  CReadReport report;
  for (auto _ : state)
    benchmark::DoNotOptimize(radar.ReadRadarTextPath(f.gpr, samples, interval, scans, f.rows.data(), report));
}
void BM_CopyGprTextBytes(benchmark::State& state) { CopyBytes(state, F().gpr); }

}  // namespace

BENCHMARK(BM_ReadOrg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyOrgBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDzt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyDztBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadGprText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyGprTextBytes)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
