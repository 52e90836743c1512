// libFuzzer target of the .mtd reader: every input is read as a file (in
// memory) into a small trace store; the reader must bound channels and
// samples by the capacity and the bytes present.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/header.h"
#include "core/read_report.h"
#include "core/store/trace_store.h"
#include "formats/recorders/data_loggers/mtd_file.h"
#include "platform/files/file.h"
#include "platform/headless_ui.h"
#include "platform/ui.h"

#include "fuzz_store.h"

namespace {

constexpr int kTraces = 8;
constexpr int kSamples = 1024;

struct Store : FuzzStore<kTraces, kSamples> {
  MemoryFile input{"mtd"};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static Store store;
  platform::CFile file;
  if (!store.input.FillAndOpen(bytes, size, file)) return 0;
  CReadReport ignored;
  store.Paint(ReadMtdFile(file, store.rows.data(), store.headers.data(), kTraces, kSamples, ignored));
  ReadMtdFile(file, store.rows.data(), store.headers.data(), 1, 100, ignored);
  return 0;
}
