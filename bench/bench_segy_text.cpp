// Reading a 96-trace x 16,384-sample record as SEG-Y (big-endian IEEE and
// IBM floats, little-endian IEEE), as an 8-header file and as a text-columns
// table, beside the SEG-2 read of the same traces.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_store.h"
#include "core/globals.h"
#include "core/header.h"
#include "core/read_report.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "core/parallel/parallel_for.h"
#include "formats/seg2/seg2_file.h"
#include "formats/text/text_columns_rows.h"
#include "platform/files/file.h"
#include "platform/headless_ui.h"
#include "platform/ui.h"

namespace {

// The sample count also has to fit the two-byte fields that WriteSegy fills.
constexpr int kTraces = 96;
constexpr int kSamples = 16384;

// Message boxes answer their default button unseen; dialogs are cancelled.
struct SilentUi : platform::HeadlessUi {
  SilentUi() : HeadlessUi(true) {}
};

// Writes the low bytes of v into b from position at, which must already lie within the string.
// With two bytes, 125 becomes 00 7D in big-endian order and 7D 00 in little-endian order.
void Put(std::string& b, std::size_t at, std::uint32_t v, int bytes, bool little) {
  for (int k = 0; k < bytes; ++k) b[at + k] = static_cast<char>((v >> (8 * (little ? k : bytes - 1 - k))) & 0xFF);
}

// Makes the IBM single-precision word: a sign bit, a power of 16 stored with 64 added, and a
// 24-bit fraction. For 1000 three divisions by 16 give 0.244140625 and e = 67, so the word is
// 0x433E8000; -1000 gives 0xC33E8000.
std::uint32_t IbmWord(float value) {
  // Zero cannot be scaled up to 1/16, so the second loop below would never end for it.
  if (value == 0.0f) return 0;
  const std::uint32_t sign = value < 0 ? 0x80000000u : 0u;
  double v = std::fabs(value);
  int e = 64;
  while (v >= 1.0) {
    v /= 16.0;
    ++e;
  }
  while (v < 1.0 / 16.0) {
    v *= 16.0;
    --e;
  }
  // The fraction is below 1 here, so its product stays under 2^24 and cannot run into the
  // exponent. The cast drops what is left below the last bit.
  return sign | (static_cast<std::uint32_t>(e) << 24) | static_cast<std::uint32_t>(v * 16777216.0);
}

// Writes the same traces in all formats, so the times per round can be compared. All files are
// made here, before a reader can overwrite the store rows they come from.
struct Fixture {
  Fixture() : headers(kTraces) {
    platform::SetUi(&ui);
    AllocateProgramStore(kTraces, kSamples);
    rows = StoreRows(kTraces);
    folder = std::filesystem::temp_directory_path() / ("marlock-bench-segy-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    g_csDataFolder = folder.string();
    for (int i = 0; i < kTraces; ++i) {
      for (int k = 0; k < kSamples; ++k) rows[i][k] = std::sin(0.01f * k + i) * 1000.0f;
      headers[i].i_receiver = 100 * i;
      headers[i].f_sampling = 125.0f;
      headers[i].i_samples = kSamples;
    }
    CSeg2File file;
    CReadReport report;
    file.WriteSeg2File(Path("shot.sg2"), rows.data(), headers.data(), kTraces, report);
    file.Write8hdFile(Path("shot.8hd"), rows.data(), headers.data(), kTraces, report);
    file.WriteTextColumnsFile(Path("shot.txt"), kTraces, kSamples, headers.data(), rows.data(), 0, report);
    WriteSegy("ieee_be.sgy", 5, false);
    WriteSegy("ieee_le.sgy", 5, true);
    WriteSegy("ibm_be.sgy", 1, false);
  }
  ~Fixture() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::string Path(const char* name) const { return (folder / name).string(); }
  // Builds the whole file in memory: 3,200 bytes of text header left at zero, 400 of binary
  // header, then the traces. Code 5 stands for IEEE floats and code 1 for IBM floats; little sets
  // the byte order of header fields and samples alike.
  void WriteSegy(const char* name, int code, bool little) {
    std::string b(3600, '\0');
    Put(b, 3212, kTraces, 2, little);
    // The sample interval in microseconds, the same 125 as in the trace headers of the store.
    Put(b, 3216, 125, 2, little);
    Put(b, 3220, kSamples, 2, little);
    Put(b, 3224, code, 2, little);
    for (int i = 0; i < kTraces; ++i) {
      // A 240-byte trace header and 65,536 bytes of samples; the header fields not set below stay
      // zero.
      std::string r(240 + 4 * kSamples, '\0');
      Put(r, 114, kSamples, 2, little);
      Put(r, 116, 125, 2, little);
      for (int k = 0; k < kSamples; ++k) {
        std::uint32_t w;
        // Takes the bit pattern of the float unchanged; Put then lays out its bytes by shifting,
        // whatever the byte order of the machine.
        std::memcpy(&w, &rows[i][k], 4);
        Put(r, 240 + 4 * k, code == 1 ? IbmWord(rows[i][k]) : w, 4, little);
      }
      b += r;
    }
    std::FILE* f = std::fopen(Path(name).c_str(), "wb");
    std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
  }
  // Signed, to go with the iteration count it is multiplied by; a missing file throws.
  std::int64_t Size(const char* name) const { return static_cast<std::int64_t>(std::filesystem::file_size(Path(name))); }

  SilentUi ui;
  std::filesystem::path folder;
  std::vector<float*> rows;  // the trace store's
  std::vector<CHeader> headers;
};

Fixture& Shared() {
  static Fixture f;
  return f;
}

void BM_ReadSeg2(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    CSeg2File file;
    std::string note;
    CReadReport report;
    if (file.ReadSeg2(f.Path("shot.sg2"), f.rows.data(), f.headers.data(), {.note = &note}, report) != kTraces)
      state.SkipWithError("read failed");
  }
  state.SetBytesProcessed(state.iterations() * f.Size("shot.sg2"));
}
BENCHMARK(BM_ReadSeg2)->Unit(benchmark::kMillisecond);

// The timed body of the three SEG-Y benchmarks. Their files have the same size, 3,600 + 96 *
// 65,776 = 6,318,096 bytes, so their byte rates compare directly as well.
void ReadSegy(benchmark::State& state, const char* name) {
  Fixture& f = Shared();
  for (auto _ : state) {
    CSeg2File file;
    // Set inside the loop, because each round makes a new reader.
    file.b_write_read_logs = 0;
    CReadReport report;
    if (file.OpenSegyFile(f.Path(name), f.rows.data(), f.headers.data(), 0, 0, 0, report) != kTraces)
      state.SkipWithError("read failed");
  }
  state.SetBytesProcessed(state.iterations() * f.Size(name));
}
void BM_ReadSegyIeeeBigEndian(benchmark::State& state) { ReadSegy(state, "ieee_be.sgy"); }
void BM_ReadSegyIeeeLittleEndian(benchmark::State& state) { ReadSegy(state, "ieee_le.sgy"); }
void BM_ReadSegyIbm(benchmark::State& state) { ReadSegy(state, "ibm_be.sgy"); }
BENCHMARK(BM_ReadSegyIeeeBigEndian)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSegyIeeeLittleEndian)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSegyIbm)->Unit(benchmark::kMillisecond);

void BM_Read8hd(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    CSeg2File file;
    CReadReport report;
    if (file.Open8hdFile(f.Path("shot.8hd"), f.rows.data(), f.headers.data(), 0, 1, report) != kTraces)
      state.SkipWithError("read failed");
  }
  // The rate counts this format's own file size, so against the other formats the time per round
  // is the fairer measure.
  state.SetBytesProcessed(state.iterations() * f.Size("shot.8hd"));
}
BENCHMARK(BM_Read8hd)->Unit(benchmark::kMillisecond);

// The argument: threads parsing the rows (0: as many as the processor runs).
void BM_ReadTextColumns(benchmark::State& state) {
  Fixture& f = Shared();
  const int threads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    CSeg2File file;
    CReadReport report;
    if (file.OpenTextColumnsFile(f.Path("shot.txt"), f.rows.data(), f.headers.data(), 0, report, threads) != kTraces)
      state.SkipWithError("read failed");
  }
  state.SetBytesProcessed(state.iterations() * f.Size("shot.txt"));
}
// Wall-clock time is used because the CPU time of the calling thread would leave out the work of
// the other parsing threads.
BENCHMARK(BM_ReadTextColumns)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
