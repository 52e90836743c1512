// The batch commands of the view (Option > Batch processing) and the
// registration of every command of this subsystem.
#include <memory>

#include "core/globals.h"
#include "app/view.h"
#include "batch/commands/batch_command_ids.h"
#include "batch/frame/batch_processing.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "display/display_commands_hooks.h"
#include "filelist/group/file_list.h"
#include "platform/drawing/canvas.h"
#include "platform/command.h"
#include "platform/window.h"
#include "platform/command_rows.h"

namespace view_batch_commands_detail {

// Gives null when the view has no host window. The handler owns the canvas and lends it to the
// batch run as a plain pointer, so it must stay in scope until the run returns.
std::unique_ptr<platform::Canvas> ClientCanvas(CMarlock95View& view) {
  return view.Host() ? view.Host()->GetClientCanvas() : nullptr;
}

using View = CMarlock95View;
using platform::CCmdUI;

// The common offset gather needs only the table: with no traces loaded, its handler reads them
// from the files.
void TableTraces(View&, CCmdUI& ui) { ui.Enable(g_FileGroup.nTableTraces > 0); }
// The CDP stack and the first-arrival picking do not test this flag in their own handlers, so they
// rely on this rule.
void TracesLoaded(View&, CCmdUI& ui) { ui.Enable(g_FileGroup.bTracesLoaded == 1); }
// Enough for commands that work through the list file by file, whether or not the traces are
// loaded.
void HasFiles(View&, CCmdUI& ui) { ui.Enable(g_FileGroup.nFiles > 0); }

// The gathers of the table: 0 common shot, 1 common receiver, 2 CDP.
template <int Kind>
void Gather(View& view) { view.OnGroupGather(Kind); }
// The kind shown is checked and greyed, the other two stay available. With iGatherKind 1, the
// receiver gather is checked and disabled while shot and CDP can be chosen. The constant-velocity
// stack sets 3, which matches no kind, so all three are then unchecked and open.
template <int Kind>
void GatherRule(View&, CCmdUI& ui) {
  ui.Enable(g_FileGroup.bTracesLoaded == 1 && g_FileGroup.iGatherKind != Kind);
  ui.SetCheck(g_FileGroup.iGatherKind == Kind ? 1 : 0);
}

// A row holds the id, the action, then optionally the enabling rule and a flag. A row that needs
// the flag but no rule must pass nullptr in the rule's place, as the folder list does.
const platform::CommandRow<View> kCommands[] = {
    {ID_BATCH_SOURCE_RECEIVER_LOCATION, [](View& v) { v.OnBatchSourceReceiverLocation(); }},
    {ID_BATCH_CROSS_CORRELATION, [](View& v) { v.OnBatchCrossCorrelation(); }},
    {ID_BATCH_AUTO_CORRELATION, [](View& v) { v.OnBatchAutoCorrelation(); }},
    {ID_BATCH_CONVERT_TO_ASCII, [](View& v) { v.OnBatchConvertToAscii(); }},
    {ID_BATCH_CONVERT_THREE_COMPONENT_ASCII, [](View& v) { v.OnBatchConvertThreeComponentAscii(); }},
    {ID_BATCH_SAVE_MERROW_FILES, [](View& v) { v.OnBatchSaveMerrowDataFiles(); }},

    {ID_GROUP_COMMON_OFFSET_GATHER, [](View& v) { v.OnCommonOffsetGather(); }, TableTraces},
    {ID_GROUP_COMMON_SHOT_GATHER, Gather<0>, GatherRule<0>},
    {ID_GROUP_COMMON_RECEIVER_GATHER, Gather<1>, GatherRule<1>},
    {ID_GROUP_CDP_GATHER, Gather<2>, GatherRule<2>},
    {ID_GROUP_CDP_STACK, [](View& v) { v.OnCdpStackConstantVelocity(); }, TracesLoaded},
    {ID_GROUP_REVERSE_SPREAD_24, [](View& v) { v.OnReverseSpread24InGroup(); }, [](View&, CCmdUI& ui) {
       // The reversal works on a spread of 24, so 23 traces leave the entry grey and 24 enable it.
       ui.Enable(parameter.i_number_of_traces >= 24 && g_FileGroup.bTracesLoaded == 1);
     }},
    {ID_GROUP_PICK_FIRST_ARRIVALS, [](View& v) { v.PickFirstBreaksOfFileGroup(); }, TracesLoaded},
    {ID_GROUP_SHIFT_FILE_LIST, [](View& v) { v.OnShiftFileList(); }, HasFiles, platform::kReplacesRecord},
    {ID_GROUP_RECEIVER_SORTING, [](View& v) { v.OnReceiverSorting(); }, [](View&, CCmdUI& ui) {
       // Stricter than TracesLoaded: the handler first puts all traces of the group into memory,
       // so the table must not be empty either.
       ui.Enable(g_FileGroup.nTableTraces > 0 && g_FileGroup.bTracesLoaded == 1);
     }},
    {ID_GROUP_DELETE_POSITIONS_IN_FILES, [](View&) {}, [](View&, CCmdUI& ui) { ui.Enable(false); }},
    {ID_GROUP_DIFFERENTIAL_EACH_FILE, [](View& v) { v.OnEachFileProcessing(0); }, HasFiles, platform::kReplacesRecord},
    {ID_GROUP_TRUNCATION_EACH_FILE, [](View& v) { v.OnEachFileProcessing(1); }, HasFiles, platform::kReplacesRecord},
    {ID_GROUP_CROSS_CORRELATION_EACH_FILE, [](View& v) { v.OnEachFileProcessing(2); }, HasFiles, platform::kReplacesRecord},
    {ID_GROUP_BPF_EACH_FILE, [](View& v) { v.OnEachFileProcessing(3); }, HasFiles, platform::kReplacesRecord},
    {ID_GROUP_CONVERT_FILES_TO_TEXT, [](View& v) { v.OnConvertGroupFilesToText(); }, HasFiles},
    {ID_GROUP_MAXIMUM_DATA_LENGTH_SWITCH, [](View& v) { v.OnMaximumDataLengthSwitch(); }, [](View& v, CCmdUI& ui) {
       ui.Enable(g_FileGroup.nFiles > 0);
       // The mark follows the view's own switch, which the handler flips and then copies to the
       // file list and the settings.
       ui.SetCheck(v.bMaximumDataLength == 1 ? 1 : 0);
     }},
    {ID_GROUP_MOVING_RECEIVER_CROSS_CORRELATION, [](View& v) { v.OnMovingReceiverCrossCorrelation(); },
     [](View&, CCmdUI& ui) { ui.Enable(g_FileGroup.nFiles > 1); }},
    {ID_MAKE_FOLDER_FILE_LIST, [](View& v) { v.MakeFolderFileList(1); }, nullptr, platform::kReplacesRecord},
    {ID_GROUP_BLOCK_DIVIDING, [](View& v) { v.MakeBlockFileList(1); }, HasFiles, platform::kReplacesRecord},

    {ID_AUTOMATIC_SHOW_LAST_FILE, [](View& v) { v.OnStartAutomaticProcessing(0); }},
    {ID_AUTOMATIC_CDP_STACKING, [](View& v) { v.OnStartAutomaticProcessing(1); }},
    {ID_AUTOMATIC_REFRACTION_ANALYSIS, [](View& v) { v.OnStartAutomaticProcessing(2); }},
    {ID_AUTOMATIC_STOP, [](View& v) { v.StopAutomaticProcessing(); },
     [](View& v, CCmdUI& ui) { ui.Enable(v.IsAutomaticProcessingRunning()); }},
};

}  // namespace view_batch_commands_detail

// Binds the command table to this view and fills two global display hooks. The hooks capture
// nothing: the first reads the file list anew at each call, the second is handed the view to act
// on.
void CMarlock95View::RegisterBatchCommands() {
  platform::AddCommands<CMarlock95View>(m_commands, *this, view_batch_commands_detail::kCommands);
  // A gather of the table shown: the previous and next window commands step
  // through the gathers.
  g_DisplayCommandHooks.gatherBrowsing = [] {
    const CFileList& g = g_FileList;
    // The common offset gather and the CDP stack clear bGatherBrowsing, so after them the window
    // commands no longer step through gathers.
    return g.bGatherBrowsing == 1 && g.bTracesLoaded == 1 && g.nFiles > 0;
  };
  // The step is added to the current gather number and held within the table: -1 at gather 0 stays
  // at 0.
  g_DisplayCommandHooks.browseGather = [](CMarlock95View& view, int step) { view.BrowseGroupGather(step); };
}

// The values set before DoModal are the dialog's presets. The run then reads the same object's
// fields, so it follows what the user changed; Cancel returns before any work or repaint.
void CMarlock95View::OnBatchSourceReceiverLocation() {
  CBatchProcessing batch;
  batch.m_bFileByFile = 1;
  batch.m_iOutputFormat = CBatchProcessing::kOutput8Header;
  batch.m_iKeySource = 1;
  if (batch.DoModal() != platform::IDOK) return;
  // The dialog keeps the format as a plain int, hence the cast to the enumeration.
  batch.BatchSetSourceReceiverPositions(
      batch.m_bFileByFile, static_cast<CBatchProcessing::BatchOutputFormat>(batch.m_iOutputFormat), batch.m_iKeySource);
  Invalidate();
}

void CMarlock95View::OnBatchCrossCorrelation() {
  auto dc = view_batch_commands_detail::ClientCanvas(*this);
  // The store's trace and sample limits go with the call. The result is not examined, so the view
  // is repaired by Invalidate however the run ended.
  CBatchProcessing().BatchCrossCorrelateWithPilot(g_TraceStore.nMaxTraces, g_TraceStore.nMaxSamples, dc.get());
  Invalidate();
}

void CMarlock95View::OnBatchAutoCorrelation() {
  auto dc = view_batch_commands_detail::ClientCanvas(*this);
  CBatchProcessing().BatchAutoCorrelateFiles(g_TraceStore.nMaxTraces, g_TraceStore.nMaxSamples, dc.get());
  Invalidate();
}

// Unlike the two correlations, this run is given no store limits, only the canvas.
void CMarlock95View::OnBatchConvertToAscii() {
  auto dc = view_batch_commands_detail::ClientCanvas(*this);
  CBatchProcessing().BatchConvertToAscii(dc.get());
  Invalidate();
}

void CMarlock95View::OnBatchConvertThreeComponentAscii() {
  CFolderChooser chooser;
  chooser.SetPath(g_csDataFolder);
  // Leaving the chooser without a folder ends the command before a canvas is taken or a file is
  // touched. The folder picked goes to this run only; g_csDataFolder is not changed here.
  if (chooser.Browse() != 1) return;
  auto dc = view_batch_commands_detail::ClientCanvas(*this);
  CBatchProcessing().BatchConvertThreeComponentAscii(dc.get(), chooser.GetPath());
  Invalidate();
}

// Asks nothing here before starting; the repaint afterwards replaces whatever the run drew on the
// canvas.
void CMarlock95View::OnBatchSaveMerrowDataFiles() {
  auto dc = view_batch_commands_detail::ClientCanvas(*this);
  CBatchProcessing().BatchSaveMerrowDataFiles(dc.get());
  Invalidate();
}
