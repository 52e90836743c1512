// libFuzzer target of the Hioki memory-recorder readers: every input is
// read as an 8840, an 8826-family and an 8860-family file from memory; the
// readers must bound channels, samples, header blocks and offsets by the
// capacity and the bytes present. The first byte chooses the number of
// header blocks given back by the question of the 8826 reader.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/header.h"
#include "core/read_report.h"
#include "core/store/trace_store.h"
#include "formats/recorders/hioki/hioki_file.h"
#include "platform/headless_ui.h"
#include "platform/ui.h"

#include "fuzz_store.h"

namespace {

constexpr int kTraces = 8;
constexpr int kSamples = 1024;

struct Quiet {
  Quiet() { platform::SetUi(&ui); }
  SilentUi ui;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static Quiet quiet;
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  imports::CLogFile log;  // not opened: nothing is written
  const unsigned answer = size > 0 ? bytes[0] : 0;
  auto confirm = [&](unsigned& blocks, unsigned, int) {
    if (answer & 1) blocks = answer >> 1;
    return true;
  };
  hioki::CHiokiRecord a, b, c;
  CReadReport ignored;
  hioki::Read8840Bytes(text, kTraces, kSamples, a, log, ignored);
  hioki::Read8826Bytes(text, kTraces, kSamples, confirm, b, log, ignored);
  hioki::Read8860Bytes(text, kTraces, kSamples, c, log, ignored);
  return 0;
}
