// The file-list commands of the view and what the display, the links and
// the first paint read of the file group.
#include "app/view.h"
#include "display/display_commands_hooks.h"
#include "display/display_hooks.h"
#include "display/plots/geometry_plot.h"
#include "filelist/commands/filelist_command_ids.h"
#include "filelist/file_list_hooks.h"
#include "filelist/group/file_list.h"
#include "platform/command.h"
#include "platform/command_rows.h"

namespace view_filelist_commands_detail {

// Describes the group to the geometry plot. Counts and positions are copied into out, while record
// and traceColor are callbacks that read g_FileGroup when they are called, so they see later
// changes that the copies do not. With no files and no allocated table it returns false and leaves
// out untouched.
bool GroupGeometry(CGroupGeometry& out) {
  const CFileList& g = g_FileList;
  if (g.nFiles < 1 && g.bTableAllocated != 1) return false;
  out.downhole = g.processing_mode;
  out.twoComponents = g.n_source_component;
  out.sources = g.n_souurce;
  out.receivers = g.n_receiver;
  out.sourcePositions = g.sourcePositions;
  out.receiverPositions = g.receiverPositions;
  // Cut or padded with zeros to exactly the counts given above, so every source and receiver index
  // below them has an entry: 24 receivers with 20 known positions get four zeros at the end.
  out.sourcePositions.resize(static_cast<std::size_t>(std::max(g.n_souurce, 0)), 0);
  out.receiverPositions.resize(static_cast<std::size_t>(std::max(g.n_receiver, 0)), 0);
  out.reference = 0;
  out.record = [](int s, int j) {
    CGroupTraceRecord r;
    // A source and receiver pair without a cell yields the default record.
    if (const CGroupTrace* c = g_FileGroup.Cell(s, j)) {
      r.present = c->bHasData;
      // The names on the two sides do not line up: the plot's present comes from bHasData, and its
      // hasData from bPrimary.
      r.hasData = c->bPrimary;
      r.secondComponent = c->bSecondary;
      r.enabled = c->bAlive;
      r.marked = c->bUsed;
      r.header = *c->pHeader;
    }
    return r;
  };
  out.traceColor = [](int s, int j, int flag) { return g_FileGroup.GetTraceColor(s, j, flag); };
  return true;
}

// Gives the caption code the mode, the gather shown and the components. Either a list or loaded
// traces is enough; with neither it returns false and info is not written.
bool GroupTitle(CGroupTitleInfo& info) {
  const CFileList& g = g_FileList;
  if (g.nFiles < 1 && g.bTracesLoaded != 1) return false;
  info.downhole = g.processing_mode;
  info.gatherKind = g.iGatherKind;
  info.gatherIndex = g.iCurrentFile;
  info.componentReceivers = g.CountComponentReceivers();
  // Two horizontal components: the group's receivers carry X and Y, from
  // the first record shown on (whatever showed it).
  info.downholeTwoComponents = g.processing_mode == kDownholeProcessing && g.FindReceiverByComponent(1) >= 0 &&
                               g.FindReceiverByComponent(2) >= 0;
  info.findReceiverByComponent = [](int code) { return g_FileGroup.FindReceiverByComponent(code); };
  return true;
}

// Connects the display code to the file group through function hooks. The lambdas capture nothing
// and look at the global group at each call, so they need no renewal when the list changes.
void FillHooks() {
  g_DisplayCommandHooks.groupGeometry = GroupGeometry;
  g_DisplayCommandHooks.groupNotEmpty = [] { return g_FileGroup.nFiles > 0; };
  g_DisplayCommandHooks.groupCoherence = [] { return g_FileGroup.bCoherenceData; };
  g_DisplayCommandHooks.groupCmpCrossCorrelation = [] { return g_FileGroup.bCmpCrossCorrelation; };
  g_DisplayCommandHooks.groupTitle = GroupTitle;
  g_DisplayHooks.componentName = [](int code) {
    // The code is checked before it indexes the name array; one outside the valid range gives an
    // empty name.
    return IsComponentCode(code) ? g_FileGroup.csComponentName[code] : std::string();
  };
  // The list opened as the program starts shows its first file through the
  // leave step, as Open file list does.
  g_DisplayHooks.openFileListOnFirstPaint = [](CMarlock95View& view) {
    // Filled from inside the callback, so the result of OpenFileList gets out through the
    // reference; it stays 0 if the callback is not run.
    int shown = 0;
    view.ReplaceRecordShown([&] { shown = view.OpenFileList(1); });
    return shown;
  };
}

}  // namespace view_filelist_commands_detail

namespace view_filelist_commands_detail {

using View = CMarlock95View;
using platform::CCmdUI;

// Shared state test of the commands that need at least one file in the list.
void HasFiles(View&, CCmdUI& ui) { ui.Enable(g_FileGroup.nFiles > 0); }

// Each row ties an id to its action, an optional state test and optional flags. Opening, making
// and stepping have no test: the first two must work with an empty list, and stepping pages
// through the shown traces when no group is browsed. kReplacesRecord marks the rows whose action
// can put another record on the screen; a new command of that sort needs it too.
const platform::CommandRow<View> kCommands[] = {
    {ID_OPEN_FILE_LIST, [](View& v) { v.OpenFileList(1); }, nullptr, platform::kReplacesRecord},
    {ID_SAVE_FILE_LIST_XML, [](View& v) { v.OnSaveFileListXml(); }, HasFiles},
    {ID_SAVE_GEOMETRY_TO_FILES, [](View& v) { v.OnSaveGeometryToFiles(); }, HasFiles},
    {ID_MAKE_FILE_LIST, [](View& v) { v.MakeFileList(1); }, nullptr, platform::kReplacesRecord},
    {ID_SHOW_FILE_LIST, [](View& v) { v.ShowFileList(); }, HasFiles, platform::kReplacesRecord},
    {ID_SAVE_FILE_LIST_TEXT, [](View& v) { v.OnSaveFileListText(); }, HasFiles},
    {ID_SAVE_FILE_LIST_TABULAR, [](View& v) { v.OnSaveFileListTabular(); }, HasFiles},
    {ID_SET_UP_GEOMETRY, [](View& v) { v.OnSetUpGeometry(); }, HasFiles},
    {ID_SET_WAVEFORM_DATA, [](View& v) { v.OnSetWaveformData(); },
     [](View&, CCmdUI& ui) { ui.Enable(g_FileGroup.nTableTraces > 0); }},
    {ID_PROCESSING_MODE_GENERAL, [](View& v) { v.SetProcessingMode(kGeneralProcessing); }, [](View&, CCmdUI& ui) {
       // The two mode items mirror each other: the active mode is checked and disabled, and only
       // the other can be chosen.
       ui.Enable(g_FileGroup.processing_mode == kDownholeProcessing);
       ui.SetCheck(g_FileGroup.processing_mode == kGeneralProcessing);
     }},
    {ID_PROCESSING_MODE_DOWNHOLE, [](View& v) { v.SetProcessingMode(kDownholeProcessing); }, [](View&, CCmdUI& ui) {
       ui.Enable(g_FileGroup.processing_mode == kGeneralProcessing);
       ui.SetCheck(g_FileGroup.processing_mode == kDownholeProcessing);
     }},
    {ID_DELETE_CURRENT_FILE_FROM_LIST, [](View& v) { v.DeleteCurrentFromList(); }, [](View&, CCmdUI& ui) {
       const CFileList& g = g_FileList;
       // Deleting is offered only while files are browsed one by one in general mode. Once traces
       // are loaded into the table, the current index counts its shot gathers, not the files of
       // the list.
       ui.Enable(g.nFiles > 0 && g.bTracesLoaded == 0 && g.processing_mode == kGeneralProcessing);
     }, platform::kReplacesRecord},
    {ID_SHOW_NEXT_WAVEFORM_FILE, [](View& v) { v.GoToNextGroupFile(1); }, nullptr, platform::kReplacesRecord},
    {ID_SHOW_PREVIOUS_WAVEFORM_FILE, [](View& v) { v.GoToPreviousGroupFile(); }, nullptr, platform::kReplacesRecord},
};

}  // namespace view_filelist_commands_detail

// Sets the display hooks, adds the rows above to the view's command table, then lets the GPS and
// recorder import commands register themselves.
void CMarlock95View::RegisterFilelistCommands() {
  view_filelist_commands_detail::FillHooks();
  platform::AddCommands<CMarlock95View>(m_commands, *this, view_filelist_commands_detail::kCommands);
  RegisterGpsCommands();
  RegisterRecorderImportCommands();
}
