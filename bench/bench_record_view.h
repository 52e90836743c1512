#pragma once
// What the paint benchmarks share: a canvas that only counts what it is
// given, and the program's view over a record of seismic-looking traces (a
// decaying wavelet arriving later with distance, over a little noise) that
// fills a picture of a given size, with its settings in a temporary home.
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "core/settings_section.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/trace_store.h"
#include "platform/canvas.h"

class NullCanvas : public platform::Canvas {
 public:
  NullCanvas(int width, int height) : m_width(width), m_height(height) {}
  void LineTo(int x, int y) override {
    m_pos = {x, y};
    ++calls;
  }
  void Polyline(const platform::Point*, int n) override { points += n; }
  void Polygon(const platform::Point*, int n) override { points += n; }
  void Rectangle(int, int, int, int) override { ++calls; }
  void Ellipse(int, int, int, int) override { ++calls; }
  void FillSolidRect(const platform::Rect&, platform::Color) override { ++calls; }
  void SetPixel(int, int, platform::Color) override { ++calls; }
  void TextOut(int, int, const std::string&) override { ++calls; }
  platform::Size GetTextExtent(const std::string& t) override { return {static_cast<int>(t.size()) * 20, 40}; }
  void StretchImage(const platform::Image& image, int, int, int, int) override {
    ++calls;
    pixels += static_cast<long long>(image.pixels.size());
  }
  platform::Rect ClipBox() const override {
    return {0, 0, platform::DeviceToLogical(m_width, 96), -platform::DeviceToLogical(m_height, 96)};
  }
  long long points = 0;
  long long calls = 0;
  long long pixels = 0;

 private:
  int m_width, m_height;
};

struct BenchRecordView {
  BenchRecordView(int traces, int samples, int width, int height) {
    char folder[] = "/tmp/marlock-bench-view-XXXXXX";
    if (mkdtemp(folder)) m_home = folder;
    setenv("MARLOCK_CONFIG_HOME", m_home.c_str(), 1);
    CSettingsSection settings;
    settings.PutInt("MAXTRACES", traces);
    settings.PutInt("MAX_SAMPLE", samples);
    view = std::make_unique<CMarlock95View>(nullptr);
    view->m_bFitRequest = 0;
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
  ~BenchRecordView() {
    view.reset();
    std::error_code ec;
    if (!m_home.empty()) std::filesystem::remove_all(m_home, ec);
  }
  std::unique_ptr<CMarlock95View> view;
  std::string m_home;
};
