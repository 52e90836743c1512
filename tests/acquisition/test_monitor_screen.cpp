// The monitor loop's passes and drawing, and the acquisition screen: frame,
// channel numbers, gain and hold boxes, key help, line ID and status panes.
#include <algorithm>
#include <iterator>
#include "acquisition/controller_link.h"
#include "acquisition/networked/pellow_blocks.h"
#include "acquisition/procedures/downhole_procedures.h"
#include "acquisition_fixture.h"
#include "noise_passes.h"
#include "support/recording_canvas.h"
#include "surfacewave/active/quick_masw_keys.h"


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
    // The frame's top and bottom rows, drawn again across each pass's band.
    if (c.points[0].y == c.points[1].y && (c.points[0].y == a().m_rcFrame.top || c.points[0].y == a().m_rcFrame.bottom) &&
        c.pen.width == 2)
      continue;
    ++lines;
    EXPECT_EQ(c.pen.width, 4);
    if (c.points[0].y == base1 && c.points[1].y == base1) continue;
    EXPECT_NE(c.points[1].y, base1 - 1);  // nothing of channel 1 moves
  }
  EXPECT_EQ(lines, 5 * 13);
  EXPECT_EQ(loop()->Pen(1).y, base1);
}

// At 12, 24 and 48 channels the noise traces keep to the room of their
// channels: a trace moves in proportion to the channels' spacing (as far as
// the amplitude sets at 24 channels) and never leaves its band, half a
// spacing above and below it, however high the user turns the amplitude;
// the frame's top and bottom lines are whole after every pass, and so are
// the time-grid lines the passes go over.
TEST_F(AcquisitionTest, NoiseTracesKeepToTheirChannelsAndTheFrameStaysWhole) {
  StartAcquisition();
  ui().viewHost->client = Rect{0, 0, 1350, 640};
  struct Case {
    int code, channels, raises;  // channel code, channels, Up presses
  } cases[] = {{6, 24, 0}, {4, 12, 0}, {5, 16, 0}, {4, 12, 10}, {6, 24, 10}, {5, 16, 10}};
  // Both cables laid from the recorder: every channel on its own row.
  a().iDirectionSecond = 0;
  // Moves over the spacing of the first 12 channels, pass by pass, at 24
  // channels and the first amplitude (the recorder's noise is the same in
  // every case).
  std::vector<double> moves24;
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.channels) + " channels, " + std::to_string(c.raises) + " raises";
    sim.Set("reset", 1);
    sim.Set("stepped", 1);
    sim.Set("noise_volts", 100e-6);
    a().setPRM.disp_ch = static_cast<std::uint8_t>(c.code);
    parameter.vscale = 0.01f;
    for (int k = 0; k < c.raises; ++k) Key(VK_UP);
    ui().viewHost->clientCalls.clear();
    Key(VK_F1);
    ASSERT_TRUE(loop() && loop()->Running()) << name;
    ASSERT_EQ(a().ChannelCount(), c.channels) << name;
    for (int k = 0; k < 30; ++k) Pass();
    const auto& calls = ui().viewHost->clientCalls;
    const FrameLines frame = FrameOf(calls);
    const std::vector<NoisePass> passes = NoisePasses(calls, a());
    ASSERT_GE(passes.size(), 20u) << name;
    const double half = a().fTraceSpacing / 2.0;
    double largest = 0.0;
    std::vector<double> moves;
    int gridCrossed = 0;
    for (const NoisePass& pass : passes) {
      EXPECT_TRUE(RowWhole(pass, frame.top, frame)) << name;
      EXPECT_TRUE(RowWhole(pass, frame.bottom, frame)) << name;
      const std::vector<int> drawnAgain = TimeLinesOf(pass);
      for (const auto& line : view->m_timeGridLines) {
        if (line.x < pass.cleared.left || line.x > pass.cleared.right) continue;
        ++gridCrossed;
        EXPECT_NE(std::find(drawnAgain.begin(), drawnAgain.end(), line.x), drawnAgain.end())
            << name << ": the time line at " << line.x;
      }
      const auto traces = Traces(pass, frame, c.channels + 1);  // and the auxiliary channel
      ASSERT_EQ(traces.size(), static_cast<std::size_t>(c.channels + 1)) << name;
      for (int g = 0; g <= c.channels; ++g) {
        const auto& points = traces[static_cast<std::size_t>(g)].points;
        for (const Point& p : points) {
          const double d = Deflection(a(), g, p);
          EXPECT_LE(std::abs(d), half + 1.0) << name << " channel " << g + 1;
          largest = std::max(largest, std::abs(d));
        }
        if (g < 12) moves.push_back(Deflection(a(), g, points.back()) / a().fTraceSpacing);
      }
    }
    EXPECT_GE(gridCrossed, 2) << name;
    if (c.raises == 0) {
      if (c.channels == 24) moves24 = moves;
      ASSERT_EQ(moves.size(), moves24.size()) << name;
      for (std::size_t k = 0; k < moves.size(); ++k)
        EXPECT_NEAR(moves[k], moves24[k], 1.5 / a().fTraceSpacing) << name << " value " << k;
      EXPECT_LT(largest, half) << name;  // the noise fits its band at this amplitude
    } else {
      EXPECT_GE(largest, half - 1.0) << name;  // and reaches the band's edge at this one
    }
    Key(VK_ESCAPE);
  }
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
  // In the plain recorder's 810-pixel window each pane is as wide as its
  // text, and the blank ones take no room: the lock indicators show only
  // while their locks are on.
  ui().frameHost->rect = Rect{0, 0, 810, 580};
  RecordingCanvas narrow;
  a().DrawStatus(narrow);
  const auto& panes = ui().frameHost->panes;
  ASSERT_EQ(panes.size(), 12u);
  for (const auto& pane : panes) EXPECT_EQ(pane.width, -1) << pane.text;
  EXPECT_EQ(panes[0].text, "SIMULATED");  // the simulated recorder
  for (const auto& [i, lock] : {std::pair{8, platform::kKanaIndicator}, std::pair{9, platform::kCapsIndicator},
                                 std::pair{10, platform::kNumIndicator}, std::pair{11, platform::kScrollIndicator}})
    EXPECT_EQ(panes[static_cast<std::size_t>(i)].indicator, lock) << i;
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
  // On a view with room for all 24 channels (a low one brings them closer);
  // a code of 48 channels records the recorder's 24 inputs.
  for (const std::uint8_t code : {6, 7}) {
    a().setPRM.disp_ch = code;
    ui().viewHost->client = Rect{0, 0, 1366, 900};
    monitor_screen_test::DrawScreen(*view, a());
    EXPECT_FLOAT_EQ(a().fTraceSpacing, 55.0f) << code;
  }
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

// The screen's texts in the instrument's point sizes: 0.1-mm heights of
// 200 x 96 / 720 for the channel numbers, 350 x 96 / 720 for the key help
// and the line ID, 700 x 96 / 720 for the wait message; Times New Roman, or
// MS Gothic in Japanese.
TEST_F(AcquisitionTest, ScreenTextsHaveTheInstrumentsSizes) {
  StartAcquisition();
  for (const int language : {0, 1}) {
    g_iLanguage = language;
    RecordingCanvas canvas(Rect{0, 0, 3000, -2000});
    a().DrawScreen(view.get(), 1, canvas);
    a().DrawWaitMessage(canvas, 0);
    struct Case {
      std::string text;
      int height;
    } cases[] = {{"1", -27},
                 {"AUX", -27},
                 {language ? "測線ID=aa" : "Line ID=aa", -47},
                 {language ? "F1:モニター F2:設定 F3:測定 F4:保存 F5:画面 Alt:メニュー Enter:実行"
                           : "F1:Noise F2:Settings F3:Arm F4:Disk F5:Disp. Alt:Menu Enter:Proc.",
                  -47},
                 {language ? "測定の準備ができました" : "Ready for data acquisition !", -93}};
    for (const Case& c : cases) {
      // The text in its size (a tick label of the axes may read the same).
      const std::vector<CanvasCall> texts = canvas.CallsOf(CanvasCall::Text);
      const CanvasCall* call = nullptr;
      for (const CanvasCall& t : texts)
        if (t.text == c.text && t.font.height == c.height && !call) call = &t;
      ASSERT_NE(call, nullptr) << c.text;
      EXPECT_EQ(call->font.face, language ? "MS ゴシック" : "Times New Roman") << c.text;
    }
  }
}

// In a view lower and narrower than the screen was made for (the 810 x 580
// and 1030 x 744 windows the program opens), the traces come closer and the
// time axis shorter: the prompt line, the line ID and every channel stay
// inside the view, in the order of the screen. A view with room keeps the
// screen's own places.
TEST_F(AcquisitionTest, ScreenKeepsItsRowsInsideTheView) {
  StartAcquisition();
  struct Case {
    bool xp;
    int channelCode, width, height;  // the view's pixels
  } cases[] = {{false, 4, 790, 436}, {false, 6, 790, 436}, {true, 6, 1010, 592}, {true, 4, 1010, 592},
               {false, 4, 1350, 640}};
  for (const Case& c : cases) {
    if (c.xp != (dynamic_cast<CAcquisitionXP*>(g_pAcquisition) != nullptr)) {
      delete g_pAcquisition;
      g_pAcquisition = c.xp ? new CAcquisitionXP() : new CAcquisition();
    }
    a().setPRM.disp_ch = static_cast<std::uint8_t>(c.channelCode);
    ui().viewHost->client = Rect{0, 0, c.width, c.height};
    const int width = DeviceToLogical(c.width, 96), height = DeviceToLogical(c.height, 96);
    RecordingCanvas canvas(Rect{0, 0, width, -height});
    a().DrawScreen(view.get(), 1, canvas);
    const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height);
    EXPECT_LE(a().nPromptLineY + 60, height) << name;
    EXPECT_LE(a().nMonitorBottom + 120, a().nPromptLineY) << name;
    const CanvasCall* line = canvas.FindText("Line ID=aa");
    ASSERT_NE(line, nullptr) << name;
    EXPECT_EQ(line->points[0].y, -a().nPromptLineY) << name;
    // Every channel's number lies in the monitor area.
    const CanvasCall* aux = canvas.FindText("AUX");
    ASSERT_NE(aux, nullptr) << name;
    EXPECT_GE(aux->points[0].y - 15, -a().nMonitorBottom) << name;
    // The frame ends inside the view, room left for its last label.
    int right = 0;
    for (const auto& call : canvas.CallsOf(CanvasCall::Line)) right = std::max({right, call.points[0].x, call.points[1].x});
    EXPECT_LE(right, width - 60) << name;
    if (c.width == 1350) {
      // Room enough: the screen's own spacing, prompt line and time scale.
      EXPECT_FLOAT_EQ(a().fTraceSpacing, 68.0f);
      EXPECT_EQ(a().nPromptLineY, std::max(1160, a().nMonitorBottom + 120));
      EXPECT_FLOAT_EQ(a().ScreenTimeScale(), 0.85f);
    } else {
      EXPECT_LT(a().fTraceSpacing, a().fTraceSpacingBase * 24.0f / static_cast<float>(a().ChannelCount())) << name;
    }
  }
}

// The networked recorder's screen: 0-5000 ms for the channels of its noise
// block and no auxiliary channel, the quick-MASW step in the key help, the
// battery of the noise block in its status panes, the mark once the
// controller is ready, the direction of a downhole shot, and the time scale
// of a record over 4,000,000.
TEST_F(AcquisitionTest, NetworkedScreenHasItsOwnDrawing) {
  StartAcquisition();
  delete g_pAcquisition;
  auto* p = new CAcquisitionPellow();
  g_pAcquisition = p;
  p->m_pView = view.get();
  p->setPRM.disp_ch = 6;
  p->NoiseRows()->channels = 24;
  p->NoiseRows()->battery = 11.8f;
  g_MaswKeySteps.m_iState = 1;
  const std::string step = g_MaswKeySteps.GetStepLabel();
  RecordingCanvas canvas(Rect{0, 0, 3600, -1700});
  p->DrawScreen(view.get(), 1, canvas);
  EXPECT_NE(canvas.FindText("5000"), nullptr);
  EXPECT_EQ(canvas.FindText("AUX"), nullptr);
  EXPECT_NE(canvas.FindText("23"), nullptr);
  EXPECT_NE(canvas.FindText("F1:Noise F2:Settings F3:Arm F4:Disk F5:Disp. F7:" + step + " Alt:Menu Enter:Proc."), nullptr);
  EXPECT_EQ(canvas.CallsOf(CanvasCall::Ellipse).size(), 0u);  // no mark before the controller is ready
  g_MaswKeySteps.m_iState = 0;

  g_bNetworkedRecorder = 1;
  g_bControllerGreeted = 1;
  p->m_bNotReadyForAcquisition = 0;
  RecordingCanvas ready;
  p->DrawKeyHelp(ready);
  ASSERT_EQ(ready.CallsOf(CanvasCall::Ellipse).size(), 1u);
  EXPECT_EQ(ready.CallsOf(CanvasCall::Ellipse)[0].points[0], (Point{10, -68}));
  g_bControllerGreeted = 0;

  RecordingCanvas status;
  ui().frameHost->rect = Rect{0, 0, 1366, 740};
  p->DrawStatus(status);
  const auto& panes = ui().frameHost->panes;
  ASSERT_GE(panes.size(), 8u);
  EXPECT_EQ(panes[7].text, "Batt.=11.8V");
  // A block whose voltage is no number, and none before the first block.
  p->NoiseRows()->battery = std::numeric_limits<float>::quiet_NaN();
  p->ShowNoiseBattery();
  EXPECT_EQ(panes[7].text, "Batt.=--");
  EXPECT_FALSE(std::isfinite(pellow::NoiseCopy{}.battery));
  EXPECT_EQ(panes[1].width, (130 + 6) / 7);
  EXPECT_EQ(panes[5].width, (160 + 6) / 7);
  EXPECT_EQ(panes[8].text, "KANA");
  EXPECT_TRUE(status.CallsOf(CanvasCall::Polygon).empty());  // no direction outside a downhole line
  g_pSurveyLine->m_iType = 6;
  g_pSurveyLine->DeleteProcedure();
  g_pSurveyLine->CreateProcedure();
  auto* downhole = dynamic_cast<CKVDProcedureDownhole*>(g_pSurveyLine->m_pProcedure.get());
  ASSERT_NE(downhole, nullptr);
  downhole->m_iWaveMode = CKVDProcedureDownhole::kWaveS;
  downhole->SetDirection(CKVDProcedureDownhole::kRight);
  RecordingCanvas right;
  p->DrawStatus(right);
  const auto arrows = right.CallsOf(CanvasCall::Polygon);
  ASSERT_EQ(arrows.size(), 1u);
  int tip = 0;
  for (const Point& q : arrows[0].points) tip = std::max(tip, q.x);
  EXPECT_GT(tip, 50);  // points to the right
  // The next ID keeps its place on the key help's row where the view has
  // room for it, and else ends the status row, whole and inside the view,
  // the status text before it; with no room there either it is left to its
  // status pane. The status text starts after the second key line.
  g_pSurveyLine->m_iType = 4;  // refraction: a status text of sources finished
  g_pSurveyLine->DeleteProcedure();
  g_pSurveyLine->CreateProcedure();
  ASSERT_NE(g_pSurveyLine->m_pProcedure, nullptr);
  const std::string nextId = g_pSurveyLine->m_pProcedure->GetNextIdText();
  const std::string statusText = g_pSurveyLine->m_pProcedure->GetStatusText();
  ASSERT_FALSE(statusText.empty());
  for (const int pixels : {1350, 1010, 790}) {
    ui().viewHost->client = Rect{0, 0, pixels, 560};
    const int width = DeviceToLogical(pixels, 96);
    RecordingCanvas places(Rect{0, 0, width, -DeviceToLogical(560, 96)});
    p->DrawStatus(places);
    // The status text, where the row has room for it, right of the mark.
    const CanvasCall* stat = places.FindText(statusText);
    ASSERT_TRUE(stat || pixels < 1000) << pixels;
    if (stat) {
      EXPECT_GE(stat->points[0].x, 120) << pixels;
      EXPECT_LE(stat->points[0].x + places.GetTextExtent(statusText).cx, width) << pixels;
    }
    const CanvasCall* next = places.FindText(nextId);
    if (pixels == 1350) {
      ASSERT_NE(next, nullptr) << pixels;
      EXPECT_EQ(next->points[0], (Point{2500, -8}));
      continue;
    }
    if (!next) {
      EXPECT_EQ(ui().frameHost->panes[1].text.rfind("Next ID=", 0), 0u) << pixels;
      continue;
    }
    EXPECT_LE(next->points[0].x + places.GetTextExtent(nextId).cx, width) << pixels;
    EXPECT_EQ(next->points[0].y, -88) << pixels;
    if (stat) {
      EXPECT_LE(stat->points[0].x + places.GetTextExtent(statusText).cx, next->points[0].x) << pixels;
    }
  }
  g_bNetworkedRecorder = 0;

  float hscale = 0.0f;
  p->GetTimeScale(&hscale);
  EXPECT_FLOAT_EQ(hscale, 0.5f * 4000000.0f / (p->SampleIntervalUs() * static_cast<float>(p->RecordSamples())));
}

// The networked recorder's screen in the view of a maximized window on a
// 1366 x 768 screen and in that of an 810 x 580 window, its noise monitor
// running: every text whole inside the view (the line ID and the procedure
// on the prompt line move left into a narrow view; on the top row they are
// left to the prompt line where they would be cut).
TEST_F(AcquisitionTest, NetworkedScreenTextsFitTheView) {
  StartAcquisition();
  delete g_pAcquisition;
  auto* p = new CAcquisitionPellow();
  g_pAcquisition = p;
  p->m_pView = view.get();
  g_bNetworkedRecorder = 1;
  struct Case {
    int width, height, channelCode, channels;  // the view's pixels
  } cases[] = {{1350, 640, 6, 24}, {1350, 640, 7, 48}, {795, 436, 6, 24}, {795, 436, 7, 48}};
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) + "/" + std::to_string(c.channels);
    p->setPRM.disp_ch = static_cast<std::uint8_t>(c.channelCode);
    p->NoiseRows()->channels = c.channels;
    p->bMonitoring = 1;
    ui().viewHost->client = Rect{0, 0, c.width, c.height};
    const int width = DeviceToLogical(c.width, 96), height = DeviceToLogical(c.height, 96);
    RecordingCanvas canvas(Rect{0, 0, width, -height});
    p->DrawScreen(view.get(), 1, canvas);
    p->DrawStatus(canvas);
    CAcquisition::DrawLineId(canvas, 1250, -18);  // the top row, as the paint draws it
    p->DrawPromptLine(canvas, "Ready for trigger:No(Cancel) Yes(Enter)");
    for (const CanvasCall& call : canvas.CallsOf(CanvasCall::Text)) {
      if (call.text.empty() || call.font.face != CAcquisition::ScreenFont(350).face) continue;
      RecordingCanvas measure;
      measure.SelectFont(call.font);
      const Size extent = measure.GetTextExtent(call.text);
      const Point at = call.points[0];
      EXPECT_GE(at.x, 0) << name << " " << call.text;
      EXPECT_LE(at.x + extent.cx, width) << name << " " << call.text;
      EXPECT_LE(-(at.y - extent.cy), height) << name << " " << call.text;
    }
    const CanvasCall* line = canvas.FindText("Line ID=aa");
    ASSERT_NE(line, nullptr) << name;
    EXPECT_EQ(line->points[0].y, -p->nPromptLineY) << name;
    bool amplitude = false;
    for (const CanvasCall& call : canvas.CallsOf(CanvasCall::Text)) amplitude |= call.text.rfind("Amp.=", 0) == 0;
    EXPECT_TRUE(amplitude) << name;
  }
  p->bMonitoring = 0;
  g_bNetworkedRecorder = 0;
}

// Shift (from the keyboard or the key panel) shows the Shift keys' line in
// the key help's place and the key help comes back over it: each clears
// the whole of the other before it is written, in both languages, with the
// measurement library's recorders and the networked one.
TEST_F(AcquisitionTest, TheShiftKeysLineAndTheKeyHelpClearEachOther) {
  for (const bool networked : {false, true}) {
    for (const int language : {0, 1}) {
      const std::string name = std::string(networked ? "networked" : "library") + (language ? " (ja)" : "");
      StartAcquisition();
      if (networked) {
        delete g_pAcquisition;
        g_pAcquisition = new CAcquisitionPellow();
        g_bNetworkedRecorder = 1;
      }
      g_iLanguage = language;
      RecordingCanvas canvas(Rect{0, 0, 3000, -2000});
      a().DrawKeyHelp(canvas);
      a().DrawBottomLine(canvas);
      a().DrawKeyHelp(canvas);
      const std::string shift = CAcquisition::ShiftKeysText();
      const std::string help = a().KeyHelpText();
      // Each text and the band the next one cleared over it.
      const CanvasCall* last = nullptr;
      std::vector<std::pair<const CanvasCall*, const CanvasCall*>> written;  // (band, text)
      for (const CanvasCall& c : canvas.Calls()) {
        if (c.kind == CanvasCall::FillRect) last = &c;
        if (c.kind == CanvasCall::Text && (c.text == shift || c.text == help)) written.push_back({last, &c});
      }
      ASSERT_EQ(written.size(), 3u) << name;
      EXPECT_EQ(written[1].second->text, shift) << name;
      for (std::size_t k = 1; k < written.size(); ++k) {
        const CanvasCall& before = *written[k - 1].second;
        const CanvasCall* band = written[k].first;
        ASSERT_NE(band, nullptr) << name;
        canvas.SelectFont(before.font);
        const int end = before.points[0].x + canvas.GetTextExtent(before.text).cx;
        EXPECT_LE(band->points[0].x, before.points[0].x) << name;
        EXPECT_GE(band->points[1].x, end) << name << ": \"" << before.text << "\" is left beside the next";
        EXPECT_GE(band->points[0].y, before.points[0].y) << name;
      }
      TearDown();
      SetUp();
    }
  }
}

}  // namespace acqtest
