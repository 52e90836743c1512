/*
 * Brings the display parameters and trace headers into step with rows that a transform has
 * replaced. The maxima come either from a scan of the rows or from peaks the caller gathered while
 * writing them, and both ways then reset the trace scales, the shown trace count and the start
 * time. ResultFitsRows changes no data, so a caller has to ask it before writing n values per row.
 */
#include "processing/spectral/spectral_bookkeeping.h"

#include <algorithm>
#include <vector>
#include <cmath>

#include "core/arrays.h"
#include "core/globals.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_maxima.h"
#include "core/store/trace_store.h"
#include "platform/text.h"
#include "platform/ui.h"

int g_nTracesBeforeFk = 0;

void RefreshSpectralMaxima(int count, int n, bool imaginary) {
  RefreshMaxAmplitudes(count, n);
  if (imaginary) RefreshImaginaryMaxAmplitudes(count, n);
  ResetTraceScales(count);
  parameter.i_traces_shown = count;
  parameter.f_time_start = 0.0f;
}

void SetSpectralMaxima(int count, const float* peaks, const float* peaksIm) {
  // A negative count copies nothing. Without peaksIm the imaginary maxima keep their earlier
  // values.
  std::copy_n(peaks, std::max(count, 0), parameter.pf_max_amplitude);
  JoinMaxAmplitudes(count);
  if (peaksIm) {
    std::copy_n(peaksIm, std::max(count, 0), parameter.pf_max_amplitude_im);
    parameter.f_max_amplitude_im = LargestOf(peaksIm, count);
  }
  ResetTraceScales(count);
  parameter.i_traces_shown = count;
  parameter.f_time_start = 0.0f;
}

void SetResultHeaders(int count, int samples, float intervalUs) {
  for (int i = 0; i < count; ++i) {
    g_TraceStore.pHeaders[i].i_samples = samples;
    g_TraceStore.pHeaders[i].f_sampling = intervalUs;
  }
}

void LowerShownSamples(int n) { parameter.i_samples_shown = std::min(parameter.i_samples_shown, n); }

bool ResultFitsRows(int n) {
  // A result exactly as long as the row capacity still fits.
  if (n <= g_TraceStore.nMaxSamples) return true;
  platform::AfxMessageBox(platform::Format(
      Tr("The result has %d values per trace, more than the %d samples a trace can hold (setting MAX_SAMPLE) !",
         "結果は1トレース %d 点で、トレースの容量 %d サンプル(設定 MAX_SAMPLE)を超えます！"),
      n, g_TraceStore.nMaxSamples));
  return false;
}
