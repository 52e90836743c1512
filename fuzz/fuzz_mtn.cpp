// libFuzzer target of the microtremor recorder reader: every input is read
// from memory with a few start records and skip counts into short rows; the
// reader must refuse what is not a recorder file and never write past the
// rows it is given.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "filelist/recorders/oska_import_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  constexpr int kSamples = 64;
  static std::vector<float> x(kSamples), y(kSamples), z(kSamples);
  const int starts[] = {0, 1, 63, 1 << 20};
  const int skips[] = {0, 1, 7};
  for (int start : starts)
    for (int skip : skips) {
      COskaInfoHeaderEx header;
      CMTOskaInportFile::ReadFromMemory(bytes, size, header, x.data(), y.data(), z.data(), kSamples, start, skip);
    }
  return 0;
}
