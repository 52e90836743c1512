// libFuzzer target of the 8-header readers: every input is read from memory
// into a small trace store as the current binary layout (new and appended
// with sample skipping) and as the text form; the readers must refuse what
// they cannot read without touching memory beyond their rows; what they
// read and the entry check passes is drawn.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/header.h"
#include "core/store/trace_store.h"
#include "core/read_report.h"
#include "formats/seg2/seg2_file.h"

#include "fuzz_store.h"

namespace {

constexpr int kTraces = 16;
constexpr int kSamples = 512;

using Store = FuzzStore<kTraces, kSamples>;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static Store store;
  CSeg2File file;
  CReadReport report;  // what the reader says is not shown
  store.Paint(file.Read8hdFromMemory(bytes, size, store.rows.data(), store.headers.data(), 0, 1, report));
  const int appended =
      file.Read8hdFromMemory(bytes, size, store.rows.data(), store.headers.data(), kTraces / 2, 3, report);
  if (appended > 0) store.Paint(kTraces / 2 + appended);
  store.Paint(file.Read8hdTextFromMemory(reinterpret_cast<const char*>(bytes), size, store.rows.data(),
                                         store.headers.data(), 3, report));
  return 0;
}
