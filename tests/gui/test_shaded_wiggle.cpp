// Shaded wiggles on the screen, pixel by pixel: at about one sample per
// pixel the shaded side of the curve is filled solid, as a reference
// drawing of the same curve filled down to its baseline is, with no
// unfilled columns (no comb); the other side stays empty.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "core/globals.h"
#include "core/settings_section.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/store/trace_store.h"
#include "display/display_state.h"
#include "gui/qt_canvas.h"
#include "support/scripted_ui.h"
#include "support/temp_home.h"

namespace {

// The trace is black; the grid lines of the time axis are blue.
bool Dark(const QImage& image, int x, int y) {
  const QColor c(image.pixel(x, y));
  return c.red() < 90 && c.green() < 90 && c.blue() < 90;
}

// One trace of a sine at 1 ms, 0.9 sample per device pixel (hscale in
// logical units per ms at 96 dpi), painted through the Qt canvas.
struct ShadedTrace {
  static constexpr int kSamples = 600;
  static constexpr double kPeriod = 41.0;   // samples
  static constexpr float kHscale = 2.9f;    // 2.9 units = 1.10 px per ms
  static constexpr float kVscale = 0.06f;   // 1000 x 0.06 = 60 units (23 px) at the crest

  static float Sample(int j) { return static_cast<float>(std::sin(2.0 * std::numbers::pi * j / kPeriod)); }

  explicit ShadedTrace(int shading) {
    {
      CSettingsSection settings;
      settings.PutInt("MAXTRACES", 4);
      settings.PutInt("MAX_SAMPLE", 1024);
    }
    view = std::make_unique<CMarlock95View>(nullptr);
    view->m_bFitRequest = 0;
    view->ITriggerPlot = -1;
    XORG_0 = YORG_0 = 300;
    g_iFirstTrace = g_iFirstSample = 0;
    g_nDisplayMode = kDisplayTraces;
    g_nMouseMode = kMouseNone;
    g_iClip = 1;
    contour.i_plot_kind = -3;
    CHeader& h = g_TraceStore.pHeaders[0];
    h = CHeader{};
    h.i_receiver = 0;
    h.i_component = 1;
    h.f_sampling = 1000.0f;
    h.i_samples = kSamples;
    for (int j = 0; j < kSamples; ++j) g_TraceStore.ppData[0][j] = Sample(j);
    parameter.pf_max_amplitude[0] = 1.0f;
    parameter.pf_trace_scale[0] = 1.0f;
    parameter.i_number_of_traces = parameter.i_traces_shown = 1;
    parameter.i_max_samples = parameter.i_samples_shown = kSamples;
    parameter.f_sampling_ms = 1.0f;
    parameter.f_time_start = 0.0f;
    parameter.f_time_end = kSamples;
    parameter.b_fixed_range = 0;
    parameter.i_data_kind = parameter.i_data_domain = kDomainTime;
    parameter.i_plot_direction = kPlotDirectionHorizontal;
    parameter.i_normalize = 0;
    parameter.hscale = kHscale;
    parameter.plotscale = 20.0f;
    parameter.vscale = kVscale;
    parameter.i_plot_mode = shading;
    parameter.StoreDisplaySet(0);

    image = QImage(1000, 500, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    gui::QtCanvas canvas(image, 96, 96);
    view->OnDraw(canvas);
  }
  ~ShadedTrace() { view.reset(); }

  testsupport::TempHome home;
  platform::ScopedScriptedUi ui;
  std::unique_ptr<CMarlock95View> view;
  QImage image;
};

}  // namespace

TEST(ShadedWiggle, LobesAreFilledSolidAsTheReferenceIsPixelByPixel) {
  for (int shading : {1, -1}) {
    SCOPED_TRACE(shading);
    ShadedTrace trace(shading);
    const QImage& image = trace.image;
    gui::QtCanvas mapper(const_cast<QImage&>(image), 96, 96);
    // Where the plot put the trace: its baseline is the distance axis's
    // start (one tick before receiver 0) below the origin.
    const int b = static_cast<int>((0.0f - g_fDistanceAxisStart) * parameter.plotscale) + YORG_0;
    const int baselineY = mapper.DeviceY(-b);
    const int T = XORG_0;

    // The reference: the curve through the sample points, and the area
    // between it and the baseline filled on the shaded side only.
    QPainterPath curve;
    QPolygonF line;
    for (int j = 0; j < ShadedTrace::kSamples; ++j) {
      const int x = T + static_cast<int>(j * ShadedTrace::kHscale);
      const float a = -ShadedTrace::Sample(j) * 1000.0f * ShadedTrace::kVscale;
      const QPointF p(mapper.DeviceX(x), mapper.DeviceY(-(b + static_cast<int>(a))));
      if (j == 0) curve.moveTo(p.x(), baselineY);
      curve.lineTo(p);
      line << p;
    }
    const double lastX = curve.currentPosition().x();
    curve.lineTo(lastX, baselineY);
    curve.closeSubpath();
    const double left = mapper.DeviceX(T), right = lastX;
    // Positive samples deflect up (towards smaller device y).
    const QRectF shadedSide = shading == 1 ? QRectF(left, 0, right - left, baselineY)
                                           : QRectF(left, baselineY, right - left, image.height() - baselineY);
    QPainterPath region;
    region.addRect(shadedSide);
    QImage reference(image.size(), QImage::Format_ARGB32_Premultiplied);
    reference.fill(Qt::white);
    {
      QPainter p(&reference);
      p.fillPath(curve.intersected(region), Qt::black);
      p.setPen(QPen(Qt::black, 0));
      p.drawPolyline(line);
    }

    // Pixel by pixel, away from the edges of the reference (where one pixel
    // of rounding is allowed), the drawing matches the reference: filled
    // inside the lobes, empty outside.
    int compared = 0, wrong = 0, filledColumnsWithGaps = 0;
    const int x0 = static_cast<int>(left) + 2, x1 = static_cast<int>(right) - 2;
    for (int x = x0; x <= x1; ++x) {
      bool gap = false;
      for (int y = baselineY - 30; y <= baselineY + 30; ++y) {  // within the frame
        bool uniform = true;
        const bool r = Dark(reference, x, y);
        for (int dy = -1; dy <= 1 && uniform; ++dy)
          for (int dx = -1; dx <= 1 && uniform; ++dx) uniform = Dark(reference, x + dx, y + dy) == r;
        if (!uniform) continue;
        ++compared;
        if (Dark(image, x, y) != r) {
          ++wrong;
          if (r) gap = true;
        }
      }
      if (gap) ++filledColumnsWithGaps;
    }
    EXPECT_GT(compared, 15000);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(filledColumnsWithGaps, 0);
  }
}
