// libFuzzer target of the 8-header readers: every input is written to a file
// in memory and opened as the program opens it, into a small trace store as
// the current binary layout (new and appended with sample skipping) and as
// the text form; the readers must refuse what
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

struct Store : FuzzStore<kTraces, kSamples> {
  MemoryFile input{"8hd"};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static Store store;
  if (!store.input.Fill(bytes, size)) return 0;
  const std::string& path = store.input.path();
  CSeg2File file;
  CReadReport report;  // what the reader says is not shown
  store.Paint(file.Open8hdFile(path, store.rows.data(), store.headers.data(), 0, 1, report));
  const int appended = file.Open8hdFile(path, store.rows.data(), store.headers.data(), kTraces / 2, 3, report);
  if (appended > 0) store.Paint(kTraces / 2 + appended);
  store.Paint(file.Read8hdTextFile(path, store.rows.data(), store.headers.data(), 3, report));
  return 0;
}
