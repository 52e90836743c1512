// Tick computation and the axes of the trace display: steps chosen from the
// series, ranges widened to whole ticks, and where labels and titles go.
#include "display_fixture.h"

using platform::CanvasCall;
using platform::Point;

class AxesTest : public DisplayTest {};

// The width the canvas measures for a label in the font it was drawn in.
int Width(const std::string& text, const CanvasCall& drawn) {
  platform::RecordingCanvas dc;
  dc.SelectFont(drawn.font);
  return dc.GetTextExtent(text).cx;
}

TEST_F(AxesTest, TickStepsComeFromTheSeries) {
  struct Case {
    float hscale, plotscale;
    float timeStep, distanceStep;
  } cases[] = {
      {1.0f, 20.0f, 200.0f, 5.0f},      // 100 x 1 < 150; 2 x 20 < 50
      {0.75f, 30.0f, 200.0f, 2.0f},     // 200 x 0.75 = 150
      {0.74f, 50.0f, 500.0f, 1.0f},     // 200 x 0.74 < 150
      {150.0f, 0.001f, 1.0f, 50000.0f}, // no distance step is large enough
      {1e-6f, 500.0f, 2000000.0f, 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hscale);
    parameter.hscale = c.hscale;
    parameter.plotscale = c.plotscale;
    parameter.b_fixed_range = 0;
    float scale, start, end;
    int count;
    EXPECT_FLOAT_EQ(view->ComputeTickIntervals(&scale, &start, &end, &count), c.distanceStep);
    EXPECT_FLOAT_EQ(g_fTimeStep, c.timeStep);
    EXPECT_FLOAT_EQ(scale, c.plotscale);
  }
}

TEST_F(AxesTest, RangesAreWidenedToWholeTicks) {
  struct Case {
    float first, last, plotscale;
    int labelMode;
    float timeStart, timeEnd;
    int fixed;
    float timeStep;
    float start, end;
    int count, timeTicks;
    float timeAxisEnd;
  } cases[] = {
      {0, 46, 30, 0, 100, 1150, 0, 0, -2, 48, 26, 7, 1300},      // end moved one tick further
      {0, 46, 30, 2, 0, 1000, 0, 0, -4, 50, 28, 6, 1000},        // labels: two-step margin
      {0, 46, 30, 0, 0, 1000, 1, 300, -2, 48, 26, 4, 1000},      // axes set by hand: truncated
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.labelMode * 10 + c.fixed);
    parameter.f_first_receiver = c.first;
    parameter.f_last_receiver = c.last;
    parameter.plotscale = c.plotscale;
    parameter.hscale = 1.0f;
    parameter.f_time_start = c.timeStart;
    parameter.f_time_end = c.timeEnd;
    parameter.b_fixed_range = c.fixed;
    view->iAxisLabelMode = c.labelMode;
    if (c.fixed) {
      g_fTimeStep = c.timeStep;
      g_fDistanceStep = 2.0f;
    }
    float scale, start, end;
    int count;
    view->ComputeTickIntervals(&scale, &start, &end, &count);
    EXPECT_FLOAT_EQ(start, c.start);
    EXPECT_FLOAT_EQ(end, c.end);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(g_nTimeTicks, c.timeTicks);
    EXPECT_FLOAT_EQ(g_fTimeAxisEnd, c.timeAxisEnd);
  }
}

TEST_F(AxesTest, TransposedStepsUseTheirOwnSeries) {
  struct Case {
    float hscale, plotscale, timeStep, distanceStep;
  } cases[] = {
      {1.0f, 20.0f, 200.0f, 5.0f},   // 2 x 20 < 150, 5 x 20 = 100 is not below 100
      {1.0f, 60.0f, 200.0f, 5.0f},   // 2 x 60 < 150
      {1.0f, 80.0f, 200.0f, 2.0f},   // 2 x 80 >= 150
      {400.0f, 9.0f, 0.5f, 20.0f},   // from 5 on: 10 x 9 < 100
      {1e-6f, 1e-6f, 200000.0f, 10000.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plotscale);
    parameter.hscale = c.hscale;
    parameter.plotscale = c.plotscale;
    parameter.b_fixed_range = 0;
    float scale, start, end;
    int count;
    view->ComputeTickIntervalsTransposed(&scale, &start, &end, &count);
    EXPECT_FLOAT_EQ(g_fTimeStep, c.timeStep);
    EXPECT_FLOAT_EQ(g_fDistanceStep, c.distanceStep);
  }
}

TEST_F(AxesTest, ZeroStepSetByHandDoesNotDivideByZero) {
  parameter.b_fixed_range = 1;
  g_fTimeStep = 0.0f;
  g_fDistanceStep = 0.0f;
  float scale, start, end;
  int count;
  view->ComputeTickIntervals(&scale, &start, &end, &count);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(g_nTimeTicks, 1);
}

TEST_F(AxesTest, LabelsAndTitlesOfPlotDirectionZero) {
  LoadRecord(3, 8, 1000, 1000.0f, [](int, int) { return 0.0f; });
  const auto dc = Paint();
  // Distance axis -5 .. 25 m in steps of 5 (y = 300 + 100 k): frame lines at
  // both ends, labels between, each ending 60 left of the axis by its
  // measured width.
  for (int k = 1; k <= 5; ++k) {
    char text[16];
    std::snprintf(text, sizeof text, "%.0f", -5.0f + 5.0f * k);
    const auto* label = dc.FindText(text);
    ASSERT_NE(label, nullptr) << text;
    EXPECT_EQ(label->points[0], (Point{240 - Width(text, *label), -(300 + 100 * k - 15)}));
  }
  EXPECT_EQ(dc.FindText("-5"), nullptr);
  // Height 600, centre 600.
  const auto* distance = dc.FindText("Distance (m)");
  ASSERT_NE(distance, nullptr);
  EXPECT_EQ(distance->points[0], (Point{70, -750}));
  EXPECT_EQ(distance->font.escapement, -900);
  // Time ticks 0 and 200 ms at x = 300 and 500, labels 60 units above the
  // axis, centred on their ticks.
  for (const auto& [text, x] : {std::pair{"0", 300}, std::pair{"200", 500}}) {
    const std::vector<CanvasCall> texts = dc.CallsOf(CanvasCall::Text);
    const CanvasCall* label = nullptr;
    for (const CanvasCall& c : texts)
      if (c.text == text && c.points[0].y == -240) label = &c;
    ASSERT_NE(label, nullptr) << text;
    EXPECT_EQ(label->points[0].x, x - Width(text, *label) / 2) << text;
  }
  // The time-axis title would be centred at 310, over the record's title
  // " Source= -1.0m" on its line (drawn from 200 left of the axis): on this
  // short axis it begins 60 right of where that title ends.
  const auto* title = dc.FindText("Time (ms)");
  ASSERT_NE(title, nullptr);
  const auto* source = dc.FindText(" Source= -1.0m");
  ASSERT_NE(source, nullptr);
  ASSERT_EQ(source->points[0].x, 100);
  EXPECT_EQ(title->points[0], (Point{100 + Width(" Source= -1.0m", *source) + 60, -175}));
  {
    // The Japanese title, in pieces, keeps clear of the Japanese source title too.
    g_iLanguage = 1;
    const auto japanese = Paint();
    g_iLanguage = 0;
    const auto* source1 = japanese.FindText("起振点位置= -1.0m");
    const auto* first = japanese.FindText("時");
    ASSERT_NE(source1, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_GE(first->points[0].x, source1->points[0].x + Width("起振点位置= -1.0m", *source1) + 60);
  }
  EXPECT_EQ(view->m_nPlotRight, 300 + 200);
  EXPECT_EQ(view->m_nPlotBottom, 300 + 600);
  EXPECT_EQ(view->m_nPlotHeight, 600);
}

TEST_F(AxesTest, TimeLabelsCountFromTheTriggerAndInSecondsWithLongUnits) {
  LoadRecord(2, 8, 1000, 1000.0f, [](int, int) { return 0.0f; });
  g_TraceStore.pHeaders[0].f_delay = 12000.0f;  // 12 ms
  view->ITriggerPlot = 1;
  auto dc = Paint();
  EXPECT_NE(dc.FindText("12"), nullptr);
  EXPECT_NE(dc.FindText("212"), nullptr);
  g_bLongUnits = 1;
  dc = Paint();
  EXPECT_NE(dc.FindText("0.0"), nullptr);  // 12 ms = 0.012 s
  EXPECT_NE(dc.FindText("0.2"), nullptr);
  EXPECT_NE(dc.FindText("Time (s)"), nullptr);
  EXPECT_NE(dc.FindText("Distance (km)"), nullptr);
}

TEST_F(AxesTest, ComponentLabelsReplaceDistanceLabelsOnlyInDirectionZero) {
  LoadRecord(3, 8, 1000, 1000.0f, [](int, int) { return 0.0f; });
  g_TraceStore.pHeaders[1].i_component = 2;
  g_TraceStore.pHeaders[2].i_component = 3;
  view->iAxisLabelMode = 1;
  auto dc = Paint();
  EXPECT_EQ(dc.FindText("Distance (m)"), nullptr);
  const auto* ew = dc.FindText("EW");
  ASSERT_NE(ew, nullptr);
  // Margin of two steps with labels: axis start -10 m, so trace 1 (10 m) is at 300 + 400.
  EXPECT_EQ(ew->points[0], (Point{150, 25 - 700}));
  parameter.i_plot_direction = kPlotDirectionVertical;
  dc = Paint();
  EXPECT_NE(dc.FindText("Distance (m)"), nullptr);
}

TEST_F(AxesTest, LabelsAndTitlesOfPlotDirectionOne) {
  LoadRecord(3, 8, 1000, 1000.0f, [](int, int) { return 0.0f; });
  parameter.i_plot_direction = kPlotDirectionVertical;
  const auto dc = Paint();
  // Distance across the top (x = 300 + 100 k), labels centred on their
  // ticks; time down the left side, labels ending 70 left of it.
  const auto* label = dc.FindText("5");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->points[0], (Point{300 + 200 - Width("5", *label) / 2, 60 - 300}));
  // The time labels (not the distance labels across the top) end 70 left of the axis.
  int timeLabels = 0;
  for (const CanvasCall& c : dc.CallsOf(CanvasCall::Text))
    if (c.points[0].y != 60 - 300 && c.font.escapement == 0 && c.text.find_first_not_of("0123456789") == std::string::npos) {
      EXPECT_EQ(c.points[0].x + Width(c.text, c), 300 - 70) << c.text;
      ++timeLabels;
    }
  EXPECT_GE(timeLabels, 2);
  const auto* distance = dc.FindText("Distance (m)");
  ASSERT_NE(distance, nullptr);
  EXPECT_EQ(distance->points[0], (Point{300 + 300 - 80, 125 - 300}));
  const auto* time = dc.FindText("Time (msec)");
  ASSERT_NE(time, nullptr);
  EXPECT_EQ(time->points[0], (Point{300 - 210, -20 - (300 + 100)}));
}
