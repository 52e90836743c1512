// "Axis configuration...": what the dialog shows, what accepting it fixes,
// the unit buttons, "Default" and the refusals.
#include "display/commands/axis_dialog.h"
#include "display/commands/display_commands_ids.h"
#include "display/display_state.h"
#include "display_fixture.h"

using platform::CDialog;
using platform::DialogResponse;

// Drives the axis dialog through the view's command with scripted answers, then checks the texts
// it showed and the display globals it left behind. Each test fills a DialogResponse with texts to
// type, control values and, where needed, an action that reads controls while the dialog is open.
// Run queues the response and executes the command. Expected numbers rest on the record loaded in
// SetUp: receivers at 0 to 9 m, times from 0 to 500 ms, both scales 20.
class AxisDialogTest : public DisplayTest {
 protected:
  using Dlg = CDlgManual;
  void SetUp() override {
    DisplayTest::SetUp();
    // 10 traces 1 m apart, 1000 samples of 0.5 ms.
    LoadRecord(10, 1000, 100, 500.0f, [](int, int j) { return j % 3 - 1.0f; }, 20.0f, 20.0f, 0.01f);
    // LoadRecord fills only the maxima of the single traces, so the maximum of the whole record is
    // set here to match samples of -1, 0 and 1.
    parameter.f_max_amplitude = 1.0f;
    // ResetDisplayGlobals leaves the custom gain alone, and the accepting test switches it on, so
    // it is put back before each test.
    g_bCustomGain = 0;
    g_fCustomGain = -1.0f;
    g_bTimeDecimals = g_bDistanceDecimals = 0;
  }
  // The response must be queued before the command runs, as the dialog is answered during Execute.
  // The command has to return true even when the dialog is cancelled or refuses its input.
  void Run(DialogResponse r) {
    r.templateId = CDlgManual::IDD;
    ui.ui.QueueDialog(std::move(r));
    ASSERT_TRUE(view->m_commands.Execute(ID_AXIS_CONFIGURATION));
  }
};

TEST_F(AxisDialogTest, FieldsShowTheCurrentAxes) {
  std::map<int, std::string> shown;
  DialogResponse r;
  // The texts are copied out while the dialog is open, for checking after the command has
  // returned.
  r.action = [&shown](CDialog& d) {
    for (int id : {Dlg::IDC_TIME_SCALE, Dlg::IDC_DISTANCE_SCALE, Dlg::IDC_TIME_START, Dlg::IDC_TIME_TICK,
                   Dlg::IDC_DISTANCE_START, Dlg::IDC_DISTANCE_INTERVAL, Dlg::IDC_GAIN, Dlg::IDC_SCALE,
                   Dlg::IDC_MARGIN_X, Dlg::IDC_TIME_UNIT, Dlg::IDC_DISTANCE_UNIT, Dlg::IDC_MARGIN_UNIT})
      shown[id] = d.GetDlgItemText(id);
  };
  r.button = platform::IDCANCEL;
  const float hscale = parameter.hscale;
  Run(r);
  EXPECT_EQ(shown[Dlg::IDC_TIME_SCALE], "500");  // hscale 20 shows 1/500
  EXPECT_EQ(shown[Dlg::IDC_DISTANCE_SCALE], "500");
  EXPECT_EQ(shown[Dlg::IDC_TIME_START], "0");
  EXPECT_EQ(shown[Dlg::IDC_DISTANCE_START], "0");  // the receiver range without the margin
  EXPECT_EQ(shown[Dlg::IDC_GAIN], "1000");         // custom gain from the file maximum
  EXPECT_EQ(shown[Dlg::IDC_SCALE], "0.01");
  EXPECT_EQ(shown[Dlg::IDC_MARGIN_X], "30");  // margins in mm
  EXPECT_EQ(shown[Dlg::IDC_TIME_UNIT], "msec");
  EXPECT_EQ(shown[Dlg::IDC_DISTANCE_UNIT], "m");
  EXPECT_EQ(shown[Dlg::IDC_MARGIN_UNIT], "mm");
  EXPECT_FLOAT_EQ(parameter.hscale, hscale);  // cancel changes nothing
  EXPECT_EQ(parameter.b_fixed_range, 0);
}

TEST_F(AxisDialogTest, AcceptingFixesScalesAxesWindowAndTraces) {
  DialogResponse r;
  r.texts = {{Dlg::IDC_TIME_SCALE, "100"},     {Dlg::IDC_TIME_START, "100"},    {Dlg::IDC_TIME_END, "400"},
             {Dlg::IDC_TIME_TICK, "50"},       {Dlg::IDC_DISTANCE_START, "2"},  {Dlg::IDC_DISTANCE_END, "6"},
             {Dlg::IDC_DISTANCE_INTERVAL, "1"}, {Dlg::IDC_TIME_DECIMALS, "1"}, {Dlg::IDC_SCALE, "0.5"},
             {Dlg::IDC_MARGIN_X, "25"}};
  r.values = {{Dlg::IDC_CUSTOM_GAIN, 1},
              {Dlg::IDC_TIME_AXIS_VERTICAL, 1},
              {Dlg::IDC_PRE_TRIGGER_SHIFT, 0},
              {Dlg::IDC_LABEL_CHANNEL, 1}};
  Run(r);
  // Shown scale times hscale is 10000: 20 is shown as 500, and a typed 100 gives 10000 / 100 =
  // 100.
  EXPECT_FLOAT_EQ(parameter.hscale, 100.0f);
  EXPECT_EQ(parameter.b_fixed_range, 1);
  EXPECT_FLOAT_EQ(parameter.f_time_start, 100.0f);
  EXPECT_FLOAT_EQ(g_fTimeAxisEnd, 400.0f);
  EXPECT_FLOAT_EQ(g_fTimeStep, 50.0f);
  EXPECT_EQ(g_iFirstSample, 200);  // 100 ms at 0.5 ms
  // Receivers stand 1 m apart from 0, so 2 m is trace index 2, and 2 to 6 m with both ends counted
  // makes 5 traces.
  EXPECT_EQ(g_iFirstTrace, 2);
  EXPECT_EQ(parameter.i_traces_shown, 5);  // receivers 2 .. 6 m
  EXPECT_EQ(g_bTimeDecimals, 1);
  EXPECT_EQ(g_bCustomGain, 1);
  EXPECT_EQ(parameter.i_normalize, 1);
  EXPECT_FLOAT_EQ(parameter.vscale, 0.5f);
  EXPECT_EQ(parameter.i_plot_direction, kPlotDirectionVertical);
  EXPECT_EQ(view->iAxisLabelMode, 2);
  EXPECT_EQ(view->ITriggerPlot, -1);
  // Ten units make a millimetre, so 25 mm is 250.
  EXPECT_EQ(XORG_0, 250);
  // The new scale must reach the stored display set too, because painting selects its scales from
  // there.
  EXPECT_FLOAT_EQ(parameter.display_set[0].hscale, 100.0f);
}

TEST_F(AxisDialogTest, FootMarginsInInches) {
  g_csUnit = "ft";
  std::string shown;
  DialogResponse r;
  r.action = [&shown](CDialog& d) { shown = d.GetDlgItemText(Dlg::IDC_MARGIN_X); };
  Run(r);
  EXPECT_EQ(shown, "1.1811");
  // 300 units are 30 mm, or 1.1811 in rounded; converting that text back gives 299.9994, which
  // would truncate to 299.
  EXPECT_EQ(XORG_0, 300) << "OK with nothing typed keeps the margin, whatever digits its text shows";
}

TEST_F(AxisDialogTest, UnitButtonsConvertEveryClick) {
  std::string end, unit, timeUnit;
  DialogResponse r;
  // The typed 2000 m is converted by the unit button to 2 km before the action reads the field.
  r.texts = {{Dlg::IDC_DISTANCE_END, "2000"}};
  r.values = {{Dlg::IDC_UNITS_KILOMETRES_SEC, 1}};  // km and s
  r.action = [&](CDialog& d) {
    end = d.GetDlgItemText(Dlg::IDC_DISTANCE_END);
    unit = d.GetDlgItemText(Dlg::IDC_DISTANCE_UNIT);
    timeUnit = d.GetDlgItemText(Dlg::IDC_TIME_UNIT + 1);
  };
  r.button = platform::IDCANCEL;
  Run(r);
  EXPECT_EQ(end, "2");
  EXPECT_EQ(unit, "km");
  EXPECT_EQ(timeUnit, "sec");
}

TEST_F(AxisDialogTest, DefaultOnlyReturnsToAutomaticAxes) {
  parameter.b_fixed_range = 1;
  DialogResponse r;
  // This typed scale would make hscale 100 if it were applied; the 20 expected below shows that it
  // is dropped.
  r.texts = {{Dlg::IDC_TIME_SCALE, "100"}};
  r.values = {{Dlg::IDC_DEFAULT, 1}};
  Run(r);
  EXPECT_EQ(parameter.b_fixed_range, 0);
  EXPECT_FLOAT_EQ(parameter.hscale, 20.0f);
}

TEST_F(AxisDialogTest, RefusedInputsChangeNothing) {
  DialogResponse decimals;
  decimals.texts = {{Dlg::IDC_TIME_DECIMALS, "2"}};
  Run(decimals);
  EXPECT_FALSE(ui.ui.dialogErrors.empty());
  EXPECT_EQ(parameter.b_fixed_range, 0);

  // This second attempt relies on the first having left the axes automatic. Its refusal arrives as
  // a message, while the decimals were refused through the dialog errors.
  DialogResponse zero;
  zero.texts = {{Dlg::IDC_TIME_SCALE, "0"}};
  Run(zero);
  EXPECT_EQ(ui.ui.LastMessage(), "The scales must be greater than 0.");
  EXPECT_FLOAT_EQ(parameter.hscale, 20.0f);
  EXPECT_EQ(parameter.b_fixed_range, 0);
}
