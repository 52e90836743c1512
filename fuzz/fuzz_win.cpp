// libFuzzer target of the WIN reader: every input is read from memory with
// each channel count and selection mode into a small trace store, and
// walked by the sample counter; the reader must refuse what it cannot read
// without touching memory beyond its rows.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/header.h"
#include "core/read_report.h"
#include "core/store/trace_store.h"
#include "formats/win/win_file_reader.h"

#include "fuzz_store.h"

namespace {

constexpr int kTraces = 8;
constexpr int kSamples = 1500;

using Store = FuzzStore<kTraces, kSamples>;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static Store store;
  CWinFileReader reader;
  for (int n = 1; n <= 6; ++n) {
    for (int mode = 0; mode <= 2; ++mode) {
      CReadReport ignored;
      const int read = reader.ReadWinFromMemory(bytes, size, n, 1.0f, store.rows.data(), store.headers.data(),
                                                mode == 2 ? 5 : 0, mode, ignored);
      if (n == 3 && mode == 0) store.Paint(read);  // three channels from the first, as File > Open reads
    }
    reader.CountWinSamplesInMemory(bytes, size, n, store.headers.data());
  }
  return 0;
}
