// Writing a waveform file back in its own format: the traces (changed by
// the program) go out as SEG-2 or 8-header, and a SEG-2 file keeps what
// the traces in memory do not carry (its acquisition time, its note and
// the coordinates of its traces), so that a rewrite changes only what the
// command changed.
#include <algorithm>
#include <string>
#include <vector>

#include "core/header.h"
#include "core/trace_store.h"
#include "formats/seg2/seg2_file.h"
#include "platform/file.h"

int CSeg2File::RewriteWaveformFile(int type, const std::string& original, const std::string& output, float** rows,
                                   const CHeader* headers, int count, const CHeaderXY* coordinates) {
  if (type == kFile8hd) return Write8hdFile(output, rows, headers, count);
  if (type != kFileSeg2) return 0;
  const std::size_t capacity = static_cast<std::size_t>(std::max({g_TraceStore.nMaxTraces, count, 1}));
  std::vector<CHeader> described(capacity);
  std::vector<CHeaderXY> kept(capacity);
  CRecordInfo info;
  std::string note = "TIMEDOMAIN";
  platform::CFile file;
  // A file that cannot be read again keeps nothing more than the traces
  // carry (its time then becomes the time of the rewrite).
  if (file.Open(original, platform::CFile::modeRead)) ReadSeg2Headers(file, described.data(), 0, kept.data(), info, &note);
  return WriteSeg2FileWithRecord(output, rows, headers, count, 4, 1.0f, coordinates ? coordinates : kept.data(), note,
                                 info);
}
