#pragma once
// What the paint benchmarks share: a canvas that only counts what it is
// given (support/null_canvas.h), and the program's view
// (support/standalone_view.h) over a record of seismic-looking traces (a
// decaying wavelet arriving later with distance, over a little noise) that
// fills a picture of a given size.
#include <algorithm>
#include <cmath>

#include "bench_store.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/store/trace_store.h"
#include "platform/drawing/canvas.h"
#include "support/null_canvas.h"
#include "support/standalone_view.h"

struct BenchRecordView : StandaloneView {
  BenchRecordView(int traces, int samples, int width, int height)
      : StandaloneView(ProgramTraces(traces, samples), ProgramSamples(samples)) {
    unsigned seed = 12345;
    for (int t = 0; t < traces; ++t) {
      CHeader& h = g_TraceStore.pHeaders[t];
      h.i_channel = t + 1;
      h.i_receiver = t * 100;
      h.i_source = -100;
      h.f_sampling = 250.0f;
      h.i_samples = samples;
      float maximum = 0.0f;
      const int arrival = 400 + t * 60;
      for (int j = 0; j < samples; ++j) {
        seed = seed * 1103515245u + 12345u;
        float v = ((seed >> 16) % 2001 - 1000) * 0.0005f;
        if (j >= arrival) {
          const float s = (j - arrival) * 0.25f;
          v += std::exp(-s / 60.0f) * std::sin(s * 0.3f);
        }
        g_TraceStore.ppData[t][j] = v;
        maximum = std::max(maximum, std::fabs(v));
      }
      parameter.pf_max_amplitude[t] = maximum;
      parameter.pf_trace_scale[t] = 1.0f;
    }
    parameter.i_number_of_traces = traces;
    parameter.i_traces_shown = traces;
    parameter.i_max_samples = samples;
    parameter.i_samples_shown = samples;
    parameter.f_sampling_ms = 0.25f;
    parameter.f_time_end = samples * 0.25f;
    // The record fills the picture: all of its time across, all traces down.
    parameter.hscale = (platform::DeviceToLogical(width, 96) - 500.0f) / parameter.f_time_end;
    parameter.plotscale = (platform::DeviceToLogical(height, 96) - 600.0f) / (traces - 1.0f);
  }
};
