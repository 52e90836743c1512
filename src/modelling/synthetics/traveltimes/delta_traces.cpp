// "Read traveltime data file for delta function": spike traces made from
// the arrival times of a text file.
#include "modelling/synthetics/traveltimes/delta_traces.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <optional>

#include "core/globals.h"
#include "core/reader_text.h"
#include "app/view.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "modelling/synthetics/dialog_fields.h"
#include "modelling/synthetics/synthetic_record.h"
#include "platform/files/file.h"
#include "platform/number_scanner.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/marlock95_functions.h"

namespace delta_traces_detail {

// Positions that a header can hold in whole centimetres.
constexpr float kMaxPositionMetres = 2.0e7f;

}  // namespace delta_traces_detail

// Parses in one pass and reports by fields instead of a return code. At most one of refusal and
// cutShort gets set: a refused token leaves the loop before a cut-short message is written, and
// running out of text is not a refusal.
CTraveltimeFile ReadTraveltimeFile(const std::string& path, int maxRecords) {
  using namespace delta_traces_detail;
  CTraveltimeFile file;
  std::string text;
  if (!platform::ReadWholeFile(path, text, &file.problem)) return file;
  file.opened = true;
  platform::CNumberScanner scan(text, path);
  // The <= lets one record beyond the limit in: with maxRecords 100 the loop can store 101, and
  // the caller's n > capacity test sees it. The rest of a longer file is not parsed.
  while (static_cast<int>(file.records.size()) <= maxRecords && !scan.AtEnd()) {
    CTraveltimeRecord record;
    int count = 0;
    // The position limit keeps the later conversion to int centimetres in range: 2e7 m is 2.0e9
    // cm, below the int maximum of 2147483647.
    if (!scan.Number(record.position, -kMaxPositionMetres, kMaxPositionMetres) ||
        !scan.Number(count, 0, std::numeric_limits<int>::max())) {
      // Without a refusal the text ended before the position or the count was complete, so there
      // is no record worth keeping.
      if (!scan.Refused())
        file.cutShort = platform::Format(Tr("%s ends within record %d: it is not read.",
                                            "%s はレコード %d の途中で終わっています。読みません。"),
                                         platform::FileNameOf(path).c_str(), static_cast<int>(file.records.size()) + 1);
      break;
    }
    int k = 0;
    float time = 0.0f;
    // The vector grows by the times really found; reserving by count would let one huge number in
    // the file demand the memory at once.
    for (; k < count && scan.Float(time); ++k) record.times.push_back(time);
    if (scan.Refused()) break;
    // For "10 3 5.0 7.5" k stops at 2 with count 3, and the record stays with its two times. The
    // message is built before push_back, while size() + 1 is still this record's number.
    if (k < count)
      file.cutShort = platform::Format(Tr("%s ends within record %d: %d of its %d times are read.",
                                          "%s はレコード %d の途中で終わっています。%d / %d 個の走時を読みます。"),
                                       platform::FileNameOf(path).c_str(),
                                       static_cast<int>(file.records.size()) + 1, k, count);
    file.records.push_back(std::move(record));
    if (k < count) break;
  }
  // Records read before the bad token are dropped too, so a caller cannot build a partial gather
  // from them.
  if (scan.Refused()) {
    file.refusal = RefusalMessage(scan.Refusal());
    file.records.clear();
  }
  return file;
}

CDlgGetSamplingAndDataLength::CDlgGetSamplingAndDataLength() : CDialog(IDD, "Enter sampling and data length") {
  BindSyntheticField(*this, IDC_SAMPLING_TIME, "Sampling time", "msec", m_fSamplingTime);
  BindSyntheticField(*this, IDC_SAMPLES, "# of sample", nullptr, m_nSamples);
  AddSyntheticButtons(*this);
}

// Everything that can be rejected is checked before MakeSyntheticTraces touches the trace store.
// Returns 1 when the traces were made, otherwise 0.
int CMarlock95Functions::MakeDeltaTracesFromTraveltimes() {
  platform::FileDialogSpec spec;
  spec.filter = "Traveltime file(*.*)|*.*||";
  const std::optional<std::string> path = platform::GetUi().GetOpenFileName(spec);
  const int capacity = std::min(g_TraceStore.nMaxTraces, parameter.i_capacity);
  // A cancelled file dialog gives a default CTraveltimeFile; its opened is false, so it leaves by
  // the next test with the plain message.
  const CTraveltimeFile file = path ? ReadTraveltimeFile(*path, capacity) : CTraveltimeFile{};
  if (!file.opened) {
    SyntheticInputMessage(file.problem.empty() ? std::string("error in opening file")
                                               : "error in opening file\n" + file.problem);
    return 0;
  }
  // Must precede the n < 1 test: a refusal empties the records, and the user would otherwise be
  // told that the file has none.
  if (!file.refusal.empty()) {
    SyntheticInputMessage(file.refusal);
    return 0;
  }
  const int n = static_cast<int>(file.records.size());
  if (n > capacity) {
    SyntheticInputMessage(platform::Format(
        Tr("The traveltime file holds more than %d records (the dimension size) !",
           "走時ファイルのレコード数が %d (配列の大きさ) を超えています！"),
        capacity));
    return 0;
  }
  if (n < 1) {
    SyntheticInputMessage(Tr("The traveltime file holds no records !", "走時ファイルにレコードがありません！"));
    return 0;
  }
  CDlgGetSamplingAndDataLength dlg;
  dlg.m_fSamplingTime = parameter.f_sampling_ms;
  dlg.m_nSamples = parameter.i_max_samples;
  if (dlg.DoModal() != platform::IDOK) return 0;
  const int m = dlg.m_nSamples;
  const float dt = dlg.m_fSamplingTime;
  if (!CheckSyntheticRecord(n, m, dt)) return 0;
  // Only a notice: the shortened file is still used.
  if (!file.cutShort.empty()) SyntheticInputMessage(file.cutShort);
  float first = 1000000.0f, last = -1000000.0f;
  for (const CTraveltimeRecord& r : file.records) {
    first = std::min(first, r.position);
    last = std::max(last, r.position);
  }
  int outside = 0;
  // Spikes are assigned, not added, so two times that fall on the same sample leave a single -1.0.
  // A negative index marks a time outside the record, which is counted for the closing message.
  if (!MakeSyntheticTraces(m_pView, n, [&](int i) {
        const CTraveltimeRecord& r = file.records[static_cast<std::size_t>(i)];
        float* row = g_TraceStore.ppData[i];
        ClearRow(row, m);
        for (float t : r.times) {
          const int j = OnsetIndex(t, dt, m);
          if (j >= 0)
            row[j] = -1.0f;
          else
            ++outside;
        }
        g_TraceStore.pHeaders[i] = SyntheticHeader(i + 1, static_cast<int>(MetresToCm(r.position)), 0, dt, m);
      }))
    return 0;
  FinishSyntheticRecord(m_pView, n, m, dt, first, last);
  // A time the record does not reach has no spike: said, not left out
  // without a word.
  if (outside > 0)
    SyntheticInputMessage(platform::Format(Tr("%d arrival times lie outside the record (0 to %g ms) and have no spike.",
                                              "%d 個の走時が記録 (0 から %g ms) の外にあり、スパイクを置きません。"),
                                           outside, static_cast<double>(m) * dt));
  return 1;
}
