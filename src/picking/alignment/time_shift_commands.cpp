// The commands of Edit > Time shift traces: a typed shift for all traces,
// one shift per trace from the header grid or a time-shift file, one shift
// per component, the pre-trigger time and the automatic alignments.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/globals.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "picking/alignment/time_shift_dialogs.h"
#include "picking/alignment/time_shift_file.h"
#include "picking/common/text_number_lines.h"
#include "picking/common/trace_set.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/command_transaction.h"

void CMarlock95View::OnTimeShiftAll() {
  if (picking_traces::Count() < 1) return;
  CTimeShift dlg;
  dlg.m_bChangeDataLength = bChangeDataLength;
  if (dlg.DoModal() != platform::IDOK) return;
  // The choice is stored in the view before the shift because ShiftComponentTraces reads
  // bChangeDataLength there and does not get it as an argument. A cancelled dialog leaves the
  // earlier choice in place.
  bChangeDataLength = dlg.m_bChangeDataLength;
  ShiftAllTraces(dlg.m_fTimeShift, 1);
  g_TraceStore.bDataModified = 1;
  Invalidate();
}

void CMarlock95View::OnTimeShiftEach() {
  m_bTimeShiftMode = 1;
  OnShowEditHeaders();
}

void CMarlock95View::OnReadTimeShiftFile() {
  const int count = picking_traces::Count();
  if (count < 1) return;
  platform::AfxMessageBox("Open a trace time shift file !");
  platform::FileDialogSpec spec;
  spec.filter = "Trace time shift file(*.*)|*.*||";
  const auto path = platform::GetUi().GetOpenFileName(spec);
  if (!path) return;
  std::vector<CTimeShiftEntry> entries;
  std::string error;
  if (!ReadTimeShiftFile(*path, g_TraceStore.nMaxTraces, entries, &error)) {
    platform::AfxMessageBox(error);
    return;
  }
  // Every entry must name a trace in memory.
  for (const CTimeShiftEntry& e : entries) {
    // The search uses the same 0.1 m tolerance as ApplyTimeShiftTable, so an entry accepted here
    // has a trace to act on there. A receiver at 1250 cm is 12.5 m: an entry of 12.45 matches it,
    // one of 12.7 does not. All entries are checked before the table is touched, so one bad
    // position leaves both table and traces as they were.
    bool found = false;
    for (int t = 0; t < count && !found; ++t)
      found = std::fabs(CmToMetres(g_TraceStore.pHeaders[t].i_receiver) - e.position) < 0.1f;
    if (!found) {
      platform::AfxMessageBox(platform::Format(
          Tr("%sno trace lies at the receiver position %g m: nothing was shifted.",
             "%s受振点 %g m のトレースがありません。シフトしませんでした。"),
          TextLinePrefix(*path, e.lineNumber).c_str(), static_cast<double>(e.position)));
      return;
    }
  }
  EnsureTimeShiftTable();
  for (std::size_t e = 0; e < entries.size(); ++e) {
    m_pfTimeShiftPosition[e] = entries[e].position;
    m_pfTimeShiftMs[e] = entries[e].shiftMs;
  }
  ApplyTimeShiftTable(static_cast<int>(entries.size()), 1);
  g_TraceStore.bDataModified = 1;
  Invalidate();
}

void CMarlock95View::OnEditPreTrigger() {
  const int count = picking_traces::Count();
  if (count < 1) return;
  CDlgPreTrigger dlg;
  dlg.m_fPreTrigger = -g_fTriggerOffset;
  if (dlg.DoModal() != platform::IDOK) return;
  CCommandTransaction transaction;
  transaction.Begin();
  // The offset is the pre-trigger time with its sign turned, and the header delay is that offset
  // times 1000: 50 ms typed gives g_fTriggerOffset -50 and f_delay -50000 in every header. Begin
  // comes first so that the snapshot precedes these changes.
  g_fTriggerOffset = -dlg.m_fPreTrigger;
  for (int i = 0; i < count; ++i) g_TraceStore.pHeaders[i].f_delay = g_fTriggerOffset * 1000.0f;
  ITriggerPlot = 1;
  Invalidate();
}

void CMarlock95View::OnTimeShiftByComponent() {
  const int count = picking_traces::Count();
  if (count < 1) return;
  CDlgTimeShiftByComponent dlg;
  if (dlg.DoModal() != platform::IDOK) return;
  // Every component code of the traces shown, up to the largest (the
  // dialog has a field for codes 1 to 10), gets its entered shift.
  const int shown = std::clamp(parameter.i_traces_shown, 0, count);
  // Starting from 0 means that traces without a positive component code make m 0, and the loop
  // below then shifts nothing.
  int largest = 0;
  for (int i = 0; i < shown; ++i) largest = std::max(largest, g_TraceStore.pHeaders[i].i_component);
  const int m = std::min(largest, static_cast<int>(CDlgTimeShiftByComponent::kComponents));
  CCommandTransaction transaction;
  // One snapshot serves the whole loop, hence the 0 passed as takeSnapshot. Each call reads its
  // samples from undo level 1, which has to hold the unshifted traces before the first component
  // is moved. The view's current bChangeDataLength applies here too, as this dialog does not ask
  // for it.
  transaction.Begin();
  for (int c = 1; c <= m; ++c) ShiftComponentTraces(dlg.m_fShift[c - 1], 0, c);
  g_TraceStore.bDataModified = 1;
  Invalidate();
}
