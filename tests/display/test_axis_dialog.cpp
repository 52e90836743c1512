// "Axis configuration...": what the dialog shows, what accepting it fixes,
// the unit buttons, "Default" and the refusals.
#include "display/commands/axis_dialog.h"
#include "display/commands/display_commands_ids.h"
#include "display/display_state.h"
#include "display_fixture.h"

using platform::CDialog;
using platform::DialogResponse;

class AxisDialogTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    // 10 traces 1 m apart, 1000 samples of 0.5 ms.
    LoadRecord(10, 1000, 100, 500.0f, [](int, int j) { return j % 3 - 1.0f; }, 20.0f, 20.0f, 0.01f);
    parameter.f_max_amplitude = 1.0f;
    g_bCustomGain = 0;
    g_fCustomGain = -1.0f;
    g_bTimeDecimals = g_bDistanceDecimals = 0;
  }
  void Run(DialogResponse r) {
    r.templateId = CDlgManual::IDD;
    ui.ui.QueueDialog(std::move(r));
    ASSERT_TRUE(view->m_commands.Execute(ID_AXIS_CONFIGURATION));
  }
};

TEST_F(AxisDialogTest, FieldsShowTheCurrentAxes) {
  std::map<int, std::string> shown;
  DialogResponse r;
  r.action = [&shown](CDialog& d) {
    for (int id : {1081, 1082, 1083, 1085, 1087, 1089, 1132, 1133, 1134, 1364, 1367, 1370}) shown[id] = d.GetDlgItemText(id);
  };
  r.button = platform::IDCANCEL;
  const float hscale = parameter.hscale;
  Run(r);
  EXPECT_EQ(shown[1081], "500");  // hscale 20 shows 1/500
  EXPECT_EQ(shown[1082], "500");
  EXPECT_EQ(shown[1083], "0");
  EXPECT_EQ(shown[1087], "0");    // the receiver range without the margin
  EXPECT_EQ(shown[1132], "1000"); // custom gain from the file maximum
  EXPECT_EQ(shown[1133], "0.01");
  EXPECT_EQ(shown[1134], "30");   // margins in mm
  EXPECT_EQ(shown[1364], "msec");
  EXPECT_EQ(shown[1367], "m");
  EXPECT_EQ(shown[1370], "mm");
  EXPECT_FLOAT_EQ(parameter.hscale, hscale);  // cancel changes nothing
  EXPECT_EQ(parameter.b_fixed_range, 0);
}

TEST_F(AxisDialogTest, AcceptingFixesScalesAxesWindowAndTraces) {
  DialogResponse r;
  r.texts = {{1081, "100"}, {1083, "100"}, {1084, "400"}, {1085, "50"}, {1087, "2"},
             {1088, "6"},   {1089, "1"},   {1086, "1"},   {1133, "0.5"}, {1134, "25"}};
  r.values = {{1150, 1}, {1322, 1}, {1183, 0}, {1327, 1}};
  Run(r);
  EXPECT_FLOAT_EQ(parameter.hscale, 100.0f);
  EXPECT_EQ(parameter.b_fixed_range, 1);
  EXPECT_FLOAT_EQ(parameter.f_time_start, 100.0f);
  EXPECT_FLOAT_EQ(g_fTimeAxisEnd, 400.0f);
  EXPECT_FLOAT_EQ(g_fTimeStep, 50.0f);
  EXPECT_EQ(g_iFirstSample, 200);  // 100 ms at 0.5 ms
  EXPECT_EQ(g_iFirstTrace, 2);
  EXPECT_EQ(parameter.i_traces_shown, 5);  // receivers 2 .. 6 m
  EXPECT_EQ(g_bTimeDecimals, 1);
  EXPECT_EQ(g_bCustomGain, 1);
  EXPECT_EQ(parameter.i_normalize, 1);
  EXPECT_FLOAT_EQ(parameter.vscale, 0.5f);
  EXPECT_EQ(parameter.i_plot_direction, 1);
  EXPECT_EQ(view->iAxisLabelMode, 2);
  EXPECT_EQ(view->ITriggerPlot, -1);
  EXPECT_EQ(XORG_0, 250);
  EXPECT_FLOAT_EQ(parameter.display_set[0].hscale, 100.0f);
}

TEST_F(AxisDialogTest, FootMarginsInInches) {
  g_csUnit = "ft";
  std::string shown;
  DialogResponse r;
  r.action = [&shown](CDialog& d) { shown = d.GetDlgItemText(1134); };
  Run(r);
  EXPECT_EQ(shown, "1.1811");
  EXPECT_EQ(XORG_0, 299);
}

TEST_F(AxisDialogTest, UnitButtonsConvertEveryClick) {
  std::string end, unit, timeUnit;
  DialogResponse r;
  r.texts = {{1088, "2000"}};
  r.values = {{1324, 1}};  // km and s
  r.action = [&](CDialog& d) {
    end = d.GetDlgItemText(1088);
    unit = d.GetDlgItemText(1367);
    timeUnit = d.GetDlgItemText(1365);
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
  r.texts = {{1081, "100"}};
  r.values = {{1091, 1}};
  Run(r);
  EXPECT_EQ(parameter.b_fixed_range, 0);
  EXPECT_FLOAT_EQ(parameter.hscale, 20.0f);
}

TEST_F(AxisDialogTest, RefusedInputsChangeNothing) {
  DialogResponse decimals;
  decimals.texts = {{1086, "2"}};
  Run(decimals);
  EXPECT_FALSE(ui.ui.dialogErrors.empty());
  EXPECT_EQ(parameter.b_fixed_range, 0);

  DialogResponse zero;
  zero.texts = {{1081, "0"}};
  Run(zero);
  EXPECT_EQ(ui.ui.LastMessage(), "The scales must be greater than 0.");
  EXPECT_FLOAT_EQ(parameter.hscale, 20.0f);
  EXPECT_EQ(parameter.b_fixed_range, 0);
}
