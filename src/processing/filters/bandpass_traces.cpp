// The band-pass body shared by the standard and cosine-taper commands, the
// integration command and the batch band-pass of file lists.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/arrays.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_maxima.h"
#include "core/store/trace_store.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/command_progress.h"
#include "core/commands/marlock95_functions.h"
#include "processing/filters/bandpass_settings.h"
#include "processing/filters/bpf.h"
#include "processing/spectral/response_filter.h"
#include "processing/spectral/spectral_toolbox.h"

CBandPassSettings g_BandPassSettings;

int CMarlock95Functions::BandPassTraces(float** rows, CHeader* headers, float, float, float lowSlope, float highSlope,
                                        int cosineTaper, CBpf*, int selectedOnly, float lowCut, float highCut) {
  const int n = std::clamp(parameter.i_max_samples, 0, g_TraceStore.nMaxSamples);
  const int nfft = NextPowerOfTwo(n, 1);
  const int half = nfft / 2;
  std::vector<double> response(static_cast<std::size_t>(half) + 1);
  // The cosine taper has no pass band whatever the sampling interval.
  if (cosineTaper == 1 && 0.6f * highCut < 1.4f * lowCut) {
    platform::AfxMessageBox("Wrong filter parameters !");
    return 0;
  }
  const int count = std::min({parameter.i_number_of_traces, g_TraceStore.nMaxTraces, parameter.i_capacity});
  CCommandProgress progress(m_pView, count);
  CResponseFilter filter;
  float responseDt = -1.0f;  // the response is rebuilt only when the interval changes
  for (int i = 0; i < count; ++i) {
    if (selectedOnly == 1 && parameter.pi_selected[i] != 1) continue;
    const float dt = headers[i].f_sampling / 1000.0f;
    if (dt != responseDt) {
      if (cosineTaper == 1)
        CBpf::MakeCosineTaperResponse(half + 1, dt, lowCut, highCut, response.data());
      else
        MakeBandPassResponse(half + 1, dt, lowCut, highCut, lowSlope, highSlope, response.data());
      filter.SetResponse(response.data(), nfft);
      responseDt = dt;
    }
    if (nfft > 2048) progress.DrawText(platform::Format(" BPF calculation : trace = %d ", i));
    const int samples = std::clamp(headers[i].i_samples, 0, nfft);
    filter.FilterSingle(rows[i], samples, n);
    MaxAbsAmplitudes(1, parameter.pf_max_amplitude + i, rows + i, n);
    parameter.pf_trace_scale[i] = 1.0f;
    if (!progress.Step()) return -1;
  }
  // Traces left out keep their maxima, and count in the overall one.
  JoinMaxAmplitudes(count);
  return 1;
}
