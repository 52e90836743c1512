// The time window of the trace display: the first shown sample, the time
// the labels count from and the end of the drawing agree after the axis
// configuration, the window commands and a new file.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/time_window.h"
#include "app/view_loading.h"
#include "display/commands/axis_dialog.h"
#include "display/commands/display_commands_ids.h"
#include "display_fixture.h"

using platform::CanvasCall;
using platform::DialogResponse;

namespace {

// The numbers written as labels, trimmed; only those written at x when x
// is given.
// The numbers drawn, or those ending at x (by the width the canvas measures).
std::vector<std::string> NumberTexts(const platform::RecordingCanvas& dc, std::optional<int> end = std::nullopt) {
  std::vector<std::string> out;
  for (const CanvasCall& c : dc.CallsOf(CanvasCall::Text)) {
    if (end) {
      platform::RecordingCanvas measure;
      measure.SelectFont(c.font);
      if (c.points[0].x + measure.GetTextExtent(c.text).cx != *end) continue;
    }
    const std::string& t = c.text;
    const auto first = t.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    const std::string s = t.substr(first);
    if (s.find_first_not_of("0123456789.-") == std::string::npos) out.push_back(s);
  }
  return out;
}

bool Has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

}  // namespace

class TimeWindowTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    // Four traces 10 m apart, 200 samples of 1 ms: a ramp, so that every
    // sample deflects.
    LoadRecord(4, 200, 1000, 1000.0f, [](int, int j) { return 1.0f + (j % 5); }, 10.0f, 20.0f, 0.01f);
    parameter.f_max_amplitude = 5.0f;
    view->ITriggerPlot = -1;
  }
  void AxisConfiguration(const std::string& start, const std::string& end, const std::string& tick) {
    DialogResponse r;
    r.templateId = CDlgManual::IDD;
    r.texts = {{CDlgManual::IDC_TIME_SCALE, "1000"},
               {CDlgManual::IDC_TIME_START, start},
               {CDlgManual::IDC_TIME_END, end},
               {CDlgManual::IDC_TIME_TICK, tick}};
    ui.ui.QueueDialog(std::move(r));
    ASSERT_TRUE(view->m_commands.Execute(ID_AXIS_CONFIGURATION));
  }
  // Rightmost x reached by the trace curves (black, width 1).
  static int RightmostTraceX(const platform::RecordingCanvas& dc) {
    int right = -1000000;
    for (const CanvasCall& c : dc.CallsOf(CanvasCall::Polyline))
      if (c.pen.width == 1 && c.pen.color == platform::Rgb(0, 0, 0))
        for (const platform::Point& p : c.points) right = std::max(right, p.x);
    return right;
  }
};

TEST_F(TimeWindowTest, AxisConfigurationStartMovesFirstSampleOffsetLabelsAndEndTogether) {
  AxisConfiguration("50", "100", "10");
  EXPECT_EQ(g_iFirstSample, 50);
  EXPECT_FLOAT_EQ(parameter.f_time_offset, 50.0f);
  EXPECT_FLOAT_EQ(parameter.f_time_start, 50.0f);
  EXPECT_FLOAT_EQ(parameter.f_time_end, 100.0f);
  EXPECT_EQ(parameter.i_samples_shown, 51);

  const platform::RecordingCanvas dc = Paint();
  const std::vector<std::string> labels = NumberTexts(dc);
  // The time labels read 50 to 100, not 0 to 50.
  for (const char* l : {"50", "60", "70", "80", "90", "100"}) EXPECT_TRUE(Has(labels, l)) << l;
  EXPECT_FALSE(Has(labels, "110"));
  // The frame of the distance axis runs over the 50 ms of the window...
  const int T = XORG_0;
  const int hscale = 10;  // 1/1000 in the dialog: 10 units per ms
  bool frame = false;
  for (const CanvasCall& c : dc.CallsOf(CanvasCall::Line))
    if (c.points[0].x == T && c.points[1].x == T + 50 * hscale) frame = true;
  EXPECT_TRUE(frame);
  // ...and the traces end there, at 100 ms, not 50 ms past it.
  EXPECT_LE(RightmostTraceX(dc), T + 50 * hscale);
  EXPECT_GE(RightmostTraceX(dc), T + 50 * hscale - 1);
}

TEST_F(TimeWindowTest, TheTriggerLineIsDrawnOnlyWhenTheWindowHoldsIt) {
  view->ITriggerPlot = 1;
  for (int t = 0; t < 4; ++t) g_TraceStore.pHeaders[t].f_delay = -20000.0f;  // trigger 20 ms after the first sample
  const platform::RecordingCanvas whole = Paint();
  ASSERT_NE(whole.FindText("Trigger"), nullptr);
  // At 20 ms, labelled as the time axis labels it.
  const std::vector<CanvasCall> polylines = whole.CallsOf(CanvasCall::Polyline);
  const CanvasCall* line = nullptr;
  for (const CanvasCall& c : polylines)
    if (c.pen.color == platform::Rgb(200, 200, 0)) line = &c;
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->points[0].x, XORG_0 + static_cast<int>(20 * parameter.hscale));

  AxisConfiguration("50", "100", "10");
  view->ITriggerPlot = 1;
  EXPECT_EQ(Paint().FindText("Trigger"), nullptr);
}

TEST_F(TimeWindowTest, AStartBetweenSamplesBeginsAtTheSampleBeforeIt) {
  AxisConfiguration("50.5", "100", "10");
  EXPECT_EQ(g_iFirstSample, 50);
  EXPECT_FLOAT_EQ(parameter.f_time_offset, 50.0f);
  // Reopened, the dialog shows the window as set.
  std::string start, end;
  DialogResponse r;
  r.templateId = CDlgManual::IDD;
  r.action = [&](platform::CDialog& d) {
    start = d.GetDlgItemText(CDlgManual::IDC_TIME_START);
    end = d.GetDlgItemText(CDlgManual::IDC_TIME_END);
  };
  r.button = platform::IDCANCEL;
  ui.ui.QueueDialog(std::move(r));
  view->m_commands.Execute(ID_AXIS_CONFIGURATION);
  EXPECT_EQ(start, "50.5");
  EXPECT_EQ(end, "100");
}

TEST_F(TimeWindowTest, TransposedLabelsCountFromTheWindowStart) {
  AxisConfiguration("50", "100", "10");
  parameter.i_plot_direction = kPlotDirectionVertical;
  const platform::RecordingCanvas dc = Paint();
  // Time labels down the left side, ending at Z - 70 (Z = XORG_0 in this direction).
  const std::vector<std::string> labels = NumberTexts(dc, XORG_0 - 70);
  EXPECT_TRUE(Has(labels, "50"));
  EXPECT_TRUE(Has(labels, "100"));
  EXPECT_FALSE(Has(labels, "0"));
  EXPECT_EQ(labels.size(), 6u);
}

TEST_F(TimeWindowTest, WindowCommandsKeepStartFirstSampleAndOffsetTogether) {
  view->m_commands.Execute(ID_SAMPLES_50);
  EXPECT_EQ(parameter.i_samples_shown, 50);
  for (int step = 0; step < 3; ++step) {
    view->m_commands.Execute(ID_SHOW_RIGHT_WAVEFORMS);
    SCOPED_TRACE(step);
    EXPECT_EQ(g_iFirstSample, 25 * (step + 1));
    EXPECT_FLOAT_EQ(parameter.f_time_offset, g_iFirstSample * parameter.f_sampling_ms);
    EXPECT_FLOAT_EQ(parameter.f_time_start, parameter.f_time_offset);
    EXPECT_FLOAT_EQ(parameter.f_time_end - parameter.f_time_start, 50.0f);
  }
  // Drawn: 50 samples from the first shown one, labelled from its time.
  const platform::RecordingCanvas dc = Paint();
  EXPECT_TRUE(Has(NumberTexts(dc), "75"));
  EXPECT_LE(RightmostTraceX(dc), XORG_0 + 50 * 10);
  view->m_commands.Execute(ID_SHOW_LEFT_WAVEFORMS);
  EXPECT_EQ(g_iFirstSample, 50);
  EXPECT_FLOAT_EQ(parameter.f_time_start, 50.0f);
  view->m_commands.Execute(ID_SAMPLES_ALL);
  EXPECT_EQ(g_iFirstSample, 0);
  EXPECT_FLOAT_EQ(parameter.f_time_offset, 0.0f);
}

TEST_F(TimeWindowTest, ANewFileStartsAtItsFirstSampleAndTrace) {
  AxisConfiguration("150", "190", "10");
  g_iFirstTrace = 2;
  // A shorter file: 60 samples.
  std::vector<CHeader> headers(4);
  for (int t = 0; t < 4; ++t) {
    headers[t] = g_TraceStore.pHeaders[t];
    headers[t].i_samples = 60;
  }
  ui.ui.QueueAnswer(platform::IDOK);
  view->ReplaceRecordShown([&] { view->InstallReadTraces(4, headers.data()); });
  EXPECT_EQ(g_iFirstSample, 0);
  EXPECT_EQ(g_iFirstTrace, 0);
  EXPECT_FLOAT_EQ(parameter.f_time_offset, 0.0f);
  EXPECT_FLOAT_EQ(parameter.f_time_start, 0.0f);
  EXPECT_FLOAT_EQ(parameter.f_time_end, 60.0f);
  EXPECT_EQ(parameter.i_samples_shown, 60);
}

TEST_F(TimeWindowTest, AKeptConfigurationKeepsItsStartAtTheNewSamplingInterval) {
  AxisConfiguration("50", "100", "10");
  view->bApplyCurrentConfiguration = 1;
  std::vector<CHeader> headers(4);
  for (int t = 0; t < 4; ++t) {
    headers[t] = g_TraceStore.pHeaders[t];
    headers[t].f_sampling = 500.0f;  // 0.5 ms
  }
  view->ReplaceRecordShown([&] { view->InstallReadTraces(4, headers.data()); });
  EXPECT_FLOAT_EQ(parameter.f_time_start, 50.0f);
  EXPECT_EQ(g_iFirstSample, 100);
  EXPECT_FLOAT_EQ(parameter.f_time_offset, 50.0f);
  EXPECT_EQ(parameter.i_samples_shown, 100);  // to the end of the record (99.5 ms)
  view->bApplyCurrentConfiguration = 0;
}

TEST_F(TimeWindowTest, AReaderThatResetsTheWindowStartResetsTheFirstSampleOnPaint) {
  MoveShownTimeWindow(120);
  EXPECT_EQ(g_iFirstSample, 120);
  // A reader that sets its own extents sets the start, not the first sample.
  parameter.f_time_start = 0.0f;
  parameter.f_time_end = 200.0f;
  Paint();
  EXPECT_EQ(g_iFirstSample, 0);
  EXPECT_FLOAT_EQ(parameter.f_time_offset, 0.0f);
}
