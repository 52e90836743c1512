// The program-wide part of the view's construction (settings, capacity,
// trace store, work arrays) and the settings the view writes back when its
// window goes.
#include <algorithm>
#include <limits>
#include <string>

#include "acquisition/acquisition.h"
#include "acquisition/survey_line.h"
#include "app/view_setting_names.h"
#include "assembly/application.h"
#include "core/globals.h"
#include "app/auto_pick_params.h"
#include "app/main_frame.h"
#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "filelist/group/file_list.h"
#include "formats/seg2/seg2_commands.h"
#include "links/lumisk_link.h"
#include "links/view_links_types.h"
#include "picking/traveltime/theoretical_traveltime.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "processing/filters/interactive_bpf.h"
#include "surfacewave/surface_wave_params.h"

using namespace platform;

namespace view_settings_detail {
// Wizard type of the RK9000 H/V (microtremor) procedure.
constexpr int kRK9000HVProcedure = 12;
// Bounds of the stored display values, far beyond any real use: origins and
// drawing sizes in logical units (0.1 mm), scales in logical units per
// millisecond or metre, axis values in milliseconds or metres.
constexpr int kMaxDrawingSize = 1000000;
constexpr float kMaxScale = 1.0e6f;
constexpr float kMaxAxisValue = 1.0e8f;
// Times of the configured axes (ms): over an hour either side of the
// trigger, as far as a paint can draw them at the largest scales.
constexpr float kMaxAxisTime = 5.0e6f;
constexpr float kMinAxisStep = 1.0e-6f;
// The trace step of a read with skip, and the axis label modes.
constexpr int kMaxTraceStep = 65535;
constexpr int kAxisLabelModes = 4;

// The settings records of the view: each key once, with its variable and
// the range a read brings it into, read as the program starts and written
// when the view goes.
// The amplitude scale, read again with the current configuration.
void ExchangePlotScale(CSettingsExchange& x) { x.Float("plotscale", parameter.plotscale, -kMaxScale, kMaxScale); }

// The trace store's capacity (traces, samples per trace).
void ExchangeMaxTraces(int& traces, CSettingsExchange& x) { x.Int("MAXTRACES", traces); }
void ExchangeMaxSamples(int& samples, CSettingsExchange& x) { x.Int("MAX_SAMPLE", samples); }

// The display: drawing sizes and origins, scales, colours and units.
void ExchangeDisplaySettings(CMarlock95View& v, CSettingsExchange& x) {
  x.Float("BPFFL", g_interactiveBpf.BPFFL);
  x.Float("BPFFH", g_interactiveBpf.BPFFH);
  x.Float("BPFSL", g_interactiveBpf.BPFSL);
  x.Float("BPFSH", g_interactiveBpf.BPFSH);
  x.Int("MAX_X_SIZE", v.MAX_X_SIZE, 1, kMaxDrawingSize);
  x.Switch("bColoring", v.bColoring);
  x.Switch("bBitMap", v.bBitMap);
  x.Int("PLOT_DIRECTION", parameter.i_plot_direction, kPlotDirectionHorizontal, kPlotDirectionVertical);
  x.Int("XORG_0", XORG_0, -kMaxDrawingSize, kMaxDrawingSize);
  x.Int("YORG_0", YORG_0, -kMaxDrawingSize, kMaxDrawingSize);
  // The user's amplitude unit (Setup constants): each record read that
  // names none of its own takes it.
  x.String("csUnit", v.m_csAmplitudeUnit);
  x.Float("fAmplitudeConstant", v.fAmplitudeConstant);
  x.Switch("ShowAmplitude", v.ShowAmplitude);
  ExchangePlotScale(x);
  x.Float("hscale", parameter.hscale, -kMaxScale, kMaxScale);
  x.Choice("i_color", i_color, -1, 1);
  x.Choice("contour.i_color_mode", contour.i_color_mode, -1, 1);
  x.String("cMODrive", v.cMODrive);
  x.Float("F_END", g_SurfaceWaveParams.F_END);
  x.Float("MIGRATION_VELOCITY", v.MIGRATION_VELOCITY);
}

// The axes and the options of the display.
void ExchangeAxisOptions(CMarlock95View& v, CSettingsExchange& x) {
  // Directions are -1 or 1 (0 reads as 1); the trace step of the SEG-2
  // read with skip is a count of traces.
  x.Choice("I_SENSE", v.I_SENSE, -1, 1);
  x.Choice("parameter.i_vertical_axis", parameter.i_vertical_axis, -1, 1);
  x.Choice("parameter.i_horizontal_axis", parameter.i_horizontal_axis, -1, 1);
  x.Switch("ITriggerPlot", v.ITriggerPlot);
  x.Switch("bApplyCurrentConfiguration", v.bApplyCurrentConfiguration);
  x.Switch("bApplyCurrentConfigurationDistance", v.bApplyCurrentConfigurationDistance);
  x.Choice("NSkip", v.NSkip, 1, kMaxTraceStep);
  x.Choice("iAxisLabelMode", v.iAxisLabelMode, 0, kAxisLabelModes - 1);
  x.Switch("bChangeDataLength", v.bChangeDataLength);
}

// The axes of the current configuration (read only when the user has the
// program apply it): times a paint can draw, tick steps positive and no
// longer than the axis can be.
void ExchangeCurrentConfiguration(CSettingsExchange& x) {
  x.Float("xst", g_fTimeAxisStart, -kMaxAxisTime, kMaxAxisTime);
  x.Float("xe", g_fTimeAxisEnd, -kMaxAxisTime, kMaxAxisTime);
  x.Float("xi", g_fTimeStep, kMinAxisStep, kMaxAxisTime);
  x.Float("yi", g_fDistanceStep, kMinAxisStep, kMaxAxisValue);
  x.Float("vscale", parameter.vscale);
}

// The options the view reads as it starts (each written where the user
// sets it): switches, the symbols' and plot mode's choices, the maximum
// data length a count of samples.
void ReadStartOptions(CMarlock95View& v, CSettingsExchange& x) {
  x.Choice(kPlotModeSetting, parameter.i_plot_mode, -1, 1);
  x.Switch(kManualSymbolSetting, v.bManualSymbol);
  x.Choice(kTraveltimeSymbolSetting, v.iTraveltimeSymbol, -1, 1);
  x.Switch(kExtensionSeg2Setting, v.bExtensionSeg2);
  x.Int(kCoordinateSetting, iCoordinate);
  x.Switch(kSqrtInAutoCorrelationSetting, v.bSQRT_in_AutoCorrelation);
  x.Switch(kTouchPanelSetting, v.bTouchPanel);
  x.Switch(kNeglectReceiverLocationSetting, v.bNeglectReceiverLocationInTraceHeader);
  x.Switch(kMaximumDataLengthOnSetting, v.bMaximumDataLength);
  x.Choice(kMaximumDataLengthSetting, v.nMaximumDataLength, 1, std::numeric_limits<int>::max());
  x.Switch(kCoherenceInSulvatSetting, v.bUseCoherenceInSulvat);
  x.Switch(kShowPellowControllerSetting, v.bShowPellowController);
}

// The sibling programs.
void ExchangeProgramPaths(CMarlock95View& v, CSettingsExchange& x) {
  x.String("GastrelString", v.m_csGastrelPath);
  x.String("Sulvat", v.m_csSulvatPath);
  x.String("QuintarString", v.m_csQuintarPath);
  x.String("DremlinLocation", v.m_csDremlinPath);
}
}  // namespace view_settings_detail

void CMarlock95View::InitProgramWideState() {
  CSettingsSection settings;
  CSettingsExchange read(settings, CSettingsExchange::Direction::Read);
  m_csProgramFolder = ProgramFolder();
  if (m_csProgramFolder.empty()) m_csProgramFolder = CurrentFolder();

  parameter.i_max_samples = 1024;
  parameter.i_number_of_traces = parameterUndo1.i_number_of_traces = parameterUndo2.i_number_of_traces = 0;
  g_iFirstTrace = 0;
  g_iFirstSample = 0;
  g_iClip = 1;
  m_fDeflection = 1000000.0f;
  m_bBitMapAllowed = 1;
  parameter.cs_amplitude_unit = "V";
  fAmplitudeConstant = 1.0f;
  ShowAmplitude = 0;
  MIGRATION_VELOCITY = 3.0f;
  view_settings_detail::ExchangeDisplaySettings(*this, read);
  parameter.cs_amplitude_unit = m_csAmplitudeUnit;
  if (parameter.plotscale == 0.0f) parameter.plotscale = 20.0f;
  if (parameter.hscale == 0.0f) parameter.hscale = 1.0f;

  int maxTraces = kDefaultMaxTraces, maxSamples = kDefaultMaxSamples;
  ChooseTraceStoreCapacity(maxTraces, maxSamples);
  g_TraceStore.nMaxTraces = maxTraces;
  g_TraceStore.nMaxSamples = maxSamples;
  // The allocation sizes the per-trace arrays of the three parameter sets
  // and takes their scales from display set 0; the stored scales stay.
  const float storedPlotscale = parameter.plotscale, storedHscale = parameter.hscale;
  AllocateTraceStore();
  parameter.plotscale = storedPlotscale;
  parameter.hscale = storedHscale;

  m_pfTraceGain.assign(static_cast<std::size_t>(maxTraces), 1.0f);
  for (int i = 0; i < parameter.i_capacity; ++i) {
    parameter.pf_pick[i] = kNoPick;
    parameter.pi_pick_flag[i] = 1;
    parameter.pf_trace_scale[i] = 1.0f;
  }

  ReadProgramPathSettings(m_csProgramFolder);
  parameter.i_vertical_axis = parameter.i_horizontal_axis = 1;
  view_settings_detail::ExchangeAxisOptions(*this, read);
  if (parameter.i_vertical_axis == 0) parameter.i_vertical_axis = 1;
  if (parameter.i_horizontal_axis == 0) parameter.i_horizontal_axis = 1;
  if (iAxisLabelMode == 2) iAxisLabelMode = 0;

  const std::string unit = g_bHalbrookMode ? (g_bLongUnits == 1 ? "kft" : "ft") : (g_bLongUnits == 1 ? "km" : "m");
  g_csUnit = unit;
  ReadSettings(settings, ExchangeUnitSetting);

  view_settings_detail::ReadStartOptions(*this, read);
  parameter.f_sampling_ms = 1.0f;

  g_pPointBuffer.assign(static_cast<std::size_t>(3 * maxSamples + 2), Point{});

  if (g_bAcquisitionMode) {
    bApplyCurrentConfiguration = 0;
    bApplyCurrentConfigurationDistance = 0;
  } else {
    if (bApplyCurrentConfigurationDistance == 1) m_bFitRequest = 0;
    if (bApplyCurrentConfiguration == 1) {
      view_settings_detail::ExchangeCurrentConfiguration(read);
      view_settings_detail::ExchangePlotScale(read);
      if (parameter.plotscale == 0.0f) parameter.plotscale = 20.0f;
    }
  }

  g_SurfaceWaveParams.LoadSettings();
  std::fill(std::begin(m_bShowComponent), std::end(m_bShowComponent), 1);
  m_bTracesDeleted = 0;

  // The RK9000 menu mode: the H/V procedure labels its traces by their
  // numbers, the others title the distance axis.
  if (g_bRK9000MenuMode) {
    const int procedure = g_pSurveyLine ? (g_pSurveyLine->m_pProcedure ? g_pSurveyLine->m_pProcedure->m_iWizardType
                                                                         : g_pSurveyLine->m_iType)
                                        : 0;
    if (procedure == view_settings_detail::kRK9000HVProcedure) iAxisLabelMode = 2;
    else parameter.i_vertical_axis = 1;
  }
  // The display takes the scales of waveform data from display set 0.
  parameter.StoreDisplaySet(0);
}

void CMarlock95View::ChooseTraceStoreCapacity(int& maxTraces, int& maxSamples) {
  CSettingsSection settings;
  ReadSettings(settings, maxTraces, view_settings_detail::ExchangeMaxTraces);
  ReadSettings(settings, maxSamples, view_settings_detail::ExchangeMaxSamples);
  // Shift held while the program starts: the user may lower a capacity
  // that no longer fits the memory before anything is allocated.
  if (GetUi().IsKeyDown(VK_SHIFT)) {
    g_TraceStore.nMaxTraces = maxTraces;
    g_TraceStore.nMaxSamples = maxSamples;
    if (RunDimensionDialog() == 1) {
      maxTraces = g_TraceStore.nMaxTraces;
      maxSamples = g_TraceStore.nMaxSamples;
    }
  }
  if (g_bAcquisitionMode && !g_bRK9000MenuMode && !g_bMicrotremorMode && g_pAcquisition) {
    g_pAcquisition->GetMaxDimensions(maxSamples, maxTraces);
    if (g_bKVDInstrument) {
      XORG_0 = 300;
      YORG_0 = 300;
      parameter.i_plot_direction = kPlotDirectionHorizontal;
    }
  }
  // A stored capacity outside the limits is replaced by the defaults.
  if (!CheckTraceStoreCapacity(maxTraces, maxSamples)) {
    maxTraces = kDefaultMaxTraces;
    maxSamples = kDefaultMaxSamples;
  }
}

void CMarlock95View::ReadProgramPathSettings(const std::string& programFolder) {
  CSettingsSection settings;
  CSettingsExchange read(settings, CSettingsExchange::Direction::Read);
  m_csGastrelPath = "c:\\Gastrel.exe";
  m_csSulvatPath = JoinPath(programFolder, "Sulvat.exe");
  m_csQuintarPath = JoinPath(programFolder, "Quintar.exe");
  m_csDremlinPath = JoinPath(programFolder, "Dremlin.exe");
  view_settings_detail::ExchangeProgramPaths(*this, read);
  // The file list's naming table.
  g_FileGroup.LoadNamingSettings();
}

void CMarlock95View::SaveSettings() {
  CSettingsSection settings;
  CSettingsExchange write(settings, CSettingsExchange::Direction::Write);
  view_settings_detail::ExchangeDisplaySettings(*this, write);
  // A maximised (or minimised) window keeps the place it had before, within
  // the screen, and whether it was maximised.
  if (m_pFrame) m_pFrame->SaveWindowPlacement(settings);
  SetVoskSettingInt(kLanguageSetting, g_iLanguage);
  SetFamilyInt(kLanguageSetting, g_iLanguage);

  view_settings_detail::ExchangeCurrentConfiguration(write);
  g_SurfaceWaveParams.ExchangeVelocityAxis(write);
  if (m_pTheoreticalTraveltime) m_pTheoreticalTraveltime->SaveSettings();
  if (m_AutoPickParams) m_AutoPickParams->SaveSettings();
  if (g_pLumiskLink) g_pLumiskLink->SaveSettings();
  if (g_TraceStore.nMaxTraces > 0)
    WriteSettings(settings, g_TraceStore.nMaxTraces, view_settings_detail::ExchangeMaxTraces);
  if (g_TraceStore.nMaxSamples > 0)
    WriteSettings(settings, g_TraceStore.nMaxSamples, view_settings_detail::ExchangeMaxSamples);
  settings.PutInt("MAX_WORK_GROUP_FILE", g_FileGroup.nMaxWorkGroupFiles);
  view_settings_detail::ExchangeAxisOptions(*this, write);
  // The module list is kept by the frame's menu; written back as read.
  const int modules = std::clamp(GetProfileInt(kModulesSection, kModuleCountSetting, 0), 0, kMaxModules);
  settings.PutInt(kModuleCountSetting, modules);
  view_settings_detail::ExchangeProgramPaths(*this, write);
  for (int i = 0; i < modules; ++i) {
    const std::string key = ModuleNameSetting(i);
    settings.PutString(key, GetProfileString(kModulesSection, key, ""));
  }
  g_FileGroup.SaveNamingSettings();
  WriteSettings(settings, ExchangeUnitSetting);
  WriteSettings(settings, ExchangeCompleteMenuSetting);

  if (g_bAcquisitionMode && g_pSurveyLine) WriteSettings(settings, g_pSurveyLine->m_iType, ExchangeStartMenuSetting);
  if (g_pAcquisition) g_pAcquisition->SaveSettings();
  FreeTraceStore();
}
