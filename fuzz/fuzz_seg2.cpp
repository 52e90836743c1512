// libFuzzer target of the SEG-2 reader: every input is put in a file of
// memory and read through the program's own read of an open file into a
// small trace store; the reader must refuse what it cannot read without
// touching memory beyond its rows, and what it reads and the entry check
// passes is drawn.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/arrays.h"
#include "core/header.h"
#include "core/read_report.h"
#include "core/store/trace_store.h"
#include "formats/seg2/seg2_file.h"
#include "platform/files/file.h"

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
  static MemoryFile memory("seg2");
  platform::CFile file;
  if (!memory.FillAndOpen(bytes, size, file)) return 0;
  CSeg2File seg2;
  std::string note;
  CRecordInfo info;
  CReadReport report;
  // Read as new data, and appended behind half the store with decimation;
  // each record read is drawn.
  store.Paint(seg2.ReadSeg2(file, store.rows.data(), store.headers.data(),
                            {.coordinates = store.xy.data(), .note = &note, .info = &info}, report));
  const int appended = seg2.ReadSeg2(
      file, store.rows.data(), store.headers.data(),
      {.first = kTraces / 2, .step = 3, .coordinates = store.xy.data(), .note = &note, .info = &info}, report);
  if (appended > 0) store.Paint(kTraces / 2 + appended);
  // As a file list scans its files: the descriptors only.
  seg2.ReadSeg2(file, nullptr, store.headers.data(),
                {.headersOnly = true, .coordinates = store.xy.data(), .info = &info}, report);
  // As a first open reads: rows newly allocated (a block of its own, none
  // of it in memory yet), the peaks found on the way.
  float** fresh = AllocFloatMatrix(0, kTraces - 1, 0, kFreshColumns - 1);
  CSeg2File first;
  first.m_bFindPeaks = true;
  first.ReadSeg2(file, fresh, store.headers.data(), {.coordinates = store.xy.data(), .note = &note, .info = &info},
                 report);
  FreeFloatMatrix(fresh, 0, kTraces - 1, 0, kFreshColumns - 1);
  return 0;
}
