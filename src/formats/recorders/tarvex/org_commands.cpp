// The "QEL Tarvex series" commands of the view: open a 417 or a 417f/RL
// recording, save the traces as a 417f/RL recording.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/arrays.h"
#include "core/globals.h"
#include "app/view.h"
#include "core/header.h"
#include "core/read_report.h"
#include "core/trace_params.h"
#include "core/store/trace_maxima.h"
#include "core/store/trace_store.h"
#include "formats/recorders/instrument_post_read.h"
#include "formats/recorders/tarvex/org_tarvex_read.h"
#include "formats/text/text_imports_support.h"
#include "platform/ui.h"

using namespace platform;

namespace {

// The undo snapshot of a command that replaces the traces in memory is taken
// only once its reader has read the file.
void OpenOrg(CMarlock95View& view, bool rl) {
  CTraceStore& s = g_TraceStore;
  if (!s.ppData || !s.pHeaders) return;
  CTarvexRead reader;
  reader.m_onBeforeStore = imports::SnapshotBeforeReplacing;
  int m = 0, n = 0;
  float interval = 0.0f;
  CReadReport report = CReadReport::ForUser();
  const int ok = rl ? reader.Read417fRLFile(m, interval, n, s.ppData, report)
                    : reader.Read417File(m, interval, n, s.ppData, report);
  report.Show();
  if (ok != 1) return;
  const CInstrumentScales scales{50.0f, 25.0f};
  view.InstallInstrumentTraces(n, m, interval, kHeaderStyleA, &scales, reader.m_csPath);
}

}  // namespace

void CMarlock95View::OnOpen417File() { OpenOrg(*this, false); }

void CMarlock95View::OnOpen417fRLFile() { OpenOrg(*this, true); }

void CMarlock95View::OnSave417fRLFile() {
  const CTraceStore& s = g_TraceStore;
  const int n = std::clamp(parameter.i_number_of_traces, 0, s.nMaxTraces);
  if (n < 1 || !s.ppData) {
    AfxMessageBox(Tr("There is no waveform data to save.", "保存する波形データがありません。"));
    return;
  }
  CTarvexRead writer;
  CDlgSave417f dlg;
  if (dlg.DoModal() != IDOK) return;
  const int m = std::clamp(parameter.i_max_samples, 0, s.nMaxSamples);

  // The normalised traces go to a work copy: the traces in memory (and the
  // stacking matrix, which may hold the imaginary parts of a transform) stay
  // as they are.
  std::vector<std::vector<float>> work(static_cast<std::size_t>(n), std::vector<float>(static_cast<std::size_t>(m)));
  std::vector<float*> rows(static_cast<std::size_t>(n));
  std::vector<float> peaks(static_cast<std::size_t>(n));
  const float setPeak = MaxAbsAmplitudes(n, peaks.data(), s.ppData, m);
  for (int i = 0; i < n; ++i) {
    float d = dlg.m_iNormalization == 0 ? parameter.f_max_amplitude : parameter.pf_max_amplitude[i];
    // A maximum of 0 (or one that is not a number) is replaced by the
    // largest sample; a trace of zeros is written as zeros.
    if (!(d > 0.0f) || !std::isfinite(d)) d = dlg.m_iNormalization == 0 ? setPeak : peaks[i];
    const double factor = d > 0.0f ? 32768.0 / d : 0.0;
    for (int j = 0; j < m; ++j) work[i][j] = static_cast<float>(s.ppData[i][j] * factor);
    rows[i] = work[i].data();
  }
  CReadReport report = CReadReport::ForUser();
  writer.Write417fRLFile(m, parameter.f_sampling_ms, n, rows.data(), report);
  report.Show();
}
