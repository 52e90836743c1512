// libFuzzer target of the SEG-2 reader: every input is read from memory
// into a small trace store; the reader must refuse what it cannot read
// without touching memory beyond its rows, and what it reads and the entry
// check passes is drawn.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/arrays.h"
#include "core/header.h"
#include "core/store/trace_store.h"
#include "formats/seg2/seg2_file.h"

#include "fuzz_store.h"

namespace {

constexpr int kTraces = 16;
constexpr int kSamples = 2048;
// Rows longer than the store's capacity, so that they are mapped anew for
// every input; the reader fills at most kSamples of each.
constexpr int kFreshColumns = 16384;

struct Store : FuzzStore<kTraces, kSamples> {
  std::vector<CHeaderXY> xy = std::vector<CHeaderXY>(kTraces);
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static Store store;
  CSeg2File seg2;
  std::string note;
  CRecordInfo info;
  // Read as new data, and appended behind half the store with decimation;
  // each record read is drawn.
  store.Paint(
      seg2.ReadSeg2FromMemory(bytes, size, store.rows.data(), store.headers.data(), 0, 1, store.xy.data(), note, info));
  const int appended = seg2.ReadSeg2FromMemory(bytes, size, store.rows.data(), store.headers.data(), kTraces / 2, 3,
                                               store.xy.data(), note, info);
  if (appended > 0) store.Paint(kTraces / 2 + appended);
  // As a first open reads: rows newly allocated (a block of its own, none
  // of it in memory yet), the peaks found on the way.
  float** fresh = AllocFloatMatrix(0, kTraces - 1, 0, kFreshColumns - 1);
  CSeg2File first;
  first.m_bFindPeaks = true;
  first.ReadSeg2FromMemory(bytes, size, fresh, store.headers.data(), 0, 1, store.xy.data(), note, info);
  FreeFloatMatrix(fresh, 0, kTraces - 1, 0, kFreshColumns - 1);
  return 0;
}
