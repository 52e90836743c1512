/*
 * Drives the 1D MASW, 2D MASW and MAM surveys as step machines. Once step 0 is past, a NextStep
 * call first asks ConfirmStep, then runs the work of the current m_iStep. An analysis step moves
 * on only when its work succeeded, so calling NextStep again repeats a failed one. The analysis
 * functions arrive in the CProcedureAnalysis given to the constructor. Spacings pass between steps
 * through g_SurfaceWaveParams, and g_pAcquisition is tested before use because it may be null.
 */
#include "acquisition/procedures/surface_wave_procedures.h"

#include "acquisition/acquisition.h"
#include "acquisition/procedures/geometry_entry_dialogs.h"
#include "acquisition/procedures/procedure_analysis.h"
#include "acquisition/procedures/step_dialogs.h"
#include "acquisition/survey_line.h"
#include "core/globals.h"
#include "app/view.h"
#include "filelist/lists/xml_file_list.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "surfacewave/surface_wave_params.h"

using platform::Format;

namespace surface_wave_procedures_detail {

// Without a recorder object the procedures still run, with a spread of 24 channels.
int ChannelCountOfBackEnd() { return g_pAcquisition ? g_pAcquisition->ChannelCount() : 24; }

// The flag sits on the global recorder object, so without this a value set earlier would carry
// over into the new procedure.
void NoAuxiliaryChannel() {
  if (g_pAcquisition) g_pAcquisition->SaveAux = 0;
}

const char* DefaultQuestion() {
  return Tr("Use default setting? \n\n (OK : Default setting.  Cancel : Previous setting.)",
            "デフォルト設定を使いますか? \n\n (OK : デフォルト設定  キャンセル : 前回の設定)");
}

// The gain channels and the channel code come from the same count, so the two cannot disagree
// about the size of the spread.
CKVDProcedure::RecordingDefaults MaswDefaults() {
  CKVDProcedure::RecordingDefaults d;
  d.gain = 0;
  d.gainChannels = ChannelCountOfBackEnd();
  d.clearHolds = true;
  d.rate = 6;
  d.length = 0;
  d.trigger = 11;
  d.triggerMode = 11;
  d.stack = 1;
  d.channelCode = CAcquisition::ChannelCodeFor(ChannelCountOfBackEnd());
  return d;
}

// "Number of receivers = %d \n\n Number of shots = %d".
void ShowSpread(int receivers, int shots) {
  platform::AfxMessageBox(Format(Tr("Number of receivers = %d \n\n Number of shots = %d",
                                    "受振点数 = %d \n\n 起振点数 = %d"),
                                 receivers, shots));
}

}  // namespace surface_wave_procedures_detail

std::string SourcesFinishedText(int taken, int planned) {
  return Format(Tr("Source=%d/%d finished", "起振=%d/%d 終了"), taken, planned);
}

// ---- 1D MASW

CKVDProcedureMASW1D::CKVDProcedureMASW1D(const CProcedureAnalysis& analysis, int type) : CKVDProcedure(analysis, type) {
  surface_wave_procedures_detail::NoAuxiliaryChannel();
}

int CKVDProcedureMASW1D::ShowWelcome() {
  platform::AfxMessageBox(Tr("Welcome to 1D surface wave survey !", "一次元表面波探査へようこそ！"));
  return 1;
}

std::string CKVDProcedureMASW1D::GetName() const { return Tr("1D surface-wave method", "一次元表面波探査"); }

// Acts only while step 0 is still pending, which is also the state after AskReceiverInterval
// failed; a survey already under way is left alone.
void CKVDProcedureMASW1D::Restart(CMarlock95View* view) {
  if (m_iStep == 0) NextStep(view);
}

void CKVDProcedureMASW1D::ResetToDefaults() {
  ApplyRecordingDefaults(surface_wave_procedures_detail::DefaultQuestion(),
                         surface_wave_procedures_detail::MaswDefaults());
}

// Returns 0 only when ConfirmStep stops the step. A failed analysis still returns 1, so progress
// has to be read from m_iStep, not from the result.
int CKVDProcedureMASW1D::NextStep(CMarlock95View* view) {
  if (m_iStep > 0 && !ConfirmStep(view)) return 0;
  switch (m_iStep) {
    case 0:
      SetShading(1);
      if (ProcedureInstrumentMode()) ResetToDefaults();
      // Leaving here keeps m_iStep at 0, so the next call starts the setup over and asks for no
      // confirmation.
      if (!AskReceiverInterval()) return 1;
      m_nReceivers = SetNumberOfReceivers(surface_wave_procedures_detail::ChannelCountOfBackEnd());
      // The single shot lies one receiver interval before the origin: an interval of 2 m gives -2
      // m. The interval must have been asked for by now.
      if (g_pAcquisition) g_pAcquisition->fSourcePosition = -g_SurfaceWaveParams.ReceiverInterval;
      platform::AfxMessageBox(Format("Do the data acquisition \n\n Source location is %f m!",
                                     g_pAcquisition ? g_pAcquisition->fSourcePosition : 0.0f));
      m_iStep = 1;
      break;
    case 1:
      if (TransformAndPickDispersion(m_Analysis, view, 40.0f) != 1) break;
      Repaint(view);
      m_iStep = 2;
      break;
    default:
      RunProcedureAnalysis(m_Analysis.showPhaseVelocityCurve, view, DispersionModeSwitch("-MASW1D_"),
                           Tr("The dispersion program", "分散曲線プログラム"));
      break;
  }
  Repaint(view);
  return 1;
}

// ---- 2D MASW

CKVDProcedureMASW2D::CKVDProcedureMASW2D(const CProcedureAnalysis& analysis, int type) : CKVDProcedure(analysis, type) {
  m_nReceivers = 0;
  m_nPlannedRecords = 0;
  surface_wave_procedures_detail::NoAuxiliaryChannel();
}

int CKVDProcedureMASW2D::ShowWelcome() {
  platform::AfxMessageBox(Tr("Welcome to 2D surface wave survey !", "二次元表面波探査へようこそ！"));
  return 1;
}

std::string CKVDProcedureMASW2D::GetName() const { return Tr("2D surface wave method", "二次元表面波探査"); }

std::string CKVDProcedureMASW2D::GetStatusText() const { return SourcesFinishedText(FileCount(), m_nPlannedRecords); }

void CKVDProcedureMASW2D::Restart(CMarlock95View* view) {
  if (m_iStep == 0) NextStep(view);
}

void CKVDProcedureMASW2D::ResetToDefaults() {
  if (!ApplyRecordingDefaults(surface_wave_procedures_detail::DefaultQuestion(),
                              surface_wave_procedures_detail::MaswDefaults()))
    return;
  if (g_pAcquisition) {
    g_pAcquisition->iDirectionFirst = 0;
    g_pAcquisition->iDirectionSecond = 1;
  }
}

// The base class may move m_iStep back. A line resumed at step 5 has made no gathers since it was
// loaded (m_bAnalysisStarted is 0), so going back to step 4 would transform gathers that are not
// there; it goes to step 2 instead. NextStep reads m_iStep after this call and therefore runs the
// corrected step.
int CKVDProcedureMASW2D::ConfirmStep(CMarlock95View* view) {
  const int step = m_iStep;
  const int answer = CKVDProcedure::ConfirmStep(view);
  if (answer == 1 && step == 5 && m_iStep == 4 && m_bAnalysisStarted == 0) m_iStep = 2;
  return answer;
}

// SaveShotRecord calls this after entering the record in the file group, so the count includes the
// shot just saved. With a source interval of 2 m the first record gives (1 - 0.5) * 2 = 1 m and
// the third 5 m, which continues from the start at minus half an interval in step 0.
int CKVDProcedureMASW2D::AdvanceSource(CMarlock95Doc* doc) {
  if (g_pAcquisition)
    g_pAcquisition->fSourcePosition = (static_cast<float>(FileCount()) - 0.5f) * g_SurfaceWaveParams.SourceInterval;
  if (ShowNextShotLocation(doc) == 0) m_iStep = 2;
  return 1;
}

int CKVDProcedureMASW2D::NextStep(CMarlock95View* view) {
  if (m_iStep > 0 && !ConfirmStep(view)) return 0;
  switch (m_iStep) {
    case 0: {
      SetShading(1);
      if (ProcedureInstrumentMode()) ResetToDefaults();
      if (!AskReceiverInterval()) return 1;
      const float interval = g_SurfaceWaveParams.ReceiverInterval;
      // AdvanceSource multiplies by SourceInterval, so this makes the source move by one receiver
      // spacing per record.
      g_SurfaceWaveParams.SourceInterval = interval;
      m_iStep = 1;
      m_nReceivers = SetNumberOfReceivers(surface_wave_procedures_detail::ChannelCountOfBackEnd());
      // One shot more than receivers: 24 receivers give 25 shots, from -0.5 to 23.5 intervals.
      m_nPlannedRecords = SetNumberOfShots(m_nReceivers + 1);
      if (m_nReceivers < 2) return 1;
      surface_wave_procedures_detail::ShowSpread(m_nReceivers, m_nPlannedRecords);
      StartSpread(interval, -0.5f * interval);
      break;
    }
    case 1:
    case 2:
      RunSpreadStep(view);
      break;
    default:
      AnalyseLine(view, 3);
      break;
  }
  Repaint(view);
  return 1;
}

// With gathersStep 3, step 3 makes the gathers, sets step 4 and goes straight on to the picking,
// which sets step 5. If the picking fails the step stays at 4, and the next call repeats the
// picking without making the gathers again.
void CKVDProcedureMASW2D::AnalyseLine(CMarlock95View* view, int gathersStep) {
  if (m_iStep == gathersStep) {
    if (MakeCmpGathers(view, gathersStep + 1)) TransformAndPickLine(view, gathersStep + 2);
  } else if (m_iStep == gathersStep + 1) {
    TransformAndPickLine(view, gathersStep + 2);
  } else {
    ShowLineCurves(view);
  }
}

bool CKVDProcedureMASW2D::MakeCmpGathers(CMarlock95View* view, int nextStep) {
  // The spacing passed is twice the receiver interval, so receivers 2 m apart give 4 m.
  if (RunProcedureAnalysis(m_Analysis.calculateCmpccGathers, view, 2.0f * g_SurfaceWaveParams.ReceiverInterval,
                           Tr("The CMP cross-correlation", "CMPクロスコリレーション")) != 1)
    return false;
  // The gathers are loaded only once the group geometry was built; the step moves on in either
  // case.
  if (view && view->BuildGroupGeometry() == 1) view->LoadGroupGathers(0);
  m_bAnalysisStarted = 1;
  Repaint(view);
  m_iStep = nextStep;
  return true;
}

bool CKVDProcedureMASW2D::TransformAndPickLine(CMarlock95View* view, int nextStep) {
  // transformAndPick2D is given no frequency limit of its own, so the 40 Hz limit is set in the
  // shared parameters before it runs.
  g_SurfaceWaveParams.F_END = 40.0f;
  if (RunProcedureAnalysis(m_Analysis.transformAndPick2D, view,
                           Tr("The phase velocity transformation", "位相速度変換")) != 1)
    return false;
  // The step moves on before the pick file is written: the picking itself succeeded, and a failed
  // write must not force it to be repeated.
  m_iStep = nextStep;
  // A pick file that could not be written was reported already.
  const std::string picks = WriteLinePickFile(1);
  if (!picks.empty())
    platform::AfxMessageBox(Format(Tr("Dispersion curves were saved into %s", "分散曲線を %s に保存しました"),
                                   picks.c_str()));
  return true;
}

void CKVDProcedureMASW2D::ShowLineCurves(CMarlock95View* view) const {
  RunProcedureAnalysis(m_Analysis.showPhaseVelocityCurves2D, view, DispersionModeSwitch("-RK9000MASW2D_"),
                       Tr("The dispersion program", "分散曲線プログラム"));
}

// Returns 0 when stored results are to be shown instead of resuming the line, and 1 when the line
// goes on.
int CKVDProcedureMASW2D::RestoreState(CSurveyLine* line, const CXmlFileList& state) {
  const bool anyResult = state.bHasDatafile == 1 || state.bHasResultfile == 1 || state.bHasQuintar == 1;
  // Stays the choice when there is nothing stored to show or the dialog is left without OK.
  int choice = CDlgStartProcedure::kStartAgain;
  if (anyResult) {
    CDlgStartProcedure dialog(state.bHasDatafile, state.bHasResultfile, state.bHasQuintar);
    if (dialog.DoModal() == platform::IDOK) choice = dialog.m_iChoice;
  }
  if (choice == CDlgStartProcedure::kShowCurves && line) {
    // The second dispersion file wins when both are present; the first is only the fallback.
    if (state.bHasResultfile == 1) line->ShowDispersionCurves(DispersionModeSwitch("-MASW2D_"), state.resultfile);
    else if (state.bHasDatafile == 1) line->ShowDispersionCurves(DispersionModeSwitch("-MASW2D_"), state.datafile);
    return 0;
  }
  if (choice == CDlgStartProcedure::kShowModel && line) {
    if (state.bHasQuintar == 1) line->ShowVelocityModel(state.quintar);
    return 0;
  }
  // Gathers are not restored with the line, so a line left at step 3 or 4 returns to step 2, while
  // one beyond step 4 resumes at step 5. Without records the step is left as it is.
  if (FileCount() > 0) m_iStep = m_iStep <= 4 ? 2 : 5;
  return 1;
}

// ---- MAM

CKVDProcedureMAM::CKVDProcedureMAM(const CProcedureAnalysis& analysis, int type) : CKVDProcedure(analysis, type) {
  surface_wave_procedures_detail::NoAuxiliaryChannel();
}

int CKVDProcedureMAM::ShowWelcome() {
  platform::AfxMessageBox("Welcome to Microtremors Array Measurements !");
  return 1;
}

std::string CKVDProcedureMAM::GetName() const { return Tr("Microtremors Array Measurements", "微動アレイ探査"); }

std::string CKVDProcedureMAM::GetNextIdText() const {
  return Format(Tr("Next ID=%d(%d/%d)", "次のID=%d(回数=%d/%d)"), g_pAcquisition ? g_pAcquisition->NextID : 0,
                FileCount(), m_nPlannedRecords);
}

// Unlike the MASW defaults, the gain covers kLibraryInputRows channels and the channel code is
// fixed, whatever the recorder's channel count.
void CKVDProcedureMAM::ResetToDefaults() {
  CKVDProcedure::RecordingDefaults d;
  d.gain = 0;
  d.gainChannels = kLibraryInputRows;
  d.rate = 6;
  d.length = 4;
  d.trigger = 0;
  d.triggerMode = 11;
  d.stack = 1;
  d.channelCode = 3;
  ApplyRecordingDefaults(surface_wave_procedures_detail::DefaultQuestion(), d);
}

// Returns 1 while records are still wanted. With 20 planned, 19 files bring the prompt again; at
// 20 the line list is written, the completion is shown and 0 lets NextStep leave step 1.
int CKVDProcedureMAM::PromptNextRecord(CMarlock95Doc* doc) {
  if (FileCount() < m_nPlannedRecords) {
    platform::AfxMessageBox(Format(Tr("Do the data acquisition \n\n Number of data = %d / %d !",
                                      "データ取得を行ってください \n\n データ数 = %d / %d ！"),
                                   FileCount(), m_nPlannedRecords));
    return 1;
  }
  ShowCompletion(WriteLineList(doc));
  return 0;
}

int CKVDProcedureMAM::NextStep(CMarlock95View* view) {
  if (m_iStep > 0 && !ConfirmStep(view)) return 0;
  switch (m_iStep) {
    case 0:
      SetShading(0);
      SetNormalize();
      if (ProcedureInstrumentMode()) ResetToDefaults();
      m_iStep = 1;
      // The plan and the cleared file count must be in place before PromptNextRecord compares
      // them; the first prompt then reads 0 / 20.
      m_nPlannedRecords = 20;
      SetFileCount(0);
      Repaint(view);
      PromptNextRecord(view ? view->GetDocument() : nullptr);
      break;
    case 1:
      if (PromptNextRecord(view ? view->GetDocument() : nullptr) == 0) m_iStep = 2;
      break;
    case 2:
      // The transformation runs only after the SPAC succeeded. Both belong to one step, so a
      // failure in either makes the next call start with the SPAC again.
      if (RunProcedureAnalysis(m_Analysis.calculate2DSpac, view, Tr("The 2D SPAC", "2次元SPAC")) != 1 ||
          TransformAndPickDispersion(m_Analysis, view, 20.0f, true) != 1)
        break;
      m_iStep = 3;
      break;
    default:
      RunProcedureAnalysis(m_Analysis.showPhaseVelocityCurve, view, DispersionModeSwitch("-MAM_"),
                           Tr("The dispersion program", "分散曲線プログラム"));
      break;
  }
  Repaint(view);
  return 1;
}
