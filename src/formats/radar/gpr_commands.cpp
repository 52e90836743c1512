// Option > etc. > GPR > Open GPR file: the radar text export into the
// trace store, one scan per trace, with the time axis in nanoseconds.
#include "app/view.h"
#include "core/read_report.h"
#include "core/trace_params.h"
#include "core/commands/command_transaction.h"
#include "core/store/trace_store.h"
#include "formats/radar/gpr_radar_read.h"
#include "formats/recorders/instrument_post_read.h"
#include "platform/ui.h"

void CMarlock95View::OnOpenGprFile() {
  CTraceStore& s = g_TraceStore;
  if (!s.ppData || !s.pHeaders) return;
  CRadarRead reader;
  CCommandTransaction transaction;
  reader.m_onBeforeStore = [&transaction] {
    if (parameter.i_number_of_traces > 0) transaction.Begin();
  };
  int samples = 0, scans = 0;
  float interval = 0.0f;
  CReadReport report = CReadReport::ForUser();
  const int read = reader.ReadRadarTextFile(samples, interval, scans, s.ppData, report);
  report.Show();
  if (read == -1) return;
  // The reader gives the interval in microseconds; the installation takes
  // milliseconds.
  const float intervalMs = interval / 1000.0f;
  platform::AfxMessageBox(InstrumentReadText(scans, intervalMs, samples));
  const CInstrumentScales scales{100.0f, 0.05f};
  // Component 1000 marks radar scans: their time axes are in nanoseconds.
  InstallInstrumentTraces(scans, samples, intervalMs, kHeaderStyleA, &scales, reader.m_csPath, 1000);
}
