// The words of the networked recorder's controller as the view acts on
// them, and the check of a controller's greeting.
#include <algorithm>

#include "acquisition/backend/monitor_prompts.h"
#include "acquisition/acquisition.h"
#include "acquisition/controller_link.h"
#include "acquisition/networked/controller_session.h"
#include "acquisition/networked/networked_link.h"
#include "acquisition/survey_line.h"
#include "core/globals.h"
#include "app/view.h"
#include "core/store/trace_store.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace view_networked_detail {

CAcquisitionPellow* NetworkedBackEnd() { return dynamic_cast<CAcquisitionPellow*>(g_pAcquisition); }

}  // namespace view_networked_detail

bool AcceptsControllerGreeting(const platform::BusMessage& msg) {
  if (!g_bNetworkedRecorder) return true;
  CAcquisitionPellow* a = view_networked_detail::NetworkedBackEnd();
  return a && a->Session() && a->Session()->FromController(msg);
}

std::int64_t CMarlock95View::OnControllerCopyData(const platform::BusMessage& msg) {
  CAcquisitionPellow* a = view_networked_detail::NetworkedBackEnd();
  if (msg.kind != platform::MessageKind::CopyData || msg.dwData != 0 || !a || !a->Session() ||
      !a->Session()->FromController(msg))
    return 0;
  a->m_pView = this;
  pellow::ControllerSession& session = *a->Session();
  const pellow::ControllerWords words = pellow::ParseControllerWords(msg.bytes);
  if (words.copied) {
    // Copied out at once: the controller may write the next shot over it
    // while this one waits for its question.
    std::string problem;
    if (session.QueueRecord(a->RecordedChannels(), g_TraceStore.nMaxSamples > 0 ? g_TraceStore.nMaxSamples : 16384,
                            &problem)) {
      session.m_nRefusedRecords = 0;
    } else {
      // Told in a box once; a controller that goes on announcing records
      // it does not have is counted on the prompt line, and recording goes on.
      ++session.m_nRefusedRecords;
      const std::string text = platform::Format(
          Tr("The record from the recorder was refused: %s.\nNothing was taken or saved.",
             "収録装置の記録を受け付けませんでした: %s。\n何も保存していません。"),
          problem.c_str());
      a->ShowPromptLine(this, platform::Format(Tr("Records refused: %d (%s)", "受け付けなかった記録: %d (%s)"),
                                               session.m_nRefusedRecords, problem.c_str()));
      if (session.m_nRefusedRecords == 1) platform::AfxMessageBox(text);
    }
    TakeWaitingControllerRecords();
  }
  if (words.resume) OnControllerResumed();
  if (words.foundChannels) a->OnChannelCountFound(this, 48);
  if (words.withoutSeismograph) {
    g_bAcquisitionMode = 0;
    g_bNetworkedRecorder = 0;
    Invalidate();
  }
  if (words.exit) {
    g_bAcquisitionMode = 0;
    g_bNetworkedRecorder = 0;
    ExitProgram(0);
  }
  return 1;
}

void CMarlock95View::OnControllerResumed() {
  CAcquisitionPellow* a = view_networked_detail::NetworkedBackEnd();
  if (!a || !a->Session()) return;
  a->m_pView = this;
  a->m_bControllerNotReady = 0;
  if (Host()) Host()->BringToForeground();
  if (Host()) {
    std::unique_ptr<platform::Canvas> dc = Host()->GetClientCanvas();
    if (dc) a->DrawWaitMessage(*dc, 0);
  }
  a->m_bNotReadyForAcquisition = 0;
  if (g_pSurveyLine && g_pSurveyLine->m_pProcedure) g_pSurveyLine->m_pProcedure->SetUp(this);
  if (bTouchPanel && !TouchPanelOpen()) ShowTouchPanel();
  if (!a->Session()->m_bResumed) {
    a->Session()->m_bResumed = 1;
    a->Disarm();
  }
}

void CMarlock95View::TakeWaitingControllerRecords() {
  CAcquisitionPellow* a = view_networked_detail::NetworkedBackEnd();
  if (!a || !a->Session()) return;
  // A shown record whose save failed is dealt with first (F1 or F3 ask).
  while (!RecordQuestionOpen() && !m_bUnsavedRecord && a->Session()->TakeQueuedRecord()) {
    // In stack mode Auto the monitor keeps running and the recorder is armed
    // again after each record; in the other modes a record ends it.
    if (a->setPRM.stk_flg != kStackAuto) a->StopNoiseMonitor();
    // The recorder has left its armed state: the prompt line no longer
    // offers the trigger, as with the other recorders.
    a->ShowPromptLine(this, MonitorPromptText(MonitorPrompt::kTriggerReceived));
    TakeRecord(a->bUseModelessDialog == 1);
  }
}
