// File > Option > Open SU file and File > Option > etc. > Open InterPacific
// ASCII files: both replace the traces in memory.
#include <algorithm>
#include <cstdio>

#include "core/file_type.h"
#include "core/record_values.h"
#include "core/arrays.h"
#include "core/globals.h"
#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "app/record_install.h"
#include "app/view.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/header.h"
#include "core/read_report.h"
#include "core/trace_params.h"
#include "core/store/trace_rows.h"
#include "core/store/trace_store.h"
#include "core/utilities.h"
#include "core/group/file_group.h"
#include "formats/common/view_exchange_dialogs.h"
#include "formats/seg2/seg2_file.h"
#include "formats/segy/su_dialogs.h"
#include "platform/paths.h"
#include "platform/files/safe_file.h"
#include "platform/text.h"
#include "platform/ui.h"

using namespace platform;

bool CMarlock95View::InstallSegyTraces(int n, const std::string& path) {
  CTraceStore& s = g_TraceStore;
  if (n < 1 || !s.pHeaders) return false;
  parameter.i_max_samples = s.pHeaders[0].i_samples;
  parameter.f_sampling_ms = s.pHeaders[0].f_sampling / 1000.0f;
  if (parameter.f_sampling_ms <= 0.0f && !AskSamplingTime()) return false;
  AfxMessageBox(Format(" Number of trace = %d \n Sampling time = %f(msec) \n Number of sample = %d ", n,
                       parameter.f_sampling_ms, parameter.i_max_samples));
  for (int i = 0; i < n; ++i) {
    CHeader h;
    h.i_channel = 1;
    h.i_receiver = 100 * (i + 1);
    h.f_receiver = static_cast<float>(h.i_receiver);
    h.i_source = 0;
    h.i_gain = 1;
    h.i_component = 1;
    h.f_delay = 0.0f;
    h.f_sampling = parameter.f_sampling_ms * 1000.0f;
    h.i_samples = parameter.i_max_samples;
    s.pHeaders[i] = h;
  }
  // The receivers lie at 1 ... n m; the range shown includes the last one.
  parameter.f_first_receiver = 1.0f;
  parameter.f_last_receiver = static_cast<float>(n);
  parameter.i_samples_shown = parameter.i_max_samples;
  parameter.f_time_start = 0.0f;
  parameter.f_time_end = parameter.i_max_samples * parameter.f_sampling_ms;
  parameter.i_traces_shown = n;
  CNewRecord record;
  record.count = n;
  record.path = path;
  record.fileType = kFileOtherFormat;
  InstallRecord(record);
  Invalidate();
  return true;
}

void CMarlock95View::OnOpenSuFile() {
  CTraceStore& s = g_TraceStore;
  if (!s.ppData || !s.pHeaders) return;
  CSettingsSection settings;
  int traces = 24, samples = 1024;
  float samplingMs = 1.0f;
  // Each answer is kept once its question is answered.
  const auto storedCounts = [&](CSettingsExchange& x) {
    x.Int("N_SU_TRACES", traces);
    x.Int("N_SU_SAMPLES", samples);
  };
  const auto storedSampling = [&](CSettingsExchange& x) { x.Float("N_SU_SAMPLING_TIME", samplingMs); };
  ReadSettings(settings, storedCounts);
  ReadSettings(settings, storedSampling);

  auto path = AskExchangeOpenPath("SU file (*.su)|*.su|All files(*.*)|*.*||", "*.su");
  if (!path) return;

  CDlgIntegerInput2 counts;
  counts.m_csPrompt = "Enter number of traces and data length";
  counts.m_csLabel1 = "Number of traces";
  counts.m_csLabel2 = "Number of samples";
  counts.m_nValue1 = traces;
  counts.m_nValue2 = samples;
  if (counts.DoModal() != IDOK) return;
  traces = counts.m_nValue1;
  samples = counts.m_nValue2;
  WriteSettings(settings, storedCounts);

  CDlgFloatInput interval(kMinSamplingMicroseconds / 1000.0f, kMaxSamplingMicroseconds / 1000.0f);
  interval.m_csPrompt = "Sampling time (msec)";
  interval.m_fValue = samplingMs;
  if (interval.DoModal() != IDOK) return;
  samplingMs = interval.m_fValue;
  WriteSettings(settings, storedSampling);

  // The file is read into a set of its own: a file refused, by the reader
  // or by the check of its values, or a cancelled interval question leaves
  // the traces in memory, both undo levels and the data folder as they
  // were; a file kept makes the traces before it undo level 1. The data
  // folder is the file's while it is read (gathers are saved there).
  CTraceStoreLoad load(false);
  g_csDataFolder = GetFolderPart(*path);
  CSeg2File reader;
  // A file that names no counts of its own is read with the entered ones
  // (at least one trace and one sample).
  CReadReport report = CReadReport::ForUser();
  const int n = reader.OpenSuFile(*path, s.ppData, s.pHeaders, 1, 0, std::max(traces, 1),
                                  std::max(samples, 1), samplingMs, report);
  report.Show();
  if (n < 0) SayExchangeFileCannotBeOpened(*path);
  // The samples must be numbers the program can compute and draw with; the
  // interval is asked for when the file gives none.
  if (n < 1 || !AdmitRecordValues(*path, s.pHeaders, s.ppData, n, nullptr, true)) return;
  // The file is accepted: the gather files it saved are put in place (and
  // their list made) now. A file with a file header whose gathers became a
  // new file list: the list is browsed from its first file on.
  const bool listMade = load.CommitOutputs() && reader.b_new_list_made == 1;
  if (listMade && g_FileGroup.BrowseFromFirstFile()) {
    if (ShowGroupFile(0) > 0) {
      load.Commit();
      UpdateDataExtents(0);
      Invalidate();
      return;
    }
  }
  if (!InstallSegyTraces(n, *path)) return;
  load.Commit();
}

void CMarlock95View::OnOpenInterPacificFiles() {
  CTraceStore& s = g_TraceStore;
  if (!s.ppData || !s.pHeaders) return;
  int component = 2;
  // The dialog offers the component chosen last.
  CSettingsSection settings;
  const auto exchange = [&](CSettingsExchange& x) { x.Int("INTER_PACIFIC_COMPONENT", component); };
  ReadSettings(settings, exchange);
  CDlgSelectReceiverComponent select;
  select.m_iChoice = std::clamp(component, 0, 3);
  if (select.DoModal() != IDOK) return;
  const int choice = select.m_iChoice;
  component = choice;
  WriteSettings(settings, exchange);

  // The names read, appended to the log once the files are read.
  std::string log;
  const std::vector<std::string> paths =
      AskExchangeOpenPaths("InterPacific ASCII files(*.dat)|*.dat|All files(*.*)|*.*||", "*.dat");
  // The files are read into a set of their own: when none is read, or the
  // values read are ones the program cannot live with, the traces in
  // memory, both undo levels and the data folder stay as they were; traces
  // kept make the traces before them undo level 1.
  CTraceStoreLoad load(false);
  if (!paths.empty()) g_csDataFolder = FolderOf(paths.front());

  static const char* const kSuffix[3] = {"_N.dat", "_E.dat", "_Z.dat"};
  int i = 0;
  int skipped = 0;
  bool full = false;
  for (const std::string& path : paths) {
    const std::string name = FileNameOf(path);
    int code = 0;
    if (choice >= 0 && choice <= 2) {
      if (name.find(kSuffix[choice]) != std::string::npos) code = choice + 1;
    } else {
      for (int k = 0; k < 3 && code == 0; ++k)
        if (name.find(kSuffix[k]) != std::string::npos) code = k + 1;
    }
    // Files without a component suffix are not read.
    if (code == 0) continue;
    if (i >= s.nMaxTraces) {
      full = true;
      break;
    }
    log += name + "\n";
    CHeader h;
    h.i_channel = i + 1;
    h.i_receiver = i * 100;
    h.f_receiver = static_cast<float>(h.i_receiver);
    h.i_gain = 1;
    CSeg2File reader;
    CReadReport report;
    const int read = reader.ReadInterPacificFile(path, h, s.ppData[i], report);
    report.Show();
    if (read < 1) {
      ++skipped;
      continue;
    }
    h.i_component = code;
    s.pHeaders[i] = h;
    ++i;
  }
  AfxMessageBox(Format("Number of files = %d", i));
  if (full)
    AfxMessageBox(Format("The number of traces was too large ! \n Maximum trace number is  %d", s.nMaxTraces));
  if (skipped > 0)
    AfxMessageBox(Format("%d %s", skipped, Tr("files held no samples and were not read.",
                                             "個のファイルにはデータがなく、読み込みませんでした。")));
  if (i > 0 && !AdmitRecordValues(FolderOf(paths.front()), s.pHeaders, s.ppData, i)) i = 0;
  if (i > 0) {
    load.Commit();
    // Traces of several files: the record is no one file's, its folder is theirs.
    CNewRecord record;
    record.count = i;
    record.folder = FolderOf(paths.front());
    InstallRecord(record);
    SortTraceRowsByReceiver(i);
    UpdateDataExtents(1);
    for (int k = 0; k < i; ++k) log += Format("%d %d\n", k, s.pHeaders[k].i_receiver);
    AfxMessageBox(Format("%d files were opened", i));
  }
  if (!log.empty()) AppendToFile(platform::LogPath("OpenInterPacific.txt"), log);
  if (i > 0) Invalidate();
}
