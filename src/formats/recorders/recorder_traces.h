#pragma once
// Traces a reader has parsed but not yet stored: the readers of the
// recorder, logger and radar formats read the whole record into this
// scratch set first and write the destination rows and headers only when
// the read succeeded, so a refused or damaged file leaves the traces in
// memory as they were. Rows are never longer than the trace store's
// nMaxSamples.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/header.h"

namespace platform {
class CFile;
}

class CReadTraces {
 public:
  int Count() const { return static_cast<int>(rows.size()); }
  void Clear() {
    headers.clear();
    rows.clear();
  }
  // Copies trace i into rows[first + i] (its samples) and headers[first + i]
  // for every trace; either destination may be null. Returns Count().
  int StoreInto(float** destRows, CHeader* destHeaders, int first) const;

  std::vector<CHeader> headers;
  std::vector<std::vector<float>> rows;
};

namespace recorder {

// What the trace store can still take behind `first`.
struct CReadRoom {
  int traces = 0;   // nMaxTraces - first, at least 0
  int samples = 0;  // nMaxSamples
};
CReadRoom ReadRoomFrom(int first);

// Reads up to n bytes at offset; returns the number read (0 when the seek fails).
std::size_t ReadBytesAt(platform::CFile& file, std::int64_t offset, void* buffer, std::size_t n);
// The length of the file, or -1.
std::int64_t FileLength(platform::CFile& file);

}  // namespace recorder
