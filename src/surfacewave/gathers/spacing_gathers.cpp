/*
 * Asks for a target spacing, gathers the matching traces from the trace table into the trace store
 * and hands them over as the record in memory. The dialog opens with the offset kept in
 * g_FileGroup, and OK writes the new one back for the next run. Cancel returns before the
 * transaction begins, so nothing changes.
 */
#include "surfacewave/gathers/spacing_gathers.h"

#include <algorithm>
#include <cstdlib>

#include "app/record_install.h"
#include "app/view.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "core/group/file_group.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/command_transaction.h"
#include "core/commands/marlock95_functions.h"

CDlgMovingReceiverCrossCorrelation::CDlgMovingReceiverCrossCorrelation()
    : CDialog(IDD, "Moving receiver cross-correlation") {
  using platform::ControlKind;
  BindEdit(IDC_RECEIVERS, "Number of receivers =", m_nReceivers);
  BindEdit(IDC_SPACING, "Receiver spacing = ", m_fSpacing);
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
}

void CMarlock95View::OnCommonSpacingGather() {
  CDlgOffset dlg;
  dlg.m_fOffset = g_FileGroup.fTargetOffset;
  if (dlg.DoModal() != platform::IDOK) return;
  g_FileGroup.fTargetOffset = dlg.m_fOffset;
  CCommandTransaction transaction;
  transaction.Begin();
  if (g_FileGroup.bTableAllocated == 1) {
    CTraceStore& s = g_TraceStore;
    const int count = g_FileGroup.BuildCommonSpacingGather(g_FileGroup.fTargetOffset, s.ppData, s.pHeaders,
                                                           s.nMaxTraces, s.nMaxSamples);
    platform::AfxMessageBox(platform::Format("The number of traces = %d", count));
    HandOverMadeSet(this, parameter, count);
  } else {
    platform::AfxMessageBox("Under construction !");
  }
  parameter.i_traces_shown = parameter.i_number_of_traces;
  // CalculateSccGathersOfFileList returns at once while nFiles is 0, so after this command it
  // cannot replace the gather with traces read from the old list.
  g_FileGroup.nFiles = 0;
  CMarlock95Functions(this).UpdateMaxAmplitudes();
  Invalidate();
}
