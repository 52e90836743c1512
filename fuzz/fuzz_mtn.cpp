// libFuzzer target of the microtremor recorder reader: every input is read
// as a file (in memory) with a few start records and skip counts into short
// rows; the
// reader must refuse what is not a recorder file and never write past the
// rows it is given. A whole read from the first record becomes three
// traces as the open makes them and is drawn when the entry check passes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "filelist/recorders/oska_header.h"
#include "filelist/recorders/oska_import_file.h"
#include "filelist/recorders/waveform_set.h"

#include "fuzz_store.h"

namespace {

constexpr int kSamples = 64;

struct Store : FuzzStore<3, kSamples> {
  MemoryFile input{"mtn"};
  CMTOskaInportFile reader;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static Store store;
  if (!store.input.Fill(bytes, size)) return 0;
  float** rows = store.rows.data();
  const int starts[] = {0, 1, 63, 1 << 20};
  const int skips[] = {0, 1, 7};
  for (int start : starts)
    for (int skip : skips) {
      COskaInfoHeaderEx header;
      const int n = store.reader.ReadPath3(store.input.path(), header, rows[0], rows[1], rows[2], kSamples, start, skip);
      if (start != 0 || skip != 0 || n < 1) continue;
      for (int t = 0; t < 3; ++t)
        FillOskaTraceHeader(store.headers[t], t + 1, t + 1, GetSamplingTimeUs(header), n, 0);
      store.Paint(3);
    }
  return 0;
}
