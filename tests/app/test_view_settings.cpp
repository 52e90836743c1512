// The view reads its settings when it is built and writes them back when
// its window goes; the capacity comes from the settings.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "app/test_view_env.h"
#include "app/auto_pick_params.h"
#include "display/commands/display_commands_dialogs.h"
#include "display/commands/display_commands_ids.h"
#include "filelist/group/file_list.h"
#include "processing/filters/interactive_bpf.h"
#include "surfacewave/surface_wave_params.h"

using namespace viewtest;

TEST_F(ViewTest, CapacityAndWorkArraysComeFromTheSettings) {
  EXPECT_EQ(g_TraceStore.nMaxTraces, kTestMaxTraces);
  EXPECT_EQ(g_TraceStore.nMaxSamples, kTestMaxSamples);
  EXPECT_EQ(parameter.i_capacity, kTestMaxTraces);
  // For 1024 samples the buffer holds 3 * 1024 + 2 = 3074 points.
  EXPECT_EQ(g_pPointBuffer.size(), static_cast<std::size_t>(3 * kTestMaxSamples + 2));
  // The last trace of the capacity is checked, so the arrays must be filled up to their end and
  // not just for traces that are loaded.
  EXPECT_EQ(parameter.pi_pick_flag[kTestMaxTraces - 1], 1);
  EXPECT_EQ(parameter.pf_trace_scale[0], 1.0f);
  EXPECT_EQ(view->m_bFitRequest, 1);
  EXPECT_EQ(view->m_bShowComponent[99], 1);
}

// Values are set, the view is destroyed, the globals are changed and a new view is built. What is
// then found again can have come only from the settings where the variable was changed in between
// or belongs to the new view.
TEST_F(ViewTest, SettingsWrittenAtDestroyAreReadBack) {
  XORG_0 = 412;
  YORG_0 = 377;
  parameter.hscale = 3.5f;
  parameter.i_plot_direction = kPlotDirectionVertical;
  view->bColoring = 1;
  view->NSkip = 4;
  view->MIGRATION_VELOCITY = 2.25f;
  g_FileGroup.csPrefix[1] = "Shot";
  g_interactiveBpf.BPFFH = 321.0f;
  g_bLongUnits = 1;
  g_csUnit = "km";
  contour.i_color_mode = 1;
  DestroyView();
  EXPECT_EQ(g_TraceStore.ppData, nullptr);  // the store goes with the window

  // The globals outlive the view, so without these other values the checks below would pass even
  // if nothing were read.
  XORG_0 = YORG_0 = 0;
  parameter.hscale = 1.0f;
  g_interactiveBpf.BPFFH = 0.0f;
  contour.i_color_mode = -1;
  g_FileGroup.csPrefix[1] = "Tx";
  BuildView();
  EXPECT_EQ(XORG_0, 412);
  EXPECT_EQ(YORG_0, 377);
  EXPECT_FLOAT_EQ(parameter.hscale, 3.5f);
  EXPECT_EQ(parameter.i_plot_direction, kPlotDirectionVertical);
  EXPECT_EQ(view->bColoring, 1);
  EXPECT_EQ(view->NSkip, 4);
  EXPECT_FLOAT_EQ(view->MIGRATION_VELOCITY, 2.25f);
  EXPECT_EQ(g_FileGroup.csPrefix[1], "Shot") << "the file list's naming table";
  // The naming table is global and would carry "Shot" into later tests, so it is put back once it
  // has been checked.
  g_FileGroup.csPrefix[1] = "Tx";
  EXPECT_FLOAT_EQ(g_interactiveBpf.BPFFH, 321.0f);
  EXPECT_EQ(g_bLongUnits, 0) << "long units are the record's: a start shows none";
  EXPECT_EQ(g_csUnit, "km");
  EXPECT_EQ(contour.i_color_mode, 1);
  // BuildView is given no capacity, so 64 traces again means that it was read from the settings.
  EXPECT_EQ(g_TraceStore.nMaxTraces, kTestMaxTraces);
}

// The amplitude unit chosen in Setup constants is the user's: the next
// start offers it and gives it to the records it reads, whatever unit the
// record shown at the end had (a recorder's record is in Gal).
TEST_F(ViewTest, TheAmplitudeUnitChosenIsKeptForTheNextStart) {
  ui().QueueDialog({CDlgAmplitudeConstant::IDD, {{CDlgAmplitudeConstant::IDC_UNIT, "mV"}}, {}, nullptr, platform::IDOK});
  ASSERT_TRUE(Run(ID_SETUP_AMPLITUDE_CONSTANT));
  // The shown record's unit is made to differ from the chosen one before the view goes, and is
  // changed again to "V" before the next view is built. "mV" can then come from neither.
  parameter.cs_amplitude_unit = "Gal";
  DestroyView();
  parameter.cs_amplitude_unit = "V";
  BuildView();
  std::string offered;
  // The callback reads the unit while the dialog is open, and the dialog is then cancelled, so
  // looking at the offer does not itself choose a unit.
  ui().QueueDialog({CDlgAmplitudeConstant::IDD, {}, {},
                    [&](platform::CDialog& d) { offered = d.FindControl(CDlgAmplitudeConstant::IDC_UNIT)->text; },
                    platform::IDCANCEL});
  Run(ID_SETUP_AMPLITUDE_CONSTANT);
  EXPECT_EQ(offered, "mV");
  // A record loaded after the start must get the chosen unit too, in place of the "V" set above.
  Load(4, 32, 1000.0f, [](int i, int j) { return static_cast<float>(i + j); });
  EXPECT_EQ(parameter.cs_amplitude_unit, "mV");
}

TEST_F(ViewTest, StoredValuesThatCannotBeUsedTakeTheirReplacements) {
  // The view writes its settings as it goes, so it has to be destroyed before the bad values are
  // stored. In the other order it would write over them.
  DestroyView();
  CSettingsSection settings;
  settings.PutFloat("plotscale", 0.0f);
  settings.PutFloat("hscale", 0.0f);
  settings.PutInt("iAxisLabelMode", 2);
  settings.PutInt("parameter.i_vertical_axis", 0);
  settings.PutInt("MAXTRACES", -5);  // outside the limits: the defaults are used
  settings.PutInt("bApplyCurrentConfigurationDistance", 1);
  BuildView();
  EXPECT_FLOAT_EQ(parameter.plotscale, 20.0f);
  EXPECT_FLOAT_EQ(parameter.hscale, 1.0f);
  EXPECT_EQ(view->iAxisLabelMode, 0);
  EXPECT_EQ(parameter.i_vertical_axis, 1);
  EXPECT_EQ(g_TraceStore.nMaxTraces, kDefaultMaxTraces);
  // This stored value is a usable one: with the current distance configuration applied, the new
  // view does not ask for a fit, where a view with the test's usual settings starts with the
  // request at 1.
  EXPECT_EQ(view->m_bFitRequest, 0);
}

TEST_F(ViewTest, AutomaticPickingSettingsAreWrittenByEveryCopy) {
  {
    // The inner block ends the copy's life before the next object is made. The view's own
    // parameters are not touched, so the 5 found below was left behind by the copy.
    CAutoPickParams copy = *view->m_AutoPickParams;
    copy.PICKPORTION = 5;
  }
  CAutoPickParams again;
  EXPECT_EQ(again.PICKPORTION, 5);
  EXPECT_FLOAT_EQ(again.PICKFREQENCY, 100.0f);
}

// Every value of the view's settings records: the value written when the
// view goes (0) is what the next view reads, whatever the variable held (1).
TEST_F(ViewTest, EveryValueOfTheSettingsRecordsIsReadBackAsWritten) {
  // One row stands for one stored value. set(0) gives the value that must survive and set(1) a
  // different one, while show turns the present value into text so that numbers and strings can be
  // compared alike.
  struct Row {
    const char* key;
    bool onView;  // a member of the view (made anew by the next view)
    std::function<void(int)> set;
    std::function<std::string()> show;
  };
  // The helpers f and i keep a reference to the variable, so they suit globals, which stay in
  // place while the view is replaced. A view member bound this way would be left dangling by
  // DestroyView.
  auto f = [](float& v, float a, float b) { return Row{"", false, [&v, a, b](int k) { v = k ? b : a; },
                                                       [&v] { return std::to_string(v); }}; };
  auto i = [](int& v, int a, int b) { return Row{"", false, [&v, a, b](int k) { v = k ? b : a; },
                                                 [&v] { return std::to_string(v); }}; };
  // The key is left empty by f and i and filled in here. It only names the row in a failure
  // message.
  auto named = [](const char* key, Row r, bool onView = false) {
    r.key = key;
    r.onView = onView;
    return r;
  };
  // The row keeps the function that finds the member, not the member's address, and looks up view
  // at each call. The same row therefore writes to the old view and later reads from the new one.
  auto member = [&](const char* key, auto pick, auto a, auto b) {
    // Bound to whichever view is current.
    using T = std::remove_reference_t<decltype(pick(*view))>;
    // The conversion to T lets the table use plain literals: "mV" becomes a std::string before it
    // is assigned.
    Row r{key, true, [this, pick, a, b](int k) { pick(*view) = k ? T(b) : T(a); }, {}};
    // std::to_string takes no strings, so the choice is made at compile time and each member type
    // builds only the branch that fits it.
    if constexpr (std::is_same_v<T, std::string>) r.show = [this, pick] { return pick(*view); };
    else r.show = [this, pick] { return std::to_string(pick(*view)); };
    return r;
  };
  // In a new row the two values must differ, and the first must be one the view accepts when it
  // reads: a scale of 0, for example, would come back as its replacement and fail the comparison.
  const std::vector<Row> rows = {
      named("BPFFL", f(g_interactiveBpf.BPFFL, 3.5f, 9.0f)),
      named("BPFFH", f(g_interactiveBpf.BPFFH, 450.0f, 90.0f)),
      named("BPFSL", f(g_interactiveBpf.BPFSL, 12.0f, 2.0f)),
      named("BPFSH", f(g_interactiveBpf.BPFSH, 24.0f, 3.0f)),
      member("MAX_X_SIZE", [](CMarlock95View& v) -> auto& { return v.MAX_X_SIZE; }, 64000, 5000),
      member("bColoring", [](CMarlock95View& v) -> auto& { return v.bColoring; }, 1, 0),
      member("bBitMap", [](CMarlock95View& v) -> auto& { return v.bBitMap; }, 0, 1),
      named("PLOT_DIRECTION", i(parameter.i_plot_direction, 1, 0)),
      named("XORG_0", i(XORG_0, 250, 10)),
      named("YORG_0", i(YORG_0, -40, 10)),
      member("csUnit", [](CMarlock95View& v) -> auto& { return v.m_csAmplitudeUnit; }, "mV", "V"),
      member("fAmplitudeConstant", [](CMarlock95View& v) -> auto& { return v.fAmplitudeConstant; }, 2.5f, 1.0f),
      member("ShowAmplitude", [](CMarlock95View& v) -> auto& { return v.ShowAmplitude; }, 1, 0),
      named("plotscale", f(parameter.plotscale, 12.5f, 20.0f)),
      named("hscale", f(parameter.hscale, 2.5f, 1.0f)),
      named("i_color", i(i_color, -1, 1)),
      named("contour.i_color_mode", i(contour.i_color_mode, 0, -1)),
      member("cMODrive", [](CMarlock95View& v) -> auto& { return v.cMODrive; }, "f:", "e:"),
      named("F_END", f(g_SurfaceWaveParams.F_END, 55.5f, 40.0f)),
      member("MIGRATION_VELOCITY", [](CMarlock95View& v) -> auto& { return v.MIGRATION_VELOCITY; }, 4.5f, 3.0f),
      member("I_SENSE", [](CMarlock95View& v) -> auto& { return v.I_SENSE; }, -1, 1),
      named("parameter.i_vertical_axis", i(parameter.i_vertical_axis, -1, 1)),
      named("parameter.i_horizontal_axis", i(parameter.i_horizontal_axis, -1, 1)),
      member("ITriggerPlot", [](CMarlock95View& v) -> auto& { return v.ITriggerPlot; }, 0, 1),
      member("bApplyCurrentConfiguration", [](CMarlock95View& v) -> auto& { return v.bApplyCurrentConfiguration; },
             1, 0),
      member("bApplyCurrentConfigurationDistance",
             [](CMarlock95View& v) -> auto& { return v.bApplyCurrentConfigurationDistance; }, 1, 0),
      member("NSkip", [](CMarlock95View& v) -> auto& { return v.NSkip; }, 4, 1),
      member("iAxisLabelMode", [](CMarlock95View& v) -> auto& { return v.iAxisLabelMode; }, 1, 0),
      member("bChangeDataLength", [](CMarlock95View& v) -> auto& { return v.bChangeDataLength; }, 1, 0),
      // Read when the current configuration is applied (set above).
      named("xst", f(g_fTimeAxisStart, 12.5f, 0.0f)),
      named("xe", f(g_fTimeAxisEnd, 250.0f, 100.0f)),
      named("xi", f(g_fTimeStep, 25.0f, 10.0f)),
      named("yi", f(g_fDistanceStep, 2.5f, 1.0f)),
      named("vscale", f(parameter.vscale, 0.75f, 1.0f)),
      member("GastrelString", [](CMarlock95View& v) -> auto& { return v.m_csGastrelPath; }, "/opt/g", "g"),
      member("Sulvat", [](CMarlock95View& v) -> auto& { return v.m_csSulvatPath; }, "/opt/s", "s"),
      member("QuintarString", [](CMarlock95View& v) -> auto& { return v.m_csQuintarPath; }, "/opt/q", "q"),
      member("DremlinLocation", [](CMarlock95View& v) -> auto& { return v.m_csDremlinPath; }, "/opt/d", "d"),
  };
  std::vector<std::string> written;
  for (const Row& r : rows) {
    // The expected text is taken from show right after the set, so both sides of the comparison
    // are rounded alike; 55.5 gives "55.500000" each time.
    r.set(0);
    written.push_back(r.show());
  }
  DestroyView();
  // Between the two views no view exists, so the rows that reach through it are left out. Their
  // variables are made anew in any case.
  for (const Row& r : rows)
    if (!r.onView) r.set(1);
  BuildView();
  // The texts were stored in row order, so index k pairs each row with its own. A mismatch prints
  // the key.
  for (std::size_t k = 0; k < rows.size(); ++k) EXPECT_EQ(rows[k].show(), written[k]) << rows[k].key;
}
