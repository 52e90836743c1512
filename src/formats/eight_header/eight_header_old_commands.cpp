// The commands of the older 8-header files: the text form of the
// finite-difference results, the oldest binary layout, the old append, and
// the open and conversion that once went through an outside converter and
// now read the old layouts natively.
// Each open reads into a set of its own (a trace-store load, as every open
// does): a file refused, by its reader or by the check of its values, or a
// question cancelled, leaves the traces in memory, both undo levels and the
// data folder exactly as they were; a file kept makes the traces before it
// undo level 1.
#include <algorithm>
#include <cmath>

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
#include "formats/common/ask_questions.h"
#include "formats/seg2/seg2_file.h"
#include "formats/common/view_exchange_dialogs.h"
#include "platform/files/output_gate.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

using namespace platform;

namespace {

// Time window, sizes and the receiver extent from the first trace, as the
// synthetic open sets them.
void WindowFromFirstTrace(int n) {
  const CHeader& h0 = g_TraceStore.pHeaders[0];
  SetReceiverExtent(n, g_TraceStore.pHeaders);
  parameter.f_time_start = 0.0f;
  parameter.f_sampling_ms = h0.f_sampling / 1000.0f;
  parameter.f_time_end = h0.i_samples * parameter.f_sampling_ms;
  parameter.i_traces_shown = n;
  parameter.i_max_samples = parameter.i_samples_shown = h0.i_samples;
}

// A record of n traces read from the file at path (or appended behind
// `first` traces), very short intervals drawn at a finer scale. These
// layouts are read only: the record knows its file, no rewrite takes it.
CNewRecord ReadRecord(const std::string& path, int n, int first = 0) {
  CNewRecord record;
  record.origin = first > 0 ? RecordOrigin::kAppended : RecordOrigin::kFile;
  record.path = path;
  record.fileType = kFileOtherFormat;
  record.first = first;
  record.count = n;
  if (first == 0 && parameter.f_sampling_ms < 0.02f) record.scales = CRecordScales{100.0f, 50.0f};
  return record;
}

void ShowCounts(int n) {
  AfxMessageBox(Format(" Number of trace = %d \n Sampling time = %f \n Number of sample = %d ", n,
                       parameter.f_sampling_ms, g_TraceStore.pHeaders[0].i_samples));
}

bool HasStore() { return g_TraceStore.ppData && g_TraceStore.pHeaders; }

// The new name of a converted file: its name up to the first ".8hd" (the
// whole name when it holds none) followed by "_new.8hd", in its folder.
std::string ConvertedName(const std::string& path) {
  const std::string name = FileNameOf(path);
  const std::size_t at = name.find(".8hd");
  const std::string stem = at == std::string::npos ? name : name.substr(0, at);
  return JoinPath(FolderOf(path), stem + "_new.8hd");
}

}  // namespace

void CMarlock95View::OnOpen8hdTextFile() {
  CTraceStore& s = g_TraceStore;
  if (!HasStore()) return;
  if (g_nLoadCount >= 1) m_commands.Execute(ID_REGISTER_FIRST_BREAK_PICKS);
  auto path = AskExchangeOpenPath("QEL 8 header file(*.*)|*.*||", "*.*");
  if (!path) return;
  CTraceStoreLoad load(false);
  CSeg2File file;
  CReadReport report;
  const int n = file.Read8hdTextFile(*path, s.ppData, s.pHeaders, 0, report);
  report.Show();
  if (n < 0) {
    AfxMessageBox("Could not open the file");
    return;
  }
  if (n == 0 || !AdmitRecordValues(*path, s.pHeaders, s.ppData, n)) return;
  load.Commit();
  g_csDataFolder = GetFolderPart(*path);
  WindowFromFirstTrace(n);
  InstallRecord(ReadRecord(*path, n));
  Invalidate();
}

void CMarlock95View::OnOpenOldest8hdFile() {
  CTraceStore& s = g_TraceStore;
  if (!HasStore()) return;
  auto path = AskExchangeOpenPath("8 header file(*.*)|*.*||", "*.*");
  if (!path) return;
  CTraceStoreLoad load(false);
  CSeg2File file;
  CReadReport report;
  const int n = file.ReadOldest8hdFile(*path, s.ppData, s.pHeaders, 0, report);
  report.Show();
  if (n < 0) SayExchangeFileCannotBeOpened(*path);
  if (n < 1 || !AdmitRecordValues(*path, s.pHeaders, s.ppData, n)) return;
  load.Commit();
  g_csDataFolder = GetFolderPart(*path);
  WindowFromFirstTrace(n);
  InstallRecord(ReadRecord(*path, n));
  ShowCounts(n);
  Invalidate();
}

void CMarlock95View::OnAppendOld8hdFile() {
  CTraceStore& s = g_TraceStore;
  if (!HasStore()) return;
  auto path = AskExchangeOpenPath("8 header file(*.*)|*.*||", "*.*");
  if (!path) return;
  const int before = parameter.i_number_of_traces;
  // The file goes behind a copy of the traces in memory: a refused file or
  // a cancelled shot location leaves memory and both undo levels as they were.
  CTraceStoreLoad load(true);
  CSeg2File file;
  CReadReport report;
  const int m = file.ReadAny8hdFile(*path, s.ppData, s.pHeaders, before, report);
  report.Show();
  if (m < 0) {
    AfxMessageBox("Can not open file");
    return;
  }
  if (m == 0 || !AdmitRecordValues(*path, s.pHeaders + before, s.ppData + before, m)) return;
  if (AskShotLocation(before, before + m) == 0) return;
  const int total = before + m;
  load.Commit();
  WindowFromFirstTrace(total);
  InstallRecord(ReadRecord(*path, total, before));
  // Every trace is shown unscaled again.
  std::fill_n(parameter.pf_trace_scale, total, 1.0f);
  ShowCounts(total);
  SortTraceRowsByReceiver(total);
  Invalidate();
}

void CMarlock95View::OnOpenOld8hdFileByConverter() {
  CTraceStore& s = g_TraceStore;
  if (!HasStore()) return;
  auto path = AskExchangeOpenPath("Old 8header file(*.*)|*.*||", "*.*");
  if (!path) return;
  CTraceStoreLoad load(false);
  CSeg2File file;
  CReadReport report;
  const int n = file.ReadAny8hdFile(*path, s.ppData, s.pHeaders, 0, report);
  report.Show();
  if (n < 1) {
    AfxMessageBox("Could not open the file !");
    return;
  }
  if (!AdmitRecordValues(*path, s.pHeaders, s.ppData, n)) return;
  load.Commit();
  g_csDataFolder = GetFolderPart(*path);
  parameter.i_max_samples = s.pHeaders[n - 1].i_samples;
  InstallRecord(ReadRecord(*path, n));
  UpdateDataExtents(0);
  Invalidate();
}

void CMarlock95View::OnConvertOld8hdFiles() {
  const std::vector<std::string> paths = AskExchangeOpenPaths("Old 8header files(*.8hd)|*.8hd|All files(*.*)|*.*||", "*.*");
  if (paths.empty()) return;
  int converted = 0;
  std::vector<std::string> renamed;
  for (const std::string& path : paths) {
    // A "_new.8hd" that is there (a file chosen, an earlier conversion)
    // stays: the converted file takes the next free name.
    const std::string target = ConvertedName(path);
    platform::OutputRun run;
    run.Protect(paths);
    int n = -2;
    std::string why;
    const platform::OutputRun::Output* out = run.AddPath(target);
    run.Write(out, [&](const std::string& temporary) {
      n = CSeg2File::ConvertOld8hdFile(path, temporary, &why);
      return n >= 0;
    });
    if (n == -3) {
      AfxMessageBox(Format("%s\n%s\n%s", Tr("The file was not converted.", "ファイルを変換しませんでした。"),
                           path.c_str(), why.c_str()));
      continue;
    }
    if (n < 0 || !run.Commit()) {
      AfxMessageBox(Format("%s\n%s%s", n == -1 ? Tr("Could not read the file.", "ファイルを読めません。")
                                               : Tr("Could not write the file.", "ファイルを書けません。"),
                           (n == -1 ? path : target).c_str(),
                           n == -1 || run.Error().empty() ? "" : ("\n" + run.Error()).c_str()));
      continue;
    }
    for (const std::string& r : run.RenamedOutputs()) renamed.push_back(r);
    ++converted;
    GetUi().PumpMessages();
  }
  std::string report = Format("%d files have been converted ! ", converted);
  if (!renamed.empty()) {
    report += Tr("\n\nNames that were taken (the files there were kept):", "\n\n既にあったため別名で保存したファイル:");
    for (const std::string& r : renamed) report += "\n" + r;
  }
  AfxMessageBox(report);
}
