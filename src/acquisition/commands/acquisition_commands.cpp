// The view's acquisition commands: the noise monitor, arming, stopping, the
// monitor log, the XP24 calibration, the external drive, shutting the
// computer down, and what the paint handler asks of acquisition.
#include <algorithm>
#include <memory>

#include "acquisition/acquisition.h"
#include "acquisition/backend/monitor_loop.h"
#include "acquisition/commands/acquisition_command_ids.h"
#include "acquisition/commands/system_shutdown.h"
#include "acquisition/networked/controller_session.h"
#include "acquisition/recording_services.h"
#include "acquisition/library/measurement_library.h"
#include "acquisition/survey_line.h"
#include "app/view_setting_names.h"
#include "core/globals.h"
#include "core/status_text.h"
#include "app/main_frame.h"
#include "core/settings_section.h"
#include "app/record_install.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "display/display_hooks.h"
#include "display/display_state.h"
#include "filelist/file_list_hooks.h"
#include "links/link_services.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/command_rows.h"

using platform::CCmdUI;
using platform::GetUi;

namespace acquisition_commands_detail {

bool MeasurementLibraryRecorder() { return g_pAcquisition && !g_bNetworkedRecorder; }

}  // namespace acquisition_commands_detail

bool CMarlock95View::RecordWaitsForAnswer() {
  if (!RecordQuestionOpen()) return false;
  if (g_pAcquisition)
    g_pAcquisition->ShowPromptLine(this, Tr("Answer the question about the record first (Enter or Esc).",
                                            "先に記録についての質問に答えてください（Enter または Esc）。"));
  return true;
}

void CMarlock95View::OnAcquisitionDisplay() {
  CAcquisition* a = g_pAcquisition;
  if (!a || a->bMonitoring) return;
  // The shading shown is the one of the data's display set; nothing changes
  // unless the dialog is accepted.
  const int set = parameter.DisplaySetForData();
  int normalize = parameter.i_normalize;
  int plotMode = parameter.display_set[set].i_plot_mode;
  if (!a->EditDisplay(normalize, plotMode)) return;
  parameter.SelectDisplaySet(set);
  SetNormalizationChosen(normalize);
  parameter.i_plot_mode = plotMode;
  parameter.StoreDisplaySet(set);
  Invalidate();
}

CMarlock95View::CAcquisitionViewLink::~CAcquisitionViewLink() {
  if (!g_pAcquisition || g_pAcquisition->m_pView != view) return;
  if (g_pAcquisition->MonitorLoop()) g_pAcquisition->MonitorLoop()->End();
  g_pAcquisition->m_pView = nullptr;
  GetUi().KillTimer(view, kAcquisitionTimerId);
  GetUi().KillTimer(view, kGpsStatusTimerId);
  GetUi().KillTimer(view, kSerialGpsTimerId);
  GetUi().KillTimer(view, kArmWaitTimerId);
}

namespace acquisition_commands_detail {

using View = CMarlock95View;

// The acquisition screen's rules: a recorder of the measurement library in
// acquisition mode, and one that is not monitoring.
void KvdAcquisition(View&, CCmdUI& ui) { ui.Enable(g_bAcquisitionMode && g_bKVDInstrument && g_pAcquisition); }
void NotMonitoring(View&, CCmdUI& ui) { ui.Enable(g_pAcquisition && !g_pAcquisition->bMonitoring); }

const platform::CommandRow<View> kCommands[] = {
    {ID_NOISE_MONITOR_START, [](View& v) { v.StartNoiseMonitor(0); }, KvdAcquisition},
    {ID_NOISE_MONITOR_STOP, [](View& v) { v.OnNoiseMonitorStop(); }, [](View&, CCmdUI& ui) {
       ui.Enable(g_bAcquisitionMode && g_bKVDInstrument && g_pAcquisition && g_pAcquisition->bMonitoring);
     }},
    {ID_MANUAL_TRIGGER, [](View&) {
       if (g_pAcquisition) g_pAcquisition->Trigger();
     }, [](View&, CCmdUI& ui) { ui.Enable(g_bKVDInstrument && g_pAcquisition); }},
    {ID_ARM, [](View& v) { v.ArmAndMonitor(0); }, [](View&, CCmdUI& ui) {
       ui.Enable(g_bAcquisitionMode && g_bKVDInstrument && g_pAcquisition && !g_pAcquisition->bArmed);
     }},
    {ID_SIGNAL_TRIGGER_LEVEL, [](View&) {
       if (g_pAcquisition) g_pAcquisition->EditTriggerLevel();
     }, [](View&, CCmdUI& ui) { ui.Enable(g_pAcquisition != nullptr); }},
    {ID_ACQUISITION_SETTING, [](View& v) {
       if (g_pAcquisition && !g_pAcquisition->bMonitoring && g_pAcquisition->EditSettings(&v, 48)) v.Invalidate();
     }, [](View&, CCmdUI& ui) { ui.Enable(g_bKVDInstrument && g_pAcquisition && !g_pAcquisition->bMonitoring); }},
    {ID_ACQUISITION_DISPLAY, [](View& v) { v.OnAcquisitionDisplay(); }, NotMonitoring},
    {ID_CALIBRATION, [](View& v) { v.OnCalibration(); }, [](View&, CCmdUI& ui) {
       ui.Enable(dynamic_cast<CAcquisitionXP24*>(g_pAcquisition) != nullptr && !g_pAcquisition->bMonitoring);
     }},
    {ID_MONITOR_LOG, [](View& v) { v.OnMonitorLog(); }, [](View&, CCmdUI& ui) {
       ui.Enable(g_pAcquisition && g_pAcquisition->bMonitoring);
       ui.SetCheck(g_pAcquisition && g_pAcquisition->bMonitorLog ? 1 : 0);
     }},
    {ID_EXTERNAL_DEVICE_D, [](View& v) { v.cMODrive = "d:"; },
     [](View& v, CCmdUI& ui) { ui.SetCheck(v.cMODrive.find('d') != std::string::npos ? 1 : 0); }},
    {ID_EXTERNAL_DEVICE_E, [](View& v) { v.cMODrive = "e:"; },
     [](View& v, CCmdUI& ui) { ui.SetCheck(v.cMODrive.find('e') != std::string::npos ? 1 : 0); }},
    {ID_SHUTDOWN_SYSTEM, [](View& v) { v.OnShutdownFromAcquisition(); },
     [](View&, CCmdUI& ui) { ui.Enable(g_bAcquisitionMode != 0); }},
    {ID_USE_MODELESS_DIALOG, [](View&) {
       if (!g_pAcquisition) return;
       g_pAcquisition->bUseModelessDialog = g_pAcquisition->bUseModelessDialog ? 0 : 1;
       CSettingsSection().PutInt(kModelessDialogSetting, g_pAcquisition->bUseModelessDialog);
     }, [](View&, CCmdUI& ui) {
       ui.Enable(g_bAcquisitionMode && g_pAcquisition);
       ui.SetCheck(g_pAcquisition && g_pAcquisition->bUseModelessDialog ? 1 : 0);
     }},
    // The controller's own window: shown when it starts (the next start of the program).
    {ID_SHOW_PELLOW_CONTROLLER, [](View& v) {
       v.bShowPellowController = v.bShowPellowController ? 0 : 1;
       CSettingsSection().PutInt(kShowPellowControllerSetting, v.bShowPellowController);
     }, [](View& v, CCmdUI& ui) {
       ui.Enable(g_bNetworkedRecorder != 0);
       ui.SetCheck(v.bShowPellowController ? 1 : 0);
     }},
};

// What the file lists, the links and the paint handler ask of acquisition.
void FillAcquisitionHooks() {
  // The file lists read the records of instrument mode from the survey line's folder.
  g_FileListHooks.surveyLineFolder = [] { return g_pSurveyLine ? g_pSurveyLine->m_csFolder : std::string(); };
  g_FileListHooks.setSurveyLineFolder = [](const std::string& folder) {
    if (g_pSurveyLine) g_pSurveyLine->SetFolder(folder);
  };
  // The plotting program's hand-over reads the survey line.
  // A command's progress texts go to the prompt line of the instrument
  // screen, whose key help is where they would be written elsewhere.
  g_acquisitionStatusText = [](const std::string& text) {
    CAcquisition* a = g_pAcquisition;
    if (!g_bAcquisitionMode || !a || !a->m_pView) return false;
    a->ShowProgressLine(a->m_pView, text);
    return true;
  };
  g_LinkServices.surveyLine = [](CLinkSurveyLine& line, int claimLine) {
    if (!g_pSurveyLine) return false;
    if (claimLine && g_pSurveyLine->m_csLineId.empty()) g_pSurveyLine->m_iLine = std::max(g_pSurveyLine->m_iLine, 0);
    line.type = g_pSurveyLine->m_iType;
    line.line = g_pSurveyLine->m_iLine;
    line.folder = g_pSurveyLine->m_csFolder;
    line.hasProcedure = g_pSurveyLine->m_pProcedure != nullptr;
    line.procedureType = line.hasProcedure ? g_pSurveyLine->m_pProcedure->Type() : 0;
    line.procedureLength = line.hasProcedure ? g_pSurveyLine->m_pProcedure->m_fLength : 0.0f;
    return true;
  };
  // A list with line information opened in acquisition mode resumes its line.
  g_FileListHooks.restoreProcedure = [](const CXmlFileList& list) {
    return g_pSurveyLine ? g_pSurveyLine->RestoreProcedure(list) : 0;
  };
  // File > Save file list(XML) in acquisition mode writes the line record with the group.
  g_FileListHooks.writeLineFileList = [](CMarlock95View& view, const std::string& path) {
    return g_pAcquisition ? g_pAcquisition->WriteLineFileListTo(view.GetDocument(), path) : 0;
  };
  g_DisplayHooks.usesMeasurementLibrary = [] { return g_bKVDInstrument && !g_bNetworkedRecorder && g_pAcquisition; };
  g_DisplayHooks.drawAcquisitionScreen = [](CMarlock95View& view, platform::Canvas& dc) {
    if (g_pAcquisition) g_pAcquisition->DrawScreen(&view, 1, dc);
  };
  g_DisplayHooks.drawEmptyAcquisitionScreen = [](CMarlock95View& view, platform::Canvas& dc) {
    if (g_pAcquisition) g_pAcquisition->DrawScreen(&view, 0, dc);
  };
  g_DisplayHooks.showAcquisitionStatus = [](CMarlock95View& view) {
    if (!g_pAcquisition || !g_bKVDInstrument) return;
    g_pAcquisition->m_pView = &view;
    g_pAcquisition->ShowStatusPanes();
  };
  g_DisplayHooks.initAcquisitionOnFirstPaint = [](CMarlock95View& view, platform::Canvas& dc) {
    view.InitAcquisitionOnFirstPaint(dc);
  };
  g_DisplayHooks.drawLineIdTexts = [](CMarlock95View& view, platform::Canvas& dc, int x, int y) {
    // The key help the line ID follows, again: the record the paint just
    // drew gives F7 its step, which the key line and the key panel name.
    if (g_pAcquisition) {
      g_pAcquisition->m_pView = &view;
      g_pAcquisition->DrawKeyHelp(dc);
      view.RefreshTouchPanel();
    }
    CAcquisition::DrawLineId(dc, x, y);
  };
  g_DisplayHooks.startGpsStatusTimer = [](CMarlock95View& view) { view.StartGpsStatusTimer(); };
  // A paint (a record shown, a list written) keeps what the prompt line says.
  g_DisplayHooks.drawAcquisitionPrompt = [](CMarlock95View& view, platform::Canvas& dc) {
    if (g_pAcquisition && !g_pAcquisition->m_csPrompt.empty()) {
      g_pAcquisition->m_pView = &view;
      g_pAcquisition->DrawPromptLine(dc, g_pAcquisition->m_csPrompt);
    }
  };
  g_DisplayHooks.drawControllerWaitingText = [](CMarlock95View&, platform::Canvas& dc) {
    if (g_pAcquisition) g_pAcquisition->DrawWaitMessage(dc, 1);
  };
  g_DisplayHooks.acquisitionMonitoring = [] { return g_pAcquisition && g_pAcquisition->bMonitoring; };
  g_DisplayHooks.acquisitionControllerNotReady = [] { return g_pAcquisition && g_pAcquisition->m_bControllerNotReady; };
  g_DisplayHooks.takeRequestedTimeScale = [](float* hscale) {
    if (!g_pAcquisition || !g_pAcquisition->m_bTimeScaleRequest) return false;
    g_pAcquisition->GetTimeScale(hscale);
    g_pAcquisition->m_bTimeScaleRequest = 0;
    return true;
  };
  g_DisplayHooks.acquisitionRecordRoom = [](int* right, int* bottom) {
    return g_pAcquisition && g_pAcquisition->RecordRoom(right, bottom);
  };}

}  // namespace acquisition_commands_detail

void CMarlock95View::RegisterAcquisitionCommands() {
  using namespace acquisition_commands_detail;
  if (g_pAcquisition) g_pAcquisition->m_pView = this;
  RegisterOskaLinkCommands();
  platform::AddCommands<CMarlock95View>(m_commands, *this, kCommands);
  RegisterSerialGpsCommands();
  RegisterProcedureCommands();
  RegisterContinuousMeasurementCommand();
  RegisterKeyPanelCommands();
  FillAcquisitionHooks();
  // What a crew recorded and has not saved is asked about before any record
  // takes the place of the one shown; what No discarded is held again when
  // the record shown stays after all.
  auto discarded = std::make_shared<CDiscardedRecording>();
  AddRecordLeaveQuestion(
      [this, discarded] {
        *discarded = {};
        return MayEndUnsavedRecording(*this, RecordingBoundary::kOpen, discarded.get());
      },
      [this, discarded] {
        KeepUnsavedRecording(*this, *discarded);
        *discarded = {};
      });
}

void CMarlock95View::KillAcquisitionTimer() {
  GetUi().KillTimer(this, kAcquisitionTimerId);
  m_bAcqTimerRunning = 0;
  if (m_pFrame && m_pFrame->Host()) m_pFrame->Host()->SetIcon(0);
  // The view's timer is the one automatic processing ticks on: it ends too.
  StopAutomaticProcessing();
}

void CMarlock95View::StartAcquisitionTimer() {
  MeasurementLibrary().Timer_Count();
  m_nAcqTimerTicks = 0;
  m_bAcqTimerRunning = 1;
  GetUi().SetTimer(this, kAcquisitionTimerId, 50, [this] { OnTimer(kAcquisitionTimerId); });
  m_dwAcqStartTick = GetUi().TickCount();
}

void CMarlock95View::StartNoiseMonitor(int passes) {
  CAcquisition* a = g_pAcquisition;
  if (!a) return;
  a->m_pView = this;
  if (!MayEndUnsavedRecording(*this, RecordingBoundary::kNextShot)) return;
  // The record on the screen is left as any record is (its picks filed
  // while picking is on) before the monitor takes the screen.
  if (parameter.i_number_of_traces > 0) {
    ClearShownRecord();
    Invalidate();
  }
  g_nMouseMode = kMouseNone;
  // The view's timer becomes the acquisition's: automatic processing ends.
  StopAutomaticProcessing();
  if (g_bNetworkedRecorder) {
    // The controller's noise comes through the back-end's own worker and
    // poll; the view's timer runs beside them (the armed recorder's sign of
    // life in the window's icon).
    a->RunMonitorLoop(nullptr, this, passes);
    if (a->bMonitoring) StartAcquisitionTimer();
    return;
  }
  if (a->bMonitoring) {
    a->RequestStop();
    KillAcquisitionTimer();
    a->bMonitoring = 0;
  }
  if (acquisition_commands_detail::MeasurementLibraryRecorder()) {
    if (!a->m_bDeviceInitialised) a->InitDevice(nullptr);
    if (!MeasurementLibrary().IsLoaded()) {
      a->bArmed = 0;
      return;
    }
  }
  a->bMonitoring = 1;
  StartAcquisitionTimer();
  a->RunMonitorLoop(nullptr, this, passes);
}

void CMarlock95View::ArmAndMonitor(int passes) {
  CAcquisition* a = g_pAcquisition;
  if (!a) return;
  a->m_pView = this;
  if (!MayEndUnsavedRecording(*this, RecordingBoundary::kNextShot)) return;
  if (g_bNetworkedRecorder) {
    // Outside the recorder session nothing is armed (the reason is shown);
    // a controller that ended is started again and waited for.
    auto* networked = dynamic_cast<CAcquisitionPellow*>(a);
    if (networked && !networked->ReadyToMonitor(this) && !networked->Session()->BlocksMapped()) return;
    if (a->m_bNotReadyForAcquisition || a->m_bControllerNotReady) {
      // The controller is not ready: wait for it up to 2 s, then give up
      // without arming.
      WaitToArm(passes);
      return;
    }
  }
  GetUi().KillTimer(this, kArmWaitTimerId);
  if (acquisition_commands_detail::MeasurementLibraryRecorder()) {
    if (a->bMonitoring) {
      a->RequestStop();
      KillAcquisitionTimer();
      a->bMonitoring = 0;
    }
    if (g_pSurveyLine && g_pSurveyLine->m_pProcedure) g_pSurveyLine->m_pProcedure->Restart(this);
  }
  a->bArmed = 1;
  StartNoiseMonitor(passes);
  a->iStackDialogStage = 0;
}

void CMarlock95View::WaitToArm(int passes) {
  m_nArmWaitTicks = 0;
  GetUi().SetTimer(this, kArmWaitTimerId, kArmWaitTickMs, [this, passes] {
    CAcquisition* a = g_pAcquisition;
    const bool ready = a && !a->m_bNotReadyForAcquisition && !a->m_bControllerNotReady;
    if (!ready && ++m_nArmWaitTicks < kArmWaitTicks) return;
    GetUi().KillTimer(this, kArmWaitTimerId);
    if (ready) ArmAndMonitor(passes);
  });
}

void CMarlock95View::OnNoiseMonitorStop() {
  CAcquisition* a = g_pAcquisition;
  if (!a) return;
  GetUi().KillTimer(this, kArmWaitTimerId);
  a->RequestStop();
  if (a->MonitorLoop() && a->MonitorLoop()->Running()) a->StopMeasurement();
  if (auto* networked = dynamic_cast<CAcquisitionPellow*>(a)) networked->StopNoiseMonitor();
  a->bMonitoring = 0;
  KillAcquisitionTimer();
  Invalidate();
}

void CMarlock95View::StopAcquisitionByEscape() {
  CAcquisition* a = g_pAcquisition;
  if (!a) return;
  StopContinuousMeasurement();
  if (a->bArmed) a->Disarm();
  OnNoiseMonitorStop();
  CTraceStore& s = g_TraceStore;
  if (a->nStackCount < 1 || a->setPRM.stk_flg == kStackNo) {
    if (a->bAutomaticRearm) {
      // The recorder's channels come back on the screen.
      parameter.i_number_of_traces = a->FillChannelTable(s.pHeaders);
      UpdateDataExtents(0);
    }
    a->m_bTimeScaleRequest = 1;
    Invalidate();
    return;
  }
  // Records are stacked: show the stack and offer it for saving. Declined,
  // the stack stays: the next record adds to it, Esc offers it again.
  ShowStackRecord();
  UpdateDataExtents(0);
  a->m_bTimeScaleRequest = 1;
  Invalidate();
  if (AskSaveAboutRecord(1) == 1) SaveAndReset();
}

void CMarlock95View::OnMonitorLog() {
  CAcquisition* a = g_pAcquisition;
  if (!a || !a->bMonitoring || a->bArmed) return;
  if (a->bMonitorLog) a->CloseMonitorLog();
  else a->OpenMonitorLog();
}

void CMarlock95View::OnCalibration() {
  CAcquisition* a = g_pAcquisition;
  if (!a || !dynamic_cast<CAcquisitionXP24*>(a)) return;
  platform::AfxMessageBox(Tr("Click OK and wait a moment, then hit Enter key !",
                             "OKをクリックしてしばらく待ってから、Enterキーを押してください！"));
  m_iCalibrationSavedCodes[0] = a->setPRM.disp_ch;
  m_iCalibrationSavedCodes[1] = a->setPRM.m_size;
  m_iCalibrationSavedCodes[2] = a->setPRM.rate;
  a->setPRM.disp_ch = 4;
  a->setPRM.m_size = 0;
  a->setPRM.rate = 5;
  m_bCalibrating = 1;
  ArmAndMonitor(0);
}

void CMarlock95View::FinishCalibration() {
  CAcquisition* a = g_pAcquisition;
  MeasurementLibrary().read_meas_data(&a->setPRM, a->gain_bf_lib, a->raw_data.get());
  if (a->bArmed) a->Disarm();
  a->RequestStop();
  a->bMonitoring = 0;
  KillAcquisitionTimer();
  Invalidate();
  a->MeasureChannelOffsets();
  a->setPRM.disp_ch = static_cast<std::uint8_t>(m_iCalibrationSavedCodes[0]);
  a->setPRM.m_size = static_cast<std::uint8_t>(m_iCalibrationSavedCodes[1]);
  a->setPRM.rate = static_cast<std::uint8_t>(m_iCalibrationSavedCodes[2]);
  platform::AfxMessageBox(Tr("Calibration has been completed !", "キャリブレーションが終了しました！"));
  m_bCalibrating = 0;
}

void CMarlock95View::OnShutdownFromAcquisition() {
  if (platform::AfxMessageBox(Tr("Are you sure to shutdown?", "電源を切りますか？"), platform::MB_OKCANCEL) !=
      platform::IDOK)
    return;
  const SystemShutdownRunner& runner = m_systemShutdown;
  if (!runner) {
    platform::AfxMessageBox(Tr("Shutting the computer down is not available here.",
                               "ここではコンピュータの電源を切ることはできません。"));
    return;
  }
  std::string why;
  if (runner(&why) != 0)
    platform::AfxMessageBox(platform::Format("%s\n(%s)", Tr("can't shutdown your system!", "電源を切れませんでした！"),
                                             why.c_str()));
}

void CMarlock95View::InitAcquisitionOnFirstPaint(platform::Canvas& dc) {
  CAcquisition* a = g_pAcquisition;
  if (!a) return;
  a->m_pView = this;
  if (!m_bAcquisitionFirstPaintDone) {
    m_bAcquisitionFirstPaintDone = 1;
    a->bShowController = bShowPellowController;
    a->InitDevice(&dc);
    if (!g_bNetworkedRecorder && g_pSurveyLine && g_pSurveyLine->m_pProcedure)
      g_pSurveyLine->m_pProcedure->SetUp(this);
    if (g_pSurveyLine && g_pSurveyLine->m_iType == 6) iAxisLabelMode = 2;
  }
  a->RedrawKeyHelp(this);
  if (g_bKVDInstrument) a->DrawStatus(dc);
}

void CMarlock95View::StartGpsStatusTimer() {
  if (m_bGpsStatusTimerStarted) return;
  m_bGpsStatusTimerStarted = 1;
  GetUi().SetTimer(this, kGpsStatusTimerId, 1000, [this] { OnTimer(kGpsStatusTimerId); });
}
