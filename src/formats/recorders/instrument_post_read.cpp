/*
 * Makes traces that a reader has already put into the global store the current record. Peaks are
 * measured first, then headers are written in the chosen style, then the displayed extents are
 * set, and finally all of it goes to InstallRecord and the view is redrawn.
 */
#include "formats/recorders/instrument_post_read.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/view.h"
#include "app/view_loading.h"
#include "core/file_type.h"
#include "core/arrays.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_maxima.h"
#include "core/store/trace_store.h"
#include "platform/paths.h"
#include "platform/text.h"

std::string InstrumentReadText(int traces, float samplingMs, int samples) {
  return platform::Format(" Number of trace = %d \n Sampling time = %f \n Number of sample = %d ", traces,
                          static_cast<double>(samplingMs), samples);
}

void CMarlock95View::InstallInstrumentTraces(int n, int m, float intervalMs, int style, const CRecordScales* scales,
                                             const std::string& file, int component) {
  CTraceStore& s = g_TraceStore;
  if (!s.ppData || !s.pHeaders) return;
  // Counts are held to the store's capacity, since they index its rows and headers below.
  n = std::clamp(n, 0, s.nMaxTraces);
  m = std::clamp(m, 0, s.nMaxSamples);

  parameter.f_sampling_ms = intervalMs;
  parameter.i_max_samples = m;
  std::vector<float> peaks(static_cast<std::size_t>(n));
  MaxAbsAmplitudes(n, peaks.data(), s.ppData, m);

  for (int i = 0; i < n; ++i) {
    CHeader& h = s.pHeaders[i];
    h.i_source = 0;
    h.i_gain = 1;
    if (style == kHeaderStyleC) {
      h.i_channel = i + 1;
      h.i_receiver = i * 400;
      h.i_component = 1;
      continue;
    }
    h.i_channel = style == kHeaderStyleA ? 1 : i + 1;
    h.i_receiver = (i + 1) * 100;
    h.i_component = style == kHeaderStyleA ? component : 1;
    h.f_delay = style == kHeaderStyleA ? 0.0f : 1.0f;
    // Milliseconds to microseconds: 0.5 becomes 500.
    h.f_sampling = intervalMs * 1000.0f;
    h.i_samples = m;
  }

  if (n < 1) {
    parameter.f_first_receiver = 0.0f;
    parameter.f_last_receiver = 0.0f;
  } else if (style == kHeaderStyleC) {
    parameter.f_first_receiver = 0.0f;
    // The extents are the receiver positions in metres: 400 cm steps from 0 put the last of 24
    // traces at 92. The other styles run from 1 to n.
    parameter.f_last_receiver = (n - 1) * 4.0f;
  } else {
    parameter.f_first_receiver = 1.0f;
    parameter.f_last_receiver = static_cast<float>(n);
  }
  parameter.i_samples_shown = m;
  parameter.i_traces_shown = n;
  parameter.f_time_start = 0.0f;
  parameter.f_time_end = m * intervalMs;
  CNewRecord record;
  record.count = n;
  // Points into the local vector, which must therefore outlive the InstallRecord call.
  record.peaks = peaks.data();
  record.title = platform::FileNameOf(file);
  record.path = file;
  record.fileType = kFileOtherFormat;
  // Without scales from the caller, the defaults of CNewRecord stay.
  if (scales) record.scales = *scales;
  InstallRecord(record);
  Invalidate();
}
