// The view's command that opens laser-doppler vibrometer exports.
#include "app/view.h"
#include "core/header.h"
#include "core/read_report.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "formats/recorders/instrument_post_read.h"
#include "platform/ui.h"
#include "formats/recorders/instruments/seismometer_file.h"

void CMarlock95View::OnReadLaserDopplerFile() {
  CTraceStore& s = g_TraceStore;
  if (!s.ppData || !s.pHeaders) return;
  // A file that is refused leaves the traces in memory and their count.
  std::string path;
  CReadReport report = CReadReport::ForUser();
  const int n = ReadLaserDopplerFile(s.ppData, s.pHeaders, report, &path);
  report.Show();
  if (n <= 0) return;
  const float interval = s.pHeaders[0].f_sampling / 1000.0f;
  const int m = s.pHeaders[0].i_samples;
  platform::AfxMessageBox(InstrumentReadText(n, interval, m));
  const CInstrumentScales scales{50.0f, 25.0f};
  InstallInstrumentTraces(n, m, interval, kHeaderStyleC, &scales, path);
}
