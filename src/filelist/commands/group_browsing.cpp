// Stepping through the files of the group (or the gathers of its trace
// table) with the toolbar's next and previous buttons, keeping the picks of
// each file; deleting the shown file from the list.
#include <algorithm>

#include "app/document.h"
#include "app/record_install.h"
#include "core/globals.h"
#include "core/kept_file.h"
#include "core/output_report.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/trace_params.h"
#include "core/store/trace_rows.h"
#include "core/store/trace_store.h"
#include "core/read_report.h"
#include "filelist/file_list_hooks.h"
#include "filelist/group/file_list.h"
#include "formats/seg2/seg2_file.h"
#include "formats/strong_motion/strong_motion_data_set.h"
#include "picking/pick_data_set.h"
#include "platform/files/output_gate.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/command_transaction.h"

int CMarlock95View::ShowGroupFile(int i) {
  CFileList& g = g_FileList;
  // Waveforms in the time domain unless the file's name says it holds
  // coherences or a phase-velocity image.
  parameter.i_data_kind = kDataWaveform;
  parameter.i_data_domain = kDomainTime;
  parameter.i_display_variant = 0;
  // Into the trace store's rows, headers and coordinates.
  CTraceStore& s = g_TraceStore;
  CGroupFileRead read;
  read.coordinates = s.pHeadersXY;
  read.removeTrend = GetDocument() ? GetDocument()->bMtoskaRemoveDcAndTrend : 1;
  const int n =
      !s.ppData || !s.pHeaders ? 0 : std::clamp(g.ReadGroupFile(s.ppData, s.pHeaders, i, read), 0, s.nMaxTraces);
  // The file is the record shown (none when it could not be read).
  CNewRecord record;
  record.origin = RecordOrigin::kListFile;
  record.count = n;
  record.coordinatesGiven = true;
  record.kind = KindOf(parameter);
  record.path = n > 0 ? g.csLastReadPath : std::string();
  record.fileType = g.iCurrentFileType;
  InstallRecord(record);
  if (n > 1) SortTraceRowsByReceiver(n);
  if (n > 0) {
    const std::string& name = g.csLastReadPath;
    // The caption under the plot, the title pane and the printed page name
    // the file shown.
    parameter.cs_data_title = platform::FileNameOf(name);
    if (GetDocument()) GetDocument()->SetPathName(name);
    SetWindowTitleFromPath(name);
  }
  return n;
}

int CMarlock95View::IsDownholeComponentMode() const {
  const CFileList& g = g_FileList;
  return g.processing_mode == kDownholeProcessing && g.CountComponentReceivers() >= 1 && g.i_downhole_mode >= 2 &&
                 g.i_downhole_mode <= 4
             ? 1
             : 0;
}

void CMarlock95View::SaveDisplayWindow() {
  m_SavedDisplayWindow = {g_iFirstTrace,       parameter.i_traces_shown, parameter.hscale, parameter.i_samples_shown,
                          parameter.i_normalize, parameter.plotscale,      parameter.vscale};
}

void CMarlock95View::RestoreDisplayWindow() {
  const CSavedDisplayWindow& w = m_SavedDisplayWindow;
  g_iFirstTrace = w.firstTrace;
  parameter.i_traces_shown = w.tracesShown;
  parameter.hscale = w.hscale;
  parameter.i_samples_shown = w.samplesShown;
  parameter.i_normalize = w.normalize;
  parameter.plotscale = w.plotscale;
  parameter.vscale = w.vscale;
}

void CMarlock95View::AskOverwriteModifiedFile() {
  CTraceStore& s = g_TraceStore;
  if (s.bDataModified != 1) return;
  const int answer = platform::AfxMessageBox("Waveform data was modified ! \n\n Overwrite current file ?",
                                             platform::MB_YESNO);
  if (answer == platform::IDYES && !OverwriteShownRecord()) return;  // said why; the traces stay marked as not saved
  s.bDataModified = 0;
}

bool CMarlock95View::OverwriteShownRecord() {
  CTraceStore& s = g_TraceStore;
  // The file of the record shown, carried with the traces (through Undo
  // too): never the file some command read last; and what its read kept of
  // it, which the rewrite gives back.
  const std::string path = parameter.cs_record_path;
  const int type = parameter.i_record_type;
  const std::shared_ptr<const CKeptFile> kept = parameter.kept_file;
  if (path.empty() || !CSeg2File::CanRewriteInOwnFormat(type) || !kept) {
    platform::AfxMessageBox(path.empty() || (CSeg2File::CanRewriteInOwnFormat(type) && !kept)
                                ? Tr("The traces shown are not one file as it was read: no file was overwritten.",
                                     "表示中の波形は読み込んだ1つのファイルではないため、上書きしていません。")
                                : platform::Format(Tr("%s cannot be written back in its own format: it was not "
                                                      "overwritten.",
                                                      "%s は元の形式で書き戻せないため、上書きしていません。"),
                                                   platform::FileNameOf(path).c_str()));
    return false;
  }
  // Written beside the file in the file's own order, and put in its place
  // only when whole and while the file is still as it was read.
  const int n = parameter.i_number_of_traces;
  std::vector<int> places(g_TraceFilePlace.begin(), g_TraceFilePlace.end());
  places.resize(static_cast<std::size_t>(std::max(n, 0)), -1);
  auto written = std::make_shared<CKeptFile>();
  std::vector<int> placesAfter;
  platform::OutputRun run;
  const bool done = run.Write(run.Rewrite(path, &kept->state), [&](const std::string& temporary) {
    CReadReport report;
    const bool rewritten = CSeg2File().RewriteKeptFile(*kept, temporary, s.ppData, s.pHeaders, places.data(), n,
                                                       s.pHeadersXY, report, written.get(), &placesAfter) == 1;
    report.Show();
    return rewritten;
  });
  if (!done || !run.Commit()) {
    platform::AfxMessageBox(OutputRunReport(run));
    return false;
  }
  // The record shown is the file as it is now: a later rewrite starts from
  // it, its traces at the places they were written to.
  if (platform::StateOf(path, written->state)) {
    if (g_TraceFilePlace.size() < placesAfter.size()) g_TraceFilePlace.resize(placesAfter.size(), -1);
    for (std::size_t i = 0; i < placesAfter.size(); ++i) g_TraceFilePlace[i] = placesAfter[i];
    parameter.kept_file = written;
  } else {
    parameter.kept_file.reset();
  }
  return true;
}

namespace group_browsing_detail {

// Outside group browsing the buttons page through the shown traces, and
// through the stations of a strong-motion data set one station at a time.
bool StepStation(CMarlock95View& view, int direction) {
  if (!StrongMotionInUse() || g_pStrongMotion->StationCount() < 1) return false;
  CStrongMotionDataSet& set = *g_pStrongMotion;
  set.i_station_index = std::clamp(set.i_station_index + direction, 0, set.StationCount() - 1);
  set.i_view_mode = 9;
  view.ShowEarthquakeTraces(1);
  return true;
}

void PageTraces(int direction) {
  const int n = parameter.i_number_of_traces;
  const int shown = std::max(parameter.i_traces_shown, 1);
  const int half = std::max(shown / 2, 1);
  if (direction > 0)
    g_iFirstTrace = std::max(std::min(g_iFirstTrace + half, n - shown), 0);
  else
    g_iFirstTrace = std::max(g_iFirstTrace - half, 0);
}

void StepGroup(CMarlock95View& view, int direction, bool keepPicks) {
  CFileList& g = g_FileList;
  CTraceStore& s = g_TraceStore;
  if (g.bGroupBrowsing != 1) {
    if (!StepStation(view, direction)) PageTraces(direction);
    view.Invalidate();
    return;
  }
  // The picks shown are kept: a downhole depth's in the downhole table
  // here, any other record's by the record install (the record left).
  const bool picking = g_nMouseMode == kMouseFirstArrivalPicking;
  const int n = parameter.i_number_of_traces;
  if (keepPicks && n > 0 && picking && view.IsDownholeComponentMode() == 1 && g_FileListHooks.storeDownholeFilePicks)
    g_FileListHooks.storeDownholeFilePicks(view, g.iCurrentFile);
  const bool phaseVelocity = parameter.i_data_kind == kDataPhaseVelocity;
  CCommandTransaction transaction;
  if (g.bCoherenceData != 1) {
    // An image goes back to the waveforms it was made from first: the image
    // is left (its curve filed) before Undo takes it away.
    if (phaseVelocity) {
      view.LeaveRecord(kCurrentLevel);
      view.RestoreUndoSnapshot();
    }
    if (parameter.i_number_of_traces > 0) transaction.Begin();
  }
  const int shownFile = g.iCurrentFile;
  g.iCurrentFile = std::max(g.iCurrentFile + direction, 0);
  g.iGatherKind = 0;
  g.bGatherBrowsing = 0;
  if (g.bTracesLoaded == 1) {
    g.iCurrentFile = std::clamp(g.iCurrentFile, 0, std::max(g.n_souurce - 1, 0));
    const bool componentMode = view.IsDownholeComponentMode() == 1;
    // The view's component display mode: a depth's components, or the shot
    // gather of a row whose receivers carry components.
    if (componentMode && g_FileListHooks.showDownholeComponentGather) {
      g_FileListHooks.showDownholeComponentGather(view, g.iCurrentFile);
      view.m_iDownholeGatherKind = 0;
    } else {
      CNewRecord record;
      record.origin = RecordOrigin::kGather;
      record.count = g.GetShotGather(s.ppData, s.pHeaders, g.iCurrentFile);
      // The gather of a file of the list is that file's: its results go beside it.
      record.folder = g.ShotGatherFolder(g.iCurrentFile);
      view.InstallRecord(record);
      if (g.CountComponentReceivers() > 1) view.m_iDownholeGatherKind = 2;
    }
    if (g.processing_mode == kDownholeProcessing && !componentMode) g_nMouseMode = kMouseNone;
  } else {
    view.AskOverwriteModifiedFile();
    if (s.bDataModified == 1) {
      // The processed traces could not be written: they stay on the screen.
      g.iCurrentFile = shownFile;
      view.Invalidate();
      return;
    }
    g.iCurrentFile = std::min(g.iCurrentFile, std::max(g.nFiles - 1, 0));
    view.ShowGroupFile(g.iCurrentFile);
  }
  view.UpdateDataExtents(0);
  // The record shown has its own picks, picking on or off: the shot's of
  // the pick data set (set by the installation), or in component mode the
  // downhole table's of the depth.
  if (parameter.i_number_of_traces > 0 && view.IsDownholeComponentMode() == 1 &&
      g_FileListHooks.restoreDownholeFilePicks)
    g_FileListHooks.restoreDownholeFilePicks(view, g.iCurrentFile);
  if (g.bCoherenceData == 1) {
    parameter.i_data_kind = parameter.i_data_domain = kDomainFk;
  } else {
    if (phaseVelocity) view.RestoreDisplayWindow();
    parameter.i_data_domain = kDomainTime;
  }
  view.Invalidate();
}

}  // namespace group_browsing_detail

void CMarlock95View::GoToNextGroupFile(int keepPicks) { group_browsing_detail::StepGroup(*this, 1, keepPicks == 1); }

void CMarlock95View::GoToPreviousGroupFile() { group_browsing_detail::StepGroup(*this, -1, true); }

void CMarlock95View::DeleteCurrentFromList() {
  CFileList& g = g_FileList;
  if (platform::AfxMessageBox("Are you sure you want to delete this file from list?", platform::MB_YESNO) !=
      platform::IDYES)
    return;
  g.DeleteCurrentFile();
  if (g.nFiles > 0) {
    CCommandTransaction transaction;
    if (parameter.i_number_of_traces > 0) transaction.Begin();
    ShowGroupFile(g.iCurrentFile);
    if (g.nFiles > 1) UpdateDataExtents(0);
  }
  Invalidate();
}
