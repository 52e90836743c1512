#pragma once
// A view built the way the program builds it (settings in a temporary home,
// a scripted user), a small trace store and helpers that fill it with a
// record of known samples, for the tests of the trace display.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/settings_section.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/store/trace_store.h"
#include "display/display_hooks.h"
#include "display/commands/display_commands_ids.h"
#include "display/display_state.h"
#include "support/recording_canvas.h"
#include "support/scripted_ui.h"
#include "support/temp_home.h"

class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CSettingsSection settings;
    settings.PutInt("MAXTRACES", 64);
    settings.PutInt("MAX_SAMPLE", 4096);
    view = std::make_unique<CMarlock95View>(nullptr);
    ResetDisplayGlobals();
    view->m_bFitRequest = 0;
  }
  void TearDown() override {
    g_DisplayHooks = CDisplayHooks{};
    view.reset();
  }

  static void ResetDisplayGlobals() {
    XORG_0 = 300;
    YORG_0 = 300;
    g_iFirstTrace = 0;
    g_iFirstSample = 0;
    g_iClip = 1;
    g_nMouseMode = kMouseNone;
    g_nDisplayMode = kDisplayTraces;
    g_bLongUnits = 0;
    g_bNanoseconds = 0;
    g_bInverseTimeLabels = 0;
    g_bTimeDecimals = 0;
    g_bDistanceDecimals = 0;
    g_bOnScreen = 1;
    g_bExporting = 0;
    g_iLanguage = 0;
    g_bAcquisitionMode = 0;
    g_csUnit = "m";
    parameter.cs_data_title.clear();
    parameter.cs_data_title2.clear();
    i_color = 1;
    contour.i_plot_kind = -3;
  }

  // n traces of ns samples, receivers `spacing` cm apart from 0, sampling
  // interval `sampling` microseconds, sample j of trace t = value(t, j).
  // Scales: hscale, plotscale, vscale as given (stored as display set 0).
  void LoadRecord(int n, int ns, int spacing, float sampling, const std::function<float(int, int)>& value,
                  float hscale = 1.0f, float plotscale = 20.0f, float vscale = 0.01f, int plotMode = 0) {
    for (int t = 0; t < n; ++t) {
      CHeader& h = g_TraceStore.pHeaders[t];
      h = CHeader{};
      h.i_channel = t + 1;
      h.i_receiver = t * spacing;
      h.f_receiver = static_cast<float>(t * spacing);
      h.i_source = -100;
      h.i_component = 1;
      h.f_sampling = sampling;
      h.i_samples = ns;
      float maximum = 0.0f;
      for (int j = 0; j < ns; ++j) {
        g_TraceStore.ppData[t][j] = value(t, j);
        maximum = std::max(maximum, std::fabs(value(t, j)));
      }
      parameter.pf_max_amplitude[t] = maximum;
      parameter.pf_trace_scale[t] = 1.0f;
      parameter.pf_pick[t] = -0.001f;
      parameter.pi_pick_flag[t] = 1;
      parameter.pi_selected[t] = 0;
    }
    parameter.i_number_of_traces = n;
    parameter.i_traces_shown = n;
    parameter.i_max_samples = ns;
    parameter.i_samples_shown = ns;
    parameter.f_sampling_ms = sampling / 1000.0f;
    parameter.f_time_start = 0.0f;
    parameter.f_time_end = ns * sampling / 1000.0f;
    parameter.f_time_offset = 0.0f;
    parameter.f_first_receiver = 0.0f;
    parameter.f_last_receiver = (n - 1) * spacing / 100.0f;
    parameter.b_fixed_range = 0;
    parameter.i_normalize = 0;
    parameter.i_data_kind = kDataWaveform;
    parameter.i_data_domain = kDomainTime;
    parameter.i_display_variant = 0;
    parameter.i_vertical_axis = 1;
    parameter.i_horizontal_axis = 1;
    parameter.hscale = hscale;
    parameter.plotscale = plotscale;
    parameter.vscale = vscale;
    parameter.i_plot_mode = plotMode;
    parameter.i_plot_direction = kPlotDirectionHorizontal;
    parameter.StoreDisplaySet(0);
  }

  // Data domain of the record in memory; the scales go with it into the
  // display set the paint selects for that domain.
  void SetDomain(int domain) {
    parameter.i_data_domain = domain;
    parameter.StoreDisplaySet(parameter.DisplaySetForData());
  }

  // Paints the view into a recording canvas that sees everything (with
  // every point of the curves, or as a screen is given them).
  platform::RecordingCanvas Paint(bool everyPoint = true) {
    platform::RecordingCanvas dc(platform::Rect{-10000, 10000, 100000, -100000});
    dc.SetEveryPoint(everyPoint);
    view->OnDraw(dc);
    return dc;
  }

  // Paints the view into a recording canvas that shows only `window`, as
  // the screen shows the part of the plot scrolled into view.
  platform::RecordingCanvas PaintWindow(const platform::Rect& window) {
    platform::RecordingCanvas dc(window);
    dc.SetEveryPoint(false);
    view->OnDraw(dc);
    return dc;
  }

  // The block a text covers (y up), from where and in what font it was
  // drawn: plain, or turned a quarter clockwise (reading downward, the cell
  // left of its point) or anticlockwise (reading upward, right of it).
  static platform::Rect TextBlock(const platform::CanvasCall& c) {
    platform::RecordingCanvas measure;
    measure.SelectFont(c.font);
    const platform::Size e = measure.GetTextExtent(c.text);
    const platform::Point p = c.points.at(0);
    if (c.font.escapement == -900) return {p.x - e.cy, p.y, p.x, p.y - e.cx};
    if (c.font.escapement == 900) return {p.x, p.y + e.cx, p.x + e.cy, p.y};
    return {p.x, p.y, p.x + e.cx, p.y - e.cy};
  }

  // The user enlarges the scales until the plot is more than three windows
  // of w x h wide and high (the vertical one also for width, as the model
  // plot has one scale for both axes); then, with the window scrolled to the
  // plot's top-left corner, its middle and its bottom-right corner, each of
  // the titles is drawn whole inside the window.
  void ExpectTitlesInEveryScrolledWindow(const std::vector<std::string>& titles, int w = 3400, int h = 1600) {
    for (int k = 0; k < 30 && (view->m_nPlotRight < 3 * w || view->m_nPlotBottom < 3 * h); ++k) {
      if (view->m_nPlotRight < 3 * w) view->m_commands.Execute(ID_ENLARGE_HORIZONTAL_SCALE);
      view->m_commands.Execute(ID_ENLARGE_VERTICAL_SCALE);
      Paint(false);
    }
    ASSERT_GE(view->m_nPlotRight, 3 * w);
    ASSERT_GE(view->m_nPlotBottom, 3 * h);
    const int right = view->m_nPlotRight, bottom = view->m_nPlotBottom;
    const platform::Point scrolls[] = {{0, 0}, {(right - w) / 2, (bottom - h) / 2}, {right - w, bottom - h}};
    for (const platform::Point& s : scrolls) {
      SCOPED_TRACE(testing::Message() << "window at " << s.x << ", " << s.y);
      const platform::Rect window{s.x, -s.y, s.x + w, -s.y - h};
      const platform::RecordingCanvas dc = PaintWindow(window);
      for (const std::string& title : titles) {
        const platform::CanvasCall* c = dc.FindText(title);
        ASSERT_NE(c, nullptr) << title;
        const platform::Rect b = TextBlock(*c);
        EXPECT_TRUE(b.left >= window.left && b.right <= window.right && b.top <= window.top &&
                    b.bottom >= window.bottom)
            << title << " at " << b.left << ", " << b.top << " - " << b.right << ", " << b.bottom;
      }
    }
  }

  // Polylines drawn with a pen of the given colour.
  static std::vector<platform::CanvasCall> PolylinesOf(const platform::RecordingCanvas& dc, platform::Color color) {
    std::vector<platform::CanvasCall> out;
    for (const auto& c : dc.CallsOf(platform::CanvasCall::Polyline))
      if (c.pen.color == color) out.push_back(c);
    return out;
  }

  testsupport::TempHome home;
  platform::ScopedScriptedUi ui;
  std::unique_ptr<CMarlock95View> view;
};
