/*
 * Runs two modal questions whose answers go into shared state: the sampling interval into
 * parameter, the shot location into the headers of g_TraceStore. Each dialog is preset from
 * current values, and nothing is written before OK.
 */
#include "formats/common/ask_questions.h"

#include <algorithm>
#include <cmath>

#include "app/view.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "formats/common/dlg_shot_location.h"

using namespace platform;

CDlgSamplingTime::CDlgSamplingTime() : CDialog(IDD, "Set sampling time") {
  BindEdit(IDC_SAMPLING_TIME, "Sampling time =", m_fSamplingTime, 1e-9f, 1e9f);
  AddControl(IDC_SAMPLING_TIME_UNIT, ControlKind::Static, "msec");
  AddControl(IDOK, ControlKind::Button, "OK");
  AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}

bool CMarlock95View::AskSamplingTime() {
  CDlgSamplingTime dlg;
  dlg.m_fSamplingTime = parameter.f_sampling_ms;
  if (dlg.DoModal() != IDOK) return false;
  parameter.f_sampling_ms = dlg.m_fSamplingTime;
  return true;
}

int TruncatedCentimetres(double metres) {
  const double cm = MetresToCm<double>(metres);
  // NaN fails to equal itself and becomes 0. The clamp bounds below lie inside the int range, so
  // the cast cannot overflow.
  if (!(cm == cm)) return 0;
  return static_cast<int>(std::clamp(cm, -2147483520.0, 2147483520.0));
}

int AskShotLocation(int first, int end) {
  CHeader* headers = g_TraceStore.pHeaders;
  if (!headers) return 0;
  first = std::max(first, 0);
  end = std::min(end, g_TraceStore.nMaxTraces);
  CDlgShotLocation dlg;
  if (first < end) {
    dlg.m_fSourceLocation = CmToMetres(headers[first].i_source);
    dlg.m_iComponent = CDlgShotLocation::ComponentChoice(headers[first].i_component);
  }
  if (dlg.DoModal() != IDOK) return 0;
  for (int i = first; i < end; ++i) {
    if (dlg.m_bChangeSource) headers[i].i_source = TruncatedCentimetres(dlg.m_fSourceLocation);
    if (dlg.m_bChangeComponent) headers[i].i_component = dlg.m_iComponent + 1;
    // The added half centimetre rounds a positive shift to the nearest one: 1.239 m becomes 1.244
    // and gives 124, where truncation alone would give 123.
    if (dlg.m_bShift) headers[i].i_receiver += TruncatedCentimetres(dlg.m_fDistanceShift + 0.005);
  }
  return 1;
}
