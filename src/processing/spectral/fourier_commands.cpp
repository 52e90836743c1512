// View commands of Fourier analysis that are not command bodies: amplitude
// spectra handed to the graph viewer and the time shift of spectra.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/globals.h"
#include "app/view.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "links/lumisk_link.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "picking/alignment/time_shift_services.h"
#include "core/commands/marlock95_functions.h"
#include "processing/spectral/spectral_toolbox.h"
#include "core/commands/command_transaction.h"

namespace fourier_commands_detail {

constexpr int kPoints = 8192;

std::string AmplitudeAxisLabel() {
  const std::string unit = parameter.cs_amplitude_unit.empty() ? std::string("V") : parameter.cs_amplitude_unit;
  return platform::Format("%s*sec", unit.c_str());
}

// The graph-viewer curve of trace i: from its samples in the time domain,
// from its row when the data are already a spectrum.
int CurveOfTrace(int i, std::vector<float>& x, std::vector<float>& y) {
  const CHeader& h = g_TraceStore.pHeaders[i];
  const int n = std::clamp(h.i_samples, 0, g_TraceStore.nMaxSamples);
  if (parameter.i_data_domain == kDomainTime) {
    const float dt = h.f_sampling / 1.0e6f;
    int nfft = 0;
    const float df = AmplitudeSpectrum(y.data(), kPoints, g_TraceStore.ppData[i], n, dt, &nfft);
    for (int k = 0; k < kPoints; ++k) {
      y[k] *= dt * static_cast<float>(nfft) * 0.5f;
      x[k] = static_cast<float>(k) * df;
    }
    return kPoints;
  }
  // A spectrum: scaled with the waveform's interval and length (undo level 1).
  const CHeader& w = g_TraceStore.pHeadersUndo1[i];
  const float dt = w.f_sampling / 1.0e6f;
  const float df = h.f_sampling / 1000.0f;
  const int m = std::min(n, kPoints);
  for (int k = 0; k < m; ++k) {
    y[k] = g_TraceStore.ppData[i][k] * (dt * static_cast<float>(w.i_samples) * 0.5f);
    x[k] = static_cast<float>(k) * df;
  }
  return m;
}

bool TracesUsable(int needed) {
  const int count = std::min(parameter.i_number_of_traces, g_TraceStore.nMaxTraces);
  if (count < needed || !g_TraceStore.pHeaders) {
    platform::AfxMessageBox(Tr("Not enough traces in memory !", "メモリ上のトレースが足りません！"));
    return false;
  }
  for (int i = 0; i < needed; ++i)
    if (!(g_TraceStore.pHeaders[i].f_sampling > 0.0f) || g_TraceStore.pHeaders[i].i_samples < 2) {
      platform::AfxMessageBox(platform::Format(Tr("Trace %d cannot be transformed !", "トレース %d は変換できません！"), i + 1));
      return false;
    }
  return true;
}

}  // namespace fourier_commands_detail

void CMarlock95View::OnShowAmplitudeSpectrum() {
  using namespace fourier_commands_detail;
  if (!TracesUsable(1)) return;
  const int count = std::min(parameter.i_number_of_traces, g_TraceStore.nMaxTraces);
  int trace = -1;
  for (int i = 0; i < count && trace < 0; ++i)
    if (parameter.pi_selected[i] == 1) trace = i;
  if (trace < 0) {
    platform::AfxMessageBox("No trace is selected !");
    return;
  }
  if (!g_pLumiskLink) return;
  std::vector<float> x(kPoints, 0.0f), y(kPoints, 0.0f);
  const int n = CurveOfTrace(trace, x, y);
  g_pLumiskLink->PutCurve8192(n, x.data(), y.data(), "Frequency(Hz)", AmplitudeAxisLabel());
  g_pLumiskLink->Launch("StrongGroundMotion", "8192");
}

void CMarlock95View::OnShowAmplitudeSpectra3C() {
  using namespace fourier_commands_detail;
  if (!TracesUsable(3) || !g_pLumiskLink) return;
  CHeader* h = g_TraceStore.pHeaders;
  // The first three traces are the components 1, 2 and 3: their own codes
  // when they are these in some order, else 1, 2, 3 in trace order.
  int seen[4] = {0, 0, 0, 0};
  for (int i = 0; i < 3; ++i)
    if (h[i].i_component >= 1 && h[i].i_component <= 3) seen[h[i].i_component] = 1;
  const bool renumber = !(seen[1] && seen[2] && seen[3]);
  g_pLumiskLink->BeginCurves("Frequency(Hz)", AmplitudeAxisLabel());
  std::vector<float> x(kPoints, 0.0f), y(kPoints, 0.0f);
  for (int i = 0; i < 3; ++i) {
    const int n = CurveOfTrace(i, x, y);
    g_pLumiskLink->AddCurve(i, renumber ? i + 1 : h[i].i_component, n, x.data(), y.data());
  }
  // A viewer that does not start leaves the traces as they were; the new
  // component codes come after an undo snapshot.
  if (!g_pLumiskLink->Launch("StrongGroundMotionThreeComponent", "8192ThreeComponents") || !renumber) return;
  CCommandTransaction transaction;
  transaction.Begin();
  for (int i = 0; i < 3; ++i) h[i].i_component = i + 1;
  Invalidate();
}

void CMarlock95View::OnSpectrumTimeShift() {
  if (parameter.i_data_domain <= kDomainFrequency) {
    platform::AfxMessageBox("Not frequency domain data");
    return;
  }
  // The shift dialog of Edit > Time shift traces, opened with the last shift.
  CTimeShift dlg;
  dlg.m_fTimeShift = m_fSpectrumTimeShiftMs;
  dlg.m_bChangeDataLength = bChangeDataLength;
  if (dlg.DoModal() != platform::IDOK) return;
  m_fSpectrumTimeShiftMs = dlg.m_fTimeShift;
  // The box is the view's "Change data length", kept for the time shifts.
  bChangeDataLength = dlg.m_bChangeDataLength;
  if (CMarlock95Functions(this).TimeShiftSpectra(dlg.m_fTimeShift)) Invalidate();
}
