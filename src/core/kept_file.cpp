/*
 * Passes what a reader kept of its file to the install of the record, through a single shared slot
 * that LeaveKeptFile overwrites and TakeKeptFile empties. InstallKeptFile then numbers the rows in
 * g_TraceFilePlace and records the headers as the baseline for later comparison.
 */
#include "core/kept_file.h"

#include <algorithm>
#include <utility>

CTraceValues<int> g_TraceFilePlace("place of the trace in the file of the record shown", -1);

namespace kept_file_detail {

std::shared_ptr<CKeptFile>& LastKept() {
  static std::shared_ptr<CKeptFile> kept;
  return kept;
}

}  // namespace kept_file_detail

void LeaveKeptFile(std::shared_ptr<CKeptFile> kept) { kept_file_detail::LastKept() = std::move(kept); }

std::shared_ptr<CKeptFile> TakeKeptFile(const std::string& path, int count) {
  std::shared_ptr<CKeptFile> kept = std::move(kept_file_detail::LastKept());
  // The slot is emptied before the checks, so a hand-over refused here cannot reach a later
  // install.
  kept_file_detail::LastKept().reset();
  if (!kept || path.empty() || count <= 0 || static_cast<int>(kept->traces.size()) < count) return nullptr;
  platform::FileIdentity id;
  if (!platform::IdentityOf(path, id) || !(id == kept->state.identity)) return nullptr;
  return kept;
}

void InstallKeptFile(const std::shared_ptr<CKeptFile>& kept, int count, const CHeader* headers,
                     const CHeaderXY* coordinates) {
  std::vector<int>& place = g_TraceFilePlace.List();
  if (static_cast<int>(place.size()) < count) place.resize(static_cast<std::size_t>(count), -1);
  // Without a kept file the first count rows are reset to -1, which clears places left by an
  // earlier record.
  for (int i = 0; i < count; ++i) place[static_cast<std::size_t>(i)] = kept ? i : -1;
  if (kept && headers) SetKeptBaseline(*kept, count, headers, coordinates);
}

void SetKeptBaseline(CKeptFile& kept, int count, const CHeader* headers, const CHeaderXY* coordinates) {
  // Limited to the kept traces: count 50 with 40 kept sets 40.
  const int n = std::min(count, static_cast<int>(kept.traces.size()));
  for (int i = 0; i < n; ++i) {
    CKeptTrace& trace = kept.traces[static_cast<std::size_t>(i)];
    trace.installed = true;
    trace.header = headers[i];
    if (coordinates) {
      trace.latitude = coordinates[i].f_latitude;
      trace.longitude = coordinates[i].f_longitude;
    }
  }
}
