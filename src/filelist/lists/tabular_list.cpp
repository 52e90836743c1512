// Read-only reports over the whole list, from the trace headers of each
// file: the distinct spacings of neighbouring receivers, the distinct
// distances of all receiver pairs, and the list as a table.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/globals.h"
#include "core/header.h"
#include "core/store/trace_store.h"
#include "core/utilities.h"
#include "filelist/group/file_list.h"
#include "filelist/group/group_helpers.h"
#include "filelist/lists/list_file_writer.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace tabular_list_detail {

// The collected spacings copied out: returns how many were copied.
int CopyOut(const std::vector<float>& list, int count, float* out, int capacity) {
  // A negative capacity counts as 0. With a null out nothing is copied, but the count, still
  // limited by capacity, is returned.
  const int n = std::clamp(count, 0, std::max(capacity, 0));
  if (out) std::copy(list.begin(), list.begin() + n, out);
  return n;
}

}  // namespace tabular_list_detail

// Compares each trace with the one before it in the same file, so no spacing is formed across two
// files.
int CFileGroup::CollectAdjacentReceiverSpacings(float* out, int capacity, float tolerance) {
  namespace d = tabular_list_detail;
  // At least one element, so that data() points to a real header even when nMaxTraces is 0.
  std::vector<CHeader> headers(static_cast<std::size_t>(std::max(g_TraceStore.nMaxTraces, 1)));
  std::vector<float> list(static_cast<std::size_t>(kMaxReceiverSpacings));
  int count = 0;
  for (int f = 0; f < nFiles; ++f) {
    const int n = std::min(ReadGroupFileHeaders(headers.data(), f), static_cast<int>(headers.size()));
    // InsertSortedUniqueFloat is not told the size of the list; the test on count keeps it inside
    // the kMaxReceiverSpacings elements.
    for (int t = 1; t < n && count < kMaxReceiverSpacings; ++t) {
      // Receiver positions are whole centimetres: 200 followed by 450 gives 2.5 m, and the sign is
      // dropped. Traces at the same position give no spacing.
      const int delta = headers[t].i_receiver - headers[t - 1].i_receiver;
      if (delta != 0) InsertSortedUniqueFloat(count, list.data(), std::fabs(CmToMetres(delta)), tolerance);
    }
  }
  return d::CopyOut(list, count, out, capacity);
}

// Takes every pair of traces within a file, n(n-1)/2 of them: 24 traces make 276 pairs. The list
// is also logged, and a log that cannot be written shows a message without changing the result.
int CFileGroup::CollectReceiverPairSpacings(float* out, int capacity, float tolerancePercent) {
  namespace d = tabular_list_detail;
  std::vector<CHeader> headers(static_cast<std::size_t>(std::max(g_TraceStore.nMaxTraces, 1)));
  std::vector<float> list(static_cast<std::size_t>(kMaxReceiverSpacings));
  int count = 0;
  // The caller gives percent, the insertion takes a fraction: 5 becomes 0.05.
  const float tolerance = tolerancePercent / 100.0f;
  for (int f = 0; f < nFiles; ++f) {
    const int n = std::min(ReadGroupFileHeaders(headers.data(), f), static_cast<int>(headers.size()));
    for (int j = 0; j < n; ++j)
      for (int k = j + 1; k < n; ++k) {
        const int delta = headers[k].i_receiver - headers[j].i_receiver;
        if (delta != 0)
          InsertSortedUniqueFloatRel(&count, list.data(), std::fabs(CmToMetres(delta)), tolerance,
                                     kMaxReceiverSpacings);
      }
  }
  // The log holds the full list, before CopyOut shortens it to the caller's capacity.
  std::string text = platform::Format("%d\n", count);
  for (int k = 0; k < count; ++k)
    text += platform::Format("%d %f\n", static_cast<int>(k), static_cast<double>(list[k]));
  std::string error;
  // A log of the check, among the program's logs.
  if (!WriteListFile(platform::LogPath("CheckReceiverSpacing.txt"), text, &error))
    platform::AfxMessageBox(error);
  return d::CopyOut(list, count, out, capacity);
}

// Builds the whole table in UTF-8, one row per file, and converts it to CP932 when it is written.
// Returns 1 when saved, 0 after a message.
int CFileList::SaveTabularList(const std::string& path) {
  std::string text = Tr("FileName\tSourceLocation(m)\tFirstReceiverLocation(m)\tLastReceiverLocation(m)\t"
                        "ReceiverSpacing(m)\tNumberOfReceivers\n",
                        "ファイル名\t起振点位置(m)\t最初の受振点位置(m)\t最後の受振点位置(m)\t受振点間隔(m)\t受振点数\n");
  std::vector<CHeader> headers(static_cast<std::size_t>(std::max(g_TraceStore.nMaxTraces, 1)));
  for (int i = 0; i < nFiles; ++i) {
    const CGroupFileRecord* r = FindRecord(i);
    if (!r) break;
    const int n = std::clamp(ReadGroupFileHeaders(headers.data(), i), 0, static_cast<int>(headers.size()));
    // The record's own file type counts before the group's; the clamp keeps it a valid index into
    // the apply_ arrays.
    const int row = std::clamp(r->bHasFileType == 1 ? r->file_type : iCurrentFileType, 0, kFileTypes - 1);
    // The trace header gives the source only when the type's flag is 1 and the file gave at least
    // one trace; otherwise the record's value is shown.
    const float source = apply_source_position[row] == 1 && n > 0 ? CmToMetres(headers[0].i_source) : r->shot_distance;
    float first = r->first_receiver, last = 0.0f, spacing = r->receiver_interval;
    if (apply_receiver_position[row] == 1 && n > 0) {
      first = CmToMetres(headers[0].i_receiver);
      last = CmToMetres(headers[static_cast<std::size_t>(n - 1)].i_receiver);
      // Taken from the first two traces only, with its sign: positions 300 and 100 give -2.0 m. A
      // single trace gives 0.
      spacing = n > 1 ? CmToMetres(headers[1].i_receiver - headers[0].i_receiver) : 0.0f;
    } else {
      // n receivers span n - 1 intervals: 24 from 10 m at 2 m end at 56 m. With no traces, last
      // equals first.
      last = first + static_cast<float>(std::max(n - 1, 0)) * r->receiver_interval;
    }
    text += platform::Format("%s\t%f\t%f\t%f\t%f\t%d\n", r->file_name.c_str(), static_cast<double>(source),
                             static_cast<double>(first), static_cast<double>(last), static_cast<double>(spacing), n);
  }
  std::string error;
  if (WriteListFile(path, platform::Utf8ToCp932(text), &error)) return 1;
  platform::AfxMessageBox(platform::Format("%s\n\n%s", Tr("The file cannot be saved.", "ファイルを保存できません。"),
                                           error.c_str()));
  return 0;
}
