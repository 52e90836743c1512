// "Read traveltime data file for delta function": spike traces made from
// the arrival times of a text file.
#include "modelling/synthetics/traveltimes/delta_traces.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "core/globals.h"
#include "app/view.h"
#include "core/trace_params.h"
#include "core/trace_store.h"
#include "modelling/synthetics/dialog_fields.h"
#include "modelling/synthetics/synthetic_record.h"
#include "platform/file.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/marlock95_functions.h"

namespace delta_traces_detail {

// Numbers read one after the other from a text, as "%f" and "%d" read them.
class CNumberScanner {
 public:
  explicit CNumberScanner(std::string text) : m_text(std::move(text)), m_p(m_text.c_str()) {}
  std::optional<float> Float() {
    char* end = nullptr;
    const float value = std::strtof(m_p, &end);
    if (end == m_p) return std::nullopt;
    m_p = end;
    return value;
  }
  std::optional<int> Int() {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(m_p, &end, 10);
    if (end == m_p) return std::nullopt;
    m_p = end;
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
  }

 private:
  std::string m_text;
  const char* m_p;
};

// Positions that a header can hold in whole centimetres.
bool UsablePosition(float metres) { return std::isfinite(metres) && std::fabs(metres) < 2.0e7f; }

}  // namespace delta_traces_detail

CTraveltimeFile ReadTraveltimeFile(const std::string& path, int maxRecords) {
  using namespace delta_traces_detail;
  CTraveltimeFile file;
  std::string text;
  if (!platform::ReadWholeFile(path, text, &file.problem)) return file;
  file.opened = true;
  CNumberScanner scan{std::move(text)};
  while (static_cast<int>(file.records.size()) <= maxRecords) {
    const std::optional<float> position = scan.Float();
    if (!position) break;
    const std::optional<int> count = scan.Int();
    if (!count) break;
    if (!UsablePosition(*position)) {
      file.badPosition = true;
      break;
    }
    CTraveltimeRecord record;
    record.position = *position;
    bool cut = false;
    for (int k = 0; k < *count; ++k) {
      const std::optional<float> time = scan.Float();
      if (!time) {
        cut = true;
        break;
      }
      record.times.push_back(*time);
    }
    file.records.push_back(std::move(record));
    if (cut) break;
  }
  return file;
}

CDlgGetSamplingAndDataLength::CDlgGetSamplingAndDataLength() : CDialog(IDD, "Enter sampling and data length") {
  BindSyntheticField(*this, IDC_SAMPLING_TIME, "Sampling time", "msec", m_fSamplingTime);
  BindSyntheticField(*this, IDC_SAMPLES, "# of sample", nullptr, m_nSamples);
  AddSyntheticButtons(*this);
}

int CMarlock95Functions::MakeDeltaTracesFromTraveltimes() {
  platform::FileDialogSpec spec;
  spec.filter = "Traveltime file(*.*)|*.*||";
  const std::optional<std::string> path = platform::GetUi().GetOpenFileName(spec);
  const int capacity = std::min(g_TraceStore.nMaxTraces, parameter.i_capacity);
  const CTraveltimeFile file = path ? ReadTraveltimeFile(*path, capacity) : CTraveltimeFile{};
  if (!file.opened) {
    SyntheticInputMessage(file.problem.empty() ? std::string("error in opening file")
                                               : "error in opening file\n" + file.problem);
    return 0;
  }
  if (file.badPosition) {
    SyntheticInputMessage(Tr("The traveltime file holds a receiver position that is not usable !",
                             "走時ファイルに使えない受振点位置があります！"));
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
  float first = 1000000.0f, last = -1000000.0f;
  for (const CTraveltimeRecord& r : file.records) {
    first = std::min(first, r.position);
    last = std::max(last, r.position);
  }
  if (!MakeSyntheticTraces(m_pView, n, [&](int i) {
        const CTraveltimeRecord& r = file.records[static_cast<std::size_t>(i)];
        float* row = g_TraceStore.ppData[i];
        ClearRow(row, m);
        for (float t : r.times) {
          const int j = OnsetIndex(t, dt, m);
          if (j >= 0) row[j] = -1.0f;
        }
        g_TraceStore.pHeaders[i] = SyntheticHeader(i + 1, static_cast<int>(MetresToCm(r.position)), 0, dt, m);
      }))
    return 0;
  FinishSyntheticRecord(m_pView, n, m, dt, first, last);
  return 1;
}
