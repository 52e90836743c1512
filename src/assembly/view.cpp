// The view's construction, Undo/Redo and the window plumbing. The
// program-wide part of the construction and the settings written at the
// end are in view_settings.cpp; the loading hand-over in view_loading.cpp.
#include "app/view.h"

#include "app/view_setting_names.h"
#include "surfacewave/surface_wave_params.h"

#include "acquisition/acquisition.h"
#include "app/auto_pick_params.h"
#include "app/command_ids.h"
#include "app/document.h"
#include "app/job_boundaries.h"
#include "core/globals.h"
#include "app/main_frame.h"
#include "core/settings_section.h"
#include "app/view_state.h"
#include "filelist/group/file_list.h"
#include "core/trace_params.h"
#include "core/store/trace_rows.h"
#include "core/store/trace_store.h"
#include "display/display_state.h"
#include "links/family_data.h"
#include "links/lumisk_link.h"
#include "links/shared_block.h"
#include "modelling/finite_difference/acoustic_modelling.h"
#include "picking/amplitude/amp_read.h"
#include "picking/mouse/mouse_state.h"
#include "picking/traveltime/theoretical_traveltime.h"
#include "processing/filters/filter_test.h"
#include "platform/ui.h"
#include "processing/filters/interactive_bpf.h"
#include "processing/transforms/fk_domain.h"
#include "platform/command_rows.h"

using namespace platform;

namespace {
// Set while a view holds the program-wide state (settings read, trace
// store allocated); cleared when that view releases it.
bool g_bProgramStateReady = false;
}  // namespace

// The objects the view owns are made here, in the order of their members.
CMarlock95View::CMarlock95View(CMarlock95Doc* doc, SystemShutdownRunner shutdown, platform::MountCheck drives)
    : m_AutoPickParams(std::make_unique<CAutoPickParams>()),
      m_AmplitudeReadings(std::make_unique<CAmplitudeReadings>()),
      m_PickMouse(std::make_unique<CPickMouseState>()),
      m_FilterTest(std::make_unique<CFilterTestState>()),
      m_SharedBlock(std::make_unique<CSharedBlock>()),
      m_pFamilyData(std::make_unique<CFamilyData>()),
      m_LumiskLinkHolder(std::make_unique<CLumiskLinkHolder>()),
      m_QuintarBlock(std::make_unique<CSharedBlock>()),
      m_pDocument(doc) {
  m_systemShutdown = std::move(shutdown);
  m_driveMounted = std::move(drives);
  // Per-view layer.
  parameter.LoadSettings();
  parameterUndo1.LoadSettings();
  parameterUndo2.LoadSettings();
  // Waveforms are drawn each trace by its own maximum until the user
  // chooses otherwise.
  parameter.i_normalize = 0;
  m_bFitRequest = 1;
  g_TraceStore.bRedoAvailable = 0;
  CSettingsSection().GetInt(kDynamicFunctionsSetting, bDynamicFunctions);
  g_csDataFolder.clear();
  cMODrive = "e:";
  DeclareState();
  // Program-wide layer: once, for the first view, which begins a run: the
  // run's state and the choices held in memory only start as made, then the
  // stored settings are read.
  if (!g_bProgramStateReady) {
    m_lifetimes.Reset(Lifetime::kSession);
    m_lifetimes.Reset(Lifetime::kPreference);
    InitProgramWideState();
    m_bOwnsProgramState = true;
    g_bProgramStateReady = true;
  }
  RegisterCommands();
  // A start carries nothing of a record, a list or a job of a run before.
  m_lifetimes.Reset(Lifetime::kRecord);
  m_lifetimes.Reset(Lifetime::kFileList);
  m_lifetimes.Reset(Lifetime::kJob);
  // A list begun by a maker below the view ends the job of the list before.
  g_FileGroup.beginNewFileList = [this] { BeginNewFileList(*this); };
}

void CMarlock95View::SetFrame(CMainFrame* frame) {
  if (m_pFrame && m_pFrame->m_pView == this) m_pFrame->m_pView = nullptr;
  m_pFrame = frame;
  if (frame) frame->m_pView = this;
}

void CMarlock95View::DeclareState() {
  CStateRegistry& r = m_lifetimes;
  DeclareCoreState(r);
  DeclareFormatsState(r);
  DeclareDisplayState(r);
  DeclarePickingState(r);
  DeclareProcessingState(r);
  DeclareSurfacewaveState(r);
  DeclareFilelistState(r);
  DeclareBatchState(r);
  DeclareAcquisitionState(r);
  DeclareDownholeState(r);
  DeclareModellingState(r);
  DeclareLinksState(r);
}

CMarlock95View::~CMarlock95View() {
  g_FileGroup.beginNewFileList = nullptr;
  if (m_pFrame && m_pFrame->m_pView == this) m_pFrame->m_pView = nullptr;
  if (m_bOwnsProgramState) ReleaseProgramWideState();
}

void CMarlock95View::ReleaseProgramWideState() {
  FreeTraceStore();
  std::vector<platform::Point>().swap(g_pPointBuffer);
  m_bOwnsProgramState = false;
  g_bProgramStateReady = false;
}

void CMarlock95View::RegisterCommands() {
  // The commands registered as replacing the record shown leave it first.
  m_commands.SetLeaveStep([this](int id, const std::function<void()>& run) { RunReplacingCommand(id, run); });
  RegisterCoreCommands();
  RegisterFormatsCommands();
  RegisterExchangeFormatCommands();
  RegisterRecorderFormatCommands();
  RegisterInstrumentFormatCommands();
  RegisterDisplayCommands();
  RegisterDisplayOutputCommands();
  RegisterPickingCommands();
  RegisterProcessingCommands();
  RegisterSurfacewaveCommands();
  RegisterFilelistCommands();
  RegisterBatchCommands();
  RegisterAcquisitionCommands();
  RegisterDownholeCommands();
  RegisterModellingCommands();
  RegisterLinksCommands();
}

namespace view_detail {

using View = CMarlock95View;

const platform::CommandRow<View> kCoreCommands[] = {
    {ID_APP_EXIT, [](View& v) { v.OnFileExit(); }},
    // While a question about the shown shot record is open, the record stays
    // the one it asks about. Undo and Redo stay inside the job: a record of a
    // job that has ended never comes back into the next one.
    {ID_EDIT_UNDO_TRACES, [](View& v) { v.OnUndo(); },
     [](View& v, CCmdUI& ui) {
       ui.Enable(g_TraceStore.nUndoSnapshots > 0 && !v.RecordQuestionOpen() && v.RecordOfThisJob(kUndoLevel1));
     },
     platform::kReplacesRecord},
    {ID_EDIT_REDO_TRACES, [](View& v) { v.OnRedo(); },
     [](View& v, CCmdUI& ui) {
       ui.Enable(g_TraceStore.bRedoAvailable == 1 && !g_interactiveBpf.IsActive() && !v.RecordQuestionOpen() &&
                 v.RecordOfThisJob(kUndoLevel2));
     },
     platform::kReplacesRecord},
    {ID_START_NEW_PROCESSING, [](View& v) { StartNewProcessing(v); },
     [](View&, CCmdUI& ui) { ui.Enable(g_FileGroup.nFiles > 0 || parameter.i_number_of_traces > 0); },
     platform::kReplacesRecord},
};

}  // namespace view_detail

void CMarlock95View::RegisterCoreCommands() {
  platform::AddCommands<CMarlock95View>(m_commands, *this, view_detail::kCoreCommands);
}

bool CMarlock95View::AllocateTraceStore() {
  return ::AllocateTraceStore(g_TraceStore.nMaxTraces, g_TraceStore.nMaxSamples);
}

void CMarlock95View::FreeTraceStore() { ::FreeTraceStore(); }

bool CMarlock95View::RestoreUndoSnapshot() {
  if (g_TraceStore.nUndoSnapshots > 0 && !RecordOfThisJob(kUndoLevel1)) return false;
  const std::int32_t recordBefore = parameter.i_record_serial;
  // Undo to another record leaves the record shown as any replacing does.
  if (g_TraceStore.nUndoSnapshots > 0 && parameterUndo1.i_record_serial != recordBefore) {
    RequireLeaveStep("another record was brought back by Undo");
    LeaveRecord(kCurrentLevel);
  }
  if (!::RestoreUndoSnapshot()) return false;
  // The view's part of an undo: the restored traces are drawn as lines,
  // without a transformed image and without the deleted-traces mark.
  m_bTracesDeleted = 0;
  FkDomainAfterUndoOrRedo(m_FkDomainStamp);
  FollowRestoredRecord(recordBefore);
  g_SurfaceWaveParams.iImageMode = 0;
  contour.i_plot_kind = -2;
  contour.i_contour_lines = 0;
  Invalidate();
  return true;
}

void CMarlock95View::OnUndo() {
  g_interactiveBpf.Reset();
  RestoreUndoSnapshot();
  Invalidate();
}

void CMarlock95View::OnRedo() {
  if (g_interactiveBpf.IsActive() || !RecordOfThisJob(kUndoLevel2)) return;
  const std::int32_t recordBefore = parameter.i_record_serial;
  // Redo to another record leaves the record shown as any replacing does.
  if (g_TraceStore.bRedoAvailable == 1 && parameterUndo2.i_record_serial != recordBefore) {
    RequireLeaveStep("another record was brought back by Redo");
    LeaveRecord(kCurrentLevel);
  }
  if (!RedoUndoneCommand()) return;
  FkDomainAfterUndoOrRedo(m_FkDomainStamp);
  FollowRestoredRecord(recordBefore);
  Invalidate();
}

void CMarlock95View::OnInitialUpdate() {
  if (!m_pViewHost) return;
  // The view scrolls over the display's picture: each paint sets its extent
  // (nothing drawn yet, nothing to scroll).
  m_pViewHost->SetScrollSizes(ExportExtent());
}


void CMarlock95View::Invalidate() {
  if (m_pViewHost) m_pViewHost->Invalidate();
}

void CMarlock95View::OnDestroy() {
  if (m_bSettingsSaved) return;
  SaveSettings();
  m_bSettingsSaved = true;
}

void CMarlock95View::ExitProgram(int ask) { StopAndClose(ask, false); }

void CMarlock95View::StopAndClose(int ask, bool frameAsks) {
  if (g_pAcquisition) {
    if (g_pAcquisition->bArmed) g_pAcquisition->Disarm();
    g_pAcquisition->RequestStop();
    g_pAcquisition->bMonitoring = 0;
  }
  if (auto* ui = &GetUi()) ui->KillTimer(this, 1);
  Invalidate();
  // Automatic processing stops before the question: it does not go on
  // after a Cancel.
  StopAutomaticProcessing();
  if (ask == 1 && GetUi().MessageBox(Tr("Are you sure you want to exit?", "終了しますか？"), "Marlock",
                                     MB_OKCANCEL) != IDOK)
    return;
  if (!m_pFrame || !m_pFrame->Host()) return;
  // The question is asked once: here (ask 1), by the frame (File > Exit), or
  // not at all (the key panel's exit key and the controller's "ExitMarlock").
  m_pFrame->m_bCloseWithoutQuestion = !frameAsks;
  m_pFrame->Host()->PostClose();
}

void CMarlock95View::OnFileExit() { StopAndClose(0, true); }

void CMarlock95View::OnCopyData(const std::string& text) {
  if (text == "ExitMarlock") {
    g_bAcquisitionMode = 0;
    ExitProgram(0);
  }
}
