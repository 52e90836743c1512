#pragma once
// The samples of one trace written back into the file they were read from:
// a patch of the trace's own data block, never a new encoding of what
// memory holds. A sample memory holds as the file gives it keeps its bytes;
// a sample of the opposite sign takes the file's own word negated (exact
// in every format, whatever the floats in memory can hold); any other
// value is encoded in the trace's own format and byte order when it fits
// it exactly, and the whole trace becomes 32-bit floats (said) when a
// value does not. Samples the file holds beyond those memory held are kept
// when memory still holds the file's own samples, negated with them when
// memory holds the trace reversed, and otherwise the patch is refused:
// they would be lost or left unchanged beside changed ones.
#include <cstddef>
#include <cstdint>
#include <string>

namespace seg2 {

// A trace's data block as the file holds it.
struct CTraceData {
  const unsigned char* bytes = nullptr;
  std::size_t size = 0;       // bytes of the block the file holds
  int format = 0;             // SEG-2 data format code
  bool bigEndian = false;
  float scale = 1.0f;         // what integer samples were read with
  std::uint64_t samples = 0;  // samples the trace counts
};

struct CPatchedSamples {
  bool same = false;           // the block stays as it is
  bool refused = false;        // reason says why
  bool becameFloat = false;    // values no longer fit the format: 32-bit floats
  std::string bytes;           // the new block (same: empty)
  int format = 0;
  std::uint64_t samples = 0;
  std::string reason;
};

// The trace's block after memory's samples row[0 .. count - 1]; held: how
// many samples the read took from the file (memory held the first `held`).
CPatchedSamples PatchSamples(const CTraceData& file, const float* row, int count, int held);

// Samples as 32-bit floats in a byte order (a trace that is not the
// file's, or one whose values no longer fit its format).
std::string FloatSamples(const float* row, int count, bool bigEndian);

// The name of a data format in messages ("16-bit integers" ...).
const char* FormatName(int format);

}  // namespace seg2
