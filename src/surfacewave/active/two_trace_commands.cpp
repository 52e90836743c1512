// Option > Surface wave analysis > From two traces, and File > Option >
// Open phase velocity file (.rst).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/globals.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "picking/pick_data_set.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "surfacewave/active/two_trace_phase_velocity.h"
#include "surfacewave/passive_common.h"
#include "surfacewave/surface_wave_params.h"

namespace two_trace_commands_detail {

// The first two selected traces, or false after " Select 2 traces ! ".
bool TwoSelected(int& a, int& b) {
  // Both start at -1, which the loop reads as still missing: the first flagged trace fills a, the
  // second fills b and ends the search. With traces 1, 3 and 4 selected, a = 1 and b = 3, and
  // trace 4 is not looked at. So a < b on success; with a single selected trace b stays -1 and the
  // message appears.
  a = b = -1;
  const int n = TracesInMemory();
  for (int i = 0; i < n && b < 0; ++i) {
    if (parameter.pi_selected[i] != 1) continue;
    (a < 0 ? a : b) = i;
  }
  if (b >= 0) return true;
  platform::AfxMessageBox(" Select 2 traces ! ");
  return false;
}

// Only the shift outlives the call: it starts from the stored value and is stored again on OK. The
// other settings start from the same values each time, and Cancel stores nothing.
bool AskTwoTraceSettings(CDlgPhaseVelocity& dlg) {
  dlg.m_nShift = g_SurfaceWaveParams.nShift;
  dlg.m_fMinFrequency = 0.0f;
  dlg.m_bShowPhase = 0;
  dlg.m_bAutomaticShift = 0;
  dlg.m_bShowCurve = 1;
  if (dlg.DoModal() != platform::IDOK) return false;
  g_SurfaceWaveParams.nShift = dlg.m_nShift;
  return true;
}

}  // namespace two_trace_commands_detail

void CMarlock95View::OnTwoTracePhaseVelocity() {
  using namespace two_trace_commands_detail;
  int a = 0, b = 0;
  if (!TwoSelected(a, b)) return;
  const CHeader* h = g_TraceStore.pHeaders;
  CDlgPhaseVelocity dlg;
  if (!AskTwoTraceSettings(dlg)) return;
  // Taken as an absolute value, so the spacing is the same whichever trace comes first after the
  // swap below.
  const float dx = CmToMetres<double>(std::fabs(h[b].i_receiver - h[a].i_receiver));
  // The order sets the sign of the phase difference and so the sign of the velocity. With
  // receivers ascending at 10 m and 20 m and the source at 30 m, b (20 m) lies before the source,
  // so the swap puts the 20 m trace, the nearer one, first.
  if (h[b].i_receiver < h[b].i_source) std::swap(a, b);
  platform::AfxMessageBox(platform::Format(" Selected traces are %f m and %f m : %d %d ",
                                           CmToMetres<double>(h[a].i_receiver), CmToMetres<double>(h[b].i_receiver),
                                           a, b));
  const int samples = std::min(parameter.i_max_samples, g_TraceStore.nMaxSamples);
  const std::vector<CTwoTracePoint> points =
      TwoTracePhaseVelocities(g_TraceStore.ppData[a], g_TraceStore.ppData[b], samples, parameter.f_sampling_ms, dx,
                              dlg.m_nShift, dlg.m_fMinFrequency, dlg.m_bAutomaticShift);
  std::vector<float> f, c, phase;
  for (const CTwoTracePoint& p : points) {
    f.push_back(p.frequency);
    c.push_back(p.velocity);
    phase.push_back(p.phase);
  }
  ShowPhaseCurves(m_csSulvatPath, f, phase, c, dlg.m_bShowPhase, dlg.m_bShowCurve);
}

void CMarlock95View::OnTwoTracePhaseSubtraction() {
  using namespace two_trace_commands_detail;
  int a = 0, b = 0;
  if (!TwoSelected(a, b)) return;
  platform::AfxMessageBox(platform::Format(" Selected traces are %f m and %f m",
                                           CmToMetres<double>(g_TraceStore.pHeaders[a].i_receiver),
                                           CmToMetres<double>(g_TraceStore.pHeaders[b].i_receiver)));
  CDlgPhaseVelocity dlg;
  AskTwoTraceSettings(dlg);
}

void CMarlock95View::OnOpenPhaseVelocityResultFile() {
  platform::FileDialogSpec spec;
  spec.title = "Phase velocity file(*.rst)";
  spec.filter = "Phase velocity file(*.rst)|*.rst||";
  spec.overwritePrompt = false;
  const std::optional<std::string> path = platform::GetUi().GetOpenFileName(spec);
  if (!path) return;
  std::vector<CPhaseVelocityRecord> records;
  std::string problem, shortNote;
  // A damaged file is refused with the reason: it changes neither the picks
  // nor the mouse mode. One shorter than it says is read with a word.
  if (!ReadPhaseVelocityResultFile(*path, records, &problem, &shortNote)) {
    platform::AfxMessageBox(problem);
    return;
  }
  if (!shortNote.empty()) platform::AfxMessageBox(shortNote);
  // Picking, of amplitudes while amplitude reading is on; the picks read
  // take the current traveltime quality.
  g_nMouseMode = g_bAmplitudePicks == 1 ? kMouseAmplitudeReading : kMouseFirstArrivalPicking;
  // ApplyPhaseVelocityRecords writes by trace index through a bare pointer, so one element per
  // trace in memory must exist before the call. The list only grows here, which keeps the values
  // already in it.
  if (m_pfPickValues.size() < static_cast<std::size_t>(TracesInMemory()))
    m_pfPickValues.resize(static_cast<std::size_t>(TracesInMemory()));
  const int matched = ApplyPhaseVelocityRecords(records, g_TraceStore.pHeaders, TracesInMemory(), parameter.pf_pick,
                                                parameter.pi_pick_flag, m_pfPickValues.data(), m_iTraveltimeQuality);
  platform::AfxMessageBox("Phase velocity file has beem read !");
  // The count holds close matches only. Records placed by the wider tolerance have changed picks
  // too, but alone they do not mark the curve as picked. A single close match does, and it sets
  // first-arrival picking even where amplitude reading was chosen above.
  if (matched > 0) {
    g_nMouseMode = kMouseFirstArrivalPicking;
    m_bPhaseVelocityCurvePicked = 1;
  }
  Invalidate();
}
