/*
 * Copies parsed traces from the scratch set to the caller's arrays, and gives the readers the
 * store's remaining room and positioned reads in which a failed seek counts as 0 bytes.
 */
#include "formats/recorders/recorder_traces.h"

#include <algorithm>
#include <cstring>

#include "core/store/trace_store.h"
#include "platform/files/file.h"

int CReadTraces::StoreInto(float** destRows, CHeader* destHeaders, int first) const {
  const int n = Count();
  for (int i = 0; i < n; ++i) {
    if (destRows && destRows[first + i] && !rows[i].empty())
      std::memcpy(destRows[first + i], rows[i].data(), rows[i].size() * sizeof(float));
    if (destHeaders) destHeaders[first + i] = headers[i];
  }
  return n;
}

namespace recorder {

CReadRoom ReadRoomFrom(int first) {
  CReadRoom room;
  // A negative first counts as 0, and one past the end leaves no room: 100 store traces with first
  // 120 give 0, not -20.
  room.traces = std::max(0, g_TraceStore.nMaxTraces - std::max(first, 0));
  room.samples = std::max(0, g_TraceStore.nMaxSamples);
  return room;
}

std::size_t ReadBytesAt(platform::CFile& file, std::int64_t offset, void* buffer, std::size_t n) {
  try {
    file.Seek(offset, platform::CFile::begin);
  } catch (const platform::CFileException&) {
    return 0;
  }
  return file.Read(buffer, n);
}

std::int64_t FileLength(platform::CFile& file) {
  try {
    return file.GetLength();
  } catch (const platform::CFileException&) {
    return -1;
  }
}

}  // namespace recorder
