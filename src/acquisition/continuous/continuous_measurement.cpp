// Continuous measurement: the software signal trigger at level 0 fires on
// every sample, so each arming takes a record at once; the answers to the
// save questions are yes while it runs. A cycle timer arms the recorder
// again whenever the previous record is done.
#include "acquisition/acquisition.h"
#include "acquisition/commands/acquisition_command_ids.h"
#include "app/view.h"
#include "platform/ui.h"

void CMarlock95View::RegisterContinuousMeasurementCommand() {
  m_commands.On(ID_CONTINUOUS_MEASUREMENT, [this] { ToggleContinuousMeasurement(); },
                [this](platform::CCmdUI& ui) { ui.SetCheck(ContinuousMeasurementRunning() ? 1 : 0); });
}

void CMarlock95View::ToggleContinuousMeasurement() {
  if (m_bContinuousRunning) StopContinuousMeasurement();
  else StartContinuousMeasurement();
}

void CMarlock95View::StartContinuousMeasurement() {
  CAcquisition* a = g_pAcquisition;
  if (!a || m_bContinuousRunning) return;
  a->fSavedSignalTriggerLevel = a->SignalTriggerLevel;
  a->iSavedTriggerMode = a->TriggerMode;
  a->SignalTriggerLevel = 0.0f;
  a->TriggerMode = kSignalTriggerMode;
  a->bContinuousMeasurement = 1;
  m_bContinuousRunning = 1;
  m_nContinuousSteps = 0;
  // The first cycle a second from now (the recorder settles), then one every 5 s.
  platform::GetUi().SetTimer(this, kContinuousTimerId, kContinuousFirstStepMs, [this] { OnContinuousMeasurementTimer(); });
}

void CMarlock95View::StopContinuousMeasurement() {
  if (!m_bContinuousRunning) return;
  platform::GetUi().KillTimer(this, kContinuousTimerId);
  m_bContinuousRunning = 0;
  // What the start changed comes back: the level and the trigger mode.
  if (CAcquisition* a = g_pAcquisition) {
    a->bContinuousMeasurement = 0;
    a->SignalTriggerLevel = a->fSavedSignalTriggerLevel;
    a->TriggerMode = a->iSavedTriggerMode;
  }
}

bool CMarlock95View::ContinuousMeasurementStep() {
  if (++m_nContinuousSteps >= m_nContinuousMaxSteps) return false;
  ArmAndMonitor(0);
  return true;
}

void CMarlock95View::OnContinuousMeasurementTimer() {
  CAcquisition* a = g_pAcquisition;
  if (!a || !m_bContinuousRunning) return;
  const bool first = m_nContinuousSteps == 0;
  if (a->bArmed) return;  // the record of the last cycle is not in yet
  // A record that waits for an answer, or whose save failed, is dealt with
  // first: no cycle is counted until the recorder can be armed.
  if (RecordQuestionOpen() || m_bUnsavedRecord) return;
  if (!ContinuousMeasurementStep()) {
    StopContinuousMeasurement();
    return;
  }
  if (first)
    platform::GetUi().SetTimer(this, kContinuousTimerId, kContinuousCycleMs, [this] { OnContinuousMeasurementTimer(); });
}
