// The memory-recorder commands of the view: open a Hioki 8840, 8826/8841/
// 8842 or 8860/8861 file, and multiply the traces by per-channel gains.
#include <algorithm>

#include "app/view.h"
#include "core/header.h"
#include "core/read_report.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "formats/recorders/hioki/hioki_file.h"
#include "formats/recorders/instrument_post_read.h"
#include "platform/ui.h"
#include "core/commands/command_transaction.h"

using namespace platform;

// Shared body of the three open commands: the family number picks the reader, which fills the
// store's rows and returns the sample count, interval and trace count through its arguments.
void CMarlock95View::OpenHiokiFamily(int family) {
  CTraceStore& s = g_TraceStore;
  if (!s.ppData || !s.pHeaders) return;
  CMRRead reader;
  int m = 0, n = 0;
  float interval = 0.0f;
  CReadReport report = CReadReport::ForUser();
  // Any family other than 8840 and 8826 goes to the 8860 reader.
  const int result = family == 8840   ? reader.ReadHioki8840File(m, interval, n, s.ppData, report)
                     : family == 8826 ? reader.ReadHioki8826File(m, interval, n, s.ppData, report)
                                      : reader.ReadHioki8860File(m, interval, n, s.ppData, report);
  // Shown before the result is tested, so the messages of a failed read appear too.
  report.Show();
  if (result == -1) return;
  platform::AfxMessageBox(InstrumentReadText(n, interval, m));
  const CInstrumentScales scales{100.0f, 50.0f};
  InstallInstrumentTraces(n, m, interval, kHeaderStyleA, &scales, reader.m_csPath);
}

void CMarlock95View::OnOpenHiokiFile() { OpenHiokiFamily(8840); }

void CMarlock95View::OnOpenHioki8826File() { OpenHiokiFamily(8826); }

void CMarlock95View::OnOpenHioki8860File() { OpenHiokiFamily(8860); }

void CMarlock95View::OnHiokiInputGain() {
  CTraceStore& s = g_TraceStore;
  CDlgMRGain dlg;
  // Leaving the dialog without OK changes nothing.
  if (dlg.DoModal() != IDOK) return;
  if (!s.ppData || !s.pHeaders) return;
  const int n = std::clamp(parameter.i_number_of_traces, 0, s.nMaxTraces);
  CCommandTransaction transaction;
  // Begun before the first sample is changed, and only when there is a trace to scale.
  if (n > 0) transaction.Begin();
  // The dialog has eight gains: traces from the ninth on keep their samples.
  for (int i = 0; i < n && i < 8; ++i) {
    const float gain = dlg.m_fGain[i];
    // The stored maximum is scaled with the samples so that the two stay in step.
    if (parameter.pf_max_amplitude) parameter.pf_max_amplitude[i] *= gain;
    // The larger of the trace's own count and the common count is scaled, within the row capacity:
    // 1000 and 2048 give 2048.
    const int m = std::clamp(std::max(s.pHeaders[i].i_samples, parameter.i_max_samples), 0, s.nMaxSamples);
    float* row = s.ppData[i];
    for (int j = 0; j < m; ++j) row[j] *= gain;
  }
  Invalidate();
}
