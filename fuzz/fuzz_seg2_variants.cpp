// libFuzzer target of the Tamsel 20-bit and the 32-bit integer SEG-2
// readers: every input is put in a file of memory and read by both into
// scratch, as new data and behind most of the store; a refused file leaves
// nothing behind, a file read gives rows no longer than the store's.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/header.h"
#include "core/read_report.h"
#include "core/record_values.h"
#include "formats/common/position_limits.h"
#include "formats/seg2/seg2_recorder_variants.h"
#include "platform/files/file.h"

#include "fuzz_store.h"

namespace {

constexpr int kTraces = 16;
constexpr int kSamples = 2048;

void Check(bool read, const seg2::CVariantTraces& out, int room) {
  if (!read) {
    if (!out.rows.empty()) std::abort();
    return;
  }
  if (out.rows.empty() || static_cast<int>(out.rows.size()) > room || out.samples > kSamples) std::abort();
  for (const auto& row : out.rows)
    if (static_cast<int>(row.size()) > kSamples) std::abort();
  // The keywords' values are within their fields: an interval the program
  // samples at (or none), positions a header holds, component codes.
  if (out.intervalS != 0.0 &&
      !(out.intervalS >= kMinSamplingMicroseconds * 1.0e-6 && out.intervalS <= kMaxSamplingMicroseconds * 1.0e-6))
    std::abort();
  for (const auto* values : {&out.source, &out.receiver})
    for (float v : *values)
      if (!(std::fabs(v) <= kMaxPositionMetres)) std::abort();
  for (int c : out.component)
    if (!IsComponentCode(c)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static SilentUiInstalled silent;
  static MemoryFile memory("seg2v");
  platform::CFile file;
  if (!memory.FillAndOpen(bytes, size, file)) return 0;
  for (int first : {0, kTraces - 2}) {
    seg2::CVariantTraces out;
    CReadReport report;
    Check(seg2::ReadTamselSeg2(file, memory.path(), first, kTraces, kSamples, out, report), out, kTraces - first);
  }
  seg2::CVariantTraces out;
  CReadReport report;
  Check(seg2::ReadSeg2IntegerData(file, memory.path(), kTraces, kSamples, out, report), out, kTraces);
  return 0;
}
