// The monitor loop's passes and drawing, and the acquisition screen: frame,
// channel numbers, gain and hold boxes, key help, line ID and status panes.
#include "acquisition_fixture.h"
#include "platform/recording_canvas.h"


namespace acqtest {

namespace monitor_screen_test {

bool HasText(const std::vector<CanvasCall>& calls, const std::string& text, Point* at = nullptr) {
  for (const auto& c : calls)
    if (c.kind == CanvasCall::Text && c.text == text) {
      if (at && !c.points.empty()) *at = c.points[0];
      return true;
    }
  return false;
}

std::vector<CanvasCall> DrawScreen(CMarlock95View& view, CAcquisition& a) {
  RecordingCanvas canvas(Rect{0, 0, 3000, -2000});
  a.DrawScreen(&view, 1, canvas);
  return canvas.Calls();
}

}  // namespace monitor_screen_test


TEST_F(AcquisitionTest, PreparingALoopWritesTheStartCommandAndTheGainMap) {
  StartAcquisition();
  a().gain_bf[0] = 3;
  a().iDirectionFirst = 1;
  a().RunMonitorLoop(nullptr, view.get(), 0);
  EXPECT_EQ(a().setFLG.status, kFlagStartMonitor);
  EXPECT_EQ(loop()->ExpectedStatus(), kFlagMonitoring);
  EXPECT_EQ(a().gain_map[11], 3);
  a().bArmed = 1;
  a().RunMonitorLoop(nullptr, view.get(), 0);
  EXPECT_EQ(a().setFLG.status, kFlagStartArmed);
  EXPECT_EQ(loop()->ExpectedStatus(), kFlagArmed);
  EXPECT_EQ(loop()->Pen(0).x, a().m_nMonitorLeft);
}

TEST_F(AcquisitionTest, ALoopWithoutLimitRunsUntilStoppedAndALimitedOneEnds) {
  StartAcquisition();
  a().bMonitoring = 1;
  a().RunMonitorLoop(nullptr, view.get(), 0);
  for (int i = 0; i < 300; ++i) ASSERT_TRUE(Pass()) << i;
  EXPECT_TRUE(loop()->Running());
  // A sweep of 81 values returns the pens to the left edge.
  EXPECT_LE(loop()->PassesDrawn(), CMonitorLoop::kPassesPerSweep);
  a().RequestStop();
  Pass();
  EXPECT_FALSE(loop()->Running());
  EXPECT_EQ(a().bMonitoring, 0);
  EXPECT_EQ(a().bStopRequest, 0);
  EXPECT_EQ(sim.Get("mode"), 0.0);

  a().bMonitoring = 1;
  a().RunMonitorLoop(nullptr, view.get(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Pass());
  Pass();
  EXPECT_FALSE(loop()->Running());
}

TEST_F(AcquisitionTest, SignalTriggerThresholdIsAtMostTheFullScale) {
  EXPECT_DOUBLE_EQ(CMonitorLoop::SignalTriggerThreshold(32768, 10.0f), 3276.8);
  EXPECT_DOUBLE_EQ(CMonitorLoop::SignalTriggerThreshold(32768, 150.0f), 32768.0);
  EXPECT_DOUBLE_EQ(CMonitorLoop::SignalTriggerThreshold(8388608, 10.0f), 838860.8);
  // Only the negative full-scale word of a 16-bit recorder reaches 150 %.
  CAcquisition a;
  a.monitor_data[0] = 0x8000;
  a.monitor_data[1] = 0x7FFF;
  EXPECT_GE(std::abs(a.MonitorCount(0)), CMonitorLoop::SignalTriggerThreshold(32768, 150.0f));
  EXPECT_LT(std::abs(a.MonitorCount(1)), CMonitorLoop::SignalTriggerThreshold(32768, 150.0f));
}

TEST_F(AcquisitionTest, HeldChannelsDrawFlatAndArmedPensAreGreenAndWide) {
  StartAcquisition();
  a().hold_bf[1] = 1;
  a().bArmed = 1;
  a().bMonitoring = 1;
  a().RunMonitorLoop(nullptr, view.get(), 0);
  Pass();
  ui().viewHost->clientCalls.clear();
  for (int i = 0; i < 5; ++i) Pass();
  const int base1 = -static_cast<int>((1 + a().fTraceOffset) * a().fTraceSpacing + a().nMonitorTop);
  int lines = 0;
  for (const auto& c : ui().viewHost->clientCalls) {
    if (c.kind != CanvasCall::Line) continue;
    ++lines;
    EXPECT_EQ(c.pen.width, 4);
    if (c.points[0].y == base1 && c.points[1].y == base1) continue;
    EXPECT_NE(c.points[1].y, base1 - 1);  // nothing of channel 1 moves
  }
  EXPECT_EQ(lines, 5 * 13);
  EXPECT_EQ(loop()->Pen(1).y, base1);
}

TEST_F(AcquisitionTest, ScreenShowsChannelsBoxesKeyHelpLineIdAndStatus) {
  StartAcquisition();
  a().gain_bf[0] = 2;
  a().hold_bf[4] = 1;
  const auto calls = monitor_screen_test::DrawScreen(*view, a());
  for (int i = 1; i <= 12; ++i) EXPECT_TRUE(monitor_screen_test::HasText(calls, std::to_string(i))) << i;
  EXPECT_TRUE(monitor_screen_test::HasText(calls, "AUX"));
  Point at;
  ASSERT_TRUE(monitor_screen_test::HasText(calls, "F1:Noise F2:Settings F3:Arm F4:Disk F5:Disp. Alt:Menu Enter:Proc.", &at));
  EXPECT_EQ(at, (Point{10, -18}));
  ASSERT_TRUE(monitor_screen_test::HasText(calls, "Line ID=aa", &at));
  EXPECT_EQ(at.x, 1250);
  EXPECT_TRUE(monitor_screen_test::HasText(calls, "General data acquisition(0)"));
  int red = 0, blue = 0;
  for (const auto& c : calls) {
    if (c.kind != CanvasCall::FillRect) continue;
    if (c.color == Rgb(255, 0, 0)) ++red;
    if (c.color == Rgb(0, 0, 255)) ++blue;
  }
  EXPECT_EQ(blue, 1);             // the held channel
  EXPECT_EQ(red, 3 + 10 * 2);     // gain code 2: three squares; the others code 1: two
  const auto& panes = ui().frameHost->panes;
  ASSERT_GE(panes.size(), 8u);
  EXPECT_EQ(panes[1].text, "Next ID=1(-0.5m)");
  EXPECT_EQ(panes[2].text, "SR=1000 micro-sec");
  EXPECT_EQ(panes[3].text, "DL=1024 word");
  EXPECT_EQ(panes[4].text, "# of stack=0");
  EXPECT_EQ(panes[5].text, "Stack mode=No");
  EXPECT_EQ(panes[6].text, "Trigger level=Signal");
  EXPECT_EQ(panes[7].text, "Batt.=12.4V");
  // The traces lie where the axis puts their receivers.
  EXPECT_EQ(a().m_nMonitorLeft, XORG_0);
  EXPECT_EQ(a().nMonitorTop, YORG_0);
}

TEST_F(AcquisitionTest, ScreenTextsFollowTheLanguageAndTheInstrumentFlag) {
  StartAcquisition(Kind::XP);
  g_iLanguage = 1;
  auto calls = monitor_screen_test::DrawScreen(*view, a());
  Point at;
  ASSERT_TRUE(monitor_screen_test::HasText(calls, "測線ID=aa", &at));
  EXPECT_EQ(at.x, 1750);
  EXPECT_TRUE(monitor_screen_test::HasText(calls, "F1:モニター F2:設定 F3:測定 F4:保存 F5:画面 Alt:メニュー Enter:実行"));
  g_bKVDInstrument = 0;
  calls = monitor_screen_test::DrawScreen(*view, a());
  EXPECT_TRUE(monitor_screen_test::HasText(calls, "F5:画面 Alt:メニュー Enter:実行"));
  g_iLanguage = 0;
  calls = monitor_screen_test::DrawScreen(*view, a());
  EXPECT_TRUE(monitor_screen_test::HasText(calls, ""));  // the procedure's key prompt (empty for a general survey)
  a().setPRM.disp_ch = 7;
  monitor_screen_test::DrawScreen(*view, a());
  EXPECT_FLOAT_EQ(a().fTraceSpacing, 27.5f);
}

TEST_F(AcquisitionTest, PaintDrawsTheScreenWhileMonitoringAndWithoutTraces) {
  StartAcquisition();
  RecordingCanvas canvas(Rect{0, 0, 3000, -2000});
  parameter.i_number_of_traces = 0;
  view->OnDraw(canvas);
  EXPECT_TRUE(monitor_screen_test::HasText(canvas.Calls(), "AUX"));
  Key(VK_F1);
  RecordingCanvas monitoring(Rect{0, 0, 3000, -2000});
  view->OnDraw(monitoring);
  EXPECT_TRUE(monitor_screen_test::HasText(monitoring.Calls(), "AUX"));
}

TEST_F(AcquisitionTest, BottomLineShowsTheShiftKeys) {
  StartAcquisition();
  RecordingCanvas canvas(Rect{0, 0, 3000, -2000});
  a().DrawBottomLine(canvas);
  bool found = false;
  for (const auto& c : canvas.Calls())
    if (c.kind == CanvasCall::Text && c.text.rfind("F1:Acquisition menu F2:Geometry F3:Undo F4:Exit F5:Exit Windows", 0) == 0)
      found = true;
  EXPECT_TRUE(found);
}

}  // namespace acqtest
