// The trace display painted through the real Qt canvas onto an image: the
// traces and the axis frame land on the pixels their logical positions
// give.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <memory>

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

bool IsDark(const QImage& image, int x, int y) {
  if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return false;
  return QColor(image.pixel(x, y)).lightness() < 128;
}

// Any dark pixel within `radius` pixels of (x, y).
bool DarkNear(const QImage& image, int x, int y, int radius = 1) {
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx)
      if (IsDark(image, x + dx, y + dy)) return true;
  return false;
}

}  // namespace

TEST(DisplayRender, TracesAndAxisFrameLandOnTheirPixels) {
  testsupport::TempHome home;
  platform::ScopedScriptedUi ui;
  {
    CSettingsSection settings;
    settings.PutInt("MAXTRACES", 16);
    settings.PutInt("MAX_SAMPLE", 1024);
  }
  auto view = std::make_unique<CMarlock95View>(nullptr);
  view->m_bFitRequest = 0;
  XORG_0 = YORG_0 = 300;
  g_iFirstTrace = g_iFirstSample = 0;
  g_nDisplayMode = kDisplayTraces;
  g_nMouseMode = kMouseNone;
  contour.i_plot_kind = -3;

  // Three traces 10 m apart, 100 samples of 1 ms: silent, with one spike of
  // 1.0 at sample 50 on trace 1.
  const int n = 3, ns = 100;
  for (int t = 0; t < n; ++t) {
    CHeader& h = g_TraceStore.pHeaders[t];
    h = CHeader{};
    h.i_receiver = t * 1000;
    h.i_component = 1;
    h.f_sampling = 1000.0f;
    h.i_samples = ns;
    for (int j = 0; j < ns; ++j) g_TraceStore.ppData[t][j] = (t == 1 && j == 50) ? 1.0f : 0.0f;
    parameter.pf_max_amplitude[t] = 1.0f;
    parameter.pf_trace_scale[t] = 1.0f;
  }
  parameter.i_number_of_traces = parameter.i_traces_shown = n;
  parameter.i_max_samples = parameter.i_samples_shown = ns;
  parameter.f_sampling_ms = 1.0f;
  parameter.f_time_start = 0.0f;
  parameter.f_time_end = 100.0f;
  parameter.b_fixed_range = 0;
  parameter.i_data_kind = parameter.i_data_domain = kDomainTime;
  parameter.i_plot_direction = kPlotDirectionHorizontal;
  parameter.i_normalize = 0;
  parameter.hscale = 10.0f;     // 1000 units (100 mm) for 100 ms
  parameter.plotscale = 20.0f;  // 200 units per 10 m
  parameter.vscale = 0.1f;      // the spike deflects 100 units
  parameter.i_plot_mode = 0;
  parameter.StoreDisplaySet(0);

  QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  {
    gui::QtCanvas canvas(image, 96, 96);
    view->OnDraw(canvas);
  }
  gui::QtCanvas mapper(image, 96, 96);
  auto px = [&](int x, int y) { return QPoint(mapper.DeviceX(x), mapper.DeviceY(y)); };

  // Frame: the top line of the distance axis at 300 units down, from the
  // time origin to the end of the time axis (100 ms at 10 units/ms).
  const QPoint frameTop = px(800, -300);
  EXPECT_TRUE(DarkNear(image, frameTop.x(), frameTop.y()));
  const QPoint frameLeft = px(300, -600);
  EXPECT_TRUE(DarkNear(image, frameLeft.x(), frameLeft.y()));

  // Trace 0 lies on its baseline (0 m, axis start -5 m: 400 units down).
  const QPoint flat = px(550, -400);
  EXPECT_TRUE(DarkNear(image, flat.x(), flat.y()));
  // Between the traces nothing is drawn.
  const QPoint gap = px(550, -500);
  EXPECT_FALSE(DarkNear(image, gap.x(), gap.y(), 2));
  // The spike of trace 1 (baseline 600) reaches 100 units up at 50 ms.
  const QPoint spike = px(300 + 500, -(600 - 100));
  EXPECT_TRUE(DarkNear(image, spike.x(), spike.y()));
  const QPoint aboveSpike = px(300 + 500, -(600 - 130));
  EXPECT_FALSE(DarkNear(image, aboveSpike.x(), aboveSpike.y(), 1));
  view.reset();
}
