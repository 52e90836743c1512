// The view's key handler and timer handler: in every mode the arrows scale
// the display, F7 steps the quick MASW sequence and F8 undoes; in
// acquisition mode the view is operated like an instrument (F1 noise
// monitor, F2 settings, F3 arm, F4 disk, F5 display, Enter triggers, Esc
// stops; with Shift F1 the procedure menu, F2 the procedure's geometry, F3
// undo, F4 exit, F5 shutdown; F6 continuous measurement and F9 the key
// panel, which the Data acquisition menu names beside its entries), and the
// acquisition timer takes each triggered record.
#include "acquisition/acquisition.h"
#include "acquisition/commands/acquisition_command_ids.h"
#include "acquisition/library/measurement_library.h"
#include "acquisition/survey_line.h"
#include "app/command_ids.h"
#include "core/globals.h"
#include "app/main_frame.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/dialogs/generic_dialogs.h"
#include "display/commands/display_commands_ids.h"
#include "platform/types.h"
#include "platform/ui.h"

using namespace platform;

void CMarlock95View::OnKeyDown(int vk, int repeat, unsigned flags) {
  CAcquisition* a = g_pAcquisition;
  if (a) a->m_pView = this;

  // 1. The open stacking question takes Enter and Esc.
  if (m_bStackBoxOpen && (vk == VK_RETURN || vk == VK_ESCAPE)) {
    m_bStackBoxOpen = 0;
    if (m_pStackBox && m_pStackBox->HasWindow()) m_pStackBox->DestroyWindow();
    AnswerStackQuestion(vk == VK_RETURN ? 1 : 2);
    if (g_bNetworkedRecorder) TakeWaitingControllerRecords();
    return;
  }

  // While a question about the shown record is open, nothing changes the
  // record it is about or throws it away: Undo, a new line and Delete wait
  // for the answer (the display's keys work).
  const bool shift = g_bShiftDown != 0;
  const bool changesRecord = vk == VK_F8 || vk == VK_DELETE || (shift && (vk == VK_F3 || vk == VK_F1));
  if (changesRecord && g_bAcquisitionMode && RecordWaitsForAnswer()) {
    g_bShiftDown = 0;
    return;
  }

  // 2. Keys of every mode.
  switch (vk) {
    case VK_SHIFT:
      g_bShiftDown = 1;
      if (g_bNetworkedRecorder && a) a->RedrawBottomLine(this);
      return;
    case VK_CONTROL:
      g_bCtrlDown = 1;
      return;
    case VK_LEFT:
      m_commands.Execute(ID_REDUCE_HORIZONTAL_SCALE);
      return;
    case VK_RIGHT:
      m_commands.Execute(ID_ENLARGE_HORIZONTAL_SCALE);
      return;
    case VK_UP:
      if (shift) m_commands.Execute(ID_ENLARGE_VERTICAL_SCALE);
      else EnlargeAmplitude();
      return;
    case VK_DOWN:
      if (shift) m_commands.Execute(ID_REDUCE_VERTICAL_SCALE);
      else ReduceAmplitude();
      return;
    case VK_F7:
      // The quick MASW sequence whose step the status line names.
      OnQuickMaswKey();
      RefreshTouchPanel();
      return;
    case VK_F8:
      m_commands.Execute(ID_EDIT_UNDO_TRACES);
      return;
    default:
      break;
  }

  // 3. The instrument keys of acquisition mode.
  if (g_bAcquisitionMode && a) {
    const bool instrument = g_bKVDInstrument != 0;
    switch (vk) {
      case VK_RETURN:
        if (!a->bArmed && g_pSurveyLine && g_pSurveyLine->m_pProcedure) g_pSurveyLine->m_pProcedure->NextStep(this);
        break;
      case VK_ESCAPE:
        // Also between two cycles, when nothing is armed or monitored.
        StopContinuousMeasurement();
        break;
      case VK_F1:
        if (shift) {
          // The Shift state goes first: the menu's questions take the keys.
          g_bShiftDown = 0;
          OnKvdMenu();
          a->RedrawKeyHelp(this);
        } else if (instrument) {
          StartNoiseMonitor(0);
        }
        return;
      case VK_F2:
        if (!a->bMonitoring && instrument) {
          if (shift) {
            g_bShiftDown = 0;
            if (g_pSurveyLine && g_pSurveyLine->m_pProcedure && g_pSurveyLine->m_pProcedure->EditStep(this))
              Invalidate();
            a->RedrawKeyHelp(this);
          } else if (a->EditSettings(this, 48)) {
            Invalidate();
          }
        }
        return;
      case VK_F3:
        if (shift) m_commands.Execute(ID_EDIT_UNDO_TRACES);
        else if (!a->bArmed && instrument) ArmAndMonitor(0);
        return;
      case VK_F4:
        // Shift+F4 exits without the question whether to exit; what the
        // crew has not saved is still asked about (the frame's close).
        if (shift) {
          // The Shift state goes first: the question's answer may keep the
          // program running.
          g_bShiftDown = 0;
          ExitProgram(0);
        } else if (instrument) {
          OnAcquisitionDisk();
        }
        return;
      case VK_F5:
        if (shift) OnShutdownFromAcquisition();
        else OnAcquisitionDisplay();
        return;
      case VK_F6:
        // Data acquisition > Option > Continuous measurement, in every
        // acquisition mode as the menu entry that names the key.
        m_commands.Execute(ID_CONTINUOUS_MEASUREMENT);
        return;
      case VK_F9:
        // Data acquisition > Option > Show touch panel.
        OnToggleTouchPanel();
        return;
      default:
        break;
    }
  }

  // 4. Enter triggers and Esc stops while armed or monitoring.
  if (a && (a->bArmed || a->bMonitoring)) {
    if (vk == VK_RETURN && a->bArmed) a->Trigger();
    else if (vk == VK_ESCAPE) StopAcquisitionByEscape();
    return;
  }
  if (vk == VK_ESCAPE) {
    g_nMouseMode = kMouseNone;
    Invalidate();
  }
}

void CMarlock95View::OnTimer(int id) {
  if (id == kSerialGpsTimerId) return OnSerialGpsTimer();
  if (id == kGpsStatusTimerId) return OnGpsStatusTimer();
  CAcquisition* a = g_pAcquisition;
  if (id != kAcquisitionTimerId || !a) return;
  a->m_pView = this;
  ++m_nAcqTimerTicks;
  // The networked recorder's records come with the controller's word, not
  // from this timer.
  if (a->bArmed && a->bTriggerReceived && !g_bNetworkedRecorder) {
    // A record that comes while the previous one waits for its answer is
    // taken once that question is answered.
    if (RecordQuestionOpen()) return;
    a->bArmed = 0;
    a->bTriggerReceived = 0;
    TakeRecord(a->bUseModelessDialog == 1);
    return;
  }
  if (a->bArmed) {
    MeasurementLibrary().Timer_Count();
    if (m_nAcqTimerTicks % 10 == 0 && m_pFrame && m_pFrame->Host())
      m_pFrame->Host()->SetIcon((m_nAcqTimerTicks / 10) % 2);
    return;
  }
  if (g_bAcquisitionMode) MeasurementLibrary().Timer_Count();
}
