#include "processing/spectral/spectral_bookkeeping.h"

#include <algorithm>
#include <vector>
#include <cmath>

#include "core/arrays.h"
#include "core/globals.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/trace_store.h"
#include "platform/text.h"
#include "platform/ui.h"

float g_fSingleFrequency = 0.0f;
int g_nTracesBeforeFk = 0;

void RefreshSpectralMaxima(int count, int n, bool imaginary) {
  const CTraceStore& s = g_TraceStore;
  n = std::clamp(n, 0, s.nMaxSamples);
  if (imaginary && !s.ppDataStack) {
    parameter.f_max_amplitude_im = 0.0f;
    imaginary = false;
  }
  std::vector<float> peaks(static_cast<std::size_t>(std::max(count, 0))), peaksIm(imaginary ? peaks.size() : 0);
  for (int i = 0; i < count; ++i) {
    peaks[i] = PeakAbsolute(s.ppData[i], n);
    if (imaginary) peaksIm[i] = PeakAbsolute(s.ppDataStack[i], n);
  }
  SetSpectralMaxima(count, peaks.data(), imaginary ? peaksIm.data() : nullptr);
}

void SetSpectralMaxima(int count, const float* peaks, const float* peaksIm) {
  parameter.f_max_amplitude = 0.0f;
  if (peaksIm) parameter.f_max_amplitude_im = 0.0f;
  for (int i = 0; i < count; ++i) {
    parameter.pf_max_amplitude[i] = peaks[i];
    parameter.f_max_amplitude = std::max(parameter.f_max_amplitude, peaks[i]);
    parameter.pf_trace_scale[i] = 1.0f;
    if (peaksIm) {
      parameter.pf_max_amplitude_im[i] = peaksIm[i];
      parameter.f_max_amplitude_im = std::max(parameter.f_max_amplitude_im, peaksIm[i]);
    }
  }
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
  if (n <= g_TraceStore.nMaxSamples) return true;
  platform::AfxMessageBox(platform::Format(
      Tr("The result has %d values per trace, more than the %d samples a trace can hold (setting MAX_SAMPLE) !",
         "結果は1トレース %d 点で、トレースの容量 %d サンプル(設定 MAX_SAMPLE)を超えます！"),
      n, g_TraceStore.nMaxSamples));
  return false;
}
