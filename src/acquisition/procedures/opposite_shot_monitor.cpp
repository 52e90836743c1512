/*
 * Reads a stored downhole shot in two passes, headers first to learn how many traces there are,
 * then the samples into local buffers. The trace store is changed only after the monitor channel
 * is known to have been read, so every earlier return leaves it as it was.
 */
#include "acquisition/procedures/opposite_shot_monitor.h"

#include <algorithm>
#include <string>
#include <vector>

#include "acquisition/procedures/downhole_procedures.h"
#include "core/header.h"
#include "core/read_report.h"
#include "core/store/trace_rows.h"
#include "core/store/trace_store.h"
#include "filelist/group/file_list.h"
#include "formats/seg2/seg2_file.h"
#include "platform/files/file.h"

int PlaceOppositeShotMonitorTrace(const CKVDProcedure* procedure, const CFileGroup& group, CTraceStore& store,
                                  int traces) {
  const auto* line = dynamic_cast<const CKVDProcedureDownhole*>(procedure);
  // The cast also gives null for a null procedure. The row index counts from 0: with nMaxTraces
  // 24, the last row that can be filled is 23.
  if (!line || traces < 0 || traces >= store.nMaxTraces || store.nMaxSamples < 1) return 0;
  const float depth = line->GetDepth();
  std::string file;
  int channel = -1;
  if (line->GetDirection() == CKVDProcedureDownhole::kLeft && line->HasRightShotAt(depth) == 1) {
    file = line->GetRightShotFile();
    channel = group.i_monitor_channel_Right;
  } else if (line->GetDirection() == CKVDProcedureDownhole::kRight && line->HasLeftShotAt(depth) == 1) {
    file = line->GetLeftShotFile();
    channel = group.i_monitor_channel_left;
  }
  if (file.empty() || channel < 0) return 0;

  platform::CFile input;
  if (!input.Open(file, platform::CFile::modeRead)) return 0;
  CSeg2File seg2;
  std::vector<CHeader> headers(static_cast<std::size_t>(store.nMaxTraces));
  std::vector<CHeaderXY> coordinates(static_cast<std::size_t>(store.nMaxTraces));
  CReadReport report;
  const int described = seg2.ReadSeg2(input, nullptr, headers.data(), {.headersOnly = true}, report);
  report.Show();
  if (channel >= described) return 0;
  // Rows of the store's length for the traces the file holds.
  const std::size_t length = static_cast<std::size_t>(store.nMaxSamples) + 1;
  // Zero filling leaves 0 in any sample the reader does not write. Each row has the same length as
  // the copy into the store below.
  std::vector<float> samples(static_cast<std::size_t>(described) * length, 0.0f);
  std::vector<float*> rows(static_cast<std::size_t>(described));
  for (int i = 0; i < described; ++i) rows[static_cast<std::size_t>(i)] = samples.data() + i * length;
  const int read = seg2.ReadSeg2(input, rows.data(), headers.data(), {.coordinates = coordinates.data()}, report);
  report.Show();
  // The second pass can give fewer traces than the first described, so the channel is checked
  // again.
  if (read <= channel) return 0;

  // A new trace: nothing of what its slot held stays; it has the samples,
  // the header and the coordinates of the file's trace.
  ClearTraceRowValues(traces, traces + 1);
  std::copy_n(rows[static_cast<std::size_t>(channel)], length, store.ppData[traces]);
  CHeader header = headers[static_cast<std::size_t>(channel)];
  header.i_component = 2;
  store.pHeaders[traces] = header;
  if (store.pHeadersXY) store.pHeadersXY[traces] = coordinates[static_cast<std::size_t>(channel)];
  return 1;
}
