// The view's commands that import recorder folders and long recordings as
// a new file list, and the completion they share.
#include <algorithm>
#include <optional>
#include <string>

#include "app/document.h"
#include "core/globals.h"
#include "app/view.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "filelist/commands/list_transaction.h"
#include "filelist/dialogs/file_list_dialog.h"
#include "filelist/file_list_hooks.h"
#include "filelist/group/file_list.h"
#include "filelist/imports/import_command_ids.h"
#include "filelist/imports/recorder_imports.h"
#include "platform/command.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "platform/command_rows.h"
#include "core/commands/command_transaction.h"

// Takes a finished recorder import to the screen, and holds the commands that start one. The
// commands that build a list open a CListTransaction first, run an import that fills g_FileList,
// and pass the count made to ShowImportedFileList. That method detects positions, lets the user
// confirm when showDialogs is 1, calls Keep and loads the first file. It returns the file count,
// or 0 when nothing was made, a dialog was cancelled or Keep failed. The minute-file command
// converts a recording without showing a list.
int CMarlock95View::ShowImportedFileList(CListTransaction& transaction, int made, int showDialogs) {
  CFileList& g = g_FileList;
  if (made <= 0 || g.nFiles < 1) return 0;
  g.DetectPositionsInFiles();
  // The argument 0 skips the type and naming dialogs, so just the source and receiver position
  // flags of the current file type are asked for.
  if (showDialogs == 1 && g.ChooseFileTypeAndName(0) != 1) return 0;
  CDlgFileList dlg;
  dlg.LoadFromGroup(g, g_csUnit);
  if (showDialogs == 1 && dlg.DoModal() != platform::IDOK) return 0;
  // The group goes through the dialog object even when it isn't displayed, so the count comes from
  // SaveToGroup either way and can end up below the number imported.
  g.nFiles = dlg.SaveToGroup(g);
  // The files the import wrote are put in place with the list.
  if (g.nFiles < 1 || !transaction.Keep()) return 0;
  g.bGroupBrowsing = 1;
  g.iCurrentFile = 0;
  CCommandTransaction undo;
  // Must come before ShowGroupFile, while the traces on screen are still the old ones; with none
  // loaded there is nothing to undo to.
  if (parameter.i_number_of_traces > 0) undo.Begin();
  ShowGroupFile(0);
  UpdateDataExtents(1);
  Invalidate();
  return g.nFiles;
}

int CMarlock95View::OpenOskaFolderAsFileList(const std::string& folder, int showDialogs) {
  CFileList& g = g_FileList;
  CListTransaction transaction(*this);
  // Passed by address so the import can report what it found; 1 stands if it reports nothing.
  int kind = 1;
  const int removeTrend = GetDocument() ? GetDocument()->bMtoskaRemoveDcAndTrend : 1;
  const int made = g.ImportOskaRecorders(folder, &kind, removeTrend);
  if (made <= 0) return 0;
  const int shown = ShowImportedFileList(transaction, made, showDialogs);
  if (shown < 1) return 0;
  // Set after the list is shown, so a cancelled import leaves the view's data kind as it was. Any
  // kind other than 3 becomes 1.
  m_iDataKindValue = kind == 3 ? 3 : 1;
  if (shown > 0 && g_bMicrotremorMode && parameter.i_number_of_traces > 0 && g_FileListHooks.recorderFolderShown)
    g_FileListHooks.recorderFolderShown();
  return g.nFiles;
}

int CMarlock95View::OpenOskaFolderWithDialog() {
  CFolderChooser chooser;
  chooser.SetPath(g_FileGroup.CurrentFolder());
  if (chooser.Browse() != 1) return 0;
  return OpenOskaFolderAsFileList(chooser.GetPath(), 1);
}

int CMarlock95View::MakeTarvexMtFileList(int showDialogs) {
  CListTransaction transaction(*this);
  return ShowImportedFileList(transaction, g_FileList.ImportTarvexMtFolder(), showDialogs);
}

int CMarlock95View::MakeMerrowFileList(int showDialogs) {
  CListTransaction transaction(*this);
  return ShowImportedFileList(transaction, g_FileList.ImportMerrowFolder(), showDialogs);
}

int CMarlock95View::MakeArrayFileList(int showDialogs) {
  CMarlock95Doc* doc = GetDocument();
  CListTransaction transaction(*this);
  // Without a document the import gets format mode 0 and channel -1.
  const int made =
      g_FileList.ImportArrayFolders(doc ? doc->iWinFormatMode : 0, doc ? doc->iWinFormatChannelToUse : -1);
  const int shown = ShowImportedFileList(transaction, made, showDialogs);
  if (shown > 0) m_iDataKindValue = 3;
  return shown;
}

namespace view_import_commands_detail {

// The Ombrel recording to import; empty when cancelled.
std::string AskOmbrelCsvFile() {
  platform::FileDialogSpec spec;
  spec.title = "Ombrel's file(*.csv)";
  spec.filter = "Ombrel's file(*.csv)|*.csv||";
  spec.defaultExtension = "csv";
  spec.initialFolder = platform::CurrentFolder();
  const std::optional<std::string> path = platform::GetUi().GetOpenFileName(spec);
  // A cancelled dialog becomes an empty string, which both callers test before doing any work.
  return path ? *path : std::string();
}

}  // namespace view_import_commands_detail

int CMarlock95View::MakeOmbrelFileList(int showDialogs) {
  const std::string path = view_import_commands_detail::AskOmbrelCsvFile();
  if (path.empty()) return 0;
  // Opened after the file is chosen, so cancelling that dialog never starts a transaction.
  CListTransaction transaction(*this);
  return ShowImportedFileList(transaction, g_FileList.ImportOmbrelCsvBlocks(path), showDialogs);
}

int CMarlock95View::MakeOmbrelMinuteFiles() {
  const std::string path = view_import_commands_detail::AskOmbrelCsvFile();
  return path.empty() ? 0 : ConvertOmbrelCsvToMinuteFiles(path);
}

namespace view_import_commands_detail {

using View = CMarlock95View;

// The four rows that show a new list carry kReplacesRecord; the minute-file row doesn't, as it
// loads no record into the view.
const platform::CommandRow<View> kCommands[] = {
    {ID_MAKE_TARVEX_MT_FILE_LIST, [](View& v) { v.MakeTarvexMtFileList(1); }, nullptr, platform::kReplacesRecord},
    {ID_MAKE_MERROW_FILE_LIST, [](View& v) { v.MakeMerrowFileList(1); }, nullptr, platform::kReplacesRecord},
    {ID_MAKE_ARRAY_FILE_LIST, [](View& v) { v.MakeArrayFileList(1); }, nullptr, platform::kReplacesRecord},
    {ID_MAKE_OMBREL_FILE_LIST, [](View& v) { v.MakeOmbrelFileList(1); }, nullptr, platform::kReplacesRecord},
    {ID_MAKE_OMBREL_MINUTE_FILES, [](View& v) { v.MakeOmbrelMinuteFiles(); }},
};

}  // namespace view_import_commands_detail

void CMarlock95View::RegisterRecorderImportCommands() {
  platform::AddCommands<CMarlock95View>(m_commands, *this, view_import_commands_detail::kCommands);
}
