// The re-sampling commands of the view: spline re-sampling to any interval
// (low-passed below the new Nyquist frequency first when the interval grows)
// and the doubling of the sampling rate in the frequency domain (zero bins
// or the midpoint method), which keeps every sample's time and amplitude.
// Output lengths beyond the trace capacity and intervals of 0 or below are
// refused before anything changes.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/globals.h"
#include "app/view.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "processing/core/trace_checks.h"
#include "processing/core/trace_transformation.h"
#include "processing/filters/bpf.h"
#include "processing/fft/fft_engine.h"
#include "processing/spectral/response_filter.h"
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

// The rate doubling of x[0..n-1] into out[0..2n-1] by zero bins: the trace,
// zero-padded to the transform length L of `half`, is Fourier-interpolated
// to 2L points (its Nyquist bin split evenly between the two halves), so
// that every input sample stands unchanged at output sample 2j.
void DoubleByZeroBins(const double* x, int n, double* out, fft_engine::RealBuffer<double>& half,
                      fft_engine::RealBuffer<double>& full) {
  const int L = half.size();
  std::copy(x, x + n, half.in());
  std::fill(half.in() + n, half.in() + L, 0.0);
  half.Forward();
  const double s = 1.0 / L;
  const int nyquist = L / 2;
  for (int k = 0; k <= L; ++k) {
    const double g = k < nyquist ? s : k == nyquist ? 0.5 * s : 0.0;
    full.re()[k] = k <= nyquist ? g * half.re()[k] : 0.0;
    full.im()[k] = k <= nyquist ? g * half.im()[k] : 0.0;
  }
  full.Inverse();
  std::copy(full.in(), full.in() + 2 * n, out);
}

// The low-pass a trace sampled every dtMs gets before it is re-sampled to
// the coarser interval newDtMs: gain 1 up to 0.9 of the new Nyquist
// frequency, a raised cosine down to 0 at it, 0 above; over the bins DC..
// Nyquist of a transform of nfft points.
void AntiAliasResponse(int nfft, float dtMs, float newDtMs, double* response) {
  const double nyquist = 500.0 / newDtMs;
  const double pass = 0.9 * nyquist;
  const double df = 1000.0 / (static_cast<double>(dtMs) * nfft);
  for (int k = 0; k <= nfft / 2; ++k) {
    const double f = k * df;
    response[k] = f <= pass ? 1.0 : f >= nyquist ? 0.0 : 0.5 + 0.5 * std::cos(M_PI * (f - pass) / (nyquist - pass));
  }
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
  // Going to a coarser interval, what lies above the new Nyquist frequency
  // is taken out first, or it would come back as a lower frequency. The
  // trace is padded to at least twice its length, so that its end does not
  // wrap around into its start.
  const int nfft = NextPowerOfTwo(n, 2);
  std::vector<double> response(static_cast<std::size_t>(nfft / 2) + 1);
  CResponseFilter antiAlias;
  float antiAliasDt = -1.0f;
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
    if (newDt > dt) {
      if (dt != antiAliasDt) {
        AntiAliasResponse(nfft, dt, newDt, response.data());
        antiAlias.SetResponse(response.data(), nfft);
        antiAliasDt = dt;
      }
      antiAlias.Filter(y.data(), n);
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
  // Every sample keeps its time and amplitude: n samples become 2n at half
  // the interval, through transforms of the next power of two.
  const long long nOut = 2LL * n;
  if (nOut > g_TraceStore.nMaxSamples) {
    RefuseLength(nOut);
    return;
  }
  const int L = NextPowerOfTwo(n, 1);
  CTraceTransformation transformation(this);
  transformation.Begin();
  const float dt = parameter.f_sampling_ms / 2.0f;
  parameter.i_max_samples = static_cast<int>(nOut);
  parameter.i_samples_shown = std::min(2 * parameter.i_samples_shown, static_cast<int>(nOut));
  parameter.f_sampling_ms = dt;
  fft_engine::RealBuffer<double> half(L), full(2 * L);
  std::vector<double> x(static_cast<std::size_t>(2 * L));
  const bool done = transformation.Run(count, [&](int i, CCommandProgress& progress) {
    if (L > 2048) progress.DrawText(platform::Format(" Time interpolation : Trace = %d ", i));
    CHeader& h = g_TraceStore.pHeaders[i];
    const int samples = std::clamp(h.i_samples, 0, n);
    float* row = g_TraceStore.ppData[i];
    std::fill(x.begin(), x.end(), 0.0);
    for (int j = 0; j < samples; ++j) x[j] = row[j];
    if (unaliased == 1) {
      // Twice the interleaving of the samples and their midpoints: halved.
      CBpf::UpsampleByTwo(2 * L, x.data());
      for (int j = 0; j < 2 * samples; ++j) x[j] *= 0.5;
    } else {
      DoubleByZeroBins(x.data(), samples, x.data(), half, full);
    }
    for (int j = 0; j < 2 * samples; ++j) row[j] = static_cast<float>(x[j]);
    h.i_samples = 2 * samples;
    h.f_sampling = dt * 1000.0f;
    return true;
  });
  if (done) transformation.Finish();
}
