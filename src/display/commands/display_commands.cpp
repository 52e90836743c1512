// The display commands of the View menu and the toolbar: amplitude and axis
// scales, fitting, normalisation, clipping, shading, the window of samples
// and traces shown, plot kind, display mode, direction, colours, labels and
// switches, each with its enable and check rule. Every command changes the
// display state and repaints; drawing is the dispatcher's.
#include <algorithm>

#include "core/globals.h"
#include "core/settings_section.h"
#include "app/time_window.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/store/trace_maxima.h"
#include "core/store/trace_store.h"
#include "core/trace_params.h"
#include "display/commands/display_commands_dialogs.h"
#include "display/display_commands_hooks.h"
#include "display/commands/display_commands_ids.h"
#include "display/display_gain.h"
#include "display/display_hooks.h"
#include "display/display_state.h"
#include "display/plots/geometry_plot.h"
#include "formats/seg2/seg2_file.h"
#include "formats/strong_motion/strong_motion_data_set.h"
#include "platform/command_rows.h"

using namespace platform;

namespace {

// 0/1 switches: 1 when they were not 1, else 0.
void Toggle(int& flag) { flag = flag == 1 ? 0 : 1; }

// Shared by the enable rules of commands that need a record; a positive count alone does not pass
// without headers to read.
bool TracesLoaded() { return parameter.i_number_of_traces > 0 && g_TraceStore.pHeaders != nullptr; }

// An unset hook counts as no array geometry, so callers can ask without testing the hook
// themselves.
bool HoldsArrayGeometry(const CMarlock95View& view) {
  return g_DisplayCommandHooks.holdsArrayGeometry && g_DisplayCommandHooks.holdsArrayGeometry(view);
}

// Per-trace and overall maximum amplitudes of the traces in memory.
void UpdateMaxAmplitudes() {
  // The record's trace count is capped by the store's capacity, so the refresh is not asked for
  // more traces than the store can hold.
  const int n = std::min(parameter.i_number_of_traces, g_TraceStore.nMaxTraces);
  if (n <= 0 || g_TraceStore.ppData == nullptr || parameter.pf_max_amplitude == nullptr) return;
  RefreshMaxAmplitudes(n);
}

}  // namespace

// ------------------------------------------------------------ functions

void CMarlock95View::RepaintUnlessMonitoring() {
  // While the hook reports monitoring, no repaint is requested here. The scale change made by the
  // caller stays in the display state for a later paint.
  if (g_DisplayHooks.acquisitionMonitoring && g_DisplayHooks.acquisitionMonitoring()) return;
  Invalidate();
}

// Multiplies the trace scale and the model amplitude by the same factor, so both displays change
// in proportion. Factors build up: two steps of 1.5 make 2.25. Repainting is left to the caller.
void CMarlock95View::ScaleAmplitude(float factor) {
  // Select first, store last: the change is made to the set that belongs to the data shown and is
  // then kept there. The shading commands follow the same order.
  parameter.SelectDisplaySet(parameter.DisplaySetForData());
  parameter.vscale *= factor;
  g_fModelAmplitude *= factor;
  parameter.StoreDisplaySet(parameter.DisplaySetForData());
}

void CMarlock95View::EnlargeAmplitude() {
  // Phase-velocity data moves in steps of 5 percent, other data in steps of 50 percent.
  ScaleAmplitude(parameter.i_data_kind == kDataPhaseVelocity ? 1.05f : 1.5f);
  RepaintUnlessMonitoring();
}

void CMarlock95View::ReduceAmplitude() {
  // The reciprocal of the enlarging step, so one enlarge and one reduce return to the same scale
  // apart from rounding.
  ScaleAmplitude(1.0f / (parameter.i_data_kind == kDataPhaseVelocity ? 1.05f : 1.5f));
  RepaintUnlessMonitoring();
}

// Mode 1 shades the positive side. It goes both into the settings, as the stored preference, and
// into the display set of the current data. The command row repaints.
void CMarlock95View::SetShadePositiveSide() {
  parameter.SelectDisplaySet(parameter.DisplaySetForData());
  parameter.i_plot_mode = 1;
  CSettingsSection().PutInt(kPlotModeSetting, parameter.i_plot_mode);
  parameter.StoreDisplaySet(parameter.DisplaySetForData());
}

// Mode 0 of the same setting. Mode -1, for the negative side, is handled directly in its command
// row.
void CMarlock95View::SetNoShading() {
  parameter.SelectDisplaySet(parameter.DisplaySetForData());
  parameter.i_plot_mode = 0;
  CSettingsSection().PutInt(kPlotModeSetting, parameter.i_plot_mode);
  parameter.StoreDisplaySet(parameter.DisplaySetForData());
}

void CMarlock95View::ShowSamples(int count) {
  // A request beyond the record is cut to its length: 8000 samples of a 3000-sample record show
  // 3000.
  parameter.i_samples_shown = std::min(count, parameter.i_max_samples);
  parameter.f_time_start = 0.0f;
  // The end follows from the count after capping: 500 samples at 0.5 ms end at 250 ms.
  parameter.f_time_end = parameter.i_samples_shown * parameter.f_sampling_ms;
  // Runs last, once the start time has been reset to 0, so that the first shown sample is brought
  // into line with the new window.
  SyncFirstShownSample();
}

// Starts again from the first trace whatever was shown before, with the count capped by the
// record.
void CMarlock95View::ShowTraces(int count) {
  parameter.i_traces_shown = std::min(count, parameter.i_number_of_traces);
  g_iFirstTrace = 0;
}

namespace display_commands_detail {

// False when the hook is unset; the left and right commands then move the time window.
bool GatherBrowsing() { return g_DisplayCommandHooks.gatherBrowsing && g_DisplayCommandHooks.gatherBrowsing(); }

}  // namespace display_commands_detail

// While gathers are browsed, the command steps one gather back and leaves the time window alone.
// Otherwise the window moves back by half its length, so half of the old view remains visible.
void CMarlock95View::ShowPreviousWindow() {
  if (display_commands_detail::GatherBrowsing()) {
    if (g_DisplayCommandHooks.browseGather) g_DisplayCommandHooks.browseGather(*this, -1);
    return;
  }
  const int half = parameter.i_samples_shown / 2;
  // A window of 1000 samples starting at 1200 moves to 700; from 300 it stops at 0 instead of
  // going negative.
  MoveShownTimeWindow(std::max(g_iFirstSample - half, 0));
}

// The counterpart of ShowPreviousWindow: one gather forward, or half a window later.
void CMarlock95View::ShowNextWindow() {
  if (display_commands_detail::GatherBrowsing()) {
    if (g_DisplayCommandHooks.browseGather) g_DisplayCommandHooks.browseGather(*this, 1);
    return;
  }
  const int n = parameter.i_samples_shown;
  const int old = g_iFirstSample;
  int first = old + n / 2;
  // When less than a full window would remain after the step, the window is set against the end of
  // the record. With 4000 samples, 1000 shown and a start of 2800, the step would leave 700, so
  // the start becomes 3000. The limit of 0 covers a window longer than the record.
  if (parameter.i_max_samples - old - n / 2 < n) first = std::max(parameter.i_max_samples - n, 0);
  MoveShownTimeWindow(first);
}

// Normalisation 0 is by trace and 1 by file. The choice takes effect for the data shown, but the
// view remembers it as its waveform choice just for time-domain waveforms, so a choice made on
// spectra or images does not replace it.
void CMarlock95View::SetNormalizationChosen(int normalize) {
  parameter.i_normalize = normalize;
  if (parameter.i_data_kind == kDataWaveform && parameter.i_data_domain == kDomainTime) m_iWaveformNormalize = normalize;
}

void CMarlock95View::OnArbitraryTraceCount() {
  CDlgNofTrace dlg;
  // At least one trace: the dialog takes no fewer (an empty store shows none anyway).
  dlg.m_nTraces = static_cast<unsigned>(std::max(parameter.i_number_of_traces, 1));
  if (dlg.DoModal() != IDOK) return;
  // The limit keeps a large unsigned entry within int; ShowTraces then cuts it to the traces that
  // exist.
  ShowTraces(static_cast<int>(std::min(dlg.m_nTraces, 1000000u)));
  Invalidate();
}

void CMarlock95View::OnSelectPlotComponents() {
  CDlgSelectPlotComponent dlg;
  // The dialog works on copies of the ten flags, so Cancel leaves the view's selection as it was.
  for (int k = 0; k < 10; ++k) dlg.m_bComponent[k] = m_bShowComponent[k];
  if (dlg.DoModal() != IDOK) return;
  for (int k = 0; k < 10; ++k) m_bShowComponent[k] = dlg.m_bComponent[k];
  Invalidate();
}

void CMarlock95View::OnSetupAmplitudeConstant() {
  CDlgAmplitudeConstant dlg;
  dlg.m_fConstant = fAmplitudeConstant;
  dlg.m_csUnit = parameter.cs_amplitude_unit;
  if (dlg.DoModal() != IDOK) return;
  fAmplitudeConstant = dlg.m_fConstant;
  // The unit goes to the record's parameters and to the view's own copy in one step, which keeps
  // the two the same after OK.
  parameter.cs_amplitude_unit = m_csAmplitudeUnit = dlg.m_csUnit;
  Invalidate();
}

// ------------------------------------------------------------ registration

namespace display_commands_detail {

using View = CMarlock95View;
using Row = platform::CommandRow<View>;

// Horizontal and vertical scale of the plot (of the geometry picture in
// the geometry display modes) by a factor.
void ScaleHorizontally(View& v, float factor) {
  parameter.SelectDisplaySet(parameter.DisplaySetForData());
  // With the time axis horizontal, hscale (time) runs across the screen and plotscale (distance)
  // down it; with the time axis vertical they change places. The geometry displays scale their
  // picture instead and leave the trace scales alone.
  if (g_nDisplayMode == kDisplayGeometry || g_nDisplayMode == kDisplayArrayGeometry) v.GeometryPlot().f_xscale *= factor;
  else if (parameter.i_plot_direction == kPlotDirectionHorizontal) parameter.hscale *= factor;
  else parameter.plotscale *= factor;
  parameter.StoreDisplaySet(parameter.DisplaySetForData());
  v.Invalidate();
}

void ScaleVertically(View& v, float factor) {
  parameter.SelectDisplaySet(parameter.DisplaySetForData());
  // Tests for the plain geometry display alone, since NotArrayGeometry disables both vertical
  // commands in the array geometry display.
  if (g_nDisplayMode == kDisplayGeometry) v.GeometryPlot().f_yscale *= factor;
  else if (parameter.i_plot_direction == kPlotDirectionHorizontal) parameter.plotscale *= factor;
  else parameter.hscale *= factor;
  parameter.StoreDisplaySet(parameter.DisplaySetForData());
  v.Invalidate();
}

// Array geometry is scaled through the horizontal commands, which change f_xscale, so the vertical
// ones are greyed there.
void NotArrayGeometry(View&, CCmdUI& ui) { ui.Enable(g_nDisplayMode != kDisplayArrayGeometry); }

// Amplitude, scales and fitting.
const Row kScaleCommands[] = {
    {ID_ENLARGE_AMPLITUDE, [](View& v) { v.EnlargeAmplitude(); }},
    {ID_REDUCE_AMPLITUDE, [](View& v) { v.ReduceAmplitude(); }},
    {ID_ENLARGE_AMPLITUDE_FAST, [](View& v) {
       // 1.5 to the fourth power, so one fast step equals four ordinary ones. It applies to each
       // data kind, without the finer step for phase velocity.
       v.ScaleAmplitude(5.0625f);
       v.RepaintUnlessMonitoring();
     }},
    {ID_REDUCE_AMPLITUDE_FAST, [](View& v) {
       v.ScaleAmplitude(1.0f / 5.0625f);
       v.RepaintUnlessMonitoring();
     }},
    {ID_ENLARGE_HORIZONTAL_SCALE, [](View& v) { ScaleHorizontally(v, 1.5f); }},
    {ID_REDUCE_HORIZONTAL_SCALE, [](View& v) { ScaleHorizontally(v, 1.0f / 1.5f); }},
    {ID_ENLARGE_VERTICAL_SCALE, [](View& v) { ScaleVertically(v, 1.5f); }, NotArrayGeometry},
    {ID_REDUCE_VERTICAL_SCALE, [](View& v) { ScaleVertically(v, 1.0f / 1.5f); }, NotArrayGeometry},
    {ID_DISPLAY_RATIO_1_1, [](View& v) {
       // The smaller of the two scales is used for both, so neither direction grows: 20 and 50
       // both become 20.
       parameter.hscale = parameter.plotscale = std::min(parameter.hscale, parameter.plotscale);
       v.Invalidate();
     }},
    {ID_FIT_IN_WINDOW, [](View& v) {
       v.FitInWindow();
       v.Invalidate();
     }},
    {ID_AXIS_CONFIGURATION, [](View& v) { v.OnAxisConfiguration(); }},
    {ID_SETUP_COLOR_SCALE, [](View& v) { v.OnSetupColorScale(); },
     [](View&, CCmdUI& ui) { ui.Enable(TracesLoaded() && contour.i_plot_kind >= 0); }},
    {ID_SETUP_AMPLITUDE_CONSTANT, [](View& v) { v.OnSetupAmplitudeConstant(); }},
};

// The flag works by sign, not as 0 and 1, so negation switches it. The menu and toolbar commands
// share this function and its rule.
void ToggleClip(View& v) {
  g_iClip = -g_iClip;
  v.Invalidate();
}
// The check mark stands for -1, the opposite sign from the curves switch further down.
void ClipRule(View&, CCmdUI& ui) { ui.SetCheck(g_iClip == -1); }

// Normalisation, clipping and shading.
const Row kShadingCommands[] = {
    {ID_NORMALIZE_TRACES, [](View& v) {
       // The maxima are taken anew from the samples in memory before the choice changes and the
       // repaint is requested.
       UpdateMaxAmplitudes();
       // Switches between by trace (0) and by file (1); a value other than 0 goes back to 0, the
       // state shown with a check mark.
       v.SetNormalizationChosen(parameter.i_normalize == 0 ? 1 : 0);
       v.Invalidate();
     }, [](View&, CCmdUI& ui) { ui.SetCheck(parameter.i_normalize == 0); }},
    {ID_RENORMALIZE, [](View& v) {
       // Differs from the by-trace command in refreshing the maxima first, so it is the one to use
       // after the samples have changed.
       UpdateMaxAmplitudes();
       v.SetNormalizationChosen(0);
       v.Invalidate();
     }},
    {ID_NORMALIZE_BY_TRACE, [](View& v) {
       v.SetNormalizationChosen(0);
       v.Invalidate();
     }},
    {ID_NORMALIZE_BY_FILE, [](View& v) {
       v.SetNormalizationChosen(1);
       v.Invalidate();
     }},
    {ID_CLIP_TRACES, ToggleClip, ClipRule},
    {ID_CLIP_TRACES_TOOL, ToggleClip, ClipRule},
    {ID_SHADE_POSITIVE, [](View& v) {
       v.SetShadePositiveSide();
       v.Invalidate();
     }, [](View&, CCmdUI& ui) { ui.SetCheck(parameter.i_plot_mode == 1); }},
    {ID_NO_SHADING, [](View& v) {
       v.SetNoShading();
       v.Invalidate();
     }, [](View&, CCmdUI& ui) { ui.SetCheck(parameter.i_plot_mode == 0); }},
    {ID_SHADE_NEGATIVE, [](View& v) {
       // The same steps as SetShadePositiveSide, written out for mode -1: select the set, change
       // the mode, save the setting, store the set.
       parameter.SelectDisplaySet(parameter.DisplaySetForData());
       parameter.i_plot_mode = -1;
       CSettingsSection().PutInt(kPlotModeSetting, parameter.i_plot_mode);
       parameter.StoreDisplaySet(parameter.DisplaySetForData());
       v.Invalidate();
     }, [](View&, CCmdUI& ui) { ui.SetCheck(parameter.i_plot_mode == -1); }},
    {ID_REVERSED_SENSE, [](View& v) {
       // Another switch by sign: -1 is the reversed sense and carries the check mark.
       v.I_SENSE = -v.I_SENSE;
       v.Invalidate();
     }, [](View& v, CCmdUI& ui) {
       ui.Enable(TracesLoaded());
       ui.SetCheck(v.I_SENSE == -1);
     }},
    {ID_PRE_TRIGGER_SHIFT, [](View& v) {
       v.ITriggerPlot = -v.ITriggerPlot;
       // The offset is recomputed together with the switch. Switched on, it is a thousandth of the
       // first header's delay, so 250 gives 0.25; switched off, or with no headers, it is 0.
       g_fTriggerOffset =
           v.ITriggerPlot == 1 && g_TraceStore.pHeaders ? g_TraceStore.pHeaders[0].f_delay / 1000.0f : 0.0f;
       v.Invalidate();
     }, [](View& v, CCmdUI& ui) { ui.SetCheck(v.ITriggerPlot == 1); }},
};

// The count is a template argument so that each menu entry becomes a plain function taking just
// the view, the form a command row expects.
template <int Count>
void ShowSamplesOf(View& v) {
  v.ShowSamples(Count);
  v.Invalidate();
}
template <int Count>
void ShowTracesOf(View& v) {
  v.ShowTraces(Count);
  v.Invalidate();
}
// Frequency-domain data has no time window to move, so the left and right commands are greyed.
// While gathers are browsed they stay enabled, because they then change the gather.
void WindowRule(View&, CCmdUI& ui) {
  ui.Enable(parameter.i_data_domain != kDomainFrequency || GatherBrowsing());
}
// The plot kind and its contour lines.
template <int Kind, int Lines>
void PlotKind(View& v) {
  // Kinds from 0 up are the contour plots and the ones the colour scale commands accept; density,
  // line and wiggle plots use -1, -2 and -3.
  contour.i_plot_kind = Kind;
  contour.i_contour_lines = Lines;
  v.Invalidate();
}
template <int Kind, int Lines>
void PlotKindRule(View&, CCmdUI& ui) {
  // Both values must match: fine colour contour and fine contour lines share kind 1 and differ in
  // the line flag alone.
  ui.SetCheck(contour.i_plot_kind == Kind && contour.i_contour_lines == Lines);
}

// Window of samples and traces, and the plot kind.
const Row kWindowCommands[] = {
    {ID_SAMPLES_50, ShowSamplesOf<50>},
    {ID_SAMPLES_100, ShowSamplesOf<100>},
    {ID_SAMPLES_200, ShowSamplesOf<200>},
    {ID_SAMPLES_500, ShowSamplesOf<500>},
    {ID_SAMPLES_1000, ShowSamplesOf<1000>},
    {ID_SAMPLES_2000, ShowSamplesOf<2000>},
    {ID_SAMPLES_4000, ShowSamplesOf<4000>},
    {ID_SAMPLES_8000, ShowSamplesOf<8000>},
    {ID_SAMPLES_ALL, [](View& v) {
       // Passes the full record length, so the cap in ShowSamples changes nothing and the window
       // runs from time 0 to the end.
       v.ShowSamples(parameter.i_max_samples);
       v.Invalidate();
     }},
    {ID_SHOW_LEFT_WAVEFORMS, [](View& v) {
       v.ShowPreviousWindow();
       v.Invalidate();
     }, WindowRule},
    {ID_SHOW_RIGHT_WAVEFORMS, [](View& v) {
       v.ShowNextWindow();
       v.Invalidate();
     }, WindowRule},
    {ID_TRACES_12, ShowTracesOf<12>},
    {ID_TRACES_24, ShowTracesOf<24>},
    {ID_TRACES_48, ShowTracesOf<48>},
    {ID_TRACES_ALL, [](View& v) {
       v.ShowTraces(parameter.i_number_of_traces);
       v.Invalidate();
     }},
    {ID_TRACES_ARBITRARY, [](View& v) { v.OnArbitraryTraceCount(); }},
    {ID_SELECT_PLOT_COMPONENTS, [](View& v) { v.OnSelectPlotComponents(); }},
    {ID_PLOT_COLOR_CONTOUR, PlotKind<0, 0>, PlotKindRule<0, 0>},
    {ID_PLOT_FINE_COLOR_CONTOUR, PlotKind<1, 0>, PlotKindRule<1, 0>},
    {ID_PLOT_FINE_CONTOUR_LINES, PlotKind<1, 1>, PlotKindRule<1, 1>},
    {ID_PLOT_CONTOUR_LINES, PlotKind<2, 1>, PlotKindRule<2, 1>},
    {ID_PLOT_LINE, PlotKind<-2, 0>, PlotKindRule<-2, 0>},
    {ID_PLOT_WIGGLE, PlotKind<-3, 0>, PlotKindRule<-3, 0>},
    {ID_PLOT_DENSITY, PlotKind<-1, 0>, PlotKindRule<-1, 0>},
};

// Changes the mode and repaints without checking for data; commands that depend on loaded data
// have enable rules of their own in the table.
template <int Mode>
void DisplayMode(View& v) {
  g_nDisplayMode = Mode;
  v.Invalidate();
}
template <int Mode>
void DisplayModeChecked(View&, CCmdUI& ui) {
  ui.SetCheck(g_nDisplayMode == Mode);
}
template <int Direction>
void PlotDirection(View& v) {
  parameter.i_plot_direction = Direction;
  v.Invalidate();
}
template <int Direction>
void PlotDirectionChecked(View&, CCmdUI& ui) {
  ui.SetCheck(parameter.i_plot_direction == Direction);
}
// Shared by the menu and toolbar commands, which therefore stay in step. The sign holds the state:
// 1 shows the curves, and negation hides them.
void ToggleCurves(View& v) {
  g_iShowCurves = -g_iShowCurves;
  v.Invalidate();
}
void CurvesRule(View&, CCmdUI& ui) { ui.SetCheck(g_iShowCurves == 1); }

// Display mode, direction and colour.
const Row kDisplayModeCommands[] = {
    {ID_DISPLAY_TRACES, DisplayMode<kDisplayTraces>, DisplayModeChecked<kDisplayTraces>},
    {ID_DISPLAY_VELOCITY_MODEL, DisplayMode<kDisplayVelocityModel>, DisplayModeChecked<kDisplayVelocityModel>},
    {ID_DISPLAY_WAVEFORM_DATA, [](View& v) {
       // Back to the traces with their own axes: the coherences of a
       // coherence list are coherence; a phase-velocity image, coherences
       // or spectra in memory stay what they are.
       const int coherence = g_DisplayCommandHooks.groupCoherence ? g_DisplayCommandHooks.groupCoherence() : 0;
       if (coherence) parameter.i_data_kind = parameter.i_data_domain = kDomainFk;
       g_nDisplayMode = kDisplayTraces;
       // Cleared on the way back to the traces so that their time axis is not labelled with
       // inverse times.
       g_bInverseTimeLabels = 0;
       v.Invalidate();
     }, [](View&, CCmdUI& ui) {
       ui.Enable(TracesLoaded());
       ui.SetCheck(g_nDisplayMode == kDisplayTraces);
     }},
    {ID_DISPLAY_GEOMETRY, [](View& v) {
       // Array geometry takes precedence when the view holds it; otherwise the plain geometry
       // picture is shown.
       g_nDisplayMode = HoldsArrayGeometry(v) ? kDisplayArrayGeometry : kDisplayGeometry;
       v.Invalidate();
     }, [](View& v, CCmdUI& ui) {
       const bool group = g_DisplayCommandHooks.groupNotEmpty && g_DisplayCommandHooks.groupNotEmpty();
       // Either source is enough: a non-empty group or an array geometry held by the view.
       ui.Enable(group || HoldsArrayGeometry(v));
       // One command covers both geometry displays, so its check mark has to accept either mode.
       ui.SetCheck(g_nDisplayMode == kDisplayGeometry || g_nDisplayMode == kDisplayArrayGeometry);
     }},
    {ID_DISPLAY_GPS, DisplayMode<kDisplayGpsMap>, [](View&, CCmdUI& ui) {
       // Greyed while the map is shown; another display command leads back out of it.
       ui.Enable(g_nDisplayMode != kDisplayGpsMap);
       ui.SetCheck(g_nDisplayMode == kDisplayGpsMap);
     }},
    {ID_VERTICAL_DIRECTION, PlotDirection<kPlotDirectionVertical>, PlotDirectionChecked<kPlotDirectionVertical>},
    {ID_HORIZONTAL_DIRECTION, PlotDirection<kPlotDirectionHorizontal>, PlotDirectionChecked<kPlotDirectionHorizontal>},
    {ID_COLOR_MONOCHROME, [](View& v) {
       // The trace colour flag and the contour colour mode change sign together, so one command
       // moves traces and contours between colour and monochrome.
       i_color = -i_color;
       contour.i_color_mode = -contour.i_color_mode;
       v.Invalidate();
     }},
    {ID_COLORING, [](View& v) {
       Toggle(v.bColoring);
       v.Invalidate();
     }, [](View& v, CCmdUI& ui) { ui.SetCheck(v.bColoring == 1); }},
    {ID_BITMAP, [](View& v) {
       Toggle(v.bBitMap);
       v.Invalidate();
     }, [](View& v, CCmdUI& ui) { ui.SetCheck(v.bBitMap == 1); }},
    {ID_SHOW_COLOR_SCALE, [](View& v) {
       Toggle(contour.i_show_scale);
       v.Invalidate();
     }, [](View&, CCmdUI& ui) {
       // The scale explains contour colours, so it is offered with a record in memory and a
       // contour kind of 0 or more.
       ui.Enable(TracesLoaded() && contour.i_plot_kind >= 0);
       ui.SetCheck(contour.i_show_scale == 1);
     }},
    {ID_SHOW_CURVES, ToggleCurves, CurvesRule},
    {ID_SHOW_CURVES_TOOL, ToggleCurves, CurvesRule},
};

template <int Mode>
void LabelMode(View& v) {
  // The choice goes to the view's own mode, and the record's field is set to -1 with it. The axis
  // configuration dialog makes the same pair of assignments, and the two places must stay alike.
  v.iAxisLabelMode = Mode;
  parameter.i_axis_label_mode = -1;
  v.Invalidate();
}
template <int Mode>
void LabelModeRule(View& v, CCmdUI& ui) {
  // Asks AxisLabelMode() for the mode in force instead of reading the view's field, so the check
  // mark matches what the axis shows. The current mode is checked and greyed.
  ui.Enable(v.AxisLabelMode() != Mode);
  ui.SetCheck(v.AxisLabelMode() == Mode);
}
void FlipAxisTitle(View& v) {
  // The orientation of the title is held in the sign, so both title commands can share this
  // function.
  parameter.i_vertical_axis = -parameter.i_vertical_axis;
  v.Invalidate();
}

// Labels and axes.
const Row kLabelCommands[] = {
    {ID_LABEL_DISTANCE, LabelMode<0>, LabelModeRule<0>},
    {ID_LABEL_COMPONENTS, LabelMode<1>, LabelModeRule<1>},
    {ID_LABEL_CHANNELS, LabelMode<2>, LabelModeRule<2>},
    {ID_LABEL_INSTRUMENTS, LabelMode<3>, LabelModeRule<3>},
    {ID_VERTICAL_AXIS_TITLE, FlipAxisTitle},
    {ID_HORIZONTAL_AXIS_TITLE, FlipAxisTitle},
    {ID_METER_FEET, [](View& v) {
       // A two-way switch of the unit text: "m" becomes "ft", and other text becomes "m".
       g_csUnit = g_csUnit == "m" ? "ft" : "m";
       v.Invalidate();
     }},
    {ID_SHOW_MAXIMUM_AMPLITUDE, [](View& v) {
       Toggle(v.ShowAmplitude);
       v.Invalidate();
     }, [](View& v, CCmdUI& ui) { ui.SetCheck(v.ShowAmplitude == 1); }},
    {ID_SHOW_STATION_LABELS, [](View& v) {
       Toggle(v.m_bStationLabels);
       v.Invalidate();
     }, [](View& v, CCmdUI& ui) {
       ui.SetCheck(v.m_bStationLabels == 1);
       // Station labels need strong-motion data as well as loaded traces. The check mark is set
       // separately, so it shows the switch even while the command is greyed.
       ui.Enable(TracesLoaded() && StrongMotionInUse());
     }},
    {ID_APPLY_CONFIGURATION, [](View& v) {
       Toggle(v.bApplyCurrentConfiguration);
       v.Invalidate();
     }, [](View& v, CCmdUI& ui) {
       ui.SetCheck(v.bApplyCurrentConfiguration == 1);
       ui.Enable(TracesLoaded());
     }},
    {ID_APPLY_CONFIGURATION_DISTANCE, [](View& v) {
       Toggle(v.bApplyCurrentConfigurationDistance);
       v.Invalidate();
     }, [](View& v, CCmdUI& ui) {
       ui.SetCheck(v.bApplyCurrentConfigurationDistance == 1);
       ui.Enable(TracesLoaded());
     }},
};

}  // namespace display_commands_detail

// Enters the five command tables into m_commands. A new table needs its own helper and a call
// here, or its menu ids have no handler from this code.
void CMarlock95View::RegisterViewMenuCommands() {
  RegisterScaleCommands();
  RegisterShadingCommands();
  RegisterWindowCommands();
  RegisterDisplayModeCommands();
  RegisterLabelCommands();
}

// The table rows are constant and hold no view; passing *this here supplies the object that their
// functions receive as v. The four helpers below work the same way with their own tables.
void CMarlock95View::RegisterScaleCommands() {
  platform::AddCommands<CMarlock95View>(m_commands, *this, display_commands_detail::kScaleCommands);
}

void CMarlock95View::RegisterShadingCommands() {
  platform::AddCommands<CMarlock95View>(m_commands, *this, display_commands_detail::kShadingCommands);
}

void CMarlock95View::RegisterWindowCommands() {
  platform::AddCommands<CMarlock95View>(m_commands, *this, display_commands_detail::kWindowCommands);
}

void CMarlock95View::RegisterDisplayModeCommands() {
  platform::AddCommands<CMarlock95View>(m_commands, *this, display_commands_detail::kDisplayModeCommands);
}

void CMarlock95View::RegisterLabelCommands() {
  platform::AddCommands<CMarlock95View>(m_commands, *this, display_commands_detail::kLabelCommands);
}
