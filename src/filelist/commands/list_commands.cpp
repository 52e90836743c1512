// The view's commands that make the file list, show and edit it, save it as
// text or as a table, and read its geometry and waveforms into the trace
// table.
#include <algorithm>
#include <memory>

#include "app/document.h"
#include "core/globals.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "display/display_state.h"
#include "filelist/commands/list_transaction.h"
#include "filelist/dialogs/file_list_dialog.h"
#include "filelist/file_list_hooks.h"
#include "filelist/group/file_list.h"
#include "platform/drawing/canvas.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "core/commands/command_transaction.h"

namespace list_commands_detail {

// Null when the view has no host window; the callers then pass a null canvas on to the group.
std::unique_ptr<platform::Canvas> ClientCanvas(CMarlock95View& view) {
  return view.Host() ? view.Host()->GetClientCanvas() : nullptr;
}

// A cancelled dialog and an empty name both come back as nullopt, so the save commands have a
// single case to test before they write.
std::optional<std::string> AskListSavePath() {
  platform::FileDialogSpec spec;
  spec.filter = "File list(*.*)|*.*||";
  spec.initialName = "*.*";
  spec.initialFolder = g_FileGroup.CurrentFolder();
  auto path = platform::GetUi().GetSaveFileName(spec);
  if (!path || path->empty()) return std::nullopt;
  return path;
}

}  // namespace list_commands_detail

// Picks files, lets the user confirm type and rows when withDialogs is 1, then keeps the list and
// shows its first file. Returns the number of files in the list.
int CMarlock95View::MakeFileList(int withDialogs) {
  CFileList& g = g_FileList;
  // The files picked make the list only on OK: Cancel in "Use information
  // in file" or in the "File list" dialog leaves the list in memory as it
  // was.
  CListTransaction transaction(*this);
  // Restore comes before nFiles is read, so a cancelled command returns the count of the list that
  // was there before, not of the files just picked.
  auto cancelled = [&] {
    transaction.Restore();
    return g.nFiles;
  };
  // Nothing picked, or no file with a number in its name: the list stays.
  if (g.AddFilesByDialog() < 1 || g.nFiles < 1) return cancelled();
  g.DetectPositionsInFiles();
  if (withDialogs == 1) {
    if (g.ChooseFileTypeAndName(0) != 1) return cancelled();
    CDlgFileList dlg;
    dlg.LoadFromGroup(g, g_csUnit);
    if (dlg.DoModal() != platform::IDOK) return cancelled();
    // The dialog works on what LoadFromGroup gave it; the group takes the edited rows and their
    // count only here, after OK.
    g.nFiles = dlg.SaveToGroup(g);
  }
  // From here on the transaction is closed and its destructor puts nothing back, so the browsing
  // state set below stays.
  transaction.Keep();
  g.bGroupBrowsing = 1;
  g.iCurrentFile = 0;
  CCommandTransaction undo;
  if (parameter.i_number_of_traces > 0) undo.Begin();
  ShowGroupFile(0);
  UpdateDataExtents(0);
  Invalidate();
  return g.nFiles;
}

// Needs no list transaction, since Cancel returns before SaveToGroup has changed the group. After
// OK, a downhole group with loaded traces has its geometry and gathers rebuilt from the edited
// rows; otherwise the current file is read again.
void CMarlock95View::ShowFileList() {
  CFileList& g = g_FileList;
  CDlgFileList dlg;
  dlg.LoadFromGroup(g, g_csUnit);
  if (dlg.DoModal() != platform::IDOK) return;
  g.nFiles = dlg.SaveToGroup(g);
  if (dlg.m_nSetUps > 0) g.ChooseFileTypeAndName(0);
  if (g.bTracesLoaded == 1 && g.processing_mode == kDownholeProcessing) {
    if (BuildGroupGeometry() == 1) {
      LoadGroupGathers(1);
      g.bGeometryBuilt = 1;
      if (g_FileListHooks.refreshDownholeDisplay) g_FileListHooks.refreshDownholeDisplay(*this);
    }
  } else if (g.nFiles > 0) {
    // Rows may have gone in the dialog: with file 11 shown and 5 rows left, the index becomes 4.
    g.iCurrentFile = std::clamp(g.iCurrentFile, 0, g.nFiles - 1);
    CCommandTransaction transaction;
    if (parameter.i_number_of_traces > 0) transaction.Begin();
    ShowGroupFile(g.iCurrentFile);
  }
  if (g.nFiles > 1) UpdateDataExtents(0);
  Invalidate();
}

void CMarlock95View::OnSaveFileListText() {
  if (auto path = list_commands_detail::AskListSavePath()) g_FileList.WriteTextFileList(*path);
}

void CMarlock95View::OnSaveFileListTabular() {
  if (auto path = list_commands_detail::AskListSavePath()) g_FileList.SaveTabularList(*path);
}

// Hands the view's length limit to the group, places the traces and switches the display to the
// geometry. Returns 1 only when at least one trace was placed; otherwise browsing and display mode
// stay as they were.
int CMarlock95View::BuildGroupGeometry() {
  CFileList& g = g_FileList;
  g.bMaximumDataLength = bMaximumDataLength;
  // A limit of zero or less stands for no limit of its own: the trace store's capacity is used.
  g.nMaximumDataLength = nMaximumDataLength > 0 ? nMaximumDataLength : g_TraceStore.nMaxSamples;
  auto canvas = list_commands_detail::ClientCanvas(*this);
  const int placed = g.BuildGeometry(canvas.get(), g_bAcquisitionMode == 0 ? 1 : 0);
  if (placed < 1) return 0;
  g.bGroupBrowsing = 1;
  g_nDisplayMode = kDisplayGeometry;
  Invalidate();
  return 1;
}

// Success is read from the group's bTracesLoaded after the read, not from what LoadGatherTraces
// returns.
int CMarlock95View::LoadGroupGathers(int flag) {
  (void)flag;
  CFileList& g = g_FileList;
  auto canvas = list_commands_detail::ClientCanvas(*this);
  g.LoadGatherTraces(canvas.get(), 1);
  Invalidate();
  return g.bTracesLoaded == 1 ? 1 : 0;
}

void CMarlock95View::OnSetUpGeometry() {
  CFileList& g = g_FileList;
  if (BuildGroupGeometry() != 1) return;
  // Cancel here skips only the reading of waveforms; the geometry just built stays and is shown.
  if (platform::AfxMessageBox("Input waveform data ?", platform::MB_OKCANCEL) != platform::IDOK) return;
  LoadGroupGathers(1);
  if (g.bMaximumDataLength == 1) {
    CTraceStore& s = g_TraceStore;
    // Keeps the common length within the rows of the trace store. The headers, the shown sample
    // count and the time axis below must all agree on it: 2000 samples with f_sampling_ms at 0.5
    // give an end time of 1000.
    const int n = std::clamp(g.nMaximumDataLength, 0, s.nMaxSamples);
    for (int i = 0; i < std::min(parameter.i_number_of_traces, s.nMaxTraces); ++i) s.pHeaders[i].i_samples = n;
    parameter.i_max_samples = n;
    parameter.i_samples_shown = n;
    parameter.f_time_end = n * parameter.f_sampling_ms;
    parameter.f_time_start = 0.0f;
  }
  Invalidate();
}

void CMarlock95View::OnSetWaveformData() {
  const int done = LoadGroupGathers(1);
  platform::AfxMessageBox(done == 1 ? "Wavefrom reading has been completed !" : "Wavefrom reading has not been completed !");
}

// Changes the mode and repaints, no more: geometry and gathers already built are not redone here.
void CMarlock95View::SetProcessingMode(int mode) {
  g_FileGroup.processing_mode = mode;
  Invalidate();
}
