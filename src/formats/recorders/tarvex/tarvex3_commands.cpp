// The "QEL Tarvex series" commands of the view that may append to the
// traces in memory: open a Tarvex-3 text file (three traces, geometry asked
// with the key dialog) and open a 416MX SEG1 file.
#include <algorithm>
#include <vector>

#include "core/file_type.h"
#include "core/globals.h"
#include "app/record_install.h"
#include "app/view.h"
#include "app/view_loading.h"
#include "app/view_state.h"
#include "core/header.h"
#include "core/read_report.h"
#include "core/trace_params.h"
#include "core/store/trace_rows.h"
#include "core/record_values.h"
#include "core/store/trace_store.h"
#include "formats/common/ask_questions.h"
#include "formats/seg2/seg2_commands.h"
#include "formats/seg2/seg2_file.h"
#include "formats/recorders/tarvex/tarvex3_file.h"
#include "formats/text/text_imports_support.h"
#include "formats/common/dlg_shot_location.h"
#include "platform/ui.h"
#include "core/commands/command_transaction.h"

using namespace platform;

namespace {

// The shown window of the count traces in memory after a file was added.
void ShowAddedTraces(int count) {
  parameter.i_samples_shown = parameter.i_max_samples;
  parameter.f_time_start = 0.0f;
  parameter.f_time_end = parameter.i_max_samples * parameter.f_sampling_ms;
  parameter.i_traces_shown = count;
}

void SortAddedTraces(int count) {
  CTraceStore& s = g_TraceStore;
  SortTraceRowsByReceiver(count);
  if (count > 0) {
    parameter.f_first_receiver = CmToMetres(s.pHeaders[0].i_receiver);
    parameter.f_last_receiver = CmToMetres(s.pHeaders[count - 1].i_receiver);
  }
}

}  // namespace

void CMarlock95View::OnOpenTarvex3File() {
  CTraceStore& s = g_TraceStore;
  if (!s.ppData || !s.pHeaders) return;
  int a = parameter.i_number_of_traces;
  const std::string path = imports::AskOpenPath("Tarvex3 file(*.*)", "*.*");
  if (path.empty()) return;

  std::vector<std::vector<float>> traces;
  float interval = 0.0f;
  int first = 0;
  CReadReport report = CReadReport::ForUser();
  const int result = tarvex3::ReadTarvex3Traces(path, a, traces, interval, first, report);
  report.Show();
  if (result == -1) return;
  if (result == 0) a = 0;
  int component = 1;
  // What the questions set before a later one may be cancelled.
  const float oldSource = g_KeyFileGeometry.fSourcePosition;
  if (result == 1) {
    CDlgShotLocation dlg;
    dlg.m_fSourceLocation = g_KeyFileGeometry.fSourcePosition;
    dlg.m_iComponent = CDlgShotLocation::ComponentChoice(s.pHeaders[0].i_component);
    dlg.m_bChangeComponent = 1;
    if (dlg.DoModal() != IDOK) return;
    g_KeyFileGeometry.fSourcePosition = dlg.m_fSourceLocation;
    component = dlg.m_bChangeComponent ? dlg.m_iComponent + 1 : 1;
  }

  // The questions come before anything is stored: a cancelled one leaves
  // the traces in memory as they were.
  const float oldSampling = parameter.f_sampling_ms;
  parameter.f_sampling_ms = interval;
  auto cancelled = [&] {
    parameter.f_sampling_ms = oldSampling;
    g_KeyFileGeometry.fSourcePosition = oldSource;
  };
  if (interval <= 0.0f && !AskSamplingTime()) return cancelled();
  CDlgKeyMake key;
  key.m_fSourcePosition = g_KeyFileGeometry.fSourcePosition;
  key.m_nDataLength = kTarvex3Samples;
  key.m_fFirstReceiver = g_KeyFileGeometry.fFirstReceiver;
  key.m_fReceiverInterval = g_KeyFileGeometry.fReceiverInterval;
  key.m_nTraces = a + kTarvex3Traces;
  if (key.DoModal() != IDOK) return cancelled();
  g_KeyFileGeometry.fSourcePosition = key.m_fSourcePosition;
  g_KeyFileGeometry.fFirstReceiver = key.m_fFirstReceiver;
  g_KeyFileGeometry.fReceiverInterval = key.m_fReceiverInterval;

  CCommandTransaction transaction;
  transaction.Begin();
  const float intervalMs = parameter.f_sampling_ms;
  const int count = a + kTarvex3Traces;
  for (int k = 0; k < kTarvex3Traces; ++k) {
    std::copy(traces[k].begin(), traces[k].end(), s.ppData[a + k]);
    CHeader& h = s.pHeaders[a + k];
    h.i_channel = a + k + 1;
    h.i_receiver = TruncatedCentimetres(k * key.m_fReceiverInterval + key.m_fFirstReceiver + 0.0001);
    h.i_source = TruncatedCentimetres(key.m_fSourcePosition + 0.0001);
    h.i_gain = 1;
    h.i_component = component;
    h.f_delay = 0.0f;
    h.f_sampling = intervalMs * 1000.0f;
    h.i_samples = kTarvex3Samples;
  }
  parameter.i_max_samples = kTarvex3Samples;
  ShowAddedTraces(count);
  CNewRecord record;
  record.origin = result == 0 ? RecordOrigin::kFile : RecordOrigin::kAppended;
  record.first = a;
  record.count = count;
  record.path = path;
  record.fileType = kFileOtherFormat;
  // The first file read since start is drawn at the scales of these files.
  if (result == 0 && g_nLoadCount == 0) {
    parameter.vscale = 0.05f;
    record.scales = CRecordScales{200.0f, 10.0f};
  }
  InstallRecord(record);
  SortAddedTraces(count);
  Invalidate();
}

void CMarlock95View::OnOpen416MXSeg1File() {
  CTraceStore& s = g_TraceStore;
  if (!s.ppData || !s.pHeaders) return;
  int a = parameter.i_number_of_traces;
  if (a > 0) {
    CDlgOpenStatus status;
    status.m_iChoice = -1;
    if (status.DoModal() != IDOK) return;
    if (status.m_iChoice == 0) a = 0;
  }
  const std::string path = imports::AskOpenPath("SEG1 file(*.*)", "*.*");
  if (path.empty()) return;
  const bool appending = a > 0;

  // The traces in memory become undo level 1 only when the file is kept: a
  // file that cannot be read or a cancelled source-location question leaves
  // memory and both undo levels as they were.
  CTraceStoreLoad load(appending, true);
  CSeg2File seg1;
  CReadReport report = CReadReport::ForUser();
  const int read = seg1.OpenSeg1File(path, s.ppData, s.pHeaders, a, report);
  report.Show();
  if (read == -1) AfxMessageBox("error in opening file");
  // Nothing read, or values the program cannot live with (an interval of
  // nothing is asked for): memory stays as it was.
  if (read < 1 || !AdmitRecordValues(path, s.pHeaders + a, s.ppData + a, std::min(read, s.nMaxTraces - a), nullptr,
                                     true)) {
    load.Abandon();
    return;
  }
  // The completion step of the WIN open.
  if (FinishOpenedFile(path, appending ? 1 : 0, a, std::min(a + read, s.nMaxTraces)) != 1) {
    load.Abandon();
    return;
  }
  load.Commit();
  Invalidate();
}
