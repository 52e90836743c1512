// Status line by mouse mode, and the pick overlay: what it draws and that
// drawing leaves the picks as they were.
#include <cmath>

#include "display/commands/display_commands_ids.h"
#include "display/display_state.h"
#include "display_fixture.h"
#include "picking/pick_data_set.h"
#include "support/framed_view.h"
#include "processing/processing_command_ids.h"
#include "app/command_ids.h"

using platform::CanvasCall;
using platform::Point;
using platform::Rgb;

using StatusLineTest = testsupport::WithFrame<DisplayTest>;

TEST_F(StatusLineTest, TextsFollowTheMouseMode) {
  struct Case {
    int mode, step, pickDomain, language;
    std::string line1, line2, pane;
  } cases[] = {
      {kMouseNone, 0, 0, 0, "Status : No editing", "", "No editing"},
      {kMouseNone, 0, 0, 1, "作業 : 何もしない", "", "何もしない"},
      {kMouseFirstArrivalPicking, 0, 0, 0, "Status : Pick first arrival",
       "   Click left mouse button to move one pick or drag to move a range of picks.", "Pick first arrival"},
      {kMouseFirstArrivalPicking, 0, 1, 0, "Status : Pick phase velocity",
       "   Click left mouse button to move one pick or drag to move a range of picks.", "Pick phase velocity"},
      {kMouseShotMark, 0, 0, 1, "Status : point shot-mark", "", "Point shot-mark"},
      {kMouseVelocityLine, 0, 0, 0, "Status : set velocity line", "(point left end)", "Set velocity line"},
      {kMouseVelocityLine, 1, 0, 0, "Status : set velocity line", "(point right end)", "Set velocity line"},
      {kMouseVelocityLine, 2, 0, 0, "Status : set velocity line", std::string(30, ' '), "No editing"},
      {kMouseManualMute, 0, 0, 0, "Status : Manual mute", "（point left side）", "Manual mute"},
      {kMouseManualMute, 2, 0, 0, "Status : Manual mute", "（point right side）", "Manual mute"},
      {kMouseOutlineRectangle, 0, 0, 0, "Status : in edit mode        ", "", std::string(8, ' ')},
  };
  LoadRecord(2, 8, 1000, 1000.0f, [](int, int) { return 0.0f; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line1 + " " + std::to_string(c.step));
    g_nMouseMode = c.mode;
    g_iLanguage = c.language;
    view->m_iPickDomain = c.pickDomain;
    g_DisplayHooks.velocityLineStep = [&c](const CMarlock95View&) { return c.step; };
    g_DisplayHooks.manualMuteStep = [&c](const CMarlock95View&) { return c.step; };
    const auto dc = Paint();
    const auto* line1 = dc.FindText(c.line1);
    ASSERT_NE(line1, nullptr);
    EXPECT_EQ(line1->points[0], (Point{10, -18}));
    if (!c.line2.empty()) {
      const auto* line2 = dc.FindText(c.line2);
      ASSERT_NE(line2, nullptr);
      EXPECT_EQ(line2->points[0], (c.mode == kMouseManualMute ? Point{500, -18} : Point{10, -68}));
    }
    EXPECT_EQ(frameHost.GetStatusText(1), c.pane);
  }
}

TEST_F(StatusLineTest, NothingIsWrittenWhilePrintingOrInAcquisition) {
  LoadRecord(2, 8, 1000, 1000.0f, [](int, int) { return 0.0f; });
  g_nMouseMode = kMouseFirstArrivalPicking;
  g_bOnScreen = 0;
  EXPECT_EQ(Paint().FindText("Status : Pick first arrival"), nullptr);
  g_bOnScreen = 1;
  g_bAcquisitionMode = 1;
  EXPECT_EQ(Paint().FindText("Status : Pick first arrival"), nullptr);
}

// The mouse read-out names what the axis under it holds, as the axis title
// does, also after "Show waveform file" took the view back from the
// geometry to a phase-velocity image or coherences.
TEST_F(StatusLineTest, TheMouseReadOutAndTheAxisTitleFollowTheDataInMemory) {
  struct Case {
    int kind, domain;
    const char* readOut;
    const char* title;
  } cases[] = {
      {0, 0, "time=", "Time (ms)"},
      {1, 1, "c=", "Phase velocity (m/s)"},
      {2, 2, "freq.=", "Frequency (Hz)"},
      {0, 1, "freq.=", "Frequency (Hz)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.readOut + std::string(" ") + c.title);
    LoadRecord(4, 200, 100, 1000.0f, [](int t, int j) { return std::sin(0.2f * j + t); });
    parameter.i_data_kind = c.kind;
    SetDomain(c.domain);
    g_nDisplayMode = kDisplayGeometry;  // the geometry of the group is shown
    ASSERT_TRUE(view->m_commands.Execute(ID_DISPLAY_WAVEFORM_DATA));
    const auto dc = Paint();
    EXPECT_NE(dc.FindText(c.title), nullptr);
    if (std::string(c.title) != "Time (ms)") {
      EXPECT_EQ(dc.FindText("Time (ms)"), nullptr);
    }
    view->OnMouseMove(0, {XORG_0 + 100, -(YORG_0 + 50)});
    EXPECT_EQ(frameHost.GetStatusText(2).rfind(c.readOut, 0), 0u) << frameHost.GetStatusText(2);
  }
}

class PickOverlayTest : public DisplayTest {
 protected:
  void TearDown() override {
    g_PickDataSet.Clear();
    DisplayTest::TearDown();
  }
};

TEST_F(PickOverlayTest, PicksAreDrawnAtTheirTimesAndKeptOnRepeatedPositions) {
  LoadRecord(4, 8, 1000, 1000.0f, [](int, int) { return 0.0f; });
  g_TraceStore.pHeaders[2].i_receiver = g_TraceStore.pHeaders[1].i_receiver;  // a second trace at 10 m
  g_TraceStore.pHeaders[3].i_receiver = 2000;
  for (int t = 0; t < 4; ++t) {
    parameter.pf_pick[t] = 2.0f + t;
    parameter.pi_pick_flag[t] = t == 0 ? 1 : 3;
  }
  g_nMouseMode = kMouseFirstArrivalPicking;
  view->ITriggerPlot = 0;
  for (int direction : {kPlotDirectionHorizontal, kPlotDirectionVertical}) {
    SCOPED_TRACE(direction);
    parameter.i_plot_direction = direction;
    const auto dc = Paint();
    // Waveforms get short marks; trace 2 repeats trace 1 and is not drawn.
    std::vector<CanvasCall> marks;
    for (const auto& c : dc.CallsOf(CanvasCall::Line))
      if (c.pen.width == 2 && (c.pen.color == Rgb(255, 0, 0) || c.pen.color == Rgb(0, 0, 255))) marks.push_back(c);
    ASSERT_EQ(marks.size(), 3u);
    const int a = static_cast<int>(std::min(std::max(view->m_fDeflection, 20.0f), 100.0f));
    const int t3 = 300 + 5;          // pick 5 ms at 1 unit per ms
    const int d3 = 300 + 25 * 20;    // 20 m from the axis start -5 m
    if (direction == kPlotDirectionHorizontal) {
      EXPECT_EQ(marks[2].points[0], (Point{t3, -(d3 + a)}));
      EXPECT_EQ(marks[2].points[1], (Point{t3, a - d3}));
    } else {
      EXPECT_EQ(marks[2].points[0], (Point{d3 - a, -t3}));
      EXPECT_EQ(marks[2].points[1], (Point{d3 + a, -t3}));
    }
    EXPECT_EQ(marks[0].pen.color, Rgb(255, 0, 0));
    for (int t = 0; t < 4; ++t) {
      EXPECT_FLOAT_EQ(parameter.pf_pick[t], 2.0f + t);
      EXPECT_EQ(parameter.pi_pick_flag[t], t == 0 ? 1 : 3);
    }
  }
}

// The second pick set: a blue pick mark at each trace's second pick while
// its show flag is 1, nothing while it is 0.
TEST_F(PickOverlayTest, TheSecondPickSetIsDrawnInBlueWhileItIsShown) {
  LoadRecord(3, 8, 1000, 1000.0f, [](int, int) { return 0.0f; });
  for (int t = 0; t < 3; ++t) parameter.pf_pick[t] = -1.0f;  // no first-arrival picks
  g_nMouseMode = kMouseFirstArrivalPicking;
  view->ITriggerPlot = 0;
  view->m_SecondPicks.time = {2.0f, 3.0f, 6.0f};
  auto blueMarks = [&] {
    std::vector<CanvasCall> marks;
    for (const auto& c : Paint().CallsOf(CanvasCall::Line))
      if (c.pen.width == 2 && c.pen.color == Rgb(0, 0, 255)) marks.push_back(c);
    return marks;
  };
  EXPECT_TRUE(blueMarks().empty());
  view->m_SecondPicks.show = 1;
  const std::vector<CanvasCall> marks = blueMarks();
  ASSERT_EQ(marks.size(), 3u);
  const int a = static_cast<int>(std::min(std::max(view->m_fDeflection, 20.0f), 100.0f));
  for (int t = 0; t < 3; ++t) {
    const int x = 300 + static_cast<int>(view->m_SecondPicks.time[t]);  // 1 unit per ms
    const int y = 300 + static_cast<int>((CmToMetres(g_TraceStore.pHeaders[t].i_receiver) - g_fDistanceAxisStart) *
                                         parameter.plotscale);
    EXPECT_EQ(marks[t].points[0], (Point{x, -(y + a)})) << t;
    EXPECT_EQ(marks[t].points[1], (Point{x, a - y})) << t;
  }
  for (int t = 0; t < 3; ++t) EXPECT_EQ(parameter.pf_pick[t], -1.0f) << "the first-arrival picks stay";
  view->m_SecondPicks.show = 0;
  view->m_SecondPicks.time.clear();
}

// The curves of the shots of the record shown are drawn; a shot the record
// holds no trace of is none of its (another record's, another survey's).
TEST_F(PickOverlayTest, CurvesOfThePickDataSetJoinPicksInsideTheShownRange) {
  LoadRecord(3, 8, 1000, 1000.0f, [](int, int) { return 0.0f; });  // source at -1 m
  g_nMouseMode = kMouseFirstArrivalPicking;
  view->ITriggerPlot = 0;
  g_iShowCurves = 1;
  CShotPicks current;
  current.fSource = -1.0f;
  current.fReceiver = {0.0f, 10.0f, 20.0f, 30.0f};  // 30 m lies outside the shown range
  current.fTime = {1.0f, 2.0f, 3.0f, 4.0f};
  CShotPicks other = current;
  other.fSource = 50.0f;
  g_PickDataSet.shots = {current, other};
  g_PickDataSet.bHasData = 1;
  const auto dc = Paint();
  std::vector<CanvasCall> magenta, green;
  for (const auto& c : dc.CallsOf(CanvasCall::Line)) {
    if (c.pen.color == Rgb(255, 0, 255)) magenta.push_back(c);
    if (c.pen.color == Rgb(0, 255, 0)) green.push_back(c);
  }
  ASSERT_EQ(magenta.size(), 2u);
  EXPECT_EQ(green.size(), 0u);
  EXPECT_EQ(magenta[0].points[0], (Point{301, -(300 + 5 * 20)}));
  EXPECT_EQ(magenta[1].points[1], (Point{303, -(300 + 25 * 20)}));
}

// The display reads the later subsystems only through its hooks: the view
// fills each of them when it is built, as the program's does.
TEST_F(PickOverlayTest, TheViewFillsTheHooksOfTheLaterSubsystems) {
  const CDisplayHooks& h = g_DisplayHooks;
  const std::pair<const char*, bool> filled[] = {
      {"acquisitionMonitoring", static_cast<bool>(h.acquisitionMonitoring)},
      {"acquisitionControllerNotReady", static_cast<bool>(h.acquisitionControllerNotReady)},
      {"takeRequestedTimeScale", static_cast<bool>(h.takeRequestedTimeScale)},
      {"acquisitionRecordRoom", static_cast<bool>(h.acquisitionRecordRoom)},
      {"pickCurves", static_cast<bool>(h.pickCurves)},
      {"phaseVelocityImageMode", static_cast<bool>(h.phaseVelocityImageMode)},
      {"phaseVelocityImageKind", static_cast<bool>(h.phaseVelocityImageKind)},
  };
  for (const auto& [name, set] : filled) EXPECT_TRUE(set) << name;
  // Without a back-end the acquisition answers are the neutral ones.
  float hscale = 7.0f;
  int right = 0, bottom = 0;
  EXPECT_FALSE(h.acquisitionMonitoring());
  EXPECT_FALSE(h.takeRequestedTimeScale(&hscale));
  EXPECT_EQ(hscale, 7.0f);
  EXPECT_FALSE(h.acquisitionRecordRoom(&right, &bottom));
}

// The mouse's read-outs belong to the record they were read on: the F-K
// spectrum's are gone once Undo brings the time record back and it is
// drawn, and the next record's come with the mouse.
TEST_F(StatusLineTest, TheReadOutsGoWithTheirRecord) {
  LoadRecord(16, 256, 100, 1000.0f, [](int t, int j) { return std::sin(0.2f * j + 0.3f * t); });
  parameter.i_record_serial = -1;  // a record of its own (the fixture's, not installed)
  ASSERT_TRUE(view->m_commands.Execute(ID_FK_SPECTRUM));
  ASSERT_NE(parameter.i_data_domain, kDomainTime);
  Paint();
  view->OnMouseMove(0, {XORG_0 + 100, -(YORG_0 + 50)});
  ASSERT_FALSE(frameHost.GetStatusText(2).empty());
  ASSERT_FALSE(frameHost.GetStatusText(3).empty());
  ASSERT_TRUE(view->m_commands.Execute(ID_EDIT_UNDO_TRACES));
  ASSERT_EQ(parameter.i_data_domain, kDomainTime);
  Paint();
  for (const int pane : {2, 3, 4}) EXPECT_EQ(frameHost.GetStatusText(pane), "") << pane;
  view->OnMouseMove(0, {XORG_0 + 100, -(YORG_0 + 50)});
  EXPECT_EQ(frameHost.GetStatusText(2).rfind("time=", 0), 0u) << frameHost.GetStatusText(2);
}
