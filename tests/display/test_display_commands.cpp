// The display commands: each command's effect on the display state and its
// repaint, the enable and check rules, the small dialogs, and the menus,
// toolbar and accelerators that carry them.
#include <algorithm>
#include <functional>

#include "app/command_ids.h"
#include "assembly/menus.h"
#include "display/display_commands_hooks.h"
#include "display/commands/display_commands_ids.h"
#include "display/display_state.h"
#include "display/plots/geometry_plot.h"
#include "display_fixture.h"

using platform::CCmdUI;

// Runs commands through the view's command table against a fake host, whose invalidation count
// stands for repaints. The record has 4 traces of 1000 samples at 0.5 ms, scales of 2, 20 and
// 0.01, and samples from -3 to 6; the expected numbers in the tests derive from these.
class DisplayCommandsTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    contour = CColorContour();
    // The host is attached once the base fixture has prepared the view, and detached again before
    // the base cleans up, since the host belongs to this fixture.
    view->AttachHost(&host);
    LoadRecord(4, 1000, 100, 500.0f, [](int t, int j) { return (j % 7) - 3.0f + t; }, 2.0f, 20.0f, 0.01f);
    g_fModelAmplitude = 50.0f;
    g_iShowCurves = 1;
  }
  void TearDown() override {
    view->AttachHost(nullptr);
    // The hooks are global, so a replacement installed by one test would otherwise still answer in
    // the next.
    g_DisplayCommandHooks = CDisplayCommandHooks{};
    contour = CColorContour();
    g_fModelAmplitude = 50.0f;
    DisplayTest::TearDown();
  }
  // Returns the enable and check state that the command's update handler writes into a new CCmdUI.
  CCmdUI Query(int id) {
    CCmdUI ui(id);
    view->m_commands.UpdateUi(ui);
    return ui;
  }
  platform::FakeViewHost host;
};

// Each row arranges a state, runs one command and checks the result. A row names only what differs
// from the common start state that the loop restores.
TEST_F(DisplayCommandsTest, EachCommandChangesTheDisplayStateAndRepaints) {
  struct Case {
    const char* name;
    int id;
    std::function<void()> before;
    std::function<void()> check;
  };
  // The rows capture this local reference, so their lambdas can reach the view without capturing
  // the fixture.
  CMarlock95View& v = *view;
  const Case cases[] = {
      {"enlarge", ID_ENLARGE_AMPLITUDE, [] {}, [] {
         // A normal step multiplies by 1.5, for the traces as well as the model amplitude, and the
         // result is also kept in display set 0. Phase-velocity data uses the finer factor 1.05,
         // giving 0.0105. The fast commands use 1.5 to the fourth power, 5.0625, even for phase
         // velocity.
         EXPECT_FLOAT_EQ(parameter.vscale, 0.015f);
         EXPECT_FLOAT_EQ(g_fModelAmplitude, 75.0f);
         EXPECT_FLOAT_EQ(parameter.display_set[0].vscale, 0.015f);
       }},
      {"enlarge phase velocity", ID_ENLARGE_AMPLITUDE, [] { parameter.i_data_kind = kDataPhaseVelocity; },
       [] { EXPECT_FLOAT_EQ(parameter.vscale, 0.0105f); }},
      {"reduce", ID_REDUCE_AMPLITUDE, [] {}, [] { EXPECT_FLOAT_EQ(parameter.vscale, 0.01f / 1.5f); }},
      {"enlarge fast", ID_ENLARGE_AMPLITUDE_FAST, [] { parameter.i_data_kind = kDataPhaseVelocity; },
       [] { EXPECT_FLOAT_EQ(parameter.vscale, 0.050625f); }},
      {"reduce fast", ID_REDUCE_AMPLITUDE_FAST, [] {}, [] { EXPECT_FLOAT_EQ(g_fModelAmplitude, 50.0f / 5.0625f); }},
      {"horizontal", ID_ENLARGE_HORIZONTAL_SCALE, [] {}, [] { EXPECT_FLOAT_EQ(parameter.hscale, 3.0f); }},
      {"horizontal transposed", ID_REDUCE_HORIZONTAL_SCALE, [] { parameter.i_plot_direction = kPlotDirectionVertical; },
       [] { EXPECT_FLOAT_EQ(parameter.plotscale, 20.0f / 1.5f); }},
      {"vertical", ID_ENLARGE_VERTICAL_SCALE, [] {}, [] { EXPECT_FLOAT_EQ(parameter.plotscale, 30.0f); }},
      {"vertical transposed", ID_REDUCE_VERTICAL_SCALE, [] { parameter.i_plot_direction = kPlotDirectionVertical; },
       [] { EXPECT_FLOAT_EQ(parameter.hscale, 2.0f / 1.5f); }},
      {"geometry scales", ID_ENLARGE_VERTICAL_SCALE, [&v] { g_nDisplayMode = kDisplayGeometry; v.GeometryPlot().f_yscale = 20.0f; },
       [&v] {
         // In geometry mode the scale commands act on the geometry plot's own scales: 20 * 1.5 =
         // 30, while the trace scale stays at 20.
         EXPECT_FLOAT_EQ(v.GeometryPlot().f_yscale, 30.0f);
         EXPECT_FLOAT_EQ(parameter.plotscale, 20.0f);
       }},
      {"array scale", ID_ENLARGE_HORIZONTAL_SCALE, [&v] { g_nDisplayMode = kDisplayArrayGeometry; v.GeometryPlot().f_xscale = 20.0f; },
       [&v] { EXPECT_FLOAT_EQ(v.GeometryPlot().f_xscale, 30.0f); }},
      {"1:1", ID_DISPLAY_RATIO_1_1, [] {}, [] { EXPECT_FLOAT_EQ(parameter.plotscale, 2.0f); }},
      {"normalize", ID_NORMALIZE_TRACES, [] { parameter.f_max_amplitude = 0.0f; }, [] {
         // A maximum of 0 makes the command search the samples. The largest is in trace 3 where j
         // % 7 is 6: 6 - 3 + 3 = 6.
         EXPECT_EQ(parameter.i_normalize, 1);
         EXPECT_FLOAT_EQ(parameter.f_max_amplitude, 6.0f);
       }},
      {"re-normalize", ID_RENORMALIZE, [] { parameter.i_normalize = 1; }, [] { EXPECT_EQ(parameter.i_normalize, 0); }},
      {"by file", ID_NORMALIZE_BY_FILE, [] {}, [] { EXPECT_EQ(parameter.i_normalize, 1); }},
      {"by trace", ID_NORMALIZE_BY_TRACE, [] { parameter.i_normalize = 1; }, [] { EXPECT_EQ(parameter.i_normalize, 0); }},
      {"clip", ID_CLIP_TRACES_TOOL, [] {}, [] { EXPECT_EQ(g_iClip, -1); }},
      {"shade positive", ID_SHADE_POSITIVE, [] {}, [] {
         // The shading mode goes to three places: the current parameters, display set 0 and the
         // stored settings.
         EXPECT_EQ(parameter.i_plot_mode, 1);
         EXPECT_EQ(parameter.display_set[0].i_plot_mode, 1);
         // Starting from 0 ensures that the 1 expected below was read from the settings.
         int stored = 0;
         CSettingsSection().GetInt("iPlotMode", stored);
         EXPECT_EQ(stored, 1);
       }},
      {"shade negative", ID_SHADE_NEGATIVE, [] {}, [] { EXPECT_EQ(parameter.i_plot_mode, -1); }},
      {"no shading", ID_NO_SHADING, [] { parameter.i_plot_mode = 1; }, [] { EXPECT_EQ(parameter.i_plot_mode, 0); }},
      {"sense", ID_REVERSED_SENSE, [] {}, [&v] { EXPECT_EQ(v.I_SENSE, -1); }},
      {"pre-trigger", ID_PRE_TRIGGER_SHIFT, [&v] {
         // The shift starts switched off, so the command turns it on and takes the offset from the
         // first trace header: 12000 / 1000 = 12.
         v.ITriggerPlot = -1;
         g_TraceStore.pHeaders[0].f_delay = 12000.0f;
       },
       [&v] {
         EXPECT_EQ(v.ITriggerPlot, 1);
         EXPECT_FLOAT_EQ(g_fTriggerOffset, 12.0f);
       }},
      {"200 samples", ID_SAMPLES_200, [] { g_iFirstSample = 40; }, [] {
         // Choosing a window length also returns to the first sample. The end time follows from
         // the length: 200 samples * 0.5 ms = 100 ms.
         EXPECT_EQ(parameter.i_samples_shown, 200);
         EXPECT_EQ(g_iFirstSample, 0);
         EXPECT_FLOAT_EQ(parameter.f_time_end, 100.0f);
       }},
      {"more samples than the traces", ID_SAMPLES_2000, [] {}, [] {
         // A length beyond the record is cut to its 1000 samples, which end at 500 ms.
         EXPECT_EQ(parameter.i_samples_shown, 1000);
         EXPECT_FLOAT_EQ(parameter.f_time_end, 500.0f);
       }},
      {"all samples", ID_SAMPLES_ALL, [] { parameter.i_samples_shown = 50; },
       [] { EXPECT_EQ(parameter.i_samples_shown, 1000); }},
      {"next window", ID_SHOW_RIGHT_WAVEFORMS, [] {
         // Moving on by a full window would start at 900 and run past the end, so the start stops
         // at 1000 - 200 = 800, which is 400 ms.
         parameter.i_samples_shown = 200;
         g_iFirstSample = 700;
       },
       [] {
         EXPECT_EQ(g_iFirstSample, 800);
         EXPECT_FLOAT_EQ(parameter.f_time_offset, 400.0f);
       }},
      {"next window at the end", ID_SHOW_RIGHT_WAVEFORMS, [] {
         // The last full window is already shown, so the command leaves the start where it is.
         parameter.i_samples_shown = 200;
         g_iFirstSample = 800;
       },
       [] { EXPECT_EQ(g_iFirstSample, 800); }},
      {"previous window", ID_SHOW_LEFT_WAVEFORMS, [] {
         // Going back 200 samples from 50 would be negative, so the start stops at 0.
         parameter.i_samples_shown = 200;
         g_iFirstSample = 50;
       },
       [] { EXPECT_EQ(g_iFirstSample, 0); }},
      {"12 traces", ID_TRACES_12, [] { g_iFirstTrace = 2; }, [] {
         // The count is limited to the 4 traces in memory, and the first shown trace returns to 0
         // so that all of them are visible.
         EXPECT_EQ(parameter.i_traces_shown, 4);
         EXPECT_EQ(g_iFirstTrace, 0);
       }},
      {"all traces", ID_TRACES_ALL, [] { parameter.i_traces_shown = 1; }, [] { EXPECT_EQ(parameter.i_traces_shown, 4); }},
      {"fine contour", ID_PLOT_FINE_CONTOUR_LINES, [] {}, [] {
         // A plot choice consists of the kind and the contour-line flag. Both are set together,
         // because the menu check compares both.
         EXPECT_EQ(contour.i_plot_kind, 1);
         EXPECT_EQ(contour.i_contour_lines, 1);
       }},
      {"contour lines", ID_PLOT_CONTOUR_LINES, [] {}, [] { EXPECT_EQ(contour.i_plot_kind, 2); }},
      {"line plot", ID_PLOT_LINE, [] { contour.i_contour_lines = 1; }, [] {
         // Leaving a contour plot has to clear the line flag that was set before.
         EXPECT_EQ(contour.i_plot_kind, -2);
         EXPECT_EQ(contour.i_contour_lines, 0);
       }},
      {"velocity model", ID_DISPLAY_VELOCITY_MODEL, [] {}, [] { EXPECT_EQ(g_nDisplayMode, kDisplayVelocityModel); }},
      {"traces", ID_DISPLAY_TRACES, [] { g_nDisplayMode = kDisplayVelocityModel; }, [] { EXPECT_EQ(g_nDisplayMode, kDisplayTraces); }},
      // A phase-velocity image keeps its own axes.
      {"waveform data", ID_DISPLAY_WAVEFORM_DATA, [] {
         // The start state differs from the result in display mode and label flag, while the data
         // kind and domain are expected to survive.
         g_nDisplayMode = kDisplayGeometry;
         parameter.i_data_kind = kDataPhaseVelocity;
         parameter.i_data_domain = kDomainFrequency;
         g_bInverseTimeLabels = 1;
       },
       [] {
         EXPECT_EQ(g_nDisplayMode, kDisplayTraces);
         EXPECT_EQ(parameter.i_data_kind, kDataPhaseVelocity);
         EXPECT_EQ(parameter.i_data_domain, kDomainFrequency);
         EXPECT_EQ(g_bInverseTimeLabels, 0);
       }},
      {"coherence data", ID_DISPLAY_WAVEFORM_DATA, [] { g_DisplayCommandHooks.groupCoherence = [] { return 1; }; },
       [] {
         // A nonzero answer from the coherence hook selects coherence data together with its own
         // domain.
         EXPECT_EQ(parameter.i_data_kind, kDataCoherence);
         EXPECT_EQ(parameter.i_data_domain, kDomainFk);
       }},
      {"geometry", ID_DISPLAY_GEOMETRY, [] {}, [] { EXPECT_EQ(g_nDisplayMode, kDisplayGeometry); }},
      {"array geometry", ID_DISPLAY_GEOMETRY,
       [] { g_DisplayCommandHooks.holdsArrayGeometry = [](const CMarlock95View&) { return true; }; },
       [] { EXPECT_EQ(g_nDisplayMode, kDisplayArrayGeometry); }},
      {"gps", ID_DISPLAY_GPS, [] {}, [] { EXPECT_EQ(g_nDisplayMode, kDisplayGpsMap); }},
      {"vertical direction", ID_VERTICAL_DIRECTION, [] {}, [] { EXPECT_EQ(parameter.i_plot_direction, kPlotDirectionVertical); }},
      {"monochrome", ID_COLOR_MONOCHROME, [] {}, [] {
         // The two flags use opposite signs: monochrome is -1 in i_color and 1 in the contour
         // colour mode.
         EXPECT_EQ(i_color, -1);
         EXPECT_EQ(contour.i_color_mode, 1);
       }},
      {"coloring", ID_COLORING, [&v] { v.bColoring = 5; }, [&v] { EXPECT_EQ(v.bColoring, 1); }},
      {"bitmap", ID_BITMAP, [&v] { v.bBitMap = 1; }, [&v] { EXPECT_EQ(v.bBitMap, 0); }},
      {"colour scale", ID_SHOW_COLOR_SCALE, [] {}, [] { EXPECT_EQ(contour.i_show_scale, 1); }},
      {"curves", ID_SHOW_CURVES_TOOL, [] {}, [] { EXPECT_EQ(g_iShowCurves, -1); }},
      {"channel labels", ID_LABEL_CHANNELS, [] {}, [&v] { EXPECT_EQ(v.iAxisLabelMode, 2); }},
      {"instrument labels", ID_LABEL_INSTRUMENTS, [] {}, [&v] { EXPECT_EQ(v.iAxisLabelMode, 3); }},
      {"axis title", ID_HORIZONTAL_AXIS_TITLE, [] {}, [] { EXPECT_EQ(parameter.i_vertical_axis, -1); }},
      {"feet", ID_METER_FEET, [] {}, [] { EXPECT_EQ(g_csUnit, "ft"); }},
      {"meters", ID_METER_FEET, [] { g_csUnit = "ft"; }, [] { EXPECT_EQ(g_csUnit, "m"); }},
      {"amplitude labels", ID_SHOW_MAXIMUM_AMPLITUDE, [] {}, [&v] { EXPECT_EQ(v.ShowAmplitude, 1); }},
      {"station labels", ID_SHOW_STATION_LABELS, [] {}, [&v] { EXPECT_EQ(v.m_bStationLabels, 1); }},
      {"apply", ID_APPLY_CONFIGURATION, [] {}, [&v] { EXPECT_EQ(v.bApplyCurrentConfiguration, 1); }},
      {"apply distance", ID_APPLY_CONFIGURATION_DISTANCE, [&v] { v.bApplyCurrentConfigurationDistance = 1; },
       [&v] { EXPECT_EQ(v.bApplyCurrentConfigurationDistance, 0); }},
  };
  // Many commands toggle or scale the current value, so every row needs the same start state. The
  // row's own setup runs after the resets, which would otherwise overwrite it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadRecord(4, 1000, 100, 500.0f, [](int t, int j) { return (j % 7) - 3.0f + t; }, 2.0f, 20.0f, 0.01f);
    ResetDisplayGlobals();
    contour = CColorContour();
    g_fModelAmplitude = 50.0f;
    g_iShowCurves = 1;
    // Without this reset the coherence and array-geometry hooks of earlier rows would change the
    // commands that follow them.
    g_DisplayCommandHooks = CDisplayCommandHooks{};
    c.before();
    // The count is taken after the setup, so only invalidations caused by the command are
    // compared.
    const int before = host.invalidations;
    ASSERT_TRUE(view->m_commands.Execute(c.id));
    c.check();
    // Exactly one repaint is required: none would leave the old picture, two would draw the same
    // state twice.
    EXPECT_EQ(host.invalidations, before + 1);
  }
}

// Both flags must flip together; after an even number of calls they are back at colour, 1 and -1.
TEST_F(DisplayCommandsTest, ColourMonochromeTwiceRestoresBothFlags) {
  view->m_commands.Execute(ID_COLOR_MONOCHROME);
  view->m_commands.Execute(ID_COLOR_MONOCHROME);
  EXPECT_EQ(i_color, 1);
  EXPECT_EQ(contour.i_color_mode, -1);
}

// Checks the update handlers alone: no command is executed, so only the state set by a row decides
// the answer.
TEST_F(DisplayCommandsTest, EnableAndCheckRules) {
  struct Case {
    const char* name;
    int id;
    std::function<void()> state;
    // Enabling and checking are independent. The GPS row, for example, expects an entry that is
    // disabled but still checked, because its display mode is the current one.
    bool enabled;
    int checked;
  };
  CMarlock95View& v = *view;
  const Case cases[] = {
      {"vertical scale in array mode", ID_REDUCE_VERTICAL_SCALE, [] { g_nDisplayMode = kDisplayArrayGeometry; }, false, 0},
      {"vertical scale", ID_ENLARGE_VERTICAL_SCALE, [] {}, true, 0},
      {"normalize checked by trace", ID_NORMALIZE_TRACES, [] {}, true, 1},
      {"normalize by file", ID_NORMALIZE_TRACES, [] { parameter.i_normalize = 1; }, true, 0},
      {"clip", ID_CLIP_TRACES, [] { g_iClip = -1; }, true, 1},
      {"curves", ID_SHOW_CURVES, [] {}, true, 1},
      {"shading", ID_SHADE_NEGATIVE, [] { parameter.i_plot_mode = -1; }, true, 1},
      {"no shading", ID_NO_SHADING, [] { parameter.i_plot_mode = -1; }, true, 0},
      {"direction", ID_HORIZONTAL_DIRECTION, [] {}, true, 1},
      {"mode 0", ID_DISPLAY_TRACES, [] {}, true, 1},
      {"mode 1", ID_DISPLAY_VELOCITY_MODEL, [] { g_nDisplayMode = kDisplayVelocityModel; }, true, 1},
      {"plot kind", ID_PLOT_FINE_CONTOUR_LINES, [] { contour.i_plot_kind = 1, contour.i_contour_lines = 1; }, true, 1},
      {"plot kind lines differ", ID_PLOT_FINE_COLOR_CONTOUR, [] { contour.i_plot_kind = 1, contour.i_contour_lines = 1; },
       true, 0},
      {"wiggle", ID_PLOT_WIGGLE, [] {}, true, 1},
      {"windows of frequency data", ID_SHOW_RIGHT_WAVEFORMS, [] { parameter.i_data_domain = kDomainFrequency; }, false, 0},
      {"geometry without group", ID_DISPLAY_GEOMETRY, [] {}, false, 0},
      {"geometry with group", ID_DISPLAY_GEOMETRY, [] {
         // A group that is not empty enables the entry, and the array geometry counts as the same
         // menu choice as the plain geometry.
         g_DisplayCommandHooks.groupNotEmpty = [] { return true; };
         g_nDisplayMode = kDisplayArrayGeometry;
       },
       true, 1},
      {"gps", ID_DISPLAY_GPS, [] { g_nDisplayMode = kDisplayGpsMap; }, false, 1},
      {"waveform data without traces", ID_DISPLAY_WAVEFORM_DATA, [] { parameter.i_number_of_traces = 0; }, false, 1},
      {"sense", ID_REVERSED_SENSE, [&v] { v.I_SENSE = -1; }, true, 1},
      {"sense without traces", ID_REVERSED_SENSE, [] { parameter.i_number_of_traces = 0; }, false, 0},
      {"pre-trigger", ID_PRE_TRIGGER_SHIFT, [] {}, true, 1},
      {"amplitude", ID_SHOW_MAXIMUM_AMPLITUDE, [&v] { v.ShowAmplitude = 1; }, true, 1},
      {"station labels need strong motion", ID_SHOW_STATION_LABELS, [] {}, false, 0},
      {"apply", ID_APPLY_CONFIGURATION_DISTANCE, [&v] { v.bApplyCurrentConfigurationDistance = 1; }, true, 1},
      {"coloring", ID_COLORING, [&v] { v.bColoring = 1; }, true, 1},
      {"bitmap", ID_BITMAP, [&v] { v.bBitMap = 1; }, true, 1},
      {"colour scale of wiggles", ID_SHOW_COLOR_SCALE, [] { contour.i_show_scale = 1; }, false, 1},
      {"colour scale of colour plots", ID_SHOW_COLOR_SCALE, [] { contour.i_plot_kind = 0; }, true, 0},
      {"label kind in use", ID_LABEL_DISTANCE, [] {}, false, 1},
      {"other label kind", ID_LABEL_COMPONENTS, [] {}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadRecord(4, 1000, 100, 500.0f, [](int t, int j) { return 0.0f; });
    ResetDisplayGlobals();
    // The default contour settings select the wiggle plot, which is why the wiggle row needs no
    // setup and the colour-scale row for wiggles is disabled.
    contour = CColorContour();
    g_iShowCurves = 1;
    g_DisplayCommandHooks = CDisplayCommandHooks{};
    // These members belong to the view, which is the same object for all rows. They are set by
    // hand so that the reversed sense of one row does not reach the next.
    view->I_SENSE = 1;
    view->ITriggerPlot = 1;
    view->iAxisLabelMode = 0;
    // The row's state comes last, so that it overrides the defaults above.
    c.state();
    const CCmdUI ui = Query(c.id);
    EXPECT_EQ(ui.m_enabled, c.enabled);
    EXPECT_EQ(ui.m_check, c.checked);
  }
}

// Responses are queued before the command runs, since the dialog opens and closes inside Execute.
TEST_F(DisplayCommandsTest, DialogsOfTheDisplayCommands) {
  // Number of traces: prefilled with the traces in memory, 1 .. 1000000.
  platform::DialogResponse traces;
  traces.templateId = 237;
  // The action works on the open dialog, so it sees the prefilled text before replacing it with 2.
  traces.action = [](platform::CDialog& d) {
    EXPECT_EQ(d.GetDlgItemText(1166), "4");
    d.SetDlgItemText(1166, "2");
  };
  ui.ui.QueueDialog(traces);
  view->m_commands.Execute(ID_TRACES_ARBITRARY);
  EXPECT_EQ(parameter.i_traces_shown, 2);
  // Zero lies below the allowed range. Even though the response confirms with OK, the validation
  // reports an error and the earlier count of 2 stays.
  ui.ui.QueueDialog(platform::DialogResponse{237, {{1166, "0"}}, {}, nullptr, platform::IDOK});
  view->m_commands.Execute(ID_TRACES_ARBITRARY);
  EXPECT_EQ(parameter.i_traces_shown, 2);
  EXPECT_FALSE(ui.ui.dialogErrors.empty());

  // Components: copied in and back.
  view->m_bShowComponent[2] = 0;
  platform::DialogResponse components;
  components.templateId = 243;
  components.action = [](platform::CDialog& d) { EXPECT_EQ(d.IsDlgButtonChecked(1138), 0); };
  // Only the box of component 0 is changed. Controls 1136 and 1138 stand for components 0 and 2,
  // so component 1 keeps its 1 and component 2 its 0.
  components.values = {{1136, 0}};
  ui.ui.QueueDialog(components);
  view->m_commands.Execute(ID_SELECT_PLOT_COMPONENTS);
  EXPECT_EQ(view->m_bShowComponent[0], 0);
  EXPECT_EQ(view->m_bShowComponent[1], 1);
  EXPECT_EQ(view->m_bShowComponent[2], 0);

  // Amplitude constant and unit.
  ui.ui.QueueDialog(platform::DialogResponse{293, {{1200, "2.5"}, {1121, "gal"}}, {}, nullptr, platform::IDOK});
  view->m_commands.Execute(ID_SETUP_AMPLITUDE_CONSTANT);
  EXPECT_FLOAT_EQ(view->fAmplitudeConstant, 2.5f);
  EXPECT_EQ(parameter.cs_amplitude_unit, "gal");
}

// A command needs both an entry that sends its id and a handler in the view; either one alone
// would leave the user with an entry that does nothing or a command out of reach.
TEST_F(DisplayCommandsTest, MenusToolbarAndAcceleratorsCarryTheCommands) {
  platform::MenuResource menu = LoadMenuResource(IDR_MAINFRAME, 0);
  const std::vector<int> ids = menu.CommandIds();
  // A selection from different parts of the menu: every id must be present in the resource and
  // also be registered in the command table.
  for (int id : {ID_FIT_IN_WINDOW, ID_AXIS_CONFIGURATION, ID_SETUP_COLOR_SCALE, ID_SAMPLES_50, ID_TRACES_ARBITRARY,
                 ID_LABEL_INSTRUMENTS, ID_COPY_TO_CLIPBOARD, ID_SAVE_DISPLAY_IMAGE, ID_DISPLAY_GPS, ID_RENORMALIZE}) {
    EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    EXPECT_TRUE(view->m_commands.Has(id)) << id;
  }
  const platform::ToolbarResource toolbar = LoadToolbarResource(IDR_MAINFRAME);
  // Counting matches tells a missing button from a full set: each of the three ids is expected to
  // contribute one button.
  int found = 0;
  for (const auto& b : toolbar.buttons)
    if (b.id == ID_ENLARGE_AMPLITUDE || b.id == ID_PLOT_COLOR_CONTOUR || b.id == ID_SHOW_CURVES_TOOL) ++found;
  EXPECT_EQ(found, 3);
  // Key and command are compared as a pair, so a key bound to another command does not count.
  int accelerators = 0;
  for (const auto& a : LoadAccelerators())
    if ((a.key == 'A' && a.id == ID_AXIS_CONFIGURATION) || (a.key == 'C' && a.id == ID_COPY_TO_CLIPBOARD) ||
        (a.key == 'I' && a.id == ID_SAVE_DISPLAY_IMAGE))
      ++accelerators;
  EXPECT_EQ(accelerators, 3);
  // For the print commands only the handlers are checked, not their place in a menu.
  for (int id : {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP}) EXPECT_TRUE(view->m_commands.Has(id));
}
