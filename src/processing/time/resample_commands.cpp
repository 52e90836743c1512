// The re-sampling commands of the view: spline re-sampling to any interval
// and the doubling of the sampling rate in the frequency domain (zero bins
// or the midpoint method). Output lengths beyond the trace capacity and
// intervals of 0 or below are refused before anything changes.
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/globals.h"
#include "app/view.h"
#include "core/trace_params.h"
#include "core/trace_store.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "processing/core/trace_checks.h"
#include "processing/core/trace_transformation.h"
#include "processing/filters/bpf.h"
#include "processing/spectral/fft_engine.h"
#include "processing/spectral/spectral_toolbox.h"
#include "processing/time/resample.h"

namespace resample_commands_detail {

int SetSampleCount() { return std::clamp(parameter.i_max_samples, 0, g_TraceStore.nMaxSamples); }

void RefuseLength(long long needed) {
  platform::AfxMessageBox(platform::Format(
      Tr("The traces would need %lld samples; a trace holds at most %d !",
         "トレースに %lld サンプルが必要ですが、トレースの容量は %d サンプルです！"),
      needed, g_TraceStore.nMaxSamples));
}

// The rate doubling of x[0..N/2-1] into out[0..N-1] by zero bins: twice
// the Fourier interpolation (the Nyquist bin of x split evenly).
void DoubleByZeroBins(const double* x, double* out, int nOut, fft_engine::RealBuffer<double>& half,
                      fft_engine::RealBuffer<double>& full) {
  const int n2 = nOut / 2;
  std::copy(x, x + n2, half.in());
  half.Forward();
  const double s = 2.0 / nOut;
  const int quarter = nOut / 4;
  for (int k = 0; k <= n2; ++k) {
    double g = 0.0;
    if (k < quarter) g = 2.0 * s;
    else if (k == quarter) g = s;
    full.re()[k] = k <= quarter ? g * half.re()[k] : 0.0;
    full.im()[k] = k < quarter ? g * half.im()[k] : 0.0;
  }
  full.Inverse();
  std::copy(full.in(), full.in() + nOut, out);
}

}  // namespace resample_commands_detail

void CMarlock95View::OnResampleSpline() {
  using namespace resample_commands_detail;
  if (!CheckTracesForProcessing(2)) return;
  CResample dlg;
  dlg.m_fInterval = parameter.f_sampling_ms;
  if (dlg.DoModal() != platform::IDOK) return;
  const float newDt = dlg.m_fInterval;
  if (!(newDt > 0.0f) || !std::isfinite(newDt)) {
    platform::AfxMessageBox(Tr("The sampling interval must be above 0 !", "サンプリング間隔は0より大きくしてください！"));
    return;
  }
  const int count = ProcessedTraceCount(), n = SetSampleCount();
  std::vector<int> lengths(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const double dt = g_TraceStore.pHeaders[i].f_sampling / 1000.0;
    const double m = std::floor(static_cast<double>(static_cast<float>(dt) / newDt * static_cast<float>(n)));
    if (m > g_TraceStore.nMaxSamples) {
      RefuseLength(static_cast<long long>(std::min(m, 9e18)));
      return;
    }
    if (m < 1.0) {
      platform::AfxMessageBox(Tr("The new sampling interval leaves no sample !", "新しいサンプリング間隔ではサンプルが残りません！"));
      return;
    }
    lengths[i] = static_cast<int>(m);
  }
  CTraceTransformation transformation(this);
  transformation.Begin();
  std::vector<double> x(static_cast<std::size_t>(n) + 1), y(x.size());
  std::vector<double> tOut(static_cast<std::size_t>(g_TraceStore.nMaxSamples)), yOut(tOut.size());
  const bool done = transformation.Run(count, [&](int i, CCommandProgress& progress) {
    CHeader& h = g_TraceStore.pHeaders[i];
    const float dt = h.f_sampling / 1000.0f;
    parameter.f_sampling_ms = dt;
    progress.DrawText(platform::Format(" Resampling : trace = %d ", i));
    float* row = g_TraceStore.ppData[i];
    for (int j = 0; j < n; ++j) {
      x[j] = static_cast<double>(j) * dt;
      y[j] = row[j];
    }
    x[n] = x[n - 1] + dt;
    y[n] = y[n - 1];
    const int m = lengths[i];
    if (!CResample::Resample(x.data(), y.data(), n + 1, tOut.data(), yOut.data(), m, newDt)) return true;
    for (int j = 0; j < m; ++j) row[j] = static_cast<float>(yOut[j]);
    h.f_sampling = newDt * 1000.0f;
    h.i_samples = m;
    return true;
  });
  if (!done) return;
  parameter.f_sampling_ms = newDt;
  parameter.i_max_samples = lengths[count - 1];
  parameter.i_samples_shown = lengths[count - 1];
  transformation.Finish();
}

void CMarlock95View::OnTimeInterpolation(int unaliased) {
  using namespace resample_commands_detail;
  if (!CheckTracesForProcessing(2)) return;
  const int count = ProcessedTraceCount(), n = SetSampleCount();
  const int nOut = NextPowerOfTwo(n, 1);
  if (nOut > g_TraceStore.nMaxSamples) {
    RefuseLength(nOut);
    return;
  }
  CTraceTransformation transformation(this);
  transformation.Begin();
  const float dt = parameter.f_sampling_ms / 2.0f;
  parameter.i_max_samples = nOut;
  parameter.i_samples_shown = 2 * std::min(nOut / 2, parameter.i_samples_shown);
  parameter.f_sampling_ms = dt;
  fft_engine::RealBuffer<double> half(nOut / 2), full(nOut);
  std::vector<double> x(static_cast<std::size_t>(nOut));
  const bool done = transformation.Run(count, [&](int i, CCommandProgress& progress) {
    if (nOut / 2 > 2048) progress.DrawText(platform::Format(" Time interpolation : Trace = %d ", i));
    float* row = g_TraceStore.ppData[i];
    std::fill(x.begin(), x.end(), 0.0);
    for (int j = 0; j < std::min(nOut / 2, n); ++j) x[j] = row[j];
    if (unaliased == 1) CBpf::UpsampleByTwo(nOut, x.data());
    else DoubleByZeroBins(x.data(), x.data(), nOut, half, full);
    for (int j = 0; j < nOut; ++j) row[j] = static_cast<float>(x[j]);
    g_TraceStore.pHeaders[i].i_samples = nOut;
    g_TraceStore.pHeaders[i].f_sampling = dt * 1000.0f;
    return true;
  });
  if (done) transformation.Finish();
}
