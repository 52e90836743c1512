// Receiving a triggered record: it is read from the recorder, converted into
// the trace store, shown, and then, by the stack mode, stacked, continued,
// saved or dropped. The questions are modal boxes, or one modeless box
// answered with Enter or Esc through the key handler so that the recorder
// can go on.
//
// Every record is either saved or dropped by an answer, never both and
// never twice: declining to stack it drops it (an earlier stack stays and
// is offered again); "No" to saving takes it off the screen (Undo brings it
// back); a save that fails keeps it in memory, listed nowhere and marked
// unsaved, so that nothing throws it away without asking; a record that
// arrives while a question is open waits until the question is answered.
#include <algorithm>

#include "acquisition/acquisition.h"
#include "acquisition/backend/monitor_prompts.h"
#include "acquisition/library/measurement_library.h"
#include "acquisition/procedures/opposite_shot_monitor.h"
#include "acquisition/serial/serial_port_reader.h"
#include "acquisition/survey_line.h"
#include "core/globals.h"
#include "app/document.h"
#include "app/record_install.h"
#include "app/view.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "core/record_facts.h"
#include "filelist/group/file_list.h"
#include "platform/types.h"
#include "platform/ui.h"
#include "core/commands/marlock95_functions.h"
#include "core/commands/command_transaction.h"

using platform::AfxMessageBox;

namespace shot_receiving_detail {

// Types of the stacking questions.
enum QuestionType : int { kAskSave = 1, kAskStack = 2, kAskContinue = 3, kAskSaveAndFinish = 4 };

std::string QuestionText(int type) {
  switch (type) {
    case kAskSave:
      return Tr("Save to HDD?", "保存しますか？");
    case kAskStack:
      return Tr("Stack ?", "スタックしますか？");
    case kAskContinue:
      return Tr("Continue(Enter) or Save(Esc) ?", "スタックを続けますか？ 続ける(Enter) 保存する(Cancel)");
    case kAskSaveAndFinish:
      return Tr("Save to HDD and finish stacking?", "保存してスタックを終了しますか？");
    default:
      return "Marlock";
  }
}

void KeyToView(void* owner, int vk, bool down) {
  if (!owner) return;
  auto* view = static_cast<CMarlock95View*>(owner);
  if (down) view->OnKeyDown(vk, 1, 0);
  else view->OnKeyUp(vk, 1, 0);
}

// Marks a modal question about the shown record as open while it lives.
class QuestionScope {
 public:
  explicit QuestionScope(int& flag) : m_flag(flag) { m_flag = 1; }
  ~QuestionScope() { m_flag = 0; }
  QuestionScope(const QuestionScope&) = delete;
  QuestionScope& operator=(const QuestionScope&) = delete;

 private:
  int& m_flag;
};

// Automatic shift stack: the new record (n traces) is moved in time so that
// its reference channel lines up with the stack's before it is added.
void AlignRecordToStack(const CAcquisition& a, CTraceStore& s, int n) {
  n = std::min(n, a.m_nStackTraces);
  if (n < 1) return;
  // Over the samples both hold: nothing beyond the record is shifted in.
  const int samples = std::clamp(std::min(s.pHeaders[0].i_samples, s.pHeadersStack[0].i_samples), 0, s.nMaxSamples);
  CMarlock95Functions().AlignTracesByCorrelation(n, std::clamp(a.iReferenceChannel, 0, 24), samples, s.ppDataStack,
                                                 s.ppData);
}

// Adds the shown record (n traces) to the stack; a record the stack cannot
// take is refused with its reason. True when it was added.
bool StackOrSayWhy(CAcquisition& a, CTraceStore& s, int n) {
  std::string refusal;
  if (a.StackRecord(n, s.ppDataStack, s.pHeadersStack, s.ppData, s.pHeaders, s.nMaxSamples, &refusal)) return true;
  AfxMessageBox(refusal, platform::MB_OK | platform::MB_ICONERROR);
  return false;
}

// A modal OK/Cancel box about the shown record; true for OK.
bool AskAboutRecord(int& questionOpen, const std::string& text) {
  QuestionScope question(questionOpen);
  return AfxMessageBox(text, platform::MB_OKCANCEL) == platform::IDOK;
}

// The record information of a shot taken now: its acquisition time.
CRecordInfo ShotTime() {
  const CLocalTimeStamp now = GetLocalTimeStamp();
  CRecordInfo info;
  info.t_acquisition = info.t_acquisition2 = now.time;
  info.i_acquisition_ms = info.i_acquisition_ms2 = now.milliseconds;
  return info;
}

}  // namespace shot_receiving_detail

int CMarlock95View::AskSaveAboutRecord(int type) {
  shot_receiving_detail::QuestionScope question(m_bAskingAboutRecord);
  return AskSaveRecord(type);
}

int CMarlock95View::AskSaveRecord(int type) {
  if (g_pAcquisition && g_pAcquisition->bContinuousMeasurement == 1) return 1;
  CDlgMyMessageBox box;
  const std::string text = type == shot_receiving_detail::kAskContinue
                               ? Tr("Save to HDD and finish stacking?", "保存してスタックを終了しますか？")
                               : Tr("Save to HDD?", "保存しますか？");
  return box.Ask(text, 1, Tr("Yes(Enter)", "はい(Enter)"), Tr("No(Esc)", "いいえ(Esc)")) == 1 ? 1 : 0;
}

std::vector<int> CMarlock95View::RecordOwnTraces() const {
  std::vector<int> own;
  const int n = std::clamp(parameter.i_number_of_traces, 0, g_TraceStore.nMaxTraces);
  for (int i = 0; i < n; ++i)
    if (static_cast<std::size_t>(i) >= m_pbOtherSideMonitor.size() || m_pbOtherSideMonitor[static_cast<std::size_t>(i)] == 0)
      own.push_back(i);
  return own;
}

std::string CMarlock95View::SaveRecordOwnTraces() {
  CAcquisition* a = g_pAcquisition;
  if (!a) return std::string();
  CTraceStore& s = g_TraceStore;
  // The other side's monitor trace shown beside the record is not part of it.
  const std::vector<int> own = RecordOwnTraces();
  std::vector<float*> rows;
  std::vector<CHeader> headers;
  for (int i : own) {
    rows.push_back(s.ppData[i]);
    headers.push_back(s.pHeaders[i]);
  }
  if (own.empty()) return std::string();
  const CHeaderXY position = CAcquisition::DocumentPosition(GetDocument());
  // The record's time is its own (its shot's), whenever it is saved.
  const CRecordFacts* facts = parameter.record_facts.get();
  const CRecordInfo* time = facts && facts->info ? &*facts->info : nullptr;
  return a->SaveShotRecord(static_cast<int>(own.size()), rows.data(), headers.data(), position, time);
}

bool CMarlock95View::SaveAndReset() {
  CAcquisition* a = g_pAcquisition;
  if (!a) return false;
  const std::string path = SaveRecordOwnTraces();
  if (path.empty()) {
    m_bUnsavedRecord = 1;
    a->ShowPromptLine(this, Tr("Not saved: F1 or F3 asks to save it again (or Disk > Save current data).",
                               "保存されていません: F1 または F3 で再保存を確認します（ディスク > 現在のデータを保存）。"));
    return false;
  }
  m_bUnsavedRecord = 0;
  // The save has the screen drawn again: the record keeps its own time
  // scale there instead of being fitted anew.
  a->m_bTimeScaleRequest = 1;
  a->ResetStack();
  m_bShowingStack = 0;
  // The next ID and the stack count as they are now.
  if (g_bKVDInstrument) a->ShowStatusPanes();
  a->ShowPromptLine(this, Tr("Saved: ", "保存しました: ") + path);
  a->m_csPromptFile = path;
  return true;
}

void CMarlock95View::DropShownRecord() {
  m_bUnsavedRecord = 0;
  parameter.i_number_of_traces = 0;
  m_bShowingStack = 0;
  Invalidate();
}

bool CMarlock95View::StackAndShowRecord(bool stack) {
  CAcquisition* a = g_pAcquisition;
  CTraceStore& s = g_TraceStore;
  // A record the stack cannot take (its sums would leave the numbers) is
  // declined with the reason: the stack stays as it was.
  if (stack) shot_receiving_detail::StackOrSayWhy(*a, s, static_cast<int>(RecordOwnTraces().size()));
  if (a->nStackCount == 0) {
    // Nothing is stacked: the declined record is dropped, no old stack is shown or saved again.
    DropShownRecord();
    return false;
  }
  ShowStackRecord();
  UpdateDataExtents(0);
  CCommandTransaction transaction;
  transaction.Begin();
  a->m_bTimeScaleRequest = 1;
  Invalidate();
  return true;
}

void CMarlock95View::ShowStackRecord() {
  CAcquisition* a = g_pAcquisition;
  CTraceStore& s = g_TraceStore;
  // The stack is recorded at the time of its last shot, the record it
  // takes the place of on the screen.
  std::shared_ptr<const CRecordFacts> lastShot = parameter.record_facts;
  HandOverMadeSet(this, parameter, a->ShowStack(s.ppDataStack, s.pHeadersStack, s.ppData, s.pHeaders, s.nMaxSamples));
  parameter.record_facts = std::move(lastShot);
}

void CMarlock95View::OpenStackQuestion(int type) {
  using namespace shot_receiving_detail;
  // While continuous measurement runs, every save question is answered yes
  // without a box, so that the next cycle finds the recorder free.
  if ((type == kAskSave || type == kAskSaveAndFinish) && g_pAcquisition &&
      g_pAcquisition->bContinuousMeasurement == 1) {
    AnswerStackQuestion(1);
    return;
  }
  if (!m_pStackBox) m_pStackBox = std::make_shared<CDlgMyMessageBox>(this, &shot_receiving_detail::KeyToView);
  CDlgMyMessageBox& box = *m_pStackBox;
  if (box.HasWindow() || m_bStackBoxOpen) {
    // The box is still up: it asks the new question.
    box.m_csMessage = shot_receiving_detail::QuestionText(type);
    box.UpdateData(false);
    box.RefreshWindow();
    m_bStackBoxOpen = 1;
    return;
  }
  box.m_csOkCaption = "OK(Enter)";
  box.m_csCancelCaption = "Cancel(Escape)";
  box.m_csMessage = shot_receiving_detail::QuestionText(type);
  box.CreateModeless();
  m_bStackBoxOpen = 1;
}

void CMarlock95View::TakeRecord(bool modeless) {
  using namespace shot_receiving_detail;
  CAcquisition* a = g_pAcquisition;
  if (!a) return;
  CTraceStore& s = g_TraceStore;
  if (m_bCalibrating) {
    FinishCalibration();
    return;
  }
  a->bRecordReady = 1;
  parameter.i_number_of_traces = 0;
  const std::uint8_t channels = a->setPRM.disp_ch;
  a->setPRM.disp_ch = 4;
  MeasurementLibrary().read_meas_data(&a->setPRM, a->gain_bf_lib, a->raw_data.get());
  a->setPRM.disp_ch = channels;

  const int mode = a->setPRM.stk_flg;
  if (mode != kStackAuto) {
    a->Disarm();
    a->RequestStop();
    a->bMonitoring = 0;
    KillAcquisitionTimer();
    Invalidate();
  }
  // Counts the recorder cannot give are no measurement: the record is not
  // taken (the screen and the stack stay as they were), and said.
  if (const std::string beyond = a->CountBeyondWidth(); !beyond.empty()) {
    a->bRecordReady = 0;
    AfxMessageBox(beyond);
    if (mode == kStackAuto) {
      a->setFLG.trigger = 0;
      a->bTriggerReceived = 0;
      a->Arm();
    }
    return;
  }

  // A fresh record, taken as a file read is, at the time of its shot.
  CNewRecord record;
  record.count = a->ConvertRecord(s.ppData, s.pHeaders);
  record.recorded = true;
  InstallRecord(record);
  auto shot = std::make_shared<CRecordFacts>();
  shot->info = ShotTime();
  parameter.record_facts = std::move(shot);
  // The prompt under the record says what it is: a triggered shot.
  a->ShowPromptLine(this, MonitorPromptText(MonitorPrompt::kTriggerReceived));
  UpdateDataExtents(0);
  CCommandTransaction transaction;
  transaction.Begin();
  if (a->nStackCount > 0 && a->bAutomaticShift) {
    AlignRecordToStack(*a, s, parameter.i_number_of_traces);
    UpdateDataExtents(0);
  }
  // In a downhole line the other side's shot of this depth is shown beside
  // the record (Undo goes back to the record alone).
  if (g_pSurveyLine) {
    const int first = parameter.i_number_of_traces;
    const int placed =
        PlaceOppositeShotMonitorTrace(g_pSurveyLine->m_pProcedure.get(), g_FileGroup, s, parameter.i_number_of_traces);
    if (placed > 0) {
      parameter.i_number_of_traces += placed;
      if (m_pbOtherSideMonitor.size() < static_cast<std::size_t>(first + placed))
        m_pbOtherSideMonitor.resize(static_cast<std::size_t>(first + placed), 0);
      for (int i = first; i < first + placed; ++i) m_pbOtherSideMonitor[static_cast<std::size_t>(i)] = 1;
      UpdateDataExtents(0);
    }
  }
  if (a->nStackCount > 0 && (mode == kStackPreview || mode == kStackManualRearm)) m_bShowingStack = 1;
  a->m_bTimeScaleRequest = 1;
  Invalidate();

  if (modeless) {
    a->iStackDialogStage = 1;
    if (mode == kStackAuto) {
      AnswerStackQuestion(1);
    } else if (mode == kStackNo && a->bAutomaticRearm) {
      // Automatic re-arm asks nothing in either path: saved and armed again
      // (a record that could not be saved stays on the screen).
      a->iStackDialogStage = 3;
      if (SaveAndReset()) ArmAndMonitor(0);
    } else {
      OpenStackQuestion(mode == kStackNo ? kAskSave : kAskStack);
    }
    return;
  }

  switch (mode) {
    case kStackNo:
      if (a->bAutomaticRearm) {
        // A record that could not be saved stays on the screen: no re-arm.
        if (SaveAndReset()) ArmAndMonitor(0);
      } else if (AskSaveAboutRecord(kAskSave) == 1) {
        SaveAndReset();
      } else {
        DropShownRecord();
      }
      break;
    case kStackManualRearm:
      // This question is asked in English in both languages.
      if (StackAndShowRecord(AskAboutRecord(m_bAskingAboutRecord, "Stack ?")) &&
          AskSaveAboutRecord(kAskContinue) == 1)
        SaveAndReset();
      break;
    case kStackAuto:
      AnswerStackQuestion(1);
      break;
    default:  // Pre-view
      if (!StackAndShowRecord(AskAboutRecord(m_bAskingAboutRecord, QuestionText(kAskStack)))) break;
      if (AskAboutRecord(m_bAskingAboutRecord, QuestionText(kAskContinue))) ArmAndMonitor(0);
      else SaveAndReset();
      break;
  }
}

void CMarlock95View::AnswerStackQuestion(int answer) {
  using namespace shot_receiving_detail;
  CAcquisition* a = g_pAcquisition;
  if (!a) return;
  CTraceStore& s = g_TraceStore;
  const int mode = a->setPRM.stk_flg;
  const bool enter = answer == 1;
  const int n = static_cast<int>(RecordOwnTraces().size());

  if (a->iStackDialogStage == 1 || mode == kStackAuto) {
    a->iStackDialogStage = 2;
    switch (mode) {
      case kStackNo:
        if (enter) SaveAndReset();
        else DropShownRecord();
        a->iStackDialogStage = 3;
        return;
      case kStackAuto:
        StackOrSayWhy(*a, s, n);
        a->ShowStack(s.ppDataStack, s.pHeadersStack, s.ppData, s.pHeaders, s.nMaxSamples);
        a->Redraw(this, 0);
        a->setFLG.trigger = 0;
        a->bTriggerReceived = 0;
        // Armed again at once: the networked recorder's controller is told
        // (it disarms itself after each record).
        a->Arm();
        return;
      default:  // Pre-view and Manual re-arm
        if (!StackAndShowRecord(enter)) {
          a->iStackDialogStage = 3;
          return;
        }
        OpenStackQuestion(mode == kStackManualRearm ? kAskSaveAndFinish : kAskContinue);
        return;
    }
  }

  if (a->iStackDialogStage == 2) {
    a->iStackDialogStage = 3;
    if (mode == kStackPreview) {
      if (enter) ArmAndMonitor(0);
      else SaveAndReset();
    } else if (mode == kStackManualRearm && enter) {
      SaveAndReset();
    }
  }
}
