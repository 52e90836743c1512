#include "surfacewave/gathers/spacing_gathers.h"

#include <algorithm>
#include <cstdlib>

#include "app/view.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/trace_store.h"
#include "filelist/dialogs/file_list_small_dialogs.h"
#include "filelist/file_group.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/command_transaction.h"
#include "core/commands/marlock95_functions.h"

int BuildCommonSpacingGather(CFileGroup& group, float spacing, float** rows, CHeader* headers, int capacity,
                             int maxSamples) {
  group.ClearUsedMarks();
  const int target = static_cast<int>(spacing * 100.0f);
  int count = 0;
  for (std::size_t r = 0; r < group.TableRows().size() && count < capacity; ++r) {
    const CTraceTableRow& row = group.TableRows()[r];
    int best = 100000, chosen = -1;
    for (std::size_t c = 0; c < row.cells.size(); ++c) {
      const CGroupTrace& cell = row.cells[c];
      if (cell.bPrimary != 1 || !cell.pHeader) continue;
      const int distance = std::abs(cell.pHeader->i_receiver - target);
      if (distance < best) {
        best = distance;
        chosen = static_cast<int>(c);
      }
    }
    if (chosen < 0 || best >= 100) continue;
    CGroupTrace* cell = group.Cell(static_cast<int>(r), row.columns[static_cast<std::size_t>(chosen)]);
    if (!cell) continue;
    CHeader h = cell->GetHeader();
    h.i_receiver = h.i_source;
    h.f_receiver = static_cast<float>(h.i_source);
    h.i_samples = cell->CopySamples(rows[count], maxSamples);
    headers[count] = h;
    cell->bUsed = 1;
    ++count;
  }
  return count;
}

CDlgMovingReceiverCrossCorrelation::CDlgMovingReceiverCrossCorrelation()
    : CDialog(IDD, "Moving receiver cross-correlation") {
  using platform::ControlKind;
  AddControl(IDC_RECEIVERS, ControlKind::Edit, "Number of receivers =");
  AddControl(IDC_SPACING, ControlKind::Edit, "Receiver spacing = ");
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
}

void CDlgMovingReceiverCrossCorrelation::DoDataExchange(platform::CDataExchange* pDX) {
  platform::DDX_Text(pDX, IDC_RECEIVERS, m_nReceivers);
  platform::DDX_Text(pDX, IDC_SPACING, m_fSpacing);
}

void CMarlock95View::OnCommonSpacingGather() {
  CFileGroup& g = g_FileGroup;
  CDlgOffset dlg;
  dlg.m_fOffset = g.fTargetOffset;
  if (dlg.DoModal() != platform::IDOK) return;
  g.fTargetOffset = dlg.m_fOffset;
  SaveUndoSnapshot();
  if (g.bTableAllocated == 1) {
    CTraceStore& s = g_TraceStore;
    const int count = BuildCommonSpacingGather(g, g.fTargetOffset, s.ppData, s.pHeaders, s.nMaxTraces, s.nMaxSamples);
    platform::AfxMessageBox(platform::Format("The number of traces = %d", count));
    parameter.i_number_of_traces = count;
  } else {
    platform::AfxMessageBox("Under construction !");
  }
  parameter.i_traces_shown = parameter.i_number_of_traces;
  g.nFiles = 0;
  CMarlock95Functions(this).UpdateMaxAmplitudes();
  Invalidate();
}
