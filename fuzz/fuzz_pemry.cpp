// libFuzzer target of the reader of Pemry's files: every input is read
// from memory into a small trace store; traces and samples are bounded by
// the capacity and the bytes present.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/header.h"
#include "core/read_report.h"
#include "core/store/trace_store.h"
#include "formats/recorders/instruments/pemry_file.h"
#include "platform/headless_ui.h"
#include "platform/ui.h"

#include "fuzz_store.h"

namespace {

constexpr int kTraces = 8;
constexpr int kSamples = 512;

struct Store {
  Store() : data(kTraces, std::vector<float>(kSamples)) {
    for (auto& r : data) rows.push_back(r.data());
    platform::SetUi(&ui);
  }
  SilentUi ui;
  std::vector<std::vector<float>> data;
  std::vector<float*> rows;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static Store store;
  int m = 0, n = 0;
  float interval = 0.0f;
  CReadReport report;
  ReadPemryBytes(bytes, size, m, interval, n, store.rows.data(), kTraces, kSamples, report);
  return 0;
}
