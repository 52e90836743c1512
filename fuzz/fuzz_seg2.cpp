// libFuzzer target of the SEG-2 reader: every input is read from memory
// into a small trace store; the reader must refuse what it cannot read
// without touching memory beyond its rows.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/header.h"
#include "core/trace_store.h"
#include "formats/seg2_file.h"
#include "platform/headless_ui.h"
#include "platform/ui.h"

namespace {

// Message boxes answer their default button unseen; dialogs are cancelled.
struct SilentUi : platform::HeadlessUi {
  SilentUi() : HeadlessUi(true) {}
};

constexpr int kTraces = 16;
constexpr int kSamples = 2048;

struct Store {
  Store() : data(kTraces, std::vector<float>(kSamples)), headers(kTraces), xy(kTraces) {
    for (auto& r : data) rows.push_back(r.data());
    platform::SetUi(&ui);
    g_TraceStore.nMaxTraces = kTraces;
    g_TraceStore.nMaxSamples = kSamples;
  }
  SilentUi ui;
  std::vector<std::vector<float>> data;
  std::vector<float*> rows;
  std::vector<CHeader> headers;
  std::vector<CHeaderXY> xy;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static Store store;
  CSeg2File seg2;
  std::string note;
  CRecordInfo info;
  // Read as new data, and appended behind half the store with decimation.
  seg2.ReadSeg2FromMemory(bytes, size, store.rows.data(), store.headers.data(), 0, 1, store.xy.data(), note, info);
  seg2.ReadSeg2FromMemory(bytes, size, store.rows.data(), store.headers.data(), kTraces / 2, 3, store.xy.data(), note,
                          info);
  return 0;
}
