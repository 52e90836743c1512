/*
 * Leads the user through the analysis of recorded files, one step for each NextStep call, with
 * m_iStep holding the place between calls. Most steps pass a callback from m_Analysis to
 * RunProcedureAnalysis and move on only when its result is good enough, so a failed step is
 * repeated by the next call. The classes build on one another: the MT-Oska wizard reuses
 * RunAnalysisStep of the MAM wizard, and Restart is shared through the 1D class. The global trace
 * count also steers the MT-Oska and H/V wizards, since traces can be loaded or deleted between two
 * calls.
 */
#include "acquisition/procedures/rk9000_procedures.h"

#include <algorithm>

#include "acquisition/procedures/procedure_analysis.h"
#include "acquisition/survey_line.h"
#include "core/globals.h"
#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "app/view.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/trace_params.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace rk9000_procedures_detail {

// Read afresh at each test, because the count can change while the wizard waits for its next call.
int TracesLoaded() { return parameter.i_number_of_traces; }

std::string DispersionProgramText() { return Tr("The dispersion program", "分散曲線プログラム"); }

// The line name becomes part of the line's file names ("rl<name>.xml"):
// one that cannot is refused with the reason.
bool IsFileNamePart(const std::string& name) {
  // The refusal text doubles as the verdict: an empty one means the name is accepted.
  const std::string refusal = CSurveyLine::LineIdRefusal(name);
  if (refusal.empty()) return true;
  platform::AfxMessageBox(refusal);
  return false;
}

}  // namespace rk9000_procedures_detail

std::string WizardKeyPrompt(int step) {
  return step == 0 ? "Press Enter key to start the surface wave survey."
                   : "Press Enter key to continue the surface wave survey.";
}

// ---- 1D MASW of one recorded file

CKVDProcedureRK9000MASW1D::CKVDProcedureRK9000MASW1D(const CProcedureAnalysis& analysis, int type) : CKVDProcedure(analysis, type) { m_iWizardType = 8; }

std::string CKVDProcedureRK9000MASW1D::GetName() const { return "1D MASW "; }

// Does nothing once a wizard is under way. NextStep is virtual, so the derived wizards that
// inherit this start with their own first step.
void CKVDProcedureRK9000MASW1D::Restart(CMarlock95View* view) {
  if (m_iStep == 0) NextStep(view);
}

int CKVDProcedureRK9000MASW1D::NextStep(CMarlock95View* view) {
  if (m_iStep > 0 && !ConfirmStep(view)) return 0;
  switch (m_iStep) {
    case 0:
      SetShading(1);
      // A result of 1 is not enough here, unlike the file list steps of the other wizards, which
      // accept anything above 0.
      if (RunProcedureAnalysis(m_Analysis.openSeg2File, view, Tr("Opening a SEG-2 file", "SEG-2ファイルを開く")) > 1)
        m_iStep = 1;
      break;
    case 1:
      // The upper limit is 30 Hz for this single record, against 15 Hz for the microtremor lists.
      // On failure the wizard stays at step 1.
      if (TransformAndPickDispersion(m_Analysis, view, 30.0f) != 1) break;
      Repaint(view);
      m_iStep = 2;
      break;
    default:
      RunProcedureAnalysis(m_Analysis.showPhaseVelocityCurve, view, DispersionModeSwitch("-RK9000MASW1D_"),
                           rk9000_procedures_detail::DispersionProgramText());
      break;
  }
  Repaint(view);
  return 1;
}

// ---- MAM of a list of recorded files

CKVDProcedureRK9000MAM::CKVDProcedureRK9000MAM(const CProcedureAnalysis& analysis, int type) : CKVDProcedureRK9000MASW1D(analysis, type) { m_iWizardType = 9; }

std::string CKVDProcedureRK9000MAM::GetName() const { return "1D MAM "; }

// Both calculations must succeed before step 2 is set. If the second one fails, the next call
// repeats the SPAC as well. Any step other than 1 starts the dispersion program and leaves the
// step unchanged.
void CKVDProcedureRK9000MAM::RunAnalysisStep(CMarlock95View* view) {
  if (m_iStep == 1) {
    if (RunProcedureAnalysis(m_Analysis.calculate2DSpac, view, Tr("The 2D SPAC", "2次元SPAC")) != 1) return;
    if (TransformAndPickDispersion(m_Analysis, view, 15.0f, true) != 1) return;
    Repaint(view);
    m_iStep = 2;
    return;
  }
  RunProcedureAnalysis(m_Analysis.launchWithPicks, view, DispersionModeSwitch("-RK9000MASW1D_"),
                       rk9000_procedures_detail::DispersionProgramText());
}

int CKVDProcedureRK9000MAM::NextStep(CMarlock95View* view) {
  if (m_iStep > 0 && !ConfirmStep(view)) return 0;
  if (m_iStep == 0) {
    SetShading(0);
    SetNormalize();
    if (RunProcedureAnalysis(m_Analysis.makeFileList, view, Tr("Making a file list", "ファイルリストの作成")) > 0)
      m_iStep = 1;
  } else {
    RunAnalysisStep(view);
  }
  Repaint(view);
  return 1;
}

// ---- MAM with the MT-Oska recorders

CKVDProcedureMTOskaMAM::CKVDProcedureMTOskaMAM(const CProcedureAnalysis& analysis, int type) : CKVDProcedureRK9000MAM(analysis, type) {}

std::string CKVDProcedureMTOskaMAM::GetName() const { return "1D MAM (MT-Oska)"; }

int CKVDProcedureMTOskaMAM::ShowWelcome() {
  platform::AfxMessageBox("Welcome to micro-tremor analysis using Tarvex MT-Oska !");
  return 1;
}

int CKVDProcedureMTOskaMAM::NextStep(CMarlock95View* view) {
  using rk9000_procedures_detail::TracesLoaded;
  // Notices data that arrived after an earlier call contacted the recorders. This stands before
  // the confirmation so that the same call can already run the analysis. The max lifts step 0 to 1
  // but keeps a wizard at step 2 from falling back.
  if (m_bRecorderContacted == 1 && TracesLoaded() > 0) m_iStep = std::max(m_iStep, 1);
  if (m_iStep > 0 && !ConfirmStep(view)) return 0;
  if (m_iStep > 0) {
    RunAnalysisStep(view);
    Repaint(view);
    return 1;
  }
  SetShading(0);
  SetNormalize();
  if (m_bRecorderContacted == 0 || TracesLoaded() <= 0) {
    int filesRead = 0;
    if (platform::AfxMessageBox("Communicate to Tarvex-MT Oska through Wireless LAN?", platform::MB_YESNO) ==
        platform::IDYES) {
      // The controller hands its folder back later; the records then loaded
      // let the next Enter go on.
      parameter.i_number_of_traces = 0;
      // The result is not kept, so filesRead stays 0 and the step normally remains 0 until records
      // have been loaded.
      RunProcedureAnalysis(m_Analysis.launchRecorderController, view,
                           Tr("The recorder controller", "収録器コントローラ"));
    } else {
      filesRead = RunProcedureAnalysis(m_Analysis.openRecorderFolder, view,
                                       Tr("Opening a recorder folder", "収録器フォルダを開く"));
    }
    // Set after either answer, even if no file was read, so that traces loaded later are enough
    // for the test at the top of the method.
    m_bRecorderContacted = 1;
    if (filesRead > 0) {
      m_iStep = 1;
      Repaint(view);
      return 1;
    }
  }
  if (TracesLoaded() > 0) m_iStep = 1;
  Repaint(view);
  return 1;
}

// ---- H/V spectra of three-component records

CKVDProcedureRK9000HPV::CKVDProcedureRK9000HPV(const CProcedureAnalysis& analysis, int type) : CKVDProcedureRK9000MASW1D(analysis, type) { m_iWizardType = 12; }

std::string CKVDProcedureRK9000HPV::GetName() const { return "H/V spectrum analysis "; }

// Step 0 makes the list, step 1 the spectra, step 2 asks the user to reduce the traces to three,
// and step 3 hands them over. Three traces after step 1 go straight to step 3; with 12, step 2
// comes between.
int CKVDProcedureRK9000HPV::NextStep(CMarlock95View* view) {
  using rk9000_procedures_detail::TracesLoaded;
  if (m_iStep > 0 && !ConfirmStep(view)) return 0;
  bool handOver = false;
  switch (m_iStep) {
    case 0:
      SetShading(0);
      SetNormalize();
      if (RunProcedureAnalysis(m_Analysis.makeFileList, view, Tr("Making a file list", "ファイルリストの作成")) > 0) {
        if (TracesLoaded() > 2) {
          m_iStep = 1;
        } else {
          platform::AfxMessageBox("Warning : Number of traces less than 3.");
          m_iStep = 0;
        }
      }
      break;
    case 1:
      if (RunProcedureAnalysis(m_Analysis.fourierSpectraOfFileList, view,
                               Tr("The Fourier spectra", "フーリエスペクトル")) == 1) {
        Repaint(view);
        m_iStep = TracesLoaded() == 3 ? 3 : 2;
      }
      break;
    case 2:
      // The count may have dropped to three since step 1. Then no selection is needed and the
      // program starts within this same call.
      if (TracesLoaded() == 3) {
        m_iStep = 3;
        handOver = true;
        break;
      }
      if (view) view->SelectAllTraces();
      Repaint(view);
      platform::AfxMessageBox(
          "More than 3 traces have been detected and only 3 traces are used to calculate\nthe H/V spectrum. In the "
          "next display, all the traces will be selected (colored red).\nDeselect (click on) the 3 traces you wish "
          "to keep (they will turn black), and then\npress the Delete key to remove the remaining red traces. ");
      // Cleared just before the user starts deleting, so that a set flag in step 3 stands for a
      // deletion made after this message.
      if (view) view->m_bTracesDeleted = 0;
      m_iStep = 3;
      break;
    default:
      // A wrong count takes the deletion back, clears the selection and returns to step 2, where
      // the next call selects all traces anew. If nothing was deleted there is nothing to undo.
      if (TracesLoaded() != 3) {
        platform::AfxMessageBox("Warning : number of traces is not equal to 3.");
        if (view && view->m_bTracesDeleted) view->OnUndo();
        if (view) view->DeselectAllTraces();
        Repaint(view);
        m_iStep = 2;
        break;
      }
      handOver = true;
      break;
  }
  // Shared by steps 2 and 3. The step stays at 3, so a later call can show the spectrum again.
  if (handOver)
    RunProcedureAnalysis(m_Analysis.showHvSpectrum, view, DispersionModeSwitch("-RK9000HPV_"),
                         rk9000_procedures_detail::DispersionProgramText());
  Repaint(view);
  return 1;
}

// ---- 2D MASW of a recorded line

CKVDProcedureRK9000MASW2D::CKVDProcedureRK9000MASW2D(const CProcedureAnalysis& analysis, int type) : CKVDProcedureMASW2D(analysis, type) { m_iWizardType = 11; }

std::string CKVDProcedureRK9000MASW2D::GetName() const { return Tr("2D MASW ", "二次元表面波探査 "); }

int CKVDProcedureRK9000MASW2D::NextStep(CMarlock95View* view) {
  if (m_iStep > 0 && !ConfirmStep(view)) return 0;
  switch (m_iStep) {
    case 0: {
      SetShading(1);
      CDlgMyMessageBox question;
      const int answer = question.Ask(Tr("Make new file list ?", "新しいファイルリストを作りますか？"), 1,
                                      Tr("Yes : make new file list", "はい : 新しいファイルリストを作る"),
                                      Tr("No : use existing file list", "いいえ : 既存のファイルリストを使う"));
      // Any answer other than 1 opens an existing list.
      const int result =
          answer == 1 ? RunProcedureAnalysis(m_Analysis.makeFileListWithDialogs, view,
                                             Tr("Making a file list", "ファイルリストの作成"))
                      : RunProcedureAnalysis(m_Analysis.openFileList, view,
                                             Tr("Opening a file list", "ファイルリストを開く"));
      // The line name is asked for even if no list was obtained; in that case the step stays 0 and
      // both questions come again.
      if (result > 0) m_iStep = 1;
      CDlgTextInput name;
      name.m_csPrompt = "Enter a string of characters (less than 255 characters) for line name";
      CSettingsSection settings;
      // One lambda serves reading and writing, so both use the same key and the last accepted name
      // is offered next time.
      const auto exchange = [&](CSettingsExchange& x) { x.String("sLineName", name.m_csAnswer); };
      ReadSettings(settings, exchange);
      // The name is checked only after OK. A refused one changes neither the survey line nor the
      // stored setting.
      if (name.DoModal() == platform::IDOK && rk9000_procedures_detail::IsFileNamePart(name.m_csAnswer)) {
        if (g_pSurveyLine) {
          g_pSurveyLine->m_iLine = -1;
          g_pSurveyLine->SetLineName(name.m_csAnswer);
        }
        WriteSettings(settings, exchange);
      }
      break;
    }
    case 1:
      // No result is checked here, so step 2 follows in any case.
      CompleteGeometry(view);
      m_iStep = 2;
      break;
    default:
      AnalyseLine(view, 2);
      break;
  }
  Repaint(view);
  return 1;
}
