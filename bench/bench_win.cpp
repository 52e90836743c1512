// WIN decoding of one hour of three channels at 100 Hz from memory and from
// a file, for each sample size code; bytes per second are the file's bytes.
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
#include "formats/win/win_file_reader.h"
#include "platform/headless_ui.h"
#include "platform/ui.h"

namespace {

constexpr int kChannels = 3;
constexpr int kRate = 100;
constexpr int kSeconds = 3600;
constexpr int kSamples = kRate * kSeconds;

// Message boxes answer their default button unseen; dialogs are cancelled.
struct SilentUi : platform::HeadlessUi {
  SilentUi() : HeadlessUi(true) {}
};

// Appends the low `bytes` bytes of v, most significant first. Signed values come in cast to
// unsigned, so their two's complement survives the cut: -2 in one byte becomes 0xFE. `bytes` may
// be 1 to 4, the width of v.
void PutBE(std::string& b, std::uint32_t v, int bytes) {
  for (int k = bytes - 1; k >= 0; --k) b.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
}

// One hour of a noisy signal whose differences fit the size code.
std::string WinHour(int sizeCode) {
  // The largest step must fit the stored difference: 7 for four signed bits (-8 to 7), 120 for one
  // byte, 30000 for two bytes and also used for four.
  const int limit = sizeCode == 0 ? 7 : sizeCode == 1 ? 120 : 30000;
  std::string file;
  std::vector<std::int32_t> v(kRate);
  std::int32_t last[kChannels] = {0, 0, 0};
  unsigned seed = 12345;
  for (int s = 0; s < kSeconds; ++s) {
    std::string body;
    for (int c = 0; c < kChannels; ++c) {
      for (int i = 0; i < kRate; ++i) {
        // The fixed seed and the unsigned wraparound give the same signal on every run. With limit
        // 7 the remainder is 0 to 14, so the step is -7 to 7.
        seed = seed * 1103515245u + 12345u;
        const int step = static_cast<int>((seed >> 16) % (2 * limit + 1)) - limit;
        last[c] += (i == 0 && s == 0) ? 0 : step;
        v[i] = last[c];
      }
      // Channel in the upper 16 bits, size code in the next four, sample count in the low 12, so
      // kRate must stay below 4096. Channel 2 with code 1 gives 0x00021064.
      PutBE(body, (static_cast<std::uint32_t>(c) << 16) | (static_cast<std::uint32_t>(sizeCode) << 12) | kRate, 4);
      PutBE(body, static_cast<std::uint32_t>(v[0]), 4);
      if (sizeCode == 0) {
        // The 99 differences go two to a byte, the earlier one in the high half: 3 then -2 gives
        // 0x3E. At i = 99 no partner is left and the low half is zero, which makes 50 bytes.
        for (int i = 1; i < kRate; i += 2) {
          const int hi = (v[i] - v[i - 1]) & 0xF;
          const int lo = i + 1 < kRate ? (v[i + 1] - v[i]) & 0xF : 0;
          body.push_back(static_cast<char>((hi << 4) | lo));
        }
      } else {
        for (int i = 1; i < kRate; ++i) PutBE(body, static_cast<std::uint32_t>(v[i] - v[i - 1]), sizeCode);
      }
    }
    // The length counts its own four bytes and the six that follow, hence 10. For code 1 the body
    // is 3 * (4 + 4 + 99) = 321 bytes and the length 331.
    PutBE(file, static_cast<std::uint32_t>(10 + body.size()), 4);
    for (int k = 0; k < 6; ++k) file.push_back(static_cast<char>(0x10 + k));
    file += body;
  }
  return file;
}

struct Store {
  Store() : headers(kChannels) {
    platform::SetUi(&ui);
    AllocateProgramStore(kChannels, kSamples);
    rows = StoreRows(kChannels);
  }
  SilentUi ui;
  std::vector<float*> rows;  // the trace store's
  std::vector<CHeader> headers;
};

// Built at the first call and shared by both benchmarks, so the allocation stays outside their
// timed loops.
Store& TheStore() {
  static Store store;
  return store;
}

void BM_WinDecodeHour(benchmark::State& state) {
  Store& store = TheStore();
  const std::string file = WinHour(static_cast<int>(state.range(0)));
  CWinFileReader reader;
  CReadReport report;
  for (auto _ : state) {
    const int n = reader.ReadWinFromMemory(file.data(), file.size(), kChannels, 1.0f, store.rows.data(),
                                           store.headers.data(), 0, 0, report);
    // Checking the last channel's sample count catches a decode that stops before the full 360000
    // samples.
    if (n != kChannels || store.headers[2].i_samples != kSamples) state.SkipWithError("reading failed");
    benchmark::DoNotOptimize(store.rows[2][kSamples - 1]);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(file.size()));
  state.counters["file_MB"] = static_cast<double>(file.size()) / 1e6;
}
BENCHMARK(BM_WinDecodeHour)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_WinReadHourFile(benchmark::State& state) {
  Store& store = TheStore();
  const std::string file = WinHour(1);
  // The process id keeps runs at the same time from overwriting each other's file.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("marlock-bench-win-" + std::to_string(::getpid()) + ".win")).string();
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
  }
  CWinFileReader reader;
  CReadReport report;
  for (auto _ : state) {
    if (reader.ReadWinFile(path, kChannels, 1.0f, store.rows.data(), store.headers.data(), 0, 0, report) != kChannels)
      state.SkipWithError("reading failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(file.size()));
  std::remove(path.c_str());
}
BENCHMARK(BM_WinReadHourFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
