// Gather-by-gather reading of SEG-Y and SU files: the traces go into the
// trace store from the first index on, and on request every gather is also
// saved as a SEG-2 file of its own in the data folder and entered into the
// file group (segy_gather_files.h: only once the file read is accepted).
#include <algorithm>

#include "core/globals.h"
#include "core/header.h"
#include "core/read_report.h"
#include "core/arrays.h"
#include "core/store/trace_store.h"
#include "core/group/file_group.h"
#include "formats/seg2/seg2_layout.h"
#include "formats/segy/segy_gather_files.h"
#include "formats/segy/segy_layout.h"
#include "formats/recorders/recorder_fields.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

using platform::Format;

namespace segy {

namespace {

std::string DataFolder() { return g_csDataFolder.empty() ? platform::CurrentFolder() : g_csDataFolder; }

}  // namespace

void DefaultHeaders(CHeader* headers, int first, int count, const Layout& layout) {
  const float interval = layout.f_interval_us > 0.0f ? layout.f_interval_us : static_cast<float>(layout.i_interval_us);
  for (int i = 0; i < count; ++i) {
    const int kept = std::min(TraceSamples(layout, i), std::max(g_TraceStore.nMaxSamples, 0));
    const int t = first + i;
    CHeader h;
    h.i_channel = t + 1;
    h.i_receiver = t * 100;
    h.f_receiver = static_cast<float>(h.i_receiver);
    h.i_source = 0;
    h.i_gain = 10;
    h.i_component = 1;
    h.f_delay = 0.0f;
    h.f_sampling = interval;
    h.i_samples = kept;
    headers[t] = h;
  }
}

int ReadGathers(CSeg2File& reader, CSeg2Input& input, const Layout& layout, float** rows, CHeader* headers,
                int first, int fileList, const GatherJob& job, CReadReport& report) {
  const CTraceStore& s = g_TraceStore;
  if (!rows || !headers || first < 0 || first > s.nMaxTraces || layout.i_trace_count <= 0) return 0;
  const int capacity = s.nMaxTraces;
  const std::int64_t room = capacity - first;
  const int n = std::max(layout.i_traces_per_gather, 1);
  const int gatherRows = static_cast<int>(std::min<std::int64_t>(n, layout.i_trace_count));

  reader.b_new_list_made = 0;
  bool save = job.saveGathers;
  if (save && gatherRows > seg2::kMaxTraces) {
    report.Say(Format("%s (%d > %d)",
                      Tr("A gather holds more traces than one SEG-2 file can; the gathers are not saved.",
                         "1ショットのトレース数がSEG2ファイルの上限を超えるため、ショットごとの保存はしません。"),
                      gatherRows, seg2::kMaxTraces));
    save = false;
  }
  std::vector<CHeader> gatherHeaders(static_cast<std::size_t>(gatherRows));
  std::vector<float> matrix;
  std::vector<float*> matrixRows;
  if (save) {
    matrix.assign(static_cast<std::size_t>(gatherRows) * static_cast<std::size_t>(layout.i_samples), 0.0f);
    for (int i = 0; i < gatherRows; ++i) matrixRows.push_back(matrix.data() + std::size_t(i) * layout.i_samples);
  }
  CGatherFiles files({DataFolder(), fileList != 0, job.newList, !job.suHeaders});

  // The pages the samples go to are put into memory at once, as the SEG-2
  // reader puts them, instead of one page fault each (and the first
  // command's rows are readied beside the read).
  const int filledRows = static_cast<int>(std::max<std::int64_t>(std::min<std::int64_t>(layout.i_trace_count, room), 0));
  const std::vector<int> filled(static_cast<std::size_t>(filledRows),
                                std::clamp(layout.i_samples, 0, std::max(s.nMaxSamples, 0)));
  const CReaderRows readerRows(rows, first, filledRows, s.nMaxSamples, filled.data());

  int running = 0;
  const std::int64_t gathers = (layout.i_trace_count + n - 1) / n;
  for (std::int64_t g = 0; g < gathers && g <= 0x7FFFFFFF; ++g) {
    if (!save && g * n >= room) break;
    const int k = reader.ReadSegyShot(static_cast<int>(g), gatherHeaders.data(), rows, first, running, layout, input,
                                      capacity, save ? matrixRows.data() : nullptr);
    if (k == 0) break;
    if (!save) continue;
    for (int c = 0; c < k; ++c) {
      CHeader& h = gatherHeaders[static_cast<std::size_t>(c)];
      h.i_channel = c;
      h.f_sampling = static_cast<float>(layout.i_interval_us);
      h.i_samples = layout.i_samples;
      h.i_gain = 10;
      h.f_delay = 0.0f;
      h.i_component = 1;
      if (job.suHeaders) {
        h.i_receiver = c * 100;
        h.i_source = static_cast<int>(std::min<std::int64_t>(g * 100, 0x7FFFFFFF));
      }
      h.f_receiver = static_cast<float>(h.i_receiver);
    }
    // A gather that cannot be written has been reported; the others are
    // not tried, and none is written.
    if (!files.Write(reader, Format(job.filePattern, static_cast<int>(g)), static_cast<int>(g), matrixRows.data(),
                     gatherHeaders.data(), k)) {
      save = false;
      continue;
    }
    platform::GetUi().PumpMessages();
  }
  // The gathers make a new list when the read is kept.
  if (files.MakesList()) reader.b_new_list_made = 1;
  files.Finish(report);

  const int count = static_cast<int>(std::min<std::int64_t>(running, room));
  if (layout.i_trace_count > room) report.Say("Caution : Could not read all traces into Marlock.");
  if (layout.i_samples > s.nMaxSamples)
    recorder::ShowTooManySamples(report, s.nMaxSamples);
  DefaultHeaders(headers, first, count, layout);
  return count;
}

}  // namespace segy
