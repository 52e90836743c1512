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
#include "core/trace_maxima.h"
#include "core/trace_store.h"
#include "display/commands/display_commands_dialogs.h"
#include "display/display_commands_hooks.h"
#include "display/commands/display_commands_ids.h"
#include "display/display_gain.h"
#include "display/display_hooks.h"
#include "display/display_state.h"
#include "display/plots/geometry_plot.h"
#include "formats/seg2/seg2_file.h"
#include "formats/strong_motion/strong_motion_data_set.h"

using namespace platform;

CDisplayCommandHooks g_DisplayCommandHooks;

void RefreshAxisUnits() {
  if (g_DisplayCommandHooks.axisUnits) g_DisplayCommandHooks.axisUnits(g_csUnit, VelocityUnitText(), g_bLongUnits);
}

namespace {

// 0/1 switches: 1 when they were not 1, else 0.
void Toggle(int& flag) { flag = flag == 1 ? 0 : 1; }

bool TracesLoaded() { return parameter.i_number_of_traces > 0 && g_TraceStore.pHeaders != nullptr; }

bool HoldsArrayGeometry(const CMarlock95View& view) {
  return g_DisplayCommandHooks.holdsArrayGeometry && g_DisplayCommandHooks.holdsArrayGeometry(view);
}

// Per-trace and overall maximum amplitudes of the traces in memory.
void UpdateMaxAmplitudes() {
  const int n = std::min(parameter.i_number_of_traces, g_TraceStore.nMaxTraces);
  if (n <= 0 || g_TraceStore.ppData == nullptr || parameter.pf_max_amplitude == nullptr) return;
  RefreshMaxAmplitudes(n);
}

// Plot kind and contour lines of the plot-kind commands 33050 .. 33056.
struct CPlotKindCommand {
  int id;
  int kind;
  int lines;
};
constexpr CPlotKindCommand kPlotKinds[] = {
    {ID_PLOT_COLOR_CONTOUR, 0, 0}, {ID_PLOT_FINE_COLOR_CONTOUR, 1, 0}, {ID_PLOT_FINE_CONTOUR_LINES, 1, 1},
    {ID_PLOT_CONTOUR_LINES, 2, 1}, {ID_PLOT_LINE, -2, 0},              {ID_PLOT_WIGGLE, -3, 0},
    {ID_PLOT_DENSITY, -1, 0}};

struct CCountCommand {
  int id;
  int count;
};
constexpr CCountCommand kSampleCounts[] = {{ID_SAMPLES_50, 50},     {ID_SAMPLES_100, 100},   {ID_SAMPLES_200, 200},
                                           {ID_SAMPLES_500, 500},   {ID_SAMPLES_1000, 1000}, {ID_SAMPLES_2000, 2000},
                                           {ID_SAMPLES_4000, 4000}, {ID_SAMPLES_8000, 8000}};
constexpr CCountCommand kTraceCounts[] = {{ID_TRACES_12, 12}, {ID_TRACES_24, 24}, {ID_TRACES_48, 48}};
constexpr CCountCommand kLabelModes[] = {
    {ID_LABEL_DISTANCE, 0}, {ID_LABEL_COMPONENTS, 1}, {ID_LABEL_CHANNELS, 2}, {ID_LABEL_INSTRUMENTS, 3}};

}  // namespace

// ------------------------------------------------------------ functions

void CMarlock95View::RepaintUnlessMonitoring() {
  if (g_DisplayHooks.acquisitionMonitoring && g_DisplayHooks.acquisitionMonitoring()) return;
  Invalidate();
}

void CMarlock95View::ScaleAmplitude(float factor) {
  parameter.SelectDisplaySet(parameter.DisplaySetForData());
  parameter.vscale *= factor;
  g_fModelAmplitude *= factor;
  parameter.StoreDisplaySet(parameter.DisplaySetForData());
}

void CMarlock95View::EnlargeAmplitude() {
  ScaleAmplitude(parameter.i_data_kind == kDataPhaseVelocity ? 1.05f : 1.5f);
  RepaintUnlessMonitoring();
}

void CMarlock95View::ReduceAmplitude() {
  ScaleAmplitude(1.0f / (parameter.i_data_kind == kDataPhaseVelocity ? 1.05f : 1.5f));
  RepaintUnlessMonitoring();
}

void CMarlock95View::SetShadePositiveSide() {
  parameter.SelectDisplaySet(parameter.DisplaySetForData());
  parameter.i_plot_mode = 1;
  CSettingsSection().PutInt("iPlotMode", parameter.i_plot_mode);
  parameter.StoreDisplaySet(parameter.DisplaySetForData());
}

void CMarlock95View::SetNoShading() {
  parameter.SelectDisplaySet(parameter.DisplaySetForData());
  parameter.i_plot_mode = 0;
  CSettingsSection().PutInt("iPlotMode", parameter.i_plot_mode);
  parameter.StoreDisplaySet(parameter.DisplaySetForData());
}

void CMarlock95View::ShowSamples(int count) {
  parameter.i_samples_shown = std::min(count, parameter.i_max_samples);
  parameter.f_time_start = 0.0f;
  parameter.f_time_end = parameter.i_samples_shown * parameter.f_sampling_ms;
  SyncFirstShownSample();
}

void CMarlock95View::ShowTraces(int count) {
  parameter.i_traces_shown = std::min(count, parameter.i_number_of_traces);
  g_iFirstTrace = 0;
}

namespace display_commands_detail {

bool GatherBrowsing() { return g_DisplayCommandHooks.gatherBrowsing && g_DisplayCommandHooks.gatherBrowsing(); }

// A command that makes a change and repaints the view.
std::function<void()> Repainting(CMarlock95View* view, std::function<void()> change) {
  return [view, change] {
    change();
    view->Invalidate();
  };
}

}  // namespace display_commands_detail

void CMarlock95View::ShowPreviousWindow() {
  if (display_commands_detail::GatherBrowsing()) {
    if (g_DisplayCommandHooks.browseGather) g_DisplayCommandHooks.browseGather(*this, -1);
    return;
  }
  const int half = parameter.i_samples_shown / 2;
  MoveShownTimeWindow(std::max(g_iFirstSample - half, 0));
}

void CMarlock95View::ShowNextWindow() {
  if (display_commands_detail::GatherBrowsing()) {
    if (g_DisplayCommandHooks.browseGather) g_DisplayCommandHooks.browseGather(*this, 1);
    return;
  }
  const int n = parameter.i_samples_shown;
  const int old = g_iFirstSample;
  int first = old + n / 2;
  if (parameter.i_max_samples - old - n / 2 < n) first = std::max(parameter.i_max_samples - n, 0);
  MoveShownTimeWindow(first);
}

void CMarlock95View::SetNormalizationChosen(int normalize) {
  parameter.i_normalize = normalize;
  if (parameter.i_data_kind == kDataWaveform && parameter.i_data_domain == kDomainTime) m_iWaveformNormalize = normalize;
}

void CMarlock95View::OnArbitraryTraceCount() {
  CDlgNofTrace dlg;
  // At least one trace: the dialog takes no fewer (an empty store shows none anyway).
  dlg.m_nTraces = static_cast<unsigned>(std::max(parameter.i_number_of_traces, 1));
  if (dlg.DoModal() != IDOK) return;
  ShowTraces(static_cast<int>(std::min(dlg.m_nTraces, 1000000u)));
  Invalidate();
}

void CMarlock95View::OnSelectPlotComponents() {
  CDlgSelectPlotComponent dlg;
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
  parameter.cs_amplitude_unit = m_csAmplitudeUnit = dlg.m_csUnit;
  Invalidate();
}

// ------------------------------------------------------------ registration

void CMarlock95View::RegisterViewMenuCommands() {
  RegisterScaleCommands();
  RegisterShadingCommands();
  RegisterWindowCommands();
  RegisterDisplayModeCommands();
  RegisterLabelCommands();
}

// Amplitude, scales and fitting.
void CMarlock95View::RegisterScaleCommands() {
  CommandTable& c = m_commands;
  auto repaint = [this](std::function<void()> change) { return display_commands_detail::Repainting(this, change); };
  c.On(ID_ENLARGE_AMPLITUDE, [this] { EnlargeAmplitude(); });
  c.On(ID_REDUCE_AMPLITUDE, [this] { ReduceAmplitude(); });
  c.On(ID_ENLARGE_AMPLITUDE_FAST, [this] {
    ScaleAmplitude(5.0625f);
    RepaintUnlessMonitoring();
  });
  c.On(ID_REDUCE_AMPLITUDE_FAST, [this] {
    ScaleAmplitude(1.0f / 5.0625f);
    RepaintUnlessMonitoring();
  });
  auto horizontal = [this](float factor) {
    parameter.SelectDisplaySet(parameter.DisplaySetForData());
    if (g_nDisplayMode == kDisplayGeometry || g_nDisplayMode == kDisplayArrayGeometry) GeometryPlot().f_xscale *= factor;
    else if (parameter.i_plot_direction == 0) parameter.hscale *= factor;
    else parameter.plotscale *= factor;
    parameter.StoreDisplaySet(parameter.DisplaySetForData());
    Invalidate();
  };
  auto vertical = [this](float factor) {
    parameter.SelectDisplaySet(parameter.DisplaySetForData());
    if (g_nDisplayMode == kDisplayGeometry) GeometryPlot().f_yscale *= factor;
    else if (parameter.i_plot_direction == 0) parameter.plotscale *= factor;
    else parameter.hscale *= factor;
    parameter.StoreDisplaySet(parameter.DisplaySetForData());
    Invalidate();
  };
  auto notArray = [](CCmdUI& ui) { ui.Enable(g_nDisplayMode != kDisplayArrayGeometry); };
  c.On(ID_ENLARGE_HORIZONTAL_SCALE, [horizontal] { horizontal(1.5f); });
  c.On(ID_REDUCE_HORIZONTAL_SCALE, [horizontal] { horizontal(1.0f / 1.5f); });
  c.On(ID_ENLARGE_VERTICAL_SCALE, [vertical] { vertical(1.5f); }, notArray);
  c.On(ID_REDUCE_VERTICAL_SCALE, [vertical] { vertical(1.0f / 1.5f); }, notArray);
  c.On(ID_DISPLAY_RATIO_1_1, repaint([] { parameter.hscale = parameter.plotscale = std::min(parameter.hscale, parameter.plotscale); }));
  c.On(ID_FIT_IN_WINDOW, repaint([this] { FitInWindow(); }));
  c.On(ID_AXIS_CONFIGURATION, [this] { OnAxisConfiguration(); });
  c.On(ID_SETUP_COLOR_SCALE, [this] { OnSetupColorScale(); },
       [](CCmdUI& ui) { ui.Enable(TracesLoaded() && contour.i_plot_kind >= 0); });
  c.On(ID_SETUP_AMPLITUDE_CONSTANT, [this] { OnSetupAmplitudeConstant(); });
}

// Normalisation, clipping and shading.
void CMarlock95View::RegisterShadingCommands() {
  CommandTable& c = m_commands;
  auto repaint = [this](std::function<void()> change) { return display_commands_detail::Repainting(this, change); };
  c.On(ID_NORMALIZE_TRACES, repaint([this] {
         UpdateMaxAmplitudes();
         SetNormalizationChosen(parameter.i_normalize == 0 ? 1 : 0);
       }),
       [](CCmdUI& ui) { ui.SetCheck(parameter.i_normalize == 0); });
  c.On(ID_RENORMALIZE, repaint([this] {
         UpdateMaxAmplitudes();
         SetNormalizationChosen(0);
       }));
  c.On(ID_NORMALIZE_BY_TRACE, repaint([this] { SetNormalizationChosen(0); }));
  c.On(ID_NORMALIZE_BY_FILE, repaint([this] { SetNormalizationChosen(1); }));
  for (int id : {ID_CLIP_TRACES, ID_CLIP_TRACES_TOOL})
    c.On(id, repaint([] { g_iClip = -g_iClip; }), [](CCmdUI& ui) { ui.SetCheck(g_iClip == -1); });
  c.On(ID_SHADE_POSITIVE, repaint([this] { SetShadePositiveSide(); }),
       [](CCmdUI& ui) { ui.SetCheck(parameter.i_plot_mode == 1); });
  c.On(ID_NO_SHADING, repaint([this] { SetNoShading(); }), [](CCmdUI& ui) { ui.SetCheck(parameter.i_plot_mode == 0); });
  c.On(ID_SHADE_NEGATIVE, repaint([] {
         parameter.SelectDisplaySet(parameter.DisplaySetForData());
         parameter.i_plot_mode = -1;
         CSettingsSection().PutInt("iPlotMode", parameter.i_plot_mode);
         parameter.StoreDisplaySet(parameter.DisplaySetForData());
       }),
       [](CCmdUI& ui) { ui.SetCheck(parameter.i_plot_mode == -1); });
  c.On(ID_REVERSED_SENSE, repaint([this] { I_SENSE = -I_SENSE; }), [this](CCmdUI& ui) {
    ui.Enable(TracesLoaded());
    ui.SetCheck(I_SENSE == -1);
  });
  c.On(ID_PRE_TRIGGER_SHIFT, repaint([this] {
         ITriggerPlot = -ITriggerPlot;
         g_fTriggerOffset =
             ITriggerPlot == 1 && g_TraceStore.pHeaders ? g_TraceStore.pHeaders[0].f_delay / 1000.0f : 0.0f;
       }),
       [this](CCmdUI& ui) { ui.SetCheck(ITriggerPlot == 1); });
}

// Window of samples and traces, and the plot kind.
void CMarlock95View::RegisterWindowCommands() {
  CommandTable& c = m_commands;
  auto repaint = [this](std::function<void()> change) { return display_commands_detail::Repainting(this, change); };
  for (const CCountCommand& k : kSampleCounts)
    c.On(k.id, repaint([this, n = k.count] { ShowSamples(n); }));
  c.On(ID_SAMPLES_ALL, repaint([this] { ShowSamples(parameter.i_max_samples); }));
  auto windowRule = [](CCmdUI& ui) {
    ui.Enable(parameter.i_data_domain != kDomainFrequency || display_commands_detail::GatherBrowsing());
  };
  c.On(ID_SHOW_LEFT_WAVEFORMS, repaint([this] { ShowPreviousWindow(); }), windowRule);
  c.On(ID_SHOW_RIGHT_WAVEFORMS, repaint([this] { ShowNextWindow(); }), windowRule);
  for (const CCountCommand& k : kTraceCounts)
    c.On(k.id, repaint([this, n = k.count] { ShowTraces(n); }));
  c.On(ID_TRACES_ALL, repaint([this] { ShowTraces(parameter.i_number_of_traces); }));
  c.On(ID_TRACES_ARBITRARY, [this] { OnArbitraryTraceCount(); });
  c.On(ID_SELECT_PLOT_COMPONENTS, [this] { OnSelectPlotComponents(); });

  // Plot kind.
  for (const CPlotKindCommand& k : kPlotKinds) {
    c.On(k.id, repaint([k] {
           contour.i_plot_kind = k.kind;
           contour.i_contour_lines = k.lines;
         }),
         [k](CCmdUI& ui) { ui.SetCheck(contour.i_plot_kind == k.kind && contour.i_contour_lines == k.lines); });
  }
}

// Display mode, direction and colour.
void CMarlock95View::RegisterDisplayModeCommands() {
  CommandTable& c = m_commands;
  auto repaint = [this](std::function<void()> change) { return display_commands_detail::Repainting(this, change); };
  c.On(ID_DISPLAY_TRACES, repaint([] { g_nDisplayMode = kDisplayTraces; }), [](CCmdUI& ui) { ui.SetCheck(g_nDisplayMode == kDisplayTraces); });
  c.On(ID_DISPLAY_VELOCITY_MODEL, repaint([] { g_nDisplayMode = kDisplayVelocityModel; }),
       [](CCmdUI& ui) { ui.SetCheck(g_nDisplayMode == kDisplayVelocityModel); });
  c.On(ID_DISPLAY_WAVEFORM_DATA, repaint([] {
         // Back to the traces with their own axes: the coherences of a
         // coherence list are coherence; a phase-velocity image, coherences
         // or spectra in memory stay what they are.
         const int coherence = g_DisplayCommandHooks.groupCoherence ? g_DisplayCommandHooks.groupCoherence() : 0;
         if (coherence) parameter.i_data_kind = parameter.i_data_domain = kDomainFk;
         g_nDisplayMode = kDisplayTraces;
         g_bInverseTimeLabels = 0;
       }),
       [](CCmdUI& ui) {
         ui.Enable(TracesLoaded());
         ui.SetCheck(g_nDisplayMode == kDisplayTraces);
       });
  c.On(ID_DISPLAY_GEOMETRY,
       repaint([this] { g_nDisplayMode = HoldsArrayGeometry(*this) ? kDisplayArrayGeometry : kDisplayGeometry; }),
       [this](CCmdUI& ui) {
         const bool group = g_DisplayCommandHooks.groupNotEmpty && g_DisplayCommandHooks.groupNotEmpty();
         ui.Enable(group || HoldsArrayGeometry(*this));
         ui.SetCheck(g_nDisplayMode == kDisplayGeometry || g_nDisplayMode == kDisplayArrayGeometry);
       });
  c.On(ID_DISPLAY_GPS, repaint([] { g_nDisplayMode = kDisplayGpsMap; }), [](CCmdUI& ui) {
    ui.Enable(g_nDisplayMode != kDisplayGpsMap);
    ui.SetCheck(g_nDisplayMode == kDisplayGpsMap);
  });
  c.On(ID_VERTICAL_DIRECTION, repaint([] { parameter.i_plot_direction = 1; }),
       [](CCmdUI& ui) { ui.SetCheck(parameter.i_plot_direction == 1); });
  c.On(ID_HORIZONTAL_DIRECTION, repaint([] { parameter.i_plot_direction = 0; }),
       [](CCmdUI& ui) { ui.SetCheck(parameter.i_plot_direction == 0); });
  c.On(ID_COLOR_MONOCHROME, repaint([] {
         i_color = -i_color;
         contour.i_color_mode = -contour.i_color_mode;
       }));
  c.On(ID_COLORING, repaint([this] { Toggle(bColoring); }), [this](CCmdUI& ui) { ui.SetCheck(bColoring == 1); });
  c.On(ID_BITMAP, repaint([this] { Toggle(bBitMap); }), [this](CCmdUI& ui) { ui.SetCheck(bBitMap == 1); });
  c.On(ID_SHOW_COLOR_SCALE, repaint([] { Toggle(contour.i_show_scale); }), [](CCmdUI& ui) {
    ui.Enable(TracesLoaded() && contour.i_plot_kind >= 0);
    ui.SetCheck(contour.i_show_scale == 1);
  });
  for (int id : {ID_SHOW_CURVES, ID_SHOW_CURVES_TOOL})
    c.On(id, repaint([] { g_iShowCurves = -g_iShowCurves; }), [](CCmdUI& ui) { ui.SetCheck(g_iShowCurves == 1); });
}

// Labels and axes.
void CMarlock95View::RegisterLabelCommands() {
  CommandTable& c = m_commands;
  auto repaint = [this](std::function<void()> change) { return display_commands_detail::Repainting(this, change); };
  for (const CCountCommand& k : kLabelModes) {
    c.On(k.id, repaint([this, mode = k.count] {
      iAxisLabelMode = mode;
      parameter.i_axis_label_mode = -1;
    }), [this, mode = k.count](CCmdUI& ui) {
      ui.Enable(AxisLabelMode() != mode);
      ui.SetCheck(AxisLabelMode() == mode);
    });
  }
  for (int id : {ID_VERTICAL_AXIS_TITLE, ID_HORIZONTAL_AXIS_TITLE})
    c.On(id, repaint([] { parameter.i_vertical_axis = -parameter.i_vertical_axis; }));
  c.On(ID_METER_FEET, repaint([] { g_csUnit = g_csUnit == "m" ? "ft" : "m"; }));
  c.On(ID_SHOW_MAXIMUM_AMPLITUDE, repaint([this] { Toggle(ShowAmplitude); }),
       [this](CCmdUI& ui) { ui.SetCheck(ShowAmplitude == 1); });
  c.On(ID_SHOW_STATION_LABELS, repaint([this] { Toggle(m_bStationLabels); }), [this](CCmdUI& ui) {
    ui.SetCheck(m_bStationLabels == 1);
    ui.Enable(TracesLoaded() && StrongMotionInUse());
  });
  c.On(ID_APPLY_CONFIGURATION, repaint([this] { Toggle(bApplyCurrentConfiguration); }), [this](CCmdUI& ui) {
    ui.SetCheck(bApplyCurrentConfiguration == 1);
    ui.Enable(TracesLoaded());
  });
  c.On(ID_APPLY_CONFIGURATION_DISTANCE, repaint([this] { Toggle(bApplyCurrentConfigurationDistance); }),
       [this](CCmdUI& ui) {
         ui.SetCheck(bApplyCurrentConfigurationDistance == 1);
         ui.Enable(TracesLoaded());
       });
}
