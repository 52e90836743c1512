// The File menu's 8-header commands: open a synthetic waveform file, open
// with sample skip (new or appended), save, and join two files.
#include <algorithm>
#include <cmath>
#include <optional>

#include "app/command_ids.h"
#include "app/record_install.h"
#include "core/file_type.h"
#include "core/record_values.h"
#include "core/arrays.h"
#include "core/globals.h"
#include "app/view.h"
#include "app/view_loading.h"
#include "app/view_state.h"
#include "core/header.h"
#include "core/receiver_extent.h"
#include "core/trace_params.h"
#include "core/store/trace_rows.h"
#include "core/store/trace_store.h"
#include "core/utilities.h"
#include "core/read_report.h"
#include "formats/seg2/seg2_commands.h"
#include "formats/seg2/seg2_file.h"
#include "formats/common/view_exchange_dialogs.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

using namespace platform;

namespace {

const char* const kInappropriateFormat =
    " In appropriate file format \n\n ｢ｵﾌﾟｼｮﾝ｣｢8ﾍｯﾀﾞｰﾌｧｲﾙ(旧)を開く」で \n ファイルを開いてください";

}  // namespace

void CMarlock95View::OnOpenSynthetic8hdFile() {
  CTraceStore& s = g_TraceStore;
  if (!s.ppData || !s.pHeaders) return;
  if (g_nLoadCount >= 1) m_commands.Execute(ID_REGISTER_FIRST_BREAK_PICKS);
  auto path = AskExchangeOpenPath("8 header file(*.8hd)|*.8hd|All files(*.*)|*.*||", "*.8hd");
  if (!path) return;
  // The file is read into a set of its own: nothing read, or values the
  // program cannot live with, leave the traces in memory, both undo levels,
  // the title and the folder as they were (a file without an interval is
  // said below); a file kept makes the traces before it undo level 1.
  CTraceStoreLoad load(false);
  CSeg2File file;
  CReadReport report;
  const int n = file.Open8hdFile(*path, s.ppData, s.pHeaders, 0, 1, report);
  report.Show();
  if (n < 0) SayExchangeFileCannotBeOpened(*path);
  if (n < 1 || !AdmitRecordValues(*path, s.pHeaders, s.ppData, n, nullptr, true)) return;
  // A file without a sampling interval is not kept.
  const CHeader& h0 = s.pHeaders[0];
  if (!(h0.f_sampling >= 1e-6f)) {
    AfxMessageBox(kInappropriateFormat);
    return;
  }
  load.Commit();
  g_csDataFolder = GetFolderPart(*path);
  parameter.cs_data_title = FileNameOf(*path);
  SetReceiverExtent(n, s.pHeaders);
  parameter.f_time_start = 0.0f;
  parameter.f_sampling_ms = h0.f_sampling / 1000.0f;
  parameter.f_time_end = h0.i_samples * parameter.f_sampling_ms;
  parameter.i_max_samples = parameter.i_samples_shown = h0.i_samples;
  parameter.i_traces_shown = n;
  CNewRecord record;
  record.count = n;
  record.path = *path;
  record.fileType = kFile8hd;
  if (parameter.f_sampling_ms < 0.02f) record.scales = CRecordScales{100.0f, 50.0f};
  InstallRecord(record);
  Invalidate();
}

void CMarlock95View::OnOpen8hdFileWithSkip() {
  CTraceStore& s = g_TraceStore;
  if (!s.ppData || !s.pHeaders) return;
  CDlgSkip skip;
  skip.m_nSkip = NSkip;
  if (skip.DoModal() != IDOK) return;
  NSkip = skip.m_nSkip;
  auto path = AskExchangeOpenPath("8 header file (*.8hd)|*.8hd|All files(*.*)|*.*||", "*.8hd");
  if (!path) return;
  const int first = AskInsertionIndex(parameter.i_number_of_traces);
  if (first < 0) return;
  // Read beside the traces in memory (an append behind a copy of them):
  // a refused file or a cancelled interval question leaves memory, both
  // undo levels and the folder as they were.
  CTraceStoreLoad load(first > 0);
  CSeg2File file;
  CReadReport report;
  const int n = file.Open8hdFile(*path, s.ppData, s.pHeaders, first, NSkip, report);
  report.Show();
  if (n < 0) SayExchangeFileCannotBeOpened(*path);
  if (n < 1 || !AdmitRecordValues(*path, s.pHeaders + first, s.ppData + first, n, nullptr, true)) return;

  parameter.i_max_samples = s.pHeaders[0].i_samples;
  parameter.f_sampling_ms = s.pHeaders[0].f_sampling / 1000.0f;
  if (parameter.f_sampling_ms <= 0.0f && !AskSamplingTime()) return;
  CNewRecord record;
  record.origin = first > 0 ? RecordOrigin::kAppended : RecordOrigin::kFile;
  record.first = first;
  record.count = first + n;
  // Every NSkip-th sample: the record knows its file, and no rewrite takes it.
  record.path = *path;
  record.fileType = NSkip == 1 ? kFile8hd : kFileOtherFormat;
  InstallRecord(record);
  load.Commit();
  g_csDataFolder = GetFolderPart(*path);
  AfxMessageBox(Format(" Number of trace = %d \n Sampling time = %f(msec) \n Number of sample = %d ",
                       parameter.i_number_of_traces, parameter.f_sampling_ms, parameter.i_max_samples));
  UpdateDataExtents(0);
  Invalidate();
}

void CMarlock95View::OnSave8hdFile() {
  auto path = AskExchangeSavePath("8 header file(*.8hd)|*.8hd|All files(*.*)|*.*||", "*.8hd");
  if (!path) return;
  CSeg2File file;
  CReadReport report;
  file.Write8hdFile(*path, g_TraceStore.ppData, g_TraceStore.pHeaders, parameter.i_number_of_traces, report);
  report.Show();
}

void CMarlock95View::OnConnect8hdFiles() {
  auto first = AskExchangeOpenPath("8 header file 1 (*.*)|*.*||", "*.*");
  if (!first) return;
  auto second = AskExchangeOpenPath("8 header file 2 (*.*)|*.*||", "*.*");
  if (!second) return;
  auto joined = AskExchangeSavePath("New 8 header file (*.*)|*.*||", "*.*");
  if (!joined) return;
  const int n = CSeg2File::Connect8hdFiles(*first, *second, *joined);
  if (n == -1) {
    AfxMessageBox("Could not open the file");
    return;
  }
  if (n == -2) {
    AfxMessageBox("error in opening file");
    return;
  }
  AfxMessageBox(Format("Number of traces = %d", n));
}
