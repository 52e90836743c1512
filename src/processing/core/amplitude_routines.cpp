// The amplitude bookkeeping of the command-body helper: maxima refresh,
// per-trace factors and truncation.
#include <algorithm>
#include <cmath>

#include "core/arrays.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_maxima.h"
#include "core/store/trace_store.h"
#include "core/commands/marlock95_functions.h"

void CMarlock95Functions::UpdateMaxAmplitudes() { RefreshMaxAmplitudes(parameter.i_number_of_traces); }

// The overall maximum is cleared before the checks, so a call that returns early leaves it at 0
// with the samples untouched.
void CMarlock95Functions::MultiplyByTraceFactors(const float* factors) {
  const CTraceStore& s = g_TraceStore;
  parameter.f_max_amplitude = 0.0f;
  if (!s.ppData || !factors || !parameter.pf_max_amplitude) return;
  // The smallest limit wins, so index i stays inside both the sample rows and the per-trace
  // arrays.
  const int n = std::min({parameter.i_number_of_traces, s.nMaxTraces, parameter.i_capacity});
  const int m = std::clamp(parameter.i_max_samples, 0, s.nMaxSamples);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < m; ++j) s.ppData[i][j] *= factors[i];
  RefreshMaxAmplitudes(n, m);
  ResetTraceScales(n);
}

// Works against g, the largest positive sample rather than the largest absolute one. With percent
// 50 and samples 4, -3, 1, g is 4 and h is 2: mode 1 clips to 2, -2, 1, while any other mode
// zeroes what lies below 50 percent and gives 4, -3, 0.
float CMarlock95Functions::TruncateSamples(float* x, int n, float percent, int mode) {
  float g = 0.0f;
  for (int j = 0; j < n; ++j) g = std::max(g, x[j]);
  const float h = percent * g / 100.0f;
  for (int j = 0; j < n; ++j) {
    if (x[j] == 0.0f) continue;
    // The sample's size in percent of g; without a positive sample every
    // non-zero sample counts as infinitely large.
    const float r = g > 0.0f ? std::fabs(x[j]) / g * 100.0f : INFINITY;
    if (mode == 1) {
      // The test on h keeps a clipped negative sample from becoming -0.0.
      if (r > percent) x[j] = x[j] > 0.0f ? h : (h == 0.0f ? 0.0f : -h);
    } else if (r < percent) {
      x[j] = 0.0f;
    }
  }
  return g;
}

int CMarlock95Functions::TruncateTraces(float** rows, CHeader* headers, float percent, int mode, int selectedOnly) {
  const int count = std::min({parameter.i_number_of_traces, g_TraceStore.nMaxTraces, parameter.i_capacity});
  for (int i = 0; i < count; ++i) {
    if (selectedOnly == 1 && parameter.pi_selected[i] == 0) continue;
    const int n = std::clamp(headers[i].i_samples, 0, g_TraceStore.nMaxSamples);
    const float g = TruncateSamples(rows[i], n, percent, mode);
    // The minimum matters when percent exceeds 100: nothing positive is clipped then, so the
    // maximum stays g.
    if (mode == 1) parameter.pf_max_amplitude[i] = std::min(g, percent * g / 100.0f);
  }
  return 1;
}
