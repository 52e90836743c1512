// The fine colour contour plot on a screen is painted as one image at the
// screen's pixels; it shows what the cells' band polygons show, with and
// without contour lines, across the traces and down the time axis.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cmath>
#include <memory>

#include "app/view.h"
#include "app/view_state.h"
#include "core/settings_section.h"
#include "core/store/trace_store.h"
#include "display/commands/display_commands_ids.h"
#include "display/display_state.h"
#include "gui/qt_canvas.h"
#include "support/scripted_ui.h"
#include "support/temp_home.h"

namespace {

// The Qt canvas as a canvas that wants every point: the cells go as polygons.
class EveryPointQtCanvas : public gui::QtCanvas {
 public:
  using gui::QtCanvas::QtCanvas;
  bool WantsEveryPoint() const override { return true; }
};

struct Comparison {
  int pixels = 0;      // pixels either paint coloured
  int differ = 0;      // of them, coloured otherwise by the two paints
  int offEdge = 0;     // of those, not next to a change of colour in the polygons' picture
  int blackImage = 0, blackPolygons = 0;
};

bool Black(QRgb c) { return qRed(c) < 40 && qGreen(c) < 40 && qBlue(c) < 40; }

Comparison Compare(const QImage& image, const QImage& polygons) {
  Comparison c;
  const QRgb white = qRgb(255, 255, 255);
  for (int y = 2; y + 2 < image.height(); ++y)
    for (int x = 2; x + 2 < image.width(); ++x) {
      const QRgb a = image.pixel(x, y), b = polygons.pixel(x, y);
      if (a == white && b == white) continue;
      ++c.pixels;
      c.blackImage += Black(a);
      c.blackPolygons += Black(b);
      if (a == b) continue;
      ++c.differ;
      bool edge = false;
      for (int dy = -2; dy <= 2 && !edge; ++dy)
        for (int dx = -2; dx <= 2 && !edge; ++dx)
          if (polygons.pixel(x + dx, y + dy) != b) edge = true;
      c.offEdge += !edge;
    }
  return c;
}

}  // namespace

TEST(ContourImage, TheScreenImageShowsWhatTheCellPolygonsShow) {
  testsupport::TempHome home;
  platform::ScopedScriptedUi ui;
  {
    CSettingsSection settings;
    settings.PutInt("MAXTRACES", 32);
    settings.PutInt("MAX_SAMPLE", 1024);
  }
  auto view = std::make_unique<CMarlock95View>(nullptr);
  view->m_bFitRequest = 0;
  XORG_0 = YORG_0 = 300;
  g_iFirstTrace = g_iFirstSample = 0;
  g_nDisplayMode = kDisplayTraces;
  g_nMouseMode = kMouseNone;
  // 24 traces 2 m apart, 160 samples of 1 ms: a smooth field that crosses
  // many bands both ways.
  const int n = 24, ns = 160;
  for (int t = 0; t < n; ++t) {
    CHeader& h = g_TraceStore.pHeaders[t];
    h = CHeader{};
    h.i_receiver = t * 200;
    h.i_component = 1;
    h.f_sampling = 1000.0f;
    h.i_samples = ns;
    for (int j = 0; j < ns; ++j)
      g_TraceStore.ppData[t][j] = static_cast<float>(std::sin(0.045 * j + 0.2 * t) * std::cos(0.13 * t - 0.01 * j));
    parameter.pf_max_amplitude[t] = 1.0f;
    parameter.pf_trace_scale[t] = 1.0f;
  }
  parameter.i_number_of_traces = parameter.i_traces_shown = n;
  parameter.i_max_samples = parameter.i_samples_shown = ns;
  parameter.f_sampling_ms = 1.0f;
  parameter.f_time_start = 0.0f;
  parameter.f_time_end = static_cast<float>(ns);
  parameter.b_fixed_range = 0;
  parameter.i_data_kind = parameter.i_data_domain = kDomainTime;
  parameter.i_normalize = 1;
  parameter.f_max_amplitude = 1.0f;
  parameter.hscale = 5.0f;      // 800 units for 160 ms
  parameter.plotscale = 20.0f;  // 40 units a trace
  parameter.vscale = 0.012f;    // the samples (gain 1000) reach +-12, over every band
  view->bBitMap = 0;

  for (const int direction : {kPlotDirectionHorizontal, kPlotDirectionVertical})
    for (const int command : {ID_PLOT_FINE_COLOR_CONTOUR, ID_PLOT_FINE_CONTOUR_LINES}) {
      SCOPED_TRACE(std::to_string(command) + (direction == kPlotDirectionVertical ? " transposed" : ""));
      parameter.i_plot_direction = direction;
      parameter.StoreDisplaySet(0);
      view->m_commands.Execute(command);
      ASSERT_EQ(contour.i_plot_kind, 1);
      QImage image(900, 900, QImage::Format_ARGB32_Premultiplied), polygons = image;
      image.fill(Qt::white);
      polygons.fill(Qt::white);
      {
        gui::QtCanvas canvas(image, 96, 96);
        view->OnDraw(canvas);
        EveryPointQtCanvas every(polygons, 96, 96);
        view->OnDraw(every);
      }
      const Comparison c = Compare(image, polygons);
      std::printf("%d pixels, %d differ (%d away from a change of colour), black %d / %d\n", c.pixels, c.differ,
                  c.offEdge, c.blackImage, c.blackPolygons);
      ASSERT_GT(c.pixels, 50000);
      // The bands lie where the polygons put them, give or take a pixel at
      // their edges (a line drawn where the band changes to the next pixel
      // right or down is a pixel wider across a slanting edge than a line
      // drawn between the cell edges' crossings).
      const bool lines = command == ID_PLOT_FINE_CONTOUR_LINES;
      EXPECT_LT(c.differ, c.pixels / (lines ? 3 : 8));
      EXPECT_LT(c.offEdge, c.pixels / 1000) << "differences only along the bands' edges";
      if (lines) {
        EXPECT_GT(c.blackImage, c.pixels / 100) << "contour lines";
        EXPECT_NEAR(c.blackImage, c.blackPolygons, 0.5 * c.blackPolygons);
      } else {
        EXPECT_EQ(c.blackImage, c.blackPolygons) << "no lines: the axes alone are black";
      }
    }
  // Wiggles across the view again, as the program starts.
  view->m_commands.Execute(ID_PLOT_WIGGLE);
  parameter.i_plot_direction = kPlotDirectionHorizontal;
  view.reset();
}
