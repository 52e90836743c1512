// Wiggle plots: where the curves of a tiny record go in both plot
// directions, shading strokes, clipping, and that painting leaves the data
// as it was.
#include <algorithm>
#include <cstring>
#include <limits>

#include "display/plots/plot_geometry.h"
#include "display_fixture.h"

using platform::CanvasCall;
using platform::Point;
using platform::Rgb;

namespace {

const float kWiggleSamples[8] = {0.0f, 1.0f, -1.0f, 0.5f, -0.5f, 0.0f, 1.0f, 0.0f};
float Sample(int, int j) { return kWiggleSamples[j]; }

// Baseline of trace t: receivers 10 m apart, axis start -5 m, 20 units/m, origin 300.
int Baseline(int t) { return 400 + 200 * t; }

}  // namespace

class WiggleTest : public DisplayTest {};

TEST_F(WiggleTest, CurvesSitAtHeaderPositionsTimesScaleInBothDirections) {
  for (int direction : {kPlotDirectionHorizontal, kPlotDirectionVertical}) {
    SCOPED_TRACE(direction);
    LoadRecord(3, 8, 1000, 1000.0f, Sample);
    parameter.i_plot_direction = direction;
    const auto dc = Paint();
    const auto traces = PolylinesOf(dc, Rgb(0, 0, 0));
    ASSERT_EQ(traces.size(), 3u);
    EXPECT_FLOAT_EQ(g_fDistanceAxisStart, -5.0f);
    for (int t = 0; t < 3; ++t) {
      ASSERT_EQ(traces[t].points.size(), 8u);
      for (int j = 0; j < 8; ++j) {
        // Gain 1000 / maximum, vscale 0.01: a positive sample deflects towards
        // smaller distance by 10 units per unit of amplitude.
        const int deflected = Baseline(t) + static_cast<int>(-kWiggleSamples[j] * 10.0f);
        const Point expected =
            direction == kPlotDirectionHorizontal ? Point{300 + j, -deflected} : Point{deflected, -(300 + j)};
        EXPECT_EQ(traces[t].points[j], expected) << "trace " << t << " sample " << j;
      }
    }
  }
}

TEST_F(WiggleTest, ShadingAddsStrokesToTheBaselineOnlyOnItsSide) {
  struct Case {
    int mode;
    std::vector<int> strokeSamples;  // samples that return to the baseline
  };
  for (const Case& c : {Case{1, {1, 3, 6}}, Case{-1, {2, 4}}}) {
    SCOPED_TRACE(c.mode);
    // 10 units per sample: every sample has its own pixel column.
    LoadRecord(1, 8, 1000, 1000.0f, Sample, 10.0f, 20.0f, 0.01f, c.mode);
    const auto traces = PolylinesOf(Paint(), Rgb(0, 0, 0));
    ASSERT_EQ(traces.size(), 1u);
    const auto& p = traces[0].points;
    ASSERT_EQ(p.size(), 8u + 2u * c.strokeSamples.size());
    std::size_t k = 0;
    for (int j = 0; j < 8; ++j) {
      const Point curve{300 + 10 * j, -(Baseline(0) + static_cast<int>(-kWiggleSamples[j] * 10.0f))};
      EXPECT_EQ(p[k++], curve);
      if (std::find(c.strokeSamples.begin(), c.strokeSamples.end(), j) != c.strokeSamples.end()) {
        EXPECT_EQ(p[k++], (Point{300 + 10 * j, -Baseline(0)}));
        EXPECT_EQ(p[k++], curve);
      }
    }
  }
}

TEST_F(WiggleTest, ClippingLimitsDeflectionToTheShareOfTheSpacing) {
  // Maximum 2 gives the gain 500; at vscale 0.4 a sample of 2 deflects 400
  // units, beyond the limit 0.45 x 20 x 10, and one of -0.25 deflects 50.
  LoadRecord(2, 4, 1000, 1000.0f, [](int, int j) { return j == 1 ? 2.0f : j == 2 ? -0.25f : 0.0f; }, 1.0f, 20.0f,
             0.4f);
  const float D = 0.45f * 20.0f * 10.0f;
  for (int clip : {1, -1}) {
    SCOPED_TRACE(clip);
    g_iClip = clip;
    const auto traces = PolylinesOf(Paint(), Rgb(0, 0, 0));
    ASSERT_EQ(traces.size(), 2u);
    const int b = Baseline(0);
    // Sample 2.0: a = -2 x 500 x 0.4 = -400.
    EXPECT_EQ(traces[0].points[1].y, clip == -1 ? -(b + static_cast<int>(-D)) : -(b - 400));
    // Sample -0.25: a = 50, inside the limit either way.
    EXPECT_EQ(traces[0].points[2].y, -(b + 50));
    EXPECT_FLOAT_EQ(view->m_fDeflection, D);
  }
}

TEST_F(WiggleTest, PaintingLeavesSamplesHeadersAndPicksUnchanged) {
  LoadRecord(4, 8, 1000, 1000.0f, Sample);
  g_TraceStore.pHeaders[3].i_receiver = g_TraceStore.pHeaders[2].i_receiver;  // repeated position
  for (int t = 0; t < 4; ++t) parameter.pf_pick[t] = 2.0f + t;
  std::vector<float> samples(g_TraceStore.ppData[0], g_TraceStore.ppData[0] + 8);
  std::vector<CHeader> headers(g_TraceStore.pHeaders, g_TraceStore.pHeaders + 4);
  g_nMouseMode = kMouseFirstArrivalPicking;
  for (int direction : {kPlotDirectionHorizontal, kPlotDirectionVertical}) {
    parameter.i_plot_direction = direction;
    Paint();
  }
  for (int t = 0; t < 4; ++t) {
    EXPECT_FLOAT_EQ(parameter.pf_pick[t], 2.0f + t);
    EXPECT_EQ(parameter.pi_pick_flag[t], 1);
    EXPECT_EQ(std::memcmp(&g_TraceStore.pHeaders[t].i_channel, &headers[t].i_channel, 32), 0);
  }
  EXPECT_EQ(std::vector<float>(g_TraceStore.ppData[0], g_TraceStore.ppData[0] + 8), samples);
}

TEST_F(WiggleTest, OneReceiverPositionDrawsWithoutADivisionByZero) {
  LoadRecord(3, 8, 0, 1000.0f, Sample);  // every trace at 0 m
  g_iClip = -1;
  const auto traces = PolylinesOf(Paint(), Rgb(0, 0, 0));
  EXPECT_EQ(traces.size(), 3u);
  EXPECT_TRUE(std::isfinite(view->m_fDeflection));
  EXPECT_GT(view->m_fDeflection, 0.0f);
}

TEST_F(WiggleTest, NoTracesShowTheEmptyViewNotice) {
  parameter.i_number_of_traces = 0;
  for (int direction : {kPlotDirectionHorizontal, kPlotDirectionVertical}) {
    parameter.i_plot_direction = direction;
    const auto dc = Paint();
    const auto* notice = dc.FindText("No waveform data");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->points[0], (Point{10, -18}));
    EXPECT_TRUE(dc.CallsOf(CanvasCall::Polyline).empty());
  }
}

TEST_F(WiggleTest, TriggerLineJoinsEveryTracesZeroTime) {
  LoadRecord(3, 8, 1000, 1000.0f, Sample);
  for (int t = 0; t < 3; ++t) g_TraceStore.pHeaders[t].f_delay = -2000.0f;  // 2 ms of pre-trigger
  view->ITriggerPlot = 1;
  const auto dc = Paint();
  const auto lines = PolylinesOf(dc, Rgb(200, 200, 0));
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].points.size(), 3u);
  for (int t = 0; t < 3; ++t) EXPECT_EQ(lines[0].points[t], (Point{302, -Baseline(t)}));
  const auto* label = dc.FindText("Trigger");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->points[0], (Point{312, -Baseline(2) - 10}));
}

TEST_F(WiggleTest, LongTracesGoToTheDeviceInChunksThatShareTheirEnds) {
  // 10 units per sample, so that no pixel column holds more than four points.
  LoadRecord(1, 4000, 1000, 250.0f, [](int, int j) { return j % 2 ? 1.0f : 2.0f; }, 40.0f);
  // 4000 samples at 0.25 ms stay below the 8210 points of one chunk...
  EXPECT_EQ(PolylinesOf(Paint(), Rgb(0, 0, 0)).size(), 1u);
  // ... shaded, each positive sample adds two points and the line is split.
  parameter.display_set[0].i_plot_mode = 1;
  const auto traces = PolylinesOf(Paint(), Rgb(0, 0, 0));
  ASSERT_EQ(traces.size(), 2u);
  EXPECT_EQ(traces[0].points.size(), 8211u);
  EXPECT_EQ(traces[0].points.back(), traces[1].points.front());
}

TEST_F(WiggleTest, DenseTracesKeepAtMostFourPointsPerPixelColumn) {
  // 64 samples per logical unit: a whole pixel column of samples per run.
  LoadRecord(1, 4000, 1000, 15.625f, [](int, int j) { return static_cast<float>((j * 37) % 11) - 5.0f; }, 1.0f);
  // A recording canvas that wants every point gets every sample.
  const auto all = PolylinesOf(Paint(), Rgb(0, 0, 0));
  std::size_t points = 0;
  for (const auto& c : all) points += c.points.size();
  EXPECT_GE(points, 4000u);
  const auto traces = PolylinesOf(Paint(false), Rgb(0, 0, 0));
  ASSERT_EQ(traces.size(), 1u);
  const auto& p = traces[0].points;
  // 4000 samples over 62.5 units (about 24 pixels at 96 dpi).
  EXPECT_LE(p.size(), 4u * 25u);
  int lo = 0, hi = 0;
  for (const Point& q : p) {
    lo = std::min(lo, q.y + Baseline(0));
    hi = std::max(hi, q.y + Baseline(0));
  }
  // The extremes of the samples (-5 and 5 at gain 200 x 0.01) are kept.
  EXPECT_EQ(lo, -10);
  EXPECT_EQ(hi, 10);
  EXPECT_EQ(p.front().x, 300);
}

// Values that no file can bring in but a command or the user can make (a
// processing step's NaN, a scale or an interval at the ends of their
// ranges) are drawn without any conversion beyond an int: each paint runs
// under the sanitizers, which stop the test at one.
TEST_F(WiggleTest, ExtremeValuesAreDrawnWithinThePlotCoordinates) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    float sampling, hscale, plotscale, vscale, sample;
    int plotMode, direction;
  };
  constexpr int H = kPlotDirectionHorizontal, V = kPlotDirectionVertical;
  const Case cases[] = {
      {"NaN sample", 1000.0f, 1.0f, 20.0f, 0.01f, nan, 0, H},
      {"NaN sample, shaded, along y", 1000.0f, 1.0f, 20.0f, 0.01f, nan, 1, V},
      {"infinite sample", 1000.0f, 1.0f, 20.0f, 0.01f, inf, -1, H},
      {"longest interval", 1.0e9f, 25.0f, 20.0f, 0.01f, 1.0f, 0, H},
      {"huge time scale", 1000.0f, 3.0e38f, 20.0f, 0.01f, 1.0f, 1, H},
      {"huge distance scale", 1000.0f, 1.0f, 3.0e38f, 0.01f, 1.0f, 0, V},
      {"huge amplitude scale", 1000.0f, 1.0f, 20.0f, 3.0e38f, 1.0f, 1, H},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadRecord(3, 8, 1000, c.sampling, [&](int t, int j) { return t == 1 && j == 3 ? c.sample : 0.5f; }, c.hscale,
               c.plotscale, c.vscale, c.plotMode);
    parameter.i_plot_direction = c.direction;
    const platform::RecordingCanvas dc = Paint();
    for (const CanvasCall& call : dc.Calls())
      for (const Point& p : call.points) {
        EXPECT_LE(std::abs(static_cast<long long>(p.x)), 3LL * kPlotCoordinateLimit);
        EXPECT_LE(std::abs(static_cast<long long>(p.y)), 3LL * kPlotCoordinateLimit);
      }
  }
}
