// What a crew recorded and has not saved is one piece of state with one
// question. It is the record shown whose save failed (the view's
// m_bUnsavedRecord) and the shots stacked since the last save (the
// back-end's nStackCount: a stack of hits, the components of a PS-logging
// depth, a downhole depth). Every boundary that would end it asks here
// first: Yes saves it (a stack is shown and saved as the record), No
// discards it, Cancel keeps everything as it was. The next shot ends only a
// record whose save failed: a stack goes on with the shot.
#include "acquisition/recording_services.h"

#include <algorithm>
#include <string>

#include "acquisition/acquisition.h"
#include "app/record_install.h"
#include "app/view.h"
#include "core/globals.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace unsaved_recording_detail {

bool RecordHeld(const CMarlock95View& view) { return view.m_bUnsavedRecord != 0 && parameter.i_number_of_traces > 0; }

int StackHeld(RecordingBoundary boundary) {
  if (boundary == RecordingBoundary::kNextShot || !g_pAcquisition) return 0;
  return std::max(g_pAcquisition->nStackCount, 0);
}

std::string Question(bool record, int shots) {
  const std::string what =
      record ? Tr("The record on the screen has not been saved.", "画面の記録は保存されていません。")
             : platform::Format(Tr("The stack of %d shot(s) has not been saved.", "%d 回のスタックは保存されていません。"),
                                shots);
  return what + Tr("\nSave it now?\n\n(Yes: save it, No: discard it, Cancel: keep it and go on with it)",
                   "\n今保存しますか？\n\n（はい: 保存する いいえ: 破棄する キャンセル: そのまま続ける）");
}

// The stack becomes the record shown, as Esc shows it before it is saved.
void ShowStack(CMarlock95View& view) {
  view.ShowStackRecord();
  view.UpdateDataExtents(0);
  g_pAcquisition->m_bTimeScaleRequest = 1;
  view.m_bShowingStack = 1;
  view.Invalidate();
}

CDiscardedRecording Discard(CMarlock95View& view) {
  CDiscardedRecording discarded{view.m_bUnsavedRecord, g_pAcquisition ? g_pAcquisition->nStackCount : 0,
                                view.m_bShowingStack};
  view.m_bUnsavedRecord = 0;
  view.m_bShowingStack = 0;
  if (g_pAcquisition) g_pAcquisition->ResetStack();
  return discarded;
}

}  // namespace unsaved_recording_detail

bool HoldsUnsavedRecording(const CMarlock95View& view, RecordingBoundary boundary) {
  namespace d = unsaved_recording_detail;
  // A record whose question is open is not saved yet either.
  return view.RecordQuestionOpen() || d::RecordHeld(view) || d::StackHeld(boundary) > 0;
}

bool MayEndUnsavedRecording(CMarlock95View& view, RecordingBoundary boundary, CDiscardedRecording* discarded) {
  namespace d = unsaved_recording_detail;
  // A question about the record shown is answered first.
  if (view.RecordWaitsForAnswer()) return false;
  if (view.m_bUnsavedRecord && parameter.i_number_of_traces < 1) view.m_bUnsavedRecord = 0;
  const bool record = d::RecordHeld(view);
  const int shots = d::StackHeld(boundary);
  if (!record && shots < 1) return true;
  const int answer = platform::AfxMessageBox(d::Question(record, shots), platform::MB_YESNOCANCEL);
  if (answer == platform::IDCANCEL) return false;
  if (answer == platform::IDYES) {
    if (!SaveUnsavedRecording(view)) return false;
  } else {
    const CDiscardedRecording was = d::Discard(view);
    if (discarded) *discarded = was;
  }
  // Records of the networked recorder that waited behind this one come
  // now, when a shot was to take the screen anyway.
  if (g_bNetworkedRecorder && boundary == RecordingBoundary::kNextShot) view.TakeWaitingControllerRecords();
  return true;
}

bool SaveUnsavedRecording(CMarlock95View& view) {
  // The record shown is the one whose save failed (a stack is shown when it
  // is saved); otherwise the stack is shown and saved.
  if (!unsaved_recording_detail::RecordHeld(view) && g_pAcquisition && g_pAcquisition->nStackCount > 0)
    unsaved_recording_detail::ShowStack(view);
  return view.SaveAndReset();
}

void KeepUnsavedRecording(CMarlock95View& view, const CDiscardedRecording& discarded) {
  view.m_bUnsavedRecord = std::max(view.m_bUnsavedRecord, discarded.unsavedRecord);
  view.m_bShowingStack = std::max(view.m_bShowingStack, discarded.showingStack);
  // The accumulator's rows are as they were: only the count was cleared.
  if (g_pAcquisition && g_pAcquisition->nStackCount == 0) g_pAcquisition->nStackCount = discarded.stackCount;
}
