// The batch commands of the view (Option > Batch processing) and the
// registration of every command of this subsystem.
#include <memory>

#include "core/globals.h"
#include "app/view.h"
#include "batch/commands/batch_command_ids.h"
#include "batch/frame/batch_processing.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/trace_params.h"
#include "core/trace_store.h"
#include "display/display_commands_hooks.h"
#include "filelist/group/file_list.h"
#include "platform/canvas.h"
#include "platform/command.h"
#include "platform/window.h"

namespace view_batch_commands_detail {

std::unique_ptr<platform::Canvas> ClientCanvas(CMarlock95View& view) {
  return view.Host() ? view.Host()->GetClientCanvas() : nullptr;
}

}  // namespace view_batch_commands_detail

void CMarlock95View::RegisterBatchCommands() {
  using platform::CCmdUI;
  platform::CommandTable& c = m_commands;
  c.On(ID_BATCH_SOURCE_RECEIVER_LOCATION, [this] { OnBatchSourceReceiverLocation(); });
  c.On(ID_BATCH_CROSS_CORRELATION, [this] { OnBatchCrossCorrelation(); });
  c.On(ID_BATCH_AUTO_CORRELATION, [this] { OnBatchAutoCorrelation(); });
  c.On(ID_BATCH_CONVERT_TO_ASCII, [this] { OnBatchConvertToAscii(); });
  c.On(ID_BATCH_CONVERT_THREE_COMPONENT_ASCII, [this] { OnBatchConvertThreeComponentAscii(); });
  c.On(ID_BATCH_SAVE_MERROW_FILES, [this] { OnBatchSaveMerrowDataFiles(); });

  auto tableTraces = [](CCmdUI& ui) { ui.Enable(g_FileGroup.nTableTraces > 0); };
  auto tracesLoaded = [](CCmdUI& ui) { ui.Enable(g_FileGroup.bTracesLoaded == 1); };
  auto hasFiles = [](CCmdUI& ui) { ui.Enable(g_FileGroup.nFiles > 0); };
  c.On(ID_GROUP_COMMON_OFFSET_GATHER, [this] { OnCommonOffsetGather(); }, tableTraces);
  const int gatherIds[3] = {ID_GROUP_COMMON_SHOT_GATHER, ID_GROUP_COMMON_RECEIVER_GATHER, ID_GROUP_CDP_GATHER};
  for (int kind = 0; kind < 3; ++kind)
    c.On(gatherIds[kind], [this, kind] { OnGroupGather(kind); },
         [kind](CCmdUI& ui) {
           ui.Enable(g_FileGroup.bTracesLoaded == 1 && g_FileGroup.iGatherKind != kind);
           ui.SetCheck(g_FileGroup.iGatherKind == kind ? 1 : 0);
         });
  c.On(ID_GROUP_CDP_STACK, [this] { OnCdpStackConstantVelocity(); }, tracesLoaded);
  // A gather of the table shown: the previous and next window commands step
  // through the gathers.
  g_DisplayCommandHooks.gatherBrowsing = [] {
    const CFileList& g = g_FileList;
    return g.bGatherBrowsing == 1 && g.bTracesLoaded == 1 && g.nFiles > 0;
  };
  g_DisplayCommandHooks.browseGather = [](CMarlock95View& view, int step) { view.BrowseGroupGather(step); };
  c.On(ID_GROUP_REVERSE_SPREAD_24, [this] { OnReverseSpread24InGroup(); },
       [](CCmdUI& ui) { ui.Enable(parameter.i_number_of_traces >= 24 && g_FileGroup.bTracesLoaded == 1); });
  c.On(ID_GROUP_PICK_FIRST_ARRIVALS, [this] { PickFirstBreaksOfFileGroup(); }, tracesLoaded);
  c.On(ID_GROUP_SHIFT_FILE_LIST, [this] { OnShiftFileList(); }, hasFiles);
  c.On(ID_GROUP_RECEIVER_SORTING, [this] { OnReceiverSorting(); },
       [](CCmdUI& ui) { ui.Enable(g_FileGroup.nTableTraces > 0 && g_FileGroup.bTracesLoaded == 1); });
  c.On(ID_GROUP_DELETE_POSITIONS_IN_FILES, [] {}, [](CCmdUI& ui) { ui.Enable(false); });
  c.On(ID_GROUP_DIFFERENTIAL_EACH_FILE, [this] { OnEachFileProcessing(0); }, hasFiles);
  c.On(ID_GROUP_TRUNCATION_EACH_FILE, [this] { OnEachFileProcessing(1); }, hasFiles);
  c.On(ID_GROUP_CROSS_CORRELATION_EACH_FILE, [this] { OnEachFileProcessing(2); }, hasFiles);
  c.On(ID_GROUP_BPF_EACH_FILE, [this] { OnEachFileProcessing(3); }, hasFiles);
  c.On(ID_GROUP_CONVERT_FILES_TO_TEXT, [this] { OnConvertGroupFilesToText(); }, hasFiles);
  c.On(ID_GROUP_MAXIMUM_DATA_LENGTH_SWITCH, [this] { OnMaximumDataLengthSwitch(); },
       [this](CCmdUI& ui) {
         ui.Enable(g_FileGroup.nFiles > 0);
         ui.SetCheck(bMaximumDataLength == 1 ? 1 : 0);
       });
  c.On(ID_GROUP_MOVING_RECEIVER_CROSS_CORRELATION, [this] { OnMovingReceiverCrossCorrelation(); },
       [](CCmdUI& ui) { ui.Enable(g_FileGroup.nFiles > 1); });
  c.On(ID_MAKE_FOLDER_FILE_LIST, [this] { MakeFolderFileList(1); });
  c.On(ID_GROUP_BLOCK_DIVIDING, [this] { MakeBlockFileList(1); }, hasFiles);

  c.On(ID_AUTOMATIC_SHOW_LAST_FILE, [this] { OnStartAutomaticProcessing(0); });
  c.On(ID_AUTOMATIC_CDP_STACKING, [this] { OnStartAutomaticProcessing(1); });
  c.On(ID_AUTOMATIC_REFRACTION_ANALYSIS, [this] { OnStartAutomaticProcessing(2); });
  c.On(ID_AUTOMATIC_STOP, [this] { StopAutomaticProcessing(); },
       [this](CCmdUI& ui) { ui.Enable(IsAutomaticProcessingRunning()); });
}

void CMarlock95View::OnBatchSourceReceiverLocation() {
  CBatchProcessing batch;
  batch.m_bFileByFile = 1;
  batch.m_iOutputFormat = CBatchProcessing::kOutput8Header;
  batch.m_iKeySource = 1;
  if (batch.DoModal() != platform::IDOK) return;
  batch.BatchSetSourceReceiverPositions(batch.m_bFileByFile, batch.m_iOutputFormat, batch.m_iKeySource);
  Invalidate();
}

void CMarlock95View::OnBatchCrossCorrelation() {
  auto dc = view_batch_commands_detail::ClientCanvas(*this);
  CBatchProcessing().BatchCrossCorrelateWithPilot(g_TraceStore.nMaxTraces, g_TraceStore.nMaxSamples, dc.get());
  Invalidate();
}

void CMarlock95View::OnBatchAutoCorrelation() {
  auto dc = view_batch_commands_detail::ClientCanvas(*this);
  CBatchProcessing().BatchAutoCorrelateFiles(g_TraceStore.nMaxTraces, g_TraceStore.nMaxSamples, dc.get());
  Invalidate();
}

void CMarlock95View::OnBatchConvertToAscii() {
  auto dc = view_batch_commands_detail::ClientCanvas(*this);
  CBatchProcessing().BatchConvertToAscii(dc.get());
  Invalidate();
}

void CMarlock95View::OnBatchConvertThreeComponentAscii() {
  CFolderChooser chooser;
  chooser.SetPath(g_csDataFolder);
  if (chooser.Browse() != 1) return;
  auto dc = view_batch_commands_detail::ClientCanvas(*this);
  CBatchProcessing().BatchConvertThreeComponentAscii(dc.get(), chooser.GetPath());
  Invalidate();
}

void CMarlock95View::OnBatchSaveMerrowDataFiles() {
  auto dc = view_batch_commands_detail::ClientCanvas(*this);
  CBatchProcessing().BatchSaveMerrowDataFiles(dc.get());
  Invalidate();
}
