// The time-domain routines of the command-body helper: differentiation,
// the signal-duration table, tapered time windows, the cosine-taper
// band-pass of a set of traces and the alignment of a record to a
// reference by circular correlation.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/result_folder.h"
#include "core/arrays.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_maxima.h"
#include "core/store/trace_store.h"
#include "formats/seg2/seg2_file.h"
#include "platform/paths.h"
#include "platform/files/safe_file.h"
#include "core/commands/marlock95_functions.h"
#include "processing/correlation/correlation_routines.h"
#include "processing/filters/bpf.h"
#include "processing/spectral/response_filter.h"
#include "processing/spectral/spectral_toolbox.h"
#include "core/result_file.h"

// Routines that commands run on rows of traces, changing them in place, except for the duration
// table, which only writes a file. DifferentiateTraces chooses the traces, converts their
// intervals, passes each row to DifferentiateSamples and then renews the maxima. The differences
// run forward in ascending order, so x[j + 1] is still the old value, and the last slope is
// repeated to keep the length: 1, 3, 6 at 0.5 s gives 4, 6, 6. The window, band-pass and alignment
// routines take their rows and counts from the caller. None of them opens a transaction, so a
// caller that needs undo must do so first.
void CMarlock95Functions::DifferentiateSamples(float* x, int n, float dtSeconds) {
  if (!x || n < 2 || !(dtSeconds > 0.0f)) return;
  for (int j = 0; j < n - 1; ++j) x[j] = (x[j + 1] - x[j]) / dtSeconds;
  x[n - 1] = x[n - 2];
}

int CMarlock95Functions::DifferentiateTraces(float** rows, CHeader* headers, int selectedOnly) {
  const int count = std::min({parameter.i_number_of_traces, g_TraceStore.nMaxTraces, parameter.i_capacity});
  const int n = std::clamp(parameter.i_max_samples, 0, g_TraceStore.nMaxSamples);
  if (n < 2) return 1;
  for (int i = 0; i < count; ++i) {
    if (selectedOnly == 1 && parameter.pi_selected[i] == 0) continue;
    parameter.pf_max_amplitude[i] = 0.0f;
    parameter.pf_trace_scale[i] = 1.0f;
    // The header interval is in microseconds and the slope is wanted per second: 500 becomes
    // 0.0005 s.
    const float dt = headers[i].f_sampling / 1.0e6f;
    if (!(dt > 0.0f)) continue;
    float* x = rows[i];
    DifferentiateSamples(x, n, dt);
    MaxAbsAmplitudes(1, parameter.pf_max_amplitude + i, rows + i, n);
  }
  // The overall maximum is that of the traces as they are now: traces left
  // out keep theirs, and the maxima of before do not count.
  JoinMaxAmplitudes(count);
  return 1;
}

int CMarlock95Functions::WriteDurationFile() {
  const CTraceStore& s = g_TraceStore;
  const int count = std::min({parameter.i_number_of_traces, s.nMaxTraces, parameter.i_capacity});
  CResultFile file(ResultFolderOfShownFile(), "Duration.dat", "w");  // never over a file that is there
  std::FILE* f = file.get();
  if (!f) return -1;
  for (int i = 0; i < count; ++i) {
    CHeader h = s.pHeaders[i];
    // The length is clamped in a local copy of the header, so the table never alters the stored
    // one.
    h.i_samples = std::clamp(h.i_samples, 0, s.nMaxSamples);
    std::fprintf(f, "%d %f %f %f \n", i, CmToMetres<double>(h.i_receiver), CmToMetres<double>(h.i_source),
                 static_cast<double>(CSeg2File::SignalDuration(h, 0.5f, s.ppData[i])));
  }
  file.Close();
  return count;
}

int CMarlock95Functions::ApplyTaperWindow(float* samples, float dt, int count, float start, float length,
                                          float frontTaper, float backTaper) {
  if (!(dt > 0.0f)) return 0;
  auto index = [dt](float t) {
    // Truncates towards zero. The limits are the largest float magnitude below 2^31, which keeps
    // the conversion to int defined for extreme times or tiny intervals.
    return static_cast<int>(std::clamp(static_cast<double>(t / dt), -2147483520.0, 2147483520.0));
  };
  const int r = index(start - frontTaper);
  const int o = index(start);
  const int t = index(start + length);
  const int e = index(start + length + backTaper);
  // Zero before r, rising from r to o, unchanged from o to t, falling from t to e, zero from e on.
  // With dt 0.5, start 10, length 20 and both tapers 5, the indices are 10, 20, 60 and 70, so
  // samples 15 and 65 are halved. A taper of zero length cannot divide by zero, since no index
  // then reaches its branch.
  for (int i = 0; i < count; ++i) {
    if (i < r || i >= e)
      samples[i] = 0.0f;
    else if (i < o)
      samples[i] *= static_cast<float>(i - r) / static_cast<float>(o - r);
    else if (i >= t)
      samples[i] *= static_cast<float>(e - i) / static_cast<float>(e - t);
  }
  // The end index is not limited to count, so it may lie beyond the samples; 0 is also the answer
  // to an invalid interval.
  return e;
}

int CMarlock95Functions::BandPassCosineTaper(int count, float** rows, CHeader* headers, float lowCut, float highCut) {
  // The rows are the caller's: each holds its header's sample count.
  int longest = 1;
  for (int i = 0; i < count; ++i) longest = std::max(longest, headers[i].i_samples);
  // One transform length, taken from the longest row, serves all rows, so the response can be
  // shared between them.
  const int nfft = NextPowerOfTwo(longest, 1);
  std::vector<double> response(static_cast<std::size_t>(nfft / 2) + 1);
  CResponseFilter filter;
  float responseDt = -1.0f;
  for (int i = 0; i < count; ++i) {
    const float dt = headers[i].f_sampling / 1000.0f;
    if (!(dt > 0.0f)) continue;
    // The response depends on the interval and is rebuilt only when that changes from the previous
    // usable trace. The starting value of -1 matches no valid interval, so the first one always
    // builds it.
    if (dt != responseDt) {
      if (CBpf::MakeCosineTaperResponse(nfft / 2 + 1, dt, lowCut, highCut, response.data()) == 0) return 0;
      filter.SetResponse(response.data(), nfft);
      responseDt = dt;
    }
    filter.Filter(rows[i], std::max(headers[i].i_samples, 0));
  }
  return 1;
}

int CMarlock95Functions::AlignTracesByCorrelation(int count, int refIndex, int n, float** reference, float** rows) {
  if (n < 1 || refIndex < 0 || refIndex >= count) return 1;
  std::vector<double> a(static_cast<std::size_t>(n)), b(a.size()), c(a.size());
  for (int j = 0; j < n; ++j) {
    a[j] = reference[refIndex][j];
    b[j] = rows[refIndex][j];
  }
  CorrelateCircular(a.data(), b.data(), c.data(), n);
  int lag = 0;
  double best = 0.0;
  for (int i = 0; i < n; ++i)
    if (std::fabs(c[i]) > best) {
      best = std::fabs(c[i]);
      lag = i;
    }
  // In a circular correlation the upper half of the indices stands for negative lags: with n = 8,
  // a peak at index 6 means -2.
  if (lag > n / 2) lag -= n;
  if (lag == 0) return 1;
  std::vector<float> old(static_cast<std::size_t>(n));
  for (int k = 0; k < count; ++k) {
    std::copy_n(rows[k], n, old.begin());
    // All rows move by the lag found on the reference trace, so their relative times are kept. A
    // lag of 3 brings old sample 3 to index 0, and positions with no source sample become zero.
    for (int j = 0; j < n; ++j) rows[k][j] = j + lag >= 0 && j + lag < n ? old[j + lag] : 0.0f;
  }
  return 1;
}
