// The program-wide part of the view's construction (settings, capacity,
// trace store, work arrays) and the settings the view writes back when its
// window goes.
#include <algorithm>
#include <string>

#include "acquisition/acquisition.h"
#include "acquisition/survey_line.h"
#include "core/globals.h"
#include "app/main_frame.h"
#include "core/settings_section.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/trace_params.h"
#include "core/trace_store.h"
#include "filelist/group/file_list.h"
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
}  // namespace view_settings_detail

void CMarlock95View::InitProgramWideState() {
  CSettingsSection settings;
  m_csProgramFolder = ProgramFolder();
  if (m_csProgramFolder.empty()) m_csProgramFolder = CurrentFolder();

  settings.GetFloat("BPFFL", g_interactiveBpf.BPFFL);
  settings.GetFloat("BPFFH", g_interactiveBpf.BPFFH);
  settings.GetFloat("BPFSL", g_interactiveBpf.BPFSL);
  settings.GetFloat("BPFSH", g_interactiveBpf.BPFSH);
  parameter.i_max_samples = 1024;
  parameter.i_number_of_traces = parameterUndo1.i_number_of_traces = parameterUndo2.i_number_of_traces = 0;

  settings.GetInt("MAX_X_SIZE", MAX_X_SIZE, 1, view_settings_detail::kMaxDrawingSize);
  g_iFirstTrace = 0;
  g_iFirstSample = 0;
  g_iClip = 1;
  m_fDeflection = 1000000.0f;
  settings.GetInt("bColoring", bColoring);
  settings.GetInt("bBitMap", bBitMap);
  m_bBitMapAllowed = 1;
  settings.GetInt("PLOT_DIRECTION", parameter.i_plot_direction, 0, 1);
  settings.GetInt("XORG_0", XORG_0, -view_settings_detail::kMaxDrawingSize, view_settings_detail::kMaxDrawingSize);
  settings.GetInt("YORG_0", YORG_0, -view_settings_detail::kMaxDrawingSize, view_settings_detail::kMaxDrawingSize);

  parameter.cs_amplitude_unit = "V";
  fAmplitudeConstant = 1.0f;
  ShowAmplitude = 0;
  settings.GetString("csUnit", parameter.cs_amplitude_unit);
  settings.GetFloat("fAmplitudeConstant", fAmplitudeConstant);
  settings.GetInt("ShowAmplitude", ShowAmplitude);
  settings.GetFloat("plotscale", parameter.plotscale, -view_settings_detail::kMaxScale, view_settings_detail::kMaxScale);
  settings.GetFloat("hscale", parameter.hscale, -view_settings_detail::kMaxScale, view_settings_detail::kMaxScale);
  settings.GetInt("i_color", i_color);
  settings.GetInt("contour.i_color_mode", contour.i_color_mode);
  settings.GetString("cMODrive", cMODrive);
  if (parameter.plotscale == 0.0f) parameter.plotscale = 20.0f;
  if (parameter.hscale == 0.0f) parameter.hscale = 1.0f;

  settings.GetFloat("F_END", g_SurfaceWaveParams.F_END);
  MIGRATION_VELOCITY = 3.0f;
  settings.GetFloat("MIGRATION_VELOCITY", MIGRATION_VELOCITY);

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
  settings.GetInt("I_SENSE", I_SENSE);
  parameter.i_vertical_axis = parameter.i_horizontal_axis = 1;
  settings.GetInt("parameter.i_vertical_axis", parameter.i_vertical_axis);
  settings.GetInt("parameter.i_horizontal_axis", parameter.i_horizontal_axis);
  if (parameter.i_vertical_axis == 0) parameter.i_vertical_axis = 1;
  if (parameter.i_horizontal_axis == 0) parameter.i_horizontal_axis = 1;

  settings.GetInt("i_km", g_bLongUnits);
  std::string unit = g_bHalbrookMode ? (g_bLongUnits == 1 ? "kft" : "ft") : (g_bLongUnits == 1 ? "km" : "m");
  settings.GetString("UNIT", unit);
  g_csUnit = unit;

  settings.GetInt("ITriggerPlot", ITriggerPlot);
  settings.GetInt("iPlotMode", parameter.i_plot_mode);
  parameter.f_sampling_ms = 1.0f;

  g_pPointBuffer.assign(static_cast<std::size_t>(3 * maxSamples + 2), Point{});

  settings.GetInt("bManualSymbol", bManualSymbol);
  settings.GetInt("iTraveltimeSymbol", iTraveltimeSymbol);
  settings.GetInt("bApplyCurrentConfiguration", bApplyCurrentConfiguration);
  settings.GetInt("bApplyCurrentConfigurationDistance", bApplyCurrentConfigurationDistance);
  if (g_bAcquisitionMode) {
    bApplyCurrentConfiguration = 0;
    bApplyCurrentConfigurationDistance = 0;
  } else {
    if (bApplyCurrentConfigurationDistance == 1) m_bFitRequest = 0;
    if (bApplyCurrentConfiguration == 1) {
      const float axis = view_settings_detail::kMaxAxisValue, scale = view_settings_detail::kMaxScale;
      settings.GetFloat("xst", g_fTimeAxisStart, -axis, axis);
      settings.GetFloat("xe", g_fTimeAxisEnd, -axis, axis);
      settings.GetFloat("xi", g_fTimeStep, -axis, axis);
      settings.GetFloat("yi", g_fDistanceStep, -axis, axis);
      settings.GetFloat("vscale", parameter.vscale);
      settings.GetFloat("plotscale", parameter.plotscale, -scale, scale);
      if (parameter.plotscale == 0.0f) parameter.plotscale = 20.0f;
    }
  }

  settings.GetInt("bExtensionSeg2", bExtensionSeg2);
  settings.GetInt("NSkip", NSkip);
  settings.GetInt("iAxisLabelMode", iAxisLabelMode);
  if (iAxisLabelMode == 2) iAxisLabelMode = 0;
  settings.GetInt("bChangeDataLength", bChangeDataLength);
  settings.GetInt("iCoordinate", iCoordinate);
  settings.GetInt("bSQRT_in_AutoCorrelation", bSQRT_in_AutoCorrelation);
  g_SurfaceWaveParams.LoadSettings();
  std::fill(std::begin(m_bShowComponent), std::end(m_bShowComponent), 1);
  m_bTracesDeleted = 0;

  settings.GetInt("bTouchPanel", bTouchPanel);
  settings.GetInt("bNeglectReceiverLocationInTraceHeader", bNeglectReceiverLocationInTraceHeader);
  settings.GetInt("bMaximumDataLength", bMaximumDataLength);
  settings.GetInt("nMaximumDataLength", nMaximumDataLength);
  settings.GetInt("bUseCoherenceInSulvat", bUseCoherenceInSulvat);
  settings.GetInt("bShowPellowController", bShowPellowController);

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
  settings.GetInt("MAXTRACES", maxTraces);
  settings.GetInt("MAX_SAMPLE", maxSamples);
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
      parameter.i_plot_direction = 0;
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
  m_csGastrelPath = "c:\\Gastrel.exe";
  m_csSulvatPath = JoinPath(programFolder, "Sulvat.exe");
  m_csQuintarPath = JoinPath(programFolder, "Quintar.exe");
  m_csDremlinPath = JoinPath(programFolder, "Dremlin.exe");
  settings.GetString("GastrelString", m_csGastrelPath);
  settings.GetString("Sulvat", m_csSulvatPath);
  settings.GetString("QuintarString", m_csQuintarPath);
  settings.GetString("DremlinLocation", m_csDremlinPath);
  // The file list's naming table.
  g_FileGroup.LoadNamingSettings();
}

void CMarlock95View::SaveSettings() {
  CSettingsSection settings;
  settings.PutInt("PLOT_DIRECTION", parameter.i_plot_direction);
  if (m_pFrame && m_pFrame->Host()) {
    // A maximised (or minimised) window keeps the place it had before, within
    // the screen, and whether it was maximised.
    const FrameHost& host = *m_pFrame->Host();
    const Rect r = KeepWithin(host.GetNormalRect(), GetUi().GetWorkArea());
    settings.PutInt("WindowX", r.left);
    settings.PutInt("WindowY", r.top);
    settings.PutInt("WindowW", r.Width());
    settings.PutInt("WindowH", r.Height());
    settings.PutInt("bWindowMaximized", host.GetShowState() == ShowState::Maximized ? 1 : 0);
  }
  SetVoskSettingInt("Language", g_iLanguage);
  SetFamilyInt("Language", g_iLanguage);

  settings.PutInt("XORG_0", XORG_0);
  settings.PutInt("YORG_0", YORG_0);
  settings.PutString("csUnit", parameter.cs_amplitude_unit);
  settings.PutFloat("fAmplitudeConstant", fAmplitudeConstant);
  settings.PutInt("ShowAmplitude", ShowAmplitude);
  settings.PutInt("bColoring", bColoring);
  settings.PutInt("bBitMap", bBitMap);
  settings.PutFloat("plotscale", parameter.plotscale);
  settings.PutFloat("hscale", parameter.hscale);
  settings.PutFloat("vscale", parameter.vscale);
  settings.PutInt("i_color", i_color);
  settings.PutInt("contour.i_color_mode", contour.i_color_mode);
  settings.PutFloat("F_END", g_SurfaceWaveParams.F_END);
  settings.PutFloat("PV_END", g_SurfaceWaveParams.PV_END);
  settings.PutFloat("PV_INTERVAL", g_SurfaceWaveParams.PV_INTERVAL);
  settings.PutInt("PV_DIRECTION", g_SurfaceWaveParams.PV_DIRECTION);
  settings.PutFloat("MIGRATION_VELOCITY", MIGRATION_VELOCITY);
  if (m_pTheoreticalTraveltime) m_pTheoreticalTraveltime->SaveSettings();
  if (g_TraceStore.nMaxTraces > 0) settings.PutInt("MAXTRACES", g_TraceStore.nMaxTraces);
  if (g_TraceStore.nMaxSamples > 0) settings.PutInt("MAX_SAMPLE", g_TraceStore.nMaxSamples);
  settings.PutInt("MAX_WORK_GROUP_FILE", g_FileGroup.nMaxWorkGroupFiles);
  settings.PutInt("I_SENSE", I_SENSE);
  settings.PutInt("parameter.i_vertical_axis", parameter.i_vertical_axis);
  settings.PutInt("parameter.i_horizontal_axis", parameter.i_horizontal_axis);
  // The module list is kept by the frame's menu; written back as read.
  const int modules = std::clamp(GetProfileInt("general", "NModule", 0), 0, 6);
  settings.PutInt("NModule", modules);
  settings.PutString("GastrelString", m_csGastrelPath);
  settings.PutString("Sulvat", m_csSulvatPath);
  settings.PutString("DremlinLocation", m_csDremlinPath);
  settings.PutString("QuintarString", m_csQuintarPath);
  for (int i = 0; i < modules; ++i) {
    const std::string key = Format("Module%d", i);
    settings.PutString(key, GetProfileString("general", key, ""));
  }
  g_FileGroup.SaveNamingSettings();
  settings.PutString("UNIT", g_csUnit);
  settings.PutInt("NSkip", NSkip);
  settings.PutInt("ITriggerPlot", ITriggerPlot);
  settings.PutInt("COMPLETEMENU2010", g_bCompleteMenu);
  settings.PutInt("bApplyCurrentConfiguration", bApplyCurrentConfiguration);
  settings.PutInt("bApplyCurrentConfigurationDistance", bApplyCurrentConfigurationDistance);
  settings.PutFloat("xst", g_fTimeAxisStart);
  settings.PutFloat("xe", g_fTimeAxisEnd);
  settings.PutFloat("xi", g_fTimeStep);
  settings.PutFloat("yi", g_fDistanceStep);
  settings.PutFloat("BPFFL", g_interactiveBpf.BPFFL);
  settings.PutFloat("BPFFH", g_interactiveBpf.BPFFH);
  settings.PutFloat("BPFSL", g_interactiveBpf.BPFSL);
  settings.PutFloat("BPFSH", g_interactiveBpf.BPFSH);

  if (g_bAcquisitionMode && g_pSurveyLine) settings.PutInt("KVDMenu", g_pSurveyLine->m_iType);
  if (g_pAcquisition) g_pAcquisition->SaveSettings();
  settings.PutInt("iAxisLabelMode", iAxisLabelMode);
  settings.PutInt("bChangeDataLength", bChangeDataLength);
  settings.PutInt("i_km", g_bLongUnits);
  settings.PutString("cMODrive", cMODrive);
  settings.PutInt("MAX_X_SIZE", MAX_X_SIZE);
  FreeTraceStore();
}
