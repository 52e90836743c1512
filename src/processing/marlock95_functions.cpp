/*
 * Refreshes the per-trace and overall peak amplitudes from the trace store, and rounds lengths up
 * to powers of two.
 */
#include "processing/marlock95_functions.h"

#include <algorithm>
#include <cmath>

#include "core/trace_params.h"
#include "core/trace_store.h"

void CMarlock95Functions::UpdateMaxAmplitudes() {
  parameter.f_max_amplitude = 0.0f;
  const CTraceStore& s = g_TraceStore;
  if (!s.ppData || !s.pHeaders || !parameter.pf_max_amplitude) return;
  // The smallest count bounds all the arrays indexed below.
  const int n = std::min({parameter.i_number_of_traces, s.nMaxTraces, parameter.i_capacity});
  for (int i = 0; i < n; ++i) {
    const int m = std::clamp(s.pHeaders[i].i_samples, 0, s.nMaxSamples);
    float peak = 0.0f;
    for (int j = 0; j < m; ++j) peak = std::max(peak, std::fabs(s.ppData[i][j]));
    parameter.pf_max_amplitude[i] = peak;
    parameter.f_max_amplitude = std::max(parameter.f_max_amplitude, peak);
  }
}

// Powers start at 8: n = 1000, k = 2 gives 1024 * 2 = 2048.
int NextPowerOfTwo(int n, int k) {
  long long p = 8;
  while (p < n && p < (1LL << 30)) p *= 2;
  return static_cast<int>(p * k);
}
