// "Dispersive surface wave": every trace is the inverse transform of a flat
// amplitude spectrum below 100 Hz whose phase delays each frequency by the
// offset over its phase velocity.
#include "modelling/synthetics/surface_waves/dispersive_surface_wave.h"

#include <vector>

#include "core/globals.h"
#include "app/view.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "modelling/synthetics/synthetic_record.h"
#include "core/commands/marlock95_functions.h"
#include "processing/spectral/spectral_toolbox.h"

// The pieces meet at 700, 300 and 100 m/s, so the curve has no jumps, and for f >= 0 it stays at
// 100 or above, which keeps it usable as a divisor.
double DispersionCurveVelocity(double f) {
  if (f < 10.0) return 800.0 - 10.0 * f;
  if (f < 30.0) return 700.0 - 20.0 * (f - 10.0);
  if (f < 50.0) return 300.0 - 10.0 * (f - 30.0);
  return 100.0;
}

std::vector<double> SmoothedDispersionCurve() {
  constexpr int half = kDispersiveSamples / 2;
  std::vector<double> raw(half + 1), smooth(half + 1);
  for (int k = 0; k <= half; ++k) raw[k] = DispersionCurveVelocity(k * kDispersiveFrequencyStep);
  smooth = raw;
  // The average reads raw, not smooth, so smoothed values do not feed into their neighbours; the
  // copy above supplies the end values that this loop skips.
  for (int k = 2; k <= half - 3; ++k) smooth[k] = (raw[k - 2] + raw[k - 1] + raw[k] + raw[k + 1] + raw[k + 2]) / 5.0;
  return smooth;
}

int CMarlock95Functions::MakeDispersiveSurfaceWave() {
  constexpr int n = kDispersiveTraces, m = kDispersiveSamples, half = m / 2;
  if (!CheckSyntheticRecord(n, m, kDispersiveSamplingMs)) return 0;
  const std::vector<double> curve = SmoothedDispersionCurve();
  std::vector<double> amplitude(m + 1), phase(m + 1);
  if (!MakeSyntheticTraces(m_pView, n, [&](int t) {
        const float x = kDispersiveSpacing * static_cast<float>(t);
        // Both buffers are shared by the traces and still hold the previous trace's transform
        // output.
        std::fill(amplitude.begin(), amplitude.end(), 0.0);
        std::fill(phase.begin(), phase.end(), 0.0);
        for (int k = 0; k <= half; ++k) {
          const float f = static_cast<float>(k * kDispersiveFrequencyStep);
          amplitude[k] = f < 100.0f ? 1.0 : 0.0;
          // The phase is -2 pi f times the delay x / velocity: trace 1 (5 m) at 61.035 Hz, where
          // the velocity is 100 m/s, is delayed 50 ms, about -19.17 rad.
          phase[k] = -2.0f * 3.1415927f * f * x / static_cast<float>(curve[k]);
          // Mirrored bins get the opposite phase so that the inverse is real and amplitude alone
          // holds the trace; bins 0 and half are their own mirrors and are left out.
          if (k > 0 && k < half) {
            amplitude[m - k] = amplitude[k];
            phase[m - k] = -phase[k];
          }
        }
        PolarToRectOneBased(m, amplitude.data(), phase.data());
        Fft(amplitude.data(), phase.data(), m, 0, 1);
        float* row = g_TraceStore.ppData[t];
        for (int j = 0; j < m; ++j) row[j] = static_cast<float>(amplitude[j]);
        CHeader h = SyntheticHeader(t, 500 * t, 0, kDispersiveSamplingMs, m);
        h.i_gain = 20;
        h.f_delay = 0.0f;
        g_TraceStore.pHeaders[t] = h;
      }))
    return 0;
  FinishSyntheticRecord(m_pView, n, m, kDispersiveSamplingMs, 0.0f, kDispersiveSpacing * (n - 1));
  if (m_pView) m_pView->UpdateDataExtents(0);
  return 1;
}
