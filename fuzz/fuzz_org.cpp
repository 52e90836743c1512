// libFuzzer target of the partner maker's recorder readers (.ORG 417 and
// 417f/RL, SEG1, velocity and suspension logs): every input is written to
// a file in memory and read into a small trace store as new data and behind
// most of it; the readers must refuse what they cannot read without
// touching memory beyond the rows.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/header.h"
#include "core/read_report.h"
#include "core/store/trace_store.h"
#include "formats/seg2/seg2_file.h"

#include "fuzz_store.h"

namespace {

constexpr int kTraces = 16;
constexpr int kSamples = 2048;

struct Store : FuzzStore<kTraces, kSamples> {
  MemoryFile input{"org"};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static Store store;
  if (!store.input.Fill(bytes, size)) return 0;
  CSeg2File seg2;
  float** rows = store.rows.data();
  CHeader* headers = store.headers.data();
  // Read as new data (drawn when the entry check passes) and appended.
  for (int first : {0, kTraces - 3}) {
    auto taken = [&](int n) {
      if (first == 0) store.Paint(n);
    };
    CReadReport ignored;
    taken(seg2.OpenOrgFile(store.input.path(), rows, headers, first, ignored));
    taken(seg2.OpenSeg1File(store.input.path(), rows, headers, first, ignored));
    taken(seg2.OpenVelocityLogFile(store.input.path(), rows, headers, first, ignored));
    taken(seg2.OpenSuspensionFile(store.input.path(), rows, headers, 0, first, ignored));
  }
  seg2.OpenOrgHeaders(store.input.path(), headers);
  CReadReport ignored;
  seg2.OpenSuspensionHeaders(store.input.path(), headers, 0, ignored);
  return 0;
}
