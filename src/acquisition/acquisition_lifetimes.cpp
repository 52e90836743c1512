// Whose the acquisition's state is (core/state_lifetimes.h).
#include "acquisition/acquisition.h"
#include "acquisition/controller_link.h"
#include "acquisition/survey_line.h"
#include "app/view.h"
#include "core/state_lifetimes.h"

void CMarlock95View::DeclareAcquisitionState(CStateRegistry& r) {
  using L = Lifetime;
  // The shots stacked for the record to come belong to the line (the job):
  // a new line starts from no shot.
  r.Declare(
      L::kJob, {"g_pAcquisition.nStackCount"},
      [] {
        if (g_pAcquisition) g_pAcquisition->ResetStack();
      },
      [] { return !g_pAcquisition || g_pAcquisition->nStackCount == 0; });
  // Whether the stack is shown goes with it.
  r.Declare(L::kJob, "m_bShowingStack", m_bShowingStack, 0);
  // The prompt line speaks of the record shown ("Saved: ...", "Trigger
  // received"): another record, Undo to another and a new line or list
  // take it away.
  r.Declare(
      L::kRecord, {"g_pAcquisition.m_csPrompt"},
      [] {
        if (g_pAcquisition) g_pAcquisition->ForgetPrompt();
      },
      [] { return !g_pAcquisition || g_pAcquisition->m_csPrompt.empty(); });
  // Kept per trace: a column of the trace store.
  r.Declare(L::kCarried, {"m_pbOtherSideMonitor"});
  // The back-end, the line, the controller's link, the loops, timers,
  // questions and panels of the acquisition while the program runs.
  r.Declare(L::kSession, {"g_pAcquisition",           "g_pSurveyLine",        "g_hwndController",
                          "g_bControllerGreeted",     "g_csControllerName",   "m_systemShutdown", "m_driveMounted",
                          "m_bAcqTimerRunning",       "m_nArmWaitTicks",      "m_nAcqTimerTicks",
                          "m_dwAcqStartTick",         "m_bCalibrating",       "m_iCalibrationSavedCodes",
                          "m_bAskingAboutRecord", "m_bUnsavedRecord",
                          "m_bStackBoxOpen",          "m_pStackBox",          "m_bAcquisitionFirstPaintDone",
                          "m_bGpsStatusTimerStarted", "m_acquisitionLink",    "m_pOskaShare",
                          "m_pOskaSoftCtrl",          "m_bContinuousRunning", "m_nContinuousSteps",
                          "m_nContinuousMaxSteps",    "m_pTouchPanel"});
}
