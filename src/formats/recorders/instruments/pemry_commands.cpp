// The view's command that opens Pemry's binary files.
#include "app/view.h"
#include "core/read_report.h"
#include "core/store/trace_store.h"
#include "formats/recorders/instrument_post_read.h"
#include "formats/recorders/instruments/pemry_file.h"

void CMarlock95View::OnReadPemryFile() {
  CTraceStore& s = g_TraceStore;
  // Tested before the file dialog opens, because the reader writes straight into these rows.
  if (!s.ppData || !s.pHeaders) return;
  int m = 0, n = 0;
  float interval = 0.0f;
  std::string path;
  CReadReport report = CReadReport::ForUser();
  const int read = ReadPemryFile(m, interval, n, s.ppData, report, &path);
  // Comes before the result is tested, so a refusal reaches the user as well as a notice of cut
  // traces.
  report.Show();
  if (read == 0) return;
  const CInstrumentScales scales{50.0f, 25.0f};
  InstallInstrumentTraces(n, m, interval, kHeaderStyleA, &scales, path);
}
