// The display dispatcher and the guards of the trace display: shown-trace
// window, data title, fitting into the window, particle-motion boxes at the
// end of the record and labels without a finite value.
#include "display_fixture.h"

using platform::CanvasCall;
using platform::Point;
using platform::Rgb;

class DispatchTest : public DisplayTest {};

TEST_F(DispatchTest, ShownTracesBeyondTheRecordAreNotDrawn) {
  LoadRecord(4, 8, 1000, 1000.0f, [](int, int j) { return j % 2 ? 1.0f : -1.0f; });
  parameter.i_traces_shown = 9;  // more than in memory
  g_iFirstTrace = 2;
  const auto traces = PolylinesOf(Paint(), Rgb(0, 0, 0));
  EXPECT_EQ(parameter.i_traces_shown, 4);
  EXPECT_EQ(traces.size(), 2u);  // traces 2 and 3
}

TEST_F(DispatchTest, DataTitleGoesBelowThePlot) {
  LoadRecord(3, 8, 1000, 1000.0f, [](int, int) { return 0.0f; });
  parameter.cs_data_title = "shot01.sg2";
  parameter.cs_data_title2 = "second line";
  const auto dc = Paint();
  // Bottom of the axes: origin 300 + height 600.
  const auto* first = dc.FindText("shot01.sg2");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->points[0], (Point{300, -(900 + 40)}));
  const auto* second = dc.FindText("second line");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->points[0], (Point{300, -(900 + 100)}));
  parameter.i_number_of_traces = 0;
  EXPECT_EQ(Paint().FindText("shot01.sg2"), nullptr);
}

TEST_F(DispatchTest, FitInWindowKeepsScalesFiniteForAnEmptyTimeWindowOrOnePosition) {
  LoadRecord(3, 8, 0, 1000.0f, [](int, int) { return 0.0f; });  // one position
  parameter.f_time_end = parameter.f_time_start;                  // no time window
  parameter.hscale = 2.0f;
  parameter.plotscale = 30.0f;
  platform::FakeViewHost host;
  host.client = platform::Rect{0, 0, 800, 600};
  view->AttachHost(&host);
  view->FitInWindow();
  view->AttachHost(nullptr);
  EXPECT_FLOAT_EQ(parameter.hscale, 2.0f);
  EXPECT_FLOAT_EQ(parameter.plotscale, 30.0f);
}

TEST_F(DispatchTest, ParticleMotionBoxOnlyWithTheFollowingTracesInMemory) {
  // Components 2, 1, 2, 1: the box of the last trace would need a trace after it.
  LoadRecord(4, 8, 1000, 1000.0f, [](int, int) { return 0.0f; });
  for (int t = 0; t < 4; ++t) g_TraceStore.pHeaders[t].i_component = t % 2 ? 1 : 2;
  view->m_bParticleMotion = 1;
  std::vector<std::pair<int, int>> boxes;
  g_DisplayHooks.drawParticleMotion = [&](CMarlock95View&, platform::Canvas&, int trace, int available, int, int,
                                          int) {
    boxes.push_back({trace, available});
    return 0;
  };
  Paint();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], (std::pair<int, int>{1, 3}));
}

TEST_F(DispatchTest, InverseTimeLabelWithoutAFiniteValueIsLeftBlank) {
  LoadRecord(2, 8, 1000, 1000.0f, [](int, int) { return 0.0f; });
  view->ITriggerPlot = 0;
  g_bInverseTimeLabels = 1;
  SetDomain(1);
  const auto dc = Paint();
  EXPECT_NE(dc.FindText("5"), nullptr);  // 1000 / 200
  for (const auto& text : dc.Texts()) EXPECT_EQ(text.find("inf"), std::string::npos) << text;
}

TEST_F(DispatchTest, PicksMadeInTheFkDomainAreDrawnOverFrequencyDataWithTheDirectionZeroOrigins) {
  LoadRecord(2, 8, 1000, 1000.0f, [](int, int) { return 0.0f; });
  SetDomain(1);
  parameter.i_plot_direction = kPlotDirectionVertical;
  parameter.pf_pick[0] = 4.0f;
  g_nMouseMode = kMouseFirstArrivalPicking;
  view->m_iPickDomain = kDomainFk;
  XORG_0 = 300;
  YORG_0 = 500;
  const auto dc = Paint();
  // Direction 1 exchanges the coordinates of (XORG_0 + 4, YORG_0 + 5 m x 20).
  bool found = false;
  for (const auto& c : dc.CallsOf(CanvasCall::Line))
    if (c.pen.width == 2 && c.pen.color == Rgb(255, 0, 0) && c.points[0].y == -(300 + 4)) found = true;
  EXPECT_TRUE(found);
}
