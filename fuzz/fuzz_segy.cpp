// libFuzzer target of the SEG-Y and SU readers: every input is written to a
// file in memory and opened as the program opens it, into a small trace
// store as a SEG-Y file (new and appended) and as an SU file with and
// without file header; the readers must refuse what they cannot read
// without touching memory beyond their rows.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/header.h"
#include "core/read_report.h"
#include "core/store/trace_store.h"
#include "formats/seg2/seg2_file.h"

#include "fuzz_store.h"

namespace {

constexpr int kTraces = 16;
constexpr int kSamples = 512;

// The readers ask whether to save every gather as a SEG-2 file as well; the
// target declines, so that it fuzzes the reading and not the disk.
struct DecliningUi : SilentUi {
  int MessageBox(const std::string& text, const std::string& caption, unsigned style) override {
    if ((style & 0xF) == platform::MB_YESNO) return platform::IDNO;
    return SilentUi::MessageBox(text, caption, style);
  }
};

struct Store : FuzzStore<kTraces, kSamples> {
  Store() { platform::SetUi(&declining); }
  DecliningUi declining;
  MemoryFile input{"segy"};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static Store store;
  if (!store.input.Fill(bytes, size)) return 0;
  const std::string& path = store.input.path();
  CSeg2File file;
  file.b_write_read_logs = 0;
  CReadReport report;  // what the reader says is not shown
  store.Paint(file.OpenSegyFile(path, store.rows.data(), store.headers.data(), 0, 0, 0, report));
  file.OpenSegyFile(path, store.rows.data(), store.headers.data(), 0, kTraces - 3, 0, report);
  store.Paint(file.OpenSuFile(path, store.rows.data(), store.headers.data(), 0, 0, 0, 0, 0.0f, report));
  file.OpenSuFile(path, store.rows.data(), store.headers.data(), 0, 1, 5, 100, 1.0f, report);
  return 0;
}
