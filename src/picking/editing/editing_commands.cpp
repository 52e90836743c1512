// The trace-editing commands of the Edit menu: selection, polarity, kill,
// delete, record length, decimation, sampling interval, thinning out and
// inserting a trace, and the mouse modes of the menu. Every command that
// changes traces takes an undo snapshot first; Cancel in a dialog and
// refused values change nothing.
#include <algorithm>
#include <vector>

#include "core/globals.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_maxima.h"
#include "core/store/trace_store.h"
#include "downhole/downhole_services.h"
#include "core/group/file_group.h"
#include "formats/common/ask_questions.h"
#include "formats/seg2/seg2_file.h"
#include "picking/common/trace_set.h"
#include "picking/editing/editing_dialogs.h"
#include "picking/editing/trace_editing.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/marlock95_functions.h"
#include "core/commands/command_transaction.h"

namespace editing_commands_detail {

// True means refused, with the message already shown; a length equal to the row capacity passes.
bool RefuseLength(int n) {
  if (n <= g_TraceStore.nMaxSamples) return false;
  platform::AfxMessageBox(platform::Format(
      Tr("A trace holds at most %d samples (setting MAX_SAMPLE): the record cannot be made %d samples long !",
         "トレースの容量は %d サンプル(設定 MAX_SAMPLE)です。%d サンプルにはできません！"),
      g_TraceStore.nMaxSamples, n));
  return true;
}

}  // namespace editing_commands_detail

void CMarlock95View::OnSelectTrace() {
  // The selection is cleared both on entering and on leaving the mode.
  parameter.ClearSelection();
  if (g_nMouseMode == kMouseTraceSelection) {
    g_nMouseMode = kMouseNone;
    m_bTraceSelectionMode = 0;
  } else {
    g_nMouseMode = kMouseTraceSelection;
    m_bTraceSelectionMode = 1;
  }
  Invalidate();
}

void CMarlock95View::SelectAllTraces() { SetEditedComponentSelection(1); }

void CMarlock95View::DeselectAllTraces() { SetEditedComponentSelection(0); }

// Only the flags of traces that belong to the edited component are written (-1 takes in every
// component); the flags of other components stay as they were.
void CMarlock95View::SetEditedComponentSelection(int flag) {
  const int count = picking_traces::Count();
  for (int i = 0; i < count; ++i)
    if (picking_traces::IsComponentOf(g_TraceStore.pHeaders[i].i_component, m_iEditedComponent)) parameter.pi_selected[i] = flag;
  g_nMouseMode = kMouseTraceSelection;
  m_bTraceSelectionMode = flag;
  Invalidate();
}

void CMarlock95View::OnReversePolarity() {
  const int count = picking_traces::Count();
  // Tested before Begin, so that without a selection no undo snapshot is taken.
  if (parameter.AnySelected() != 1) return;
  CCommandTransaction transaction;
  transaction.Begin();
  CTraceStore& s = g_TraceStore;
  ReverseSelectedTraces(count, parameter.pi_selected, s.pHeaders, s.ppData);
  s.bDataModified = 1;
  Invalidate();
}

void CMarlock95View::OnKillTraces() {
  CTraceStore& s = g_TraceStore;
  const int count = picking_traces::Count();
  const int n = picking_traces::Samples();
  CCommandTransaction transaction;
  transaction.Begin();
  std::vector<int> receivers;
  for (int i = 0; i < count; ++i) {
    if (parameter.pi_selected[i] != 1) continue;
    std::fill_n(s.ppData[i], n, 0.0f);
    // The positions are collected for the file group, whose traces are found by receiver position
    // and not by their place on the screen.
    receivers.push_back(s.pHeaders[i].i_receiver);
  }
  // The stored maxima still describe the samples from before the zeroing, so they are computed
  // again before the redraw.
  RefreshMaxAmplitudes(count);
  s.bDataModified = 1;
  Invalidate();
  // The conditions stand before the question, so it appears only with files in the group, display
  // mode 1 and at least one killed trace. Answering No leaves the kill in memory as it is and
  // skips the group.
  if (g_FileGroup.nFiles > 0 && DownholeDisplayMode() == 1 && !receivers.empty() &&
      platform::AfxMessageBox(Tr("Kill trace for all waveform data ?", "全ての波形データのトレースを消去しますか？"),
                              platform::MB_YESNO) == platform::IDYES)
    g_FileGroup.KillTracesAtReceivers(static_cast<int>(receivers.size()), receivers.data());
}

void CMarlock95View::OnDeleteTraces() {
  if (picking_traces::Count() < 1) return;
  // No transaction is begun here because DeleteSelectedTraces begins its own.
  CMarlock95Functions(this).DeleteSelectedTraces();
  m_bTracesDeleted = 1;
  Invalidate();
}

void CMarlock95View::OnChangeRecordLength(int n) {
  using namespace editing_commands_detail;
  // The length is checked before the snapshot: a refused n leaves both the data and the undo state
  // untouched. SetRecordLength would otherwise clamp n silently to the row capacity.
  if (picking_traces::Count() < 1 || RefuseLength(n)) return;
  CCommandTransaction transaction;
  transaction.Begin();
  SetRecordLength(n);
  Invalidate();
}

void CMarlock95View::OnTruncateArbitrary() {
  if (picking_traces::Count() < 1) return;
  CDlgDataLength dlg(g_TraceStore.nMaxSamples);
  // Replaces the row capacity that the constructor put in the field, so the dialog opens with the
  // current record length.
  dlg.m_nDataLength = parameter.i_max_samples;
  if (dlg.DoModal() != platform::IDOK) return;
  CCommandTransaction transaction;
  transaction.Begin();
  SetRecordLength(dlg.m_nDataLength);
  Invalidate();
}

void CMarlock95View::OnDecimate(int k) {
  if (picking_traces::Count() < 1) return;
  CCommandTransaction transaction;
  transaction.Begin();
  // Sets bDataModified itself, as SetRecordLength does, so the command only has to redraw.
  DecimateTraces(k);
  Invalidate();
}

void CMarlock95View::OnChangeSamplingTime() {
  const int count = picking_traces::Count();
  if (count < 1) return;
  CTraceStore& s = g_TraceStore;
  CDlgSamplingTime dlg;
  // Headers hold the interval in thousandths of the dialog's unit, milliseconds: 250 in the header
  // shows as 0.25. The first trace supplies the value shown, and OK writes the entered one to the
  // headers of the whole set.
  dlg.m_fSamplingTime = s.pHeaders[0].f_sampling / 1000.0f;
  if (dlg.DoModal() != platform::IDOK) return;
  CCommandTransaction transaction;
  transaction.Begin();
  for (int i = 0; i < count; ++i) s.pHeaders[i].f_sampling = dlg.m_fSamplingTime * 1000.0f;
  parameter.f_sampling_ms = dlg.m_fSamplingTime;
  // The end time follows from the new interval and the first trace's length: 0.5 ms with 1000
  // samples gives 500 ms.
  parameter.f_time_end = dlg.m_fSamplingTime * static_cast<float>(s.pHeaders[0].i_samples);
  s.bDataModified = 1;
  Invalidate();
}

void CMarlock95View::OnTraceThinningOut() {
  // Thinning halves the count with integer division, so a single trace would leave an empty set.
  if (picking_traces::Count() < 2) return;
  CCommandTransaction transaction;
  transaction.Begin();
  ThinOutTraces();
  // ThinOutTraces does not mark the data as modified, so the command does.
  g_TraceStore.bDataModified = 1;
  Invalidate();
}

void CMarlock95View::OnInsertTrace() {
  using namespace editing_commands_detail;
  const int count = picking_traces::Count();
  if (count < 1) return;
  // Both limits are tested before the dialog opens. InsertZeroTrace tests them too, but returns
  // without a message, and by then the snapshot would have been taken.
  if (count >= g_TraceStore.nMaxTraces || count >= parameter.i_capacity) {
    platform::AfxMessageBox(platform::Format(Tr("Memory holds at most %d traces: no trace can be inserted !",
                                                "メモリには %d トレースまでしか入りません。挿入できません！"),
                                             g_TraceStore.nMaxTraces));
    return;
  }
  CDlgDistance dlg;
  dlg.m_nDistance = m_nInsertDistance;
  if (dlg.DoModal() != platform::IDOK) return;
  // The distance is remembered for the next insertion only after OK; Cancel keeps the previous
  // one.
  m_nInsertDistance = dlg.m_nDistance;
  CCommandTransaction transaction;
  transaction.Begin();
  InsertZeroTrace(dlg.m_nDistance);
  g_TraceStore.bDataModified = 1;
  Invalidate();
}
