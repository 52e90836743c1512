// The group commands of the view: reflection gathers and the CDP stack,
// the each-file processing of the list, the spread reversal, sorting and
// shifting, the moving-receiver cross-correlation and the list makers.
#include <algorithm>
#include <memory>
#include <optional>

#include "app/document.h"
#include "app/record_install.h"
#include "app/view_setting_names.h"
#include "core/globals.h"
#include "core/settings_section.h"
#include "app/view.h"
#include "picking/editing/selected_channels.h"
#include "app/view_state.h"
#include "batch/automatic/auto_folder.h"
#include "batch/blocks/block_dividing.h"
#include "batch/group/moving_receiver_correlation.h"
#include "batch/reflection/reflection_gathers.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "display/display_state.h"
#include "filelist/commands/list_transaction.h"
#include "filelist/dialogs/file_list_dialog.h"
#include "filelist/dialogs/file_list_small_dialogs.h"
#include "filelist/file_list_hooks.h"
#include "filelist/group/file_list.h"
#include "formats/seg2/seg2_file.h"
#include "modelling/migration/migration_velocity_services.h"
#include "picking/commands/picking_view_state.h"
#include "picking/pick_data_set.h"
#include "platform/drawing/canvas.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "core/commands/command_progress.h"
#include "core/commands/command_transaction.h"
#include "core/commands/marlock95_functions.h"
#include "processing/filters/bandpass_settings.h"
#include "processing/filters/bpf.h"

namespace view_group_commands_detail {

std::unique_ptr<platform::Canvas> ClientCanvas(CMarlock95View& view) {
  return view.Host() ? view.Host()->GetClientCanvas() : nullptr;
}

// The highest-numbered trace in memory whose selection flag is 1; -1 when none is.
int HighestSelectedTrace() {
  const int n = std::min(parameter.i_number_of_traces, parameter.i_capacity);
  for (int i = n - 1; i >= 0 && parameter.pi_selected; --i)
    if (parameter.pi_selected[i] == 1) return i;
  return -1;
}

}  // namespace view_group_commands_detail

void CMarlock95View::InstallGroupGather(int n, bool receiverGather) {
  CNewRecord record;
  record.origin = RecordOrigin::kGather;
  record.count = n;
  record.positionsExchanged = receiverGather;
  InstallRecord(record);
}

// ---------------------------------------------------------------- reflection

void CMarlock95View::OnCommonOffsetGather() {
  namespace d = view_group_commands_detail;
  CFileList& g = g_FileList;
  CTraceStore& s = g_TraceStore;
  CDlgOffset dlg;
  dlg.m_fOffset = g.fTargetOffset;
  if (dlg.DoModal() != platform::IDOK) return;
  g.fTargetOffset = dlg.m_fOffset;
  auto dc = d::ClientCanvas(*this);
  CCommandTransaction transaction;
  transaction.Begin();
  const int n = g.bTracesLoaded == 1 ? MakeCommonOffsetGather(g, s.ppData, s.pHeaders, dc.get())
                                     : MakeCommonOffsetGatherFromFiles(g, s.ppData, s.pHeaders, s.nMaxTraces, dc.get());
  InstallGroupGather(n);
  parameter.i_traces_shown = n;
  g_iFirstTrace = 0;
  // The gather is no file of the list: the next and previous buttons page
  // through its traces (the list itself stays).
  g.bGroupBrowsing = 0;
  g.bGatherBrowsing = 0;
  CMarlock95Functions(this).UpdateMaxAmplitudes();
  Invalidate();
}

void CMarlock95View::OnGroupGather(int kind) {
  CFileList& g = g_FileList;
  CTraceStore& s = g_TraceStore;
  if (g.bTracesLoaded != 1) return;
  CCommandTransaction transaction;
  if (parameter.i_number_of_traces > 0) transaction.Begin();
  g.iGatherKind = kind;
  g.bGatherBrowsing = 1;
  int n = 0;
  if (kind == 0) {
    g.iCurrentFile = std::clamp(g.iCurrentFile, 0, std::max(g.n_souurce - 1, 0));
    n = g.GetShotGather(s.ppData, s.pHeaders, g.iCurrentFile);
  } else if (kind == 1) {
    g.iCurrentFile = std::clamp(g.iCurrentFile, 0, std::max(g.n_receiver - 1, 0));
    n = g.GetReceiverGather(s.ppData, s.pHeaders, g.iCurrentFile, 2);
  } else {
    g.iCurrentFile = std::clamp(g.iCurrentFile, 0, std::max(g.nCdp - 1, 0));
    n = g.GetCdpGather(s.ppData, s.pHeaders, g.iCurrentFile);
  }
  // Each trace's picks are its own shot's (a common-receiver gather's
  // traces stand at their shots).
  InstallGroupGather(n, kind == 1);
  ResetDataExtents();
  Invalidate();
}

void CMarlock95View::BrowseGroupGather(int step) {
  CFileList& g = g_FileList;
  CTraceStore& s = g_TraceStore;
  if (g.iGatherKind != 1 && g.iGatherKind != 2) g.iGatherKind = 1;
  const int last = g.iGatherKind == 1 ? g.n_receiver - 1 : g.nCdp - 1;
  g.iCurrentFile = std::clamp(g.iCurrentFile + step, 0, std::max(last, 0));
  // The gather shown goes to the undo levels, as every gather cut does.
  CCommandTransaction transaction;
  if (parameter.i_number_of_traces > 0) transaction.Begin();
  const int n = g.iGatherKind == 1 ? g.GetReceiverGather(s.ppData, s.pHeaders, g.iCurrentFile, 0)
                                    : g.GetCdpGather(s.ppData, s.pHeaders, g.iCurrentFile);
  // A spectrum shown before: the gather comes back at the display window of
  // the waveforms.
  const bool spectrumShown = parameter.i_data_domain == kDomainFrequency;
  // The gather with its picks, each trace's of its own shot, picking on or
  // off.
  InstallGroupGather(n, g.iGatherKind == 1);
  ResetDataExtents();
  if (g.processing_mode == kDownholeProcessing) {
    parameter.i_axis_label_mode = 0;
    parameter.i_vertical_axis = -1;
  }
  if (spectrumShown) RestoreDisplayWindow();
}

void CMarlock95View::OnCdpStackConstantVelocity() {
  namespace d = view_group_commands_detail;
  CFileList& g = g_FileList;
  CTraceStore& s = g_TraceStore;
  if (parameter.i_data_domain != kDomainTime) {
    platform::GetUi().MessageBox("Data is not time domain ! ", "", platform::MB_OK);
    return;
  }
  float velocity = MIGRATION_VELOCITY;
  if (!AskMigrationVelocity(&velocity)) return;
  if (!(velocity > 0.0f)) {
    platform::AfxMessageBox(Tr("The velocity must be above 0 km/s.", "速度は 0 km/s より大きくしてください。"));
    return;
  }
  const int normalize =
      platform::AfxMessageBox("Normalize each trace in a CDP gather?", platform::MB_YESNO) == platform::IDYES ? 1 : 0;
  MIGRATION_VELOCITY = velocity;
  auto dc = d::ClientCanvas(*this);
  CCommandTransaction transaction;
  transaction.Begin();
  CNewRecord record;
  record.origin = RecordOrigin::kMade;
  record.count = StackCdpConstantVelocity(g, s.ppData, s.pHeaders, dc.get(), MIGRATION_VELOCITY, normalize);
  InstallRecord(record);
  ResetDataExtents();
  g.iGatherKind = 3;
  g.bGatherBrowsing = 0;
  g_nDisplayMode = kDisplayTraces;
  Invalidate();
}

// ---------------------------------------------------------------- group tools

void CMarlock95View::OnReverseSpread24InGroup() {
  CTraceStore& s = g_TraceStore;
  CCommandTransaction transaction;
  transaction.Begin();
  if (CMarlock95Functions(this).ReverseSpread24InGroup(g_FileGroup) != 1) {
    transaction.Rollback();
    return;
  }
  const int n = parameter.i_number_of_traces;
  CSeg2File::SortTracesByReceiver(n, s.pHeaders, s.ppData, parameter.pf_max_amplitude);
  CMarlock95Functions(this).UpdateMaxAmplitudes();
  if (n > 0) {
    parameter.f_first_receiver = CmToMetres(s.pHeaders[0].i_receiver);
    parameter.f_last_receiver = CmToMetres(s.pHeaders[n - 1].i_receiver);
  }
  Invalidate();
}

int CMarlock95View::PickFirstBreaksOfFileGroup() {
  CFileList& g = g_FileList;
  CTraceStore& s = g_TraceStore;
  // The gathers pass through the current rows; a Cancel puts them, the
  // undo levels and the pick data set back as they were.
  const float shift = PickDisplayTimeShift(ITriggerPlot);
  CCommandTransaction transaction;
  transaction.Begin();
  CCommandProgress progress(this, std::max(g.n_souurce, 1));
  progress.DrawText(Tr("Picking first arrivals of every source automatically",
                       "全ての発震点の初動を自動で読み取っています"));
  if (AutoPickAllSources(g, g_PickDataSet, s.ppData, s.pHeaders, shift, parameter.pf_pick, parameter.pi_pick_flag,
                         *m_AutoPickParams, [&progress] { return progress.Step(); }) != 1) {
    transaction.Rollback();
    Invalidate();
    return 0;
  }
  // The gather shown is the current one, with its picks.
  g.iCurrentFile = std::clamp(g.iCurrentFile, 0, std::max(g.n_souurce - 1, 0));
  InstallGroupGather(g.GetShotGather(s.ppData, s.pHeaders, g.iCurrentFile));
  g_nDisplayMode = kDisplayTraces;
  g_nMouseMode = kMouseFirstArrivalPicking;
  g_bAmplitudePicks = 0;
  m_bShowPicks = 1;
  Invalidate();
  return 1;
}

void CMarlock95View::OnShiftFileList() {
  CFileList& g = g_FileList;
  CDlgOffset dlg;
  dlg.m_fOffset = 0.0f;
  if (dlg.DoModal() != platform::IDOK) return;
  g.ShiftFileList(dlg.m_fOffset);
  if (g.bTracesLoaded == 0 && g.nFiles > 0) {
    CCommandTransaction transaction;
    if (parameter.i_number_of_traces > 0) transaction.Begin();
    g.iCurrentFile = std::clamp(g.iCurrentFile, 0, g.nFiles - 1);
    ShowGroupFile(g.iCurrentFile);
  }
  Invalidate();
}

void CMarlock95View::OnReceiverSorting() {
  CFileList& g = g_FileList;
  CTraceStore& s = g_TraceStore;
  CCommandTransaction transaction;
  transaction.Begin();
  if (g.bTracesLoaded == 1) InstallGroupGather(g.GetAllTraces(s.ppData, s.pHeaders));
  const int n = parameter.i_number_of_traces;
  CSeg2File::SortTracesByReceiver(n, s.pHeaders, s.ppData, parameter.pf_max_amplitude);
  g_iFirstTrace = 0;
  parameter.i_traces_shown = n;
  CMarlock95Functions(this).UpdateMaxAmplitudes();
  Invalidate();
}

// ---------------------------------------------------------------- each-file processing

void CMarlock95View::OnEachFileProcessing(int operation) {
  namespace d = view_group_commands_detail;
  CFileList& g = g_FileList;
  CMarlock95Functions functions(this);
  int processed = 0;
  switch (operation) {
    case 0:
      processed = functions.DifferentiateGroupFiles(this, g);
      break;
    case 1: {
      const int mode =
          platform::AfxMessageBox("Truncate(Yes) or remove(No) ?", platform::MB_YESNO) == platform::IDYES ? 1 : 0;
      processed = functions.TruncateGroupFiles(this, g, mode);
      break;
    }
    case 2: {
      const int pilot = d::HighestSelectedTrace();
      if (pilot < 0) {
        platform::GetUi().MessageBox("基本波形が指定されていません", "", platform::MB_OK);
        return;
      }
      // The pilot is the selected trace's channel, in every file.
      processed = functions.CrossCorrelateGroupFiles(this, g, ShownChannel(pilot));
      break;
    }
    case 3: {
      CBpf dlg;
      if (!AskBandPass(dlg, g_BandPassSettings.fLowCut, g_BandPassSettings.fHighCut)) return;
      g_BandPassSettings = {dlg.m_fLowCut, dlg.m_fHighCut, dlg.m_fLowSlope, dlg.m_fHighSlope};
      processed = functions.BandPassGroupFiles(this, g, dlg.m_fLowCut, dlg.m_fHighCut, dlg.m_fLowSlope, dlg.m_fHighSlope);
      break;
    }
    default:
      return;
  }
  // After a Cancel (or a file that could not be written) nothing was
  // written, and the traces in memory and the undo levels stay as they were.
  if (processed > 0 && functions.m_bEachFileCancelled != 1) {
    CCommandTransaction transaction;
    transaction.Begin();
    ShowProcessedGroupFile();
  }
  Invalidate();
}

void CMarlock95View::ShowProcessedGroupFile() {
  CFileList& g = g_FileList;
  if (g.nFiles < 1) return;
  g.iCurrentFile = std::clamp(g.iCurrentFile, 0, g.nFiles - 1);
  if (ShowGroupFile(g.iCurrentFile) < 1) return;
  CMarlock95Functions(this).UpdateMaxAmplitudes();
  ResetDataExtents();
}

void CMarlock95View::OnConvertGroupFilesToText() {
  const int converted = CMarlock95Functions(this).ConvertGroupFilesToText(g_FileGroup);
  platform::AfxMessageBox(platform::Format("%d files were converted", converted));
}

void CMarlock95View::OnMaximumDataLengthSwitch() {
  CFileList& g = g_FileList;
  bMaximumDataLength = bMaximumDataLength == 1 ? 0 : 1;
  if (bMaximumDataLength == 0) nMaximumDataLength = g_TraceStore.nMaxSamples;
  g.bMaximumDataLength = bMaximumDataLength;
  g.nMaximumDataLength = nMaximumDataLength;
  CSettingsSection settings;
  settings.PutInt(kMaximumDataLengthOnSetting, bMaximumDataLength);
  settings.PutInt(kMaximumDataLengthSetting, nMaximumDataLength);
}

// ---------------------------------------------------------------- surface waves and list makers

void CMarlock95View::OnMovingReceiverCrossCorrelation() {
  CTraceStore& s = g_TraceStore;
  // The traces in memory change only when correlations were made.
  CTraceStoreLoad load(false, true);
  const int n = SetupMovingReceiverCrossCorrelation(g_FileGroup, s.ppData, s.pHeaders);
  if (n < 1) {
    load.Abandon();
    return;
  }
  CNewRecord record;
  record.origin = RecordOrigin::kMade;
  record.count = n;
  InstallRecord(record);
  load.Commit();
  g_FileGroup.bGroupBrowsing = 0;
  UpdateDataExtents(0);
  Invalidate();
}

int CMarlock95View::MakeFolderFileList(int showDialogs) {
  CFileList& g = g_FileList;
  // The folder scan replaces the list. Cancel in its folder chooser, and a
  // folder without waveform files, leave the list, its folder and the
  // family's current folder as they were: the count starts at 0 so that
  // they are told apart from a new list.
  CListTransaction transaction(*this);
  g.nFiles = 0;
  const int made = g.AddFolderFiles();
  if (made < 1) return 0;
  return ShowImportedFileList(transaction, made, showDialogs);
}

int CMarlock95View::MakeBlockFileList(int showDialogs) {
  CListTransaction transaction(*this);
  return ShowImportedFileList(transaction, DivideIntoBlocks(g_FileGroup), showDialogs);
}
