// The File menu's SEG-2 commands of the view: open as new data or appended,
// open with sample skip, save as float or 32-bit integer SEG-2, and the
// robust writer.
#include <algorithm>
#include <cmath>

#include "app/recent_file_list.h"
#include "app/command_ids.h"
#include "app/document.h"
#include "app/record_install.h"
#include "core/file_type.h"
#include "core/globals.h"
#include "core/settings_section.h"
#include "app/view.h"
#include "app/view_loading.h"
#include "app/view_state.h"
#include "core/header.h"
#include "core/record_values.h"
#include "core/trace_params.h"
#include "core/store/trace_rows.h"
#include "core/store/trace_maxima.h"
#include "core/store/trace_store.h"
#include "core/utilities.h"
#include "core/read_report.h"
#include "formats/common/ask_questions.h"
#include "formats/seg2/seg2_commands.h"
#include "formats/seg2/seg2_file.h"
#include "formats/common/dlg_default_location.h"
#include "formats/common/dlg_shot_location.h"
#include "picking/pick_data_set_services.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

using namespace platform;

namespace {

bool HasTraces() { return parameter.i_number_of_traces > 0 && g_TraceStore.pHeaders != nullptr; }

bool RefuseEmptySave() {
  if (HasTraces()) return false;
  AfxMessageBox(Tr("There is no waveform data to save.", "保存する波形データがありません。"));
  return true;
}

}  // namespace

void CMarlock95View::OnOpenSeg2File() { OpenSeg2FileWithDialog(); }

int CMarlock95View::OpenSeg2FileWithDialog() {
  CTraceStore& s = g_TraceStore;
  if (!s.ppData || !s.pHeaders) return 0;
  // The traces in memory become undo level 1 only when a file is kept; a
  // cancelled or refused open leaves memory and both undo levels as they were.
  CTraceStoreLoad load(true, true);

  const int before = parameter.i_number_of_traces;
  int samples = 0, traces = 0;
  float interval = 0.0f;
  std::string path, note;
  CSeg2Read reader;
  const int status = reader.OpenSeg2(samples, interval, traces, s.ppData, s.pHeaders, before, path, note,
                                     bExtensionSeg2);
  if (!path.empty()) {
    g_csDataFolder = GetFolderPart(path);
    if (path.find(".sg2") != std::string::npos || path.find(".SG2") != std::string::npos)
      bExtensionSeg2 = 1;
    else if (path.find(".dat") != std::string::npos || path.find(".DAT") != std::string::npos)
      bExtensionSeg2 = 0;
    CSettingsSection().PutInt(kExtensionSeg2Setting, bExtensionSeg2);
  }
  if (status == -1) {
    load.Abandon();
    return parameter.i_number_of_traces;
  }

  const int first = status == 1 ? before : 0;
  parameter.f_sampling_ms = interval;
  parameter.i_max_samples = samples;
  // A file without an interval whose interval is not given is not kept.
  if (interval <= 0.0f && !AskSamplingTime()) {
    load.Abandon();
    return parameter.i_number_of_traces;
  }

  if (status == 1) {
    // The appended traces' own shot is offered (the file's first trace's),
    // as every other append offers it: the record in memory may be another
    // shot, and its position would file their picks under that shot.
    CDlgShotLocation dlg;
    dlg.m_fSourceLocation = CmToMetres(s.pHeaders[first].i_source);
    dlg.m_iComponent = CDlgShotLocation::ComponentChoice(s.pHeaders[first].i_component);
    dlg.m_bChangeComponent = 1;
    // Not confirmed: the traces in memory stay as they were.
    if (dlg.DoModal() != IDOK) {
      load.Abandon();
      return parameter.i_number_of_traces;
    }
    for (int i = first; i < traces; ++i) {
      if (dlg.m_bChangeComponent) s.pHeaders[i].i_component = dlg.m_iComponent + 1;
      s.pHeaders[i].i_source = TruncatedCentimetres(dlg.m_fSourceLocation);
    }
  }

  parameter.f_time_start = 0.0f;
  parameter.i_samples_shown = parameter.i_max_samples;
  parameter.i_traces_shown = traces;
  parameter.f_time_end = parameter.i_samples_shown * parameter.f_sampling_ms;

  if (bNeglectReceiverLocationInTraceHeader == 1) {
    for (int i = 0; i < traces; ++i) s.pHeaders[i].i_receiver = i * 100;
  } else if (CSeg2File::HasDuplicatePositions(traces, s.pHeaders)) {
    CDlgDefaultLocation dlg;
    dlg.m_iChoice = 0;
    if (dlg.DoModal() == IDOK && dlg.m_iChoice == 0)
      for (int i = 0; i < traces; ++i) s.pHeaders[i].i_receiver = i * 100;
  }

  CNewRecord record;
  record.origin = status == 1 ? RecordOrigin::kAppended : RecordOrigin::kFile;
  record.first = first;
  record.count = traces;
  // The SEG-2 reader gives every trace it reads its coordinates.
  record.coordinatesGiven = true;
  record.path = path;
  record.fileType = kFileSeg2;
  if (status == 0) record.kind = KindOfTag(note);
  InstallRecord(record);
  SortTraceRowsByReceiver(traces);
  parameter.f_first_receiver = CmToMetres(s.pHeaders[0].i_receiver);
  parameter.f_last_receiver = CmToMetres(s.pHeaders[traces - 1].i_receiver);
  load.Commit();
  // The file is kept: it names the window and joins the recent files.
  ::AddToRecentFileList(path);
  SetWindowTitleFromPath(path);
  Invalidate();
  return parameter.i_number_of_traces;
}

void CMarlock95View::OnSaveSeg2File() {
  if (RefuseEmptySave()) return;
  CSeg2Read writer;
  writer.SaveSeg2(parameter.i_max_samples, parameter.f_sampling_ms, parameter.i_number_of_traces,
                  g_TraceStore.ppData, g_TraceStore.pHeaders, CMarlock95Doc::DataDomainTag(), bExtensionSeg2);
}

void CMarlock95View::OnSaveSeg2FileInt32() {
  if (RefuseEmptySave()) return;
  FileDialogSpec spec;
  spec.title = Tr("Save", "保存");
  spec.filter = "Seg2 file (*.dat)|*.dat||";
  spec.initialName = "*.dat";
  spec.initialFolder = g_csDataFolder;
  auto path = GetUi().GetSaveFileName(spec);
  if (!path || path->empty()) return;
  const CTraceStore& s = g_TraceStore;
  const int n = parameter.i_number_of_traces;
  // The full scale is the largest sample magnitude of the traces as they
  // are now, so that no sample is clipped by a stale maximum.
  std::vector<float> peaks(static_cast<std::size_t>(n));
  const float peak = MaxAbsAmplitudes(n, peaks.data(), s.ppData, s.pHeaders);
  CSeg2File seg2;
  CReadReport report;
  seg2.WriteSeg2File(*path, s.ppData, s.pHeaders, n, report,
                     {.format = 2, .fullScale = std::max(peak, parameter.f_max_amplitude)});
  report.Show();
}

void CMarlock95View::OnSaveRobustSeg2File() {
  if (RefuseEmptySave()) return;
  CSeg2File seg2;
  CReadReport report;
  seg2.SaveRobustSeg2("test.sg2", g_TraceStore.ppData, g_TraceStore.pHeaders, parameter.i_number_of_traces, report);
  report.Show();
}

void CMarlock95View::OnOpenSeg2FileWithSkip() {
  CTraceStore& s = g_TraceStore;
  if (!s.ppData || !s.pHeaders) return;
  CDlgSkip skip;
  skip.m_nSkip = NSkip;
  if (skip.DoModal() != IDOK) return;
  NSkip = skip.m_nSkip;

  FileDialogSpec spec;
  spec.title = Tr("Open", "開く");
  spec.filter = "Seg2 file (*.*)|*.*||";
  spec.initialName = "*.*";
  spec.initialFolder = g_csDataFolder;
  auto path = GetUi().GetOpenFileName(spec);
  if (!path || path->empty()) return;

  const int before = parameter.i_number_of_traces;
  const int first = AskInsertionIndex(before);
  if (first < 0) return;
  // Read beside the traces in memory (an append behind a copy of them): a
  // file refused, by the reader or by the check of its values, or a
  // cancelled interval question leaves memory and both undo levels as they
  // were; a file kept makes the traces before it undo level 1.
  CTraceStoreLoad load(first > 0);
  std::string note;
  CSeg2File seg2;
  CReadReport report;
  const int read = seg2.ReadSeg2(*path, s.ppData, s.pHeaders, {.first = first, .step = NSkip, .note = &note}, report);
  report.Show();
  if (read < 1 || !AdmitRecordValues(*path, s.pHeaders + first, s.ppData + first, read, nullptr, true)) return;

  parameter.i_max_samples = s.pHeaders[0].i_samples;
  parameter.f_sampling_ms = s.pHeaders[0].f_sampling / 1000.0f;
  if (parameter.f_sampling_ms <= 0.0f && !AskSamplingTime()) return;
  CNewRecord record;
  record.origin = first > 0 ? RecordOrigin::kAppended : RecordOrigin::kFile;
  record.first = first;
  record.count = first + read;
  record.path = *path;
  record.fileType = kFileSeg2;
  // New data are waveform data unless the file's tag says otherwise.
  if (first == 0) record.kind = KindOfTag(note);
  InstallRecord(record);
  load.Commit();
  AfxMessageBox(Format(" Number of trace = %d \n Sampling time = %f(msec) \n Number of sample = %d ",
                       parameter.i_number_of_traces, parameter.f_sampling_ms, parameter.i_max_samples));
  UpdateDataExtents(0);
  Invalidate();
}
