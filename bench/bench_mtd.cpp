// The .mtd reader on a file of two channels of 9,999,999 samples (80 MB),
// from the file, and the text-value parsing of the text
// imports on 2,000,000 values.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/header.h"
#include "core/read_report.h"
#include "formats/recorders/data_loggers/mtd_file.h"
#include "formats/text/text_imports.h"
#include "platform/files/file.h"
#include "platform/headless_ui.h"
#include "platform/ui.h"

namespace {

constexpr int kChannels = 2;
constexpr int kSamples = 9999999;

// Message boxes answer their default button unseen; dialogs are cancelled.
struct SilentUi : platform::HeadlessUi {
  SilentUi() : HeadlessUi(true) {}
};

struct Fixture {
  // Each row has room for 10,000,000 samples, one more than kSamples, because the file is filled
  // up to whole blocks.
  Fixture() : data(kChannels, std::vector<float>(10000000)), headers(kChannels) {
    platform::SetUi(&ui);
    folder = std::filesystem::temp_directory_path() / ("marlock-bench-mtd-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    path = (folder / "record.mtd").string();
    // The header is 512 bytes of spaces with numbers written over them; each replacement is as
    // long as the text it replaces, so the later offsets and the total size stay put.
    std::string header(512, ' ');
    header.replace(28, 2, " 2");
    header.replace(33, 7, "9999999");
    header.replace(67, 5, "  100");
    bytes = header;
    // Rounded up to whole blocks of 128 samples: (9,999,999 + 127) / 128 = 78,125 groups, which
    // hold 10,000,000 samples a channel.
    const int groups = (kSamples + 127) / 128;
    bytes.reserve(512 + static_cast<std::size_t>(groups) * kChannels * 512);
    for (int g = 0; g < groups; ++g)
      for (int c = 0; c < kChannels; ++c)
        for (int k = 0; k < 128; ++k) {
          // A block of channel 0 is followed by one of channel 1. The largest value, 9,999,999 * 7
          // = 69,999,993, fits in 32 bits.
          const std::int32_t v = (g * 128 + k) * (c ? -3 : 7);
          // Low byte first, whatever the machine's own order: -3 is written as FD FF FF FF.
          for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<char>((v >> (8 * b)) & 0xFF));
        }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    // These point into data, which must not be resized afterwards.
    for (auto& r : data) rows.push_back(r.data());

    // The decimals are not padded, so the values vary in length: k = 0 gives -500.0 and k = 500
    // gives 0.15.
    for (int k = 0; k < 2000000; ++k) text += std::to_string(k % 1000 - 500) + "." + std::to_string(k % 97) + "\n";
  }
  ~Fixture() {
    std::error_code ec;
    // The error_code form reports a failure instead of throwing, which would end the program from
    // a destructor.
    std::filesystem::remove_all(folder, ec);
  }
  SilentUi ui;
  std::filesystem::path folder;
  std::string path;
  std::string bytes;
  std::string text;
  std::vector<std::vector<float>> data;
  std::vector<float*> rows;
  std::vector<CHeader> headers;
};

Fixture& Get() {
  static Fixture f;
  return f;
}

void BM_ReadMtdFile(benchmark::State& state) {
  Fixture& f = Get();
  for (auto _ : state) {
    // The file is opened anew in each pass, so reading starts at its beginning and the open is
    // part of the time.
    platform::CFile file;
    file.Open(f.path, platform::CFile::modeRead);
    CReadReport report;
    const int n = ReadMtdFile(file, f.rows.data(), f.headers.data(), kChannels, 10000000, report);
    // The count expected is that of the filled blocks, 10,000,000, not the 9,999,999 written in
    // the header.
    if (n != kChannels || f.headers[1].i_samples != 10000000) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(f.data[1][kSamples - 1]);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(f.bytes.size()));
}
BENCHMARK(BM_ReadMtdFile)->Unit(benchmark::kMillisecond);

void BM_ParseTextValues(benchmark::State& state) {
  Fixture& f = Get();
  for (auto _ : state) {
    imports::CScratchTraces traces;
    bool more = false;
    imports::CTextScanner scan(f.text);
    // Two traces of 1,000,000 values take up the 2,000,000 lines of the text, so index 999999
    // below is the last value.
    textimport::ReadValueTraces(scan, 1000000, 2, traces, more);
    if (traces.Count() != 2) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(traces.rows[1][999999]);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(f.text.size()));
}
BENCHMARK(BM_ParseTextValues)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
