// libFuzzer target of the GPR readers (.dzt files and the partner
// maker's radar text export): every input is written to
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
#include "formats/radar/gpr_radar_read.h"
#include "formats/seg2/seg2_file.h"
#include "platform/paths.h"

#include "fuzz_store.h"

namespace {

constexpr int kTraces = 16;
constexpr int kSamples = 2048;

struct Store : FuzzStore<kTraces, kSamples> {
  MemoryFile input{"dzt"};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static Store store;
  if (!store.input.Fill(bytes, size)) return 0;
  CSeg2File seg2;
  float** rows = store.rows.data();
  CHeader* headers = store.headers.data();
  CReadReport ignored;
  store.Paint(seg2.OpenDztFile(store.input.path(), rows, 0, headers, ignored));
  seg2.OpenDztFile(store.input.path(), rows, kTraces - 3, headers, ignored);
  CRadarRead radar;
  int samples = 0, scans = 0;
  float interval = 0.0f;
  radar.ReadRadarTextPath(store.input.path(), samples, interval, scans, rows, ignored);
  return 0;
}
