// The view's active surface-wave commands: the phase velocity-frequency
// transformation, dispersion picking and the hand-over of the picked curve
// to the dispersion program.
#include <algorithm>
#include <cmath>
#include <vector>

#include "acquisition/survey_line_services.h"
#include "app/view_setting_names.h"
#include "core/globals.h"
#include "core/settings_section.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "display/plots/color_scale.h"
#include "display/display_commands_hooks.h"
#include "display/display_hooks.h"
#include "display/display_state.h"
#include "core/group/file_group.h"
#include "links/link_services.h"
#include "links/shared_block.h"
#include "links/sibling_launch.h"
#include "picking/pick_data_set.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/marlock95_functions.h"
#include "surfacewave/active/dispersion_picking.h"
#include "surfacewave/active/quick_masw_keys.h"
#include "surfacewave/active/wavelength_lines.h"
#include "surfacewave/handover/sulvat_link.h"
#include "surfacewave/params/phase_velocity_dialog.h"
#include "surfacewave/passive_common.h"
#include "surfacewave/surface_wave_params.h"
#include "surfacewave/surfacewave_command_ids.h"
#include "platform/command_rows.h"

namespace active_commands_detail {

// The block of coherences handed beside a curve (mapped again on every
// hand-over that uses it).
CSharedBlock& SpacSharedBlock() {
  // Static, so the mapping outlives the command that filled it and is still there while the
  // started program reads it. ShowPhaseVelocityCurve closes it before mapping it anew.
  static CSharedBlock block;
  return block;
}

// Time of the largest absolute sample of each trace (ms; the first of equal
// maxima; 0 for a dead trace), flag 1.
void MaxAbsAmplitudeTimes(float** rows, const CHeader* headers, int count, float* picks, int* flags) {
  for (int i = 0; i < count; ++i) {
    const int n = headers[i].i_samples;
    int at = 0;
    float best = 0.0f;
    for (int j = 0; j < n; ++j)
      if (std::fabs(rows[i][j]) > best) {
        best = std::fabs(rows[i][j]);
        at = j;
      }
    // The sampling interval is in microseconds: sample 250 at 500 gives 125 ms.
    picks[i] = static_cast<float>(at * static_cast<double>(headers[i].f_sampling) / 1000.0);
    flags[i] = 1;
  }
}

// The picked points of the traces in memory: abscissa, pick, extra value.
struct CurvePoints {
  // Parallel vectors: entry k of all three belongs to the same trace, and they have equal lengths.
  // The launch calls pass the length of x as the count for all of them.
  std::vector<float> x, pick, extra;
};
// Collects from the traces in memory, in trace order, so the result can be shorter than the record
// and is empty when nothing is picked.
CurvePoints CollectCurvePoints(const std::vector<float>& extraValues) {
  CurvePoints c;
  const int count = TracesInMemory();
  for (int i = 0; i < count; ++i) {
    // A pick of 0.001 or less counts as not picked. The negated form also drops a NaN.
    if (!(parameter.pf_pick[i] > 0.001f)) continue;
    const CHeader& h = g_TraceStore.pHeaders[i];
    // On an image each trace is a frequency, kept in the receiver field times 100: 1250 means 12.5
    // Hz. On other data the abscissa is the receiver position in metres.
    c.x.push_back(parameter.i_data_kind == kDataPhaseVelocity ? h.f_receiver / 100.0f : CmToMetres(h.i_receiver));
    c.pick.push_back(parameter.pf_pick[i]);
    // The extra values may cover fewer traces than the store holds. The missing ones go as 0 so
    // that the vectors stay in step.
    c.extra.push_back(static_cast<std::size_t>(i) < extraValues.size() ? extraValues[static_cast<std::size_t>(i)] : 0.0f);
  }
  return c;
}

using View = CMarlock95View;
using platform::CCmdUI;

void Image(View&, CCmdUI& ui) { ui.Enable(parameter.i_data_kind == kDataPhaseVelocity); }
void TwoTraces(View&, CCmdUI& ui) { ui.Enable(parameter.i_number_of_traces > 1); }
void AnyTraces(View&, CCmdUI& ui) { ui.Enable(parameter.i_number_of_traces > 0); }
void ListHoldsFiles(View&, CCmdUI& ui) { ui.Enable(g_FileGroup.nFiles > 0); }

// Serves both picking commands, since PickPhaseVelocities itself decides by the data kind whether
// to pick a curve or the largest amplitudes. The view is redrawn even after a cancelled dialog.
void PickAndShow(View& view) {
  view.PickPhaseVelocities();
  view.Invalidate();
}

// Rows without a state function set no condition here, so their handlers are where any check on
// the record belongs. The CMP gather row also carries kReplacesRecord, unlike the rest of the
// table.
const platform::CommandRow<View> kCommands[] = {
    {ID_PHASE_VELOCITY_TRANSFORMATION, [](View& v) { v.OnPhaseVelocityTransformation(); }, [](View&, CCmdUI& ui) {
       // An image cannot be transformed again, and one trace alone has no spacing to measure a
       // phase velocity over.
       ui.Enable(parameter.i_data_kind != kDataPhaseVelocity && parameter.i_number_of_traces > 1);
     }},
    {ID_PICK_PHASE_VELOCITIES, PickAndShow, [](View&, CCmdUI& ui) {
       ui.Enable(parameter.i_number_of_traces > 0 && parameter.i_data_kind == kDataPhaseVelocity);
     }},
    {ID_PICK_MAXIMUM_AMPLITUDE_TIME, PickAndShow, AnyTraces},
    {ID_USE_MIN_MAX_PHASE_VELOCITY, [](View& v) { v.OnUseMinMaxPhaseVelocity(); },
     [](View&, CCmdUI& ui) { ui.SetCheck(g_SurfaceWaveParams.MinMaxPlot == 1 ? 1 : 0); }},
    {ID_SHOW_PHASE_VELOCITY_CURVE, [](View& v) { v.ShowPhaseVelocityCurve(" "); }, Image},
    {ID_TRANSFORM_AND_PICK_2D, [](View& v) { v.TransformAndPickPhaseVelocity2D(1); }, ListHoldsFiles},
    {ID_CALCULATE_CMPCC_GATHERS, [](View& v) { v.OnCalculateCmpccGathers(); }, ListHoldsFiles, platform::kReplacesRecord},
    {ID_TWO_TRACE_PHASE_VELOCITY, [](View& v) { v.OnTwoTracePhaseVelocity(); }},
    {ID_TWO_TRACE_PHASE_SUBTRACTION, [](View& v) { v.OnTwoTracePhaseSubtraction(); }},
    {ID_OPEN_PHASE_VELOCITY_FILE, [](View& v) { v.OnOpenPhaseVelocityResultFile(); }, Image},
    {ID_PHASE_DIFFERENCE_AVERAGE, [](View& v) { v.OnPhaseDifferenceAverage(); }, TwoTraces},
    {ID_CROSS_CORRELATION_AVERAGE, [](View& v) { v.OnCrossCorrelationAverage(); }, AnyTraces},
    {ID_PHASE_VELOCITY_COMMON_SOURCE, [](View& v) { v.PhaseVelocityCommonSource(); }, ListHoldsFiles},
    {ID_PHASE_VELOCITY_ONE_CMP, [](View& v) { v.PhaseVelocityOneCmp(); }, ListHoldsFiles},
    {ID_PHASE_VELOCITY_CMP, [](View& v) { v.PhaseVelocityCmp(); }, ListHoldsFiles},
    {ID_EXTRAPOLATE_CMPCC_GATHERS, [](View& v) { v.OnExtrapolateCmpccGathers(); },
     [](View&, CCmdUI& ui) { ui.Enable(g_FileGroup.bTableAllocated == 1); }},
    {ID_VELOCITY_DEPTH_TRANSFORMATION, [](View& v) { v.OnVelocityDepthTransformation(); }, [](View&, CCmdUI& ui) {
       ui.Enable(parameter.i_data_domain == kDomainFrequency && parameter.i_data_kind == kDataPhaseVelocity);
     }},
    {ID_GROUP_VELOCITY_ANALYSIS, [](View& v) { v.OnGroupVelocityAnalysis(); }},
    {ID_SUCCESSIVE_CROSS_CORRELATION, [](View& v) { v.OnSuccessiveCrossCorrelation(); }},
    {ID_SETUP_PHASE_VELOCITY_VIEW, [](View& v) { v.OnSetupPhaseVelocityView(); }, Image},
    {ID_USE_COHERENCE_IN_SULVAT, [](View& v) { v.OnUseCoherenceInSulvat(); },
     [](View& v, CCmdUI& ui) { ui.SetCheck(v.bUseCoherenceInSulvat == 1 ? 1 : 0); }},
};

}  // namespace active_commands_detail

// The wavelength lines over the image (the display calls it for images).
void DrawWavelengthLines(platform::Canvas& dc, int X, int Y);

void CMarlock95View::RegisterActiveSurfaceWaveCommands() {
  // One extra value per trace the store can hold, all starting at 0. The lower bound of 0 keeps a
  // negative count from turning into a huge size.
  m_pfPickValues.assign(static_cast<std::size_t>(std::max(g_TraceStore.nMaxTraces, 0)), 0.0f);
  platform::AddCommands<CMarlock95View>(m_commands, *this, active_commands_detail::kCommands);
  // The display reaches these surface-wave functions through hooks. The lambdas capture nothing
  // and use the program-wide parameters, so they do not depend on this view object.
  g_DisplayHooks.drawWavelengthLines = [](CMarlock95View&, platform::Canvas& dc, int X, int Y) {
    DrawWavelengthLines(dc, X, Y);
  };
  g_DisplayHooks.resetQuickMaswKeys = [] { g_MaswKeySteps.m_iState = 1; };
  g_DisplayHooks.quickMaswStepName = [] { return g_MaswKeySteps.GetStepLabel(); };
  g_DisplayHooks.phaseVelocityImageMode = [] { return g_SurfaceWaveParams.iImageMode; };
  g_DisplayHooks.phaseVelocityImageKind = [] { return g_SurfaceWaveParams.iImageKind; };
  g_LinkServices.showPhaseVelocityCurves2D = [](CMarlock95View& view, const std::string& mode) {
    view.ShowPhaseVelocityCurves2D(mode);
  };
}

// Turns the record in the store into a phase-velocity image and returns true once the image is in
// place. The order is: copy the old headers, transform, stamp the shot into the new headers, load
// the picks, then set axes and display. On false the image steps are skipped, and choosing the
// display set or redrawing is left to the caller in either case.
bool CMarlock95View::TransformToPhaseVelocity(int showDialog, float maxFrequency) {
  CSurfaceWaveParams& p = g_SurfaceWaveParams;
  // Set before the dialog can appear, so the new limit stays in the shared parameters even when
  // the transformation does not go through.
  p.F_END = maxFrequency;
  RefreshAxisUnits();
  // The record the image is made from places the image's picks (its
  // spread, or its CMP for a CMP gather).
  const int traces0 = std::clamp(parameter.i_number_of_traces, 0, g_TraceStore.nMaxTraces);
  // Copied because the transformation puts the image's traces into the store, after which the
  // gather's positions can no longer be read there. The clamp keeps the copy within the header
  // array.
  std::vector<CHeader> gather(g_TraceStore.pHeaders, g_TraceStore.pHeaders + traces0);
  CPhaseVelocity transform;
  int decimation = 0;
  // The waveforms' window, for the next file of the list after the image.
  if (parameter.i_data_kind != kDataPhaseVelocity) SaveDisplayWindow();
  const int result = transform.Transform(this, p, showDialog, 0, &decimation);
  // Both must be nonzero: the decimation is stored for the image further down, and 0 means that no
  // image was made.
  if (result == 0 || decimation == 0) return false;
  // The image carries the shot its picks belong to in its headers: the
  // centre of the gather's spread, or a CMP gather's CMP. It keeps it
  // through Undo, a save and a re-open.
  const int traces = parameter.i_number_of_traces;
  // Without a gather there is no first header to read, and the image's source fields are left as
  // they are.
  if (!gather.empty()) {
    const float shot = PickShotPosition(kDataPhaseVelocity, CmToMetres(gather[0].i_source),
                                        CmToMetres(gather[0].i_receiver), gather.data(),
                                        static_cast<int>(gather.size()), p.iMode == 1 ? 1 : 0);
    // Every image trace gets the same shot. The field holds whole centimetres, so 12.25 m is
    // stored as 1225.
    for (int i = 0; i < traces; ++i) g_TraceStore.pHeaders[i].i_source = static_cast<int>(std::lround(MetresToCm(shot)));
  }
  parameter.i_positions_exchanged = 0;
  m_iPhaseVelocityDecimation = decimation;
  m_bPhaseVelocityCurvePicked = 0;
  parameter.i_data_kind = kDataPhaseVelocity;
  // Comes after the stamping above and the change of data kind, so the picks are looked up for the
  // image and its shot and not for the waveforms.
  LoadShotPicksIntoTraces();
  // The SPAC curve is only a fallback: it fills the picks when the pick table holds no shot at
  // all, and so cannot replace picks already made.
  if (g_PickDataSet.ShotCount() == 0 && bSpacCurve == 1)
    parameter.SetPicksFromTable(g_TraceStore.pHeaders, traces, nSpacCurvePoints, pSpacFrequencies.data(),
                                pSpacVelocities.data());
  // The frequency axis of the image as computed (decimated frequencies).
  const float lastFrequency = traces > 0 ? g_TraceStore.pHeaders[traces - 1].f_receiver / 100.0f : 0.0f;
  // On an image the receiver axis carries frequency, from 0 to that of the last trace.
  parameter.f_first_receiver = 0.0f;
  parameter.f_last_receiver = lastFrequency;
  parameter.i_samples_shown = parameter.i_max_samples;
  parameter.i_traces_shown = traces;
  // The time axis fields carry velocity on an image. DrawWavelengthLines later reads f_time_end as
  // the largest velocity.
  parameter.f_time_start = p.fVelocityStart;
  parameter.f_time_end = static_cast<float>(parameter.i_max_samples) * parameter.f_sampling_ms;
  parameter.ClearSelection();
  parameter.i_data_domain = kDomainFrequency;
  parameter.i_display_variant = 2;
  parameter.i_normalize = 1;
  g_SurfaceWaveParams.iImageMode = p.iMethod == 1 || p.iMethod == 2 ? 1 : 0;
  p.iImageKind = 0;
  g_TraceStore.bDataModified = 1;
  SetMaximumAmplitudeToOne();
  return true;
}

void CMarlock95View::OnPhaseVelocityTransformation() {
  // After CMP gathers replaced the file list the record is a CMP gather.
  if (g_FileGroup.bCmpCrossCorrelation == 1) g_SurfaceWaveParams.iMode = 1;
  // Passing the stored F_END back leaves the limit unchanged up to the dialog. A false result
  // still redraws the view, but keeps the current display set.
  if (!TransformToPhaseVelocity(1, g_SurfaceWaveParams.F_END)) {
    Invalidate();
    return;
  }
  // The set is chosen by the data now in the store, so this has to wait until the transformation
  // has changed its kind. The SPAC defaults come after it, or the selected set would overwrite
  // them.
  parameter.SelectDisplaySet(parameter.DisplaySetForData());
  if (g_SurfaceWaveParams.iMethod == 1) SetSpacDisplayDefaults();
  Invalidate();
}

// Puts the image on a fixed contour scale from 0.65 to 0.95. The range and interval must be set
// before ComputeContourLevels, and the display set is stored last so that it keeps the finished
// values.
void CMarlock95View::SetSpacDisplayDefaults() {
  g_fLevelMin = 0.65f;
  g_fLevelMax = 0.95f;
  contour.i_number_of_levels = 32;
  contour.f_interval = 0.01f;
  contour.i_user_range = 1;
  ComputeContourLevels();
  g_SurfaceWaveParams.iImageKind = 1;
  parameter.StoreDisplaySet(parameter.DisplaySetForData());
}

// Picks according to the data shown: a dispersion curve on an image, the time of the largest
// amplitude on other data. Returns 0 when the curve picking reports a cancel, and 1 otherwise,
// also when there is no trace to pick.
int CMarlock95View::PickPhaseVelocities() {
  const int count = TracesInMemory();
  if (count <= 0) return 1;
  // Grows the array when needed but does not shrink it, so values of later traces can remain from
  // a larger record. CollectCurvePoints reads no further than the traces in memory.
  if (m_pfPickValues.size() < static_cast<std::size_t>(count)) m_pfPickValues.resize(static_cast<std::size_t>(count));
  if (parameter.i_data_kind == kDataPhaseVelocity) {
    // Scratch space for the picking call. The frequencies are not kept, because CollectCurvePoints
    // takes them from the headers.
    std::vector<float> frequencies(static_cast<std::size_t>(std::max(g_TraceStore.nMaxTraces, count)));
    RefreshAxisUnits();
    // Cancel in its dialog picks nothing: the tool in hand and the image
    // stay as they were.
    if (PickPhaseVelocityCurve(g_TraceStore.ppData, g_TraceStore.pHeaders, count, parameter.pf_pick,
                               parameter.pi_pick_flag, m_pfPickValues.data(), frequencies.data(), g_SurfaceWaveParams,
                               1, 0, fMaxSpacing, g_SurfaceWaveParams.iMethod == 2 ? 0 : 1) == 0)
      return 0;
  } else {
    active_commands_detail::MaxAbsAmplitudeTimes(g_TraceStore.ppData, g_TraceStore.pHeaders, count, parameter.pf_pick,
                                                 parameter.pi_pick_flag);
  }
  // Reached only when picks were made, so that the mouse can now correct them.
  g_nMouseMode = kMouseFirstArrivalPicking;
  // Picks of the data shown are made (phase velocities on an image, times
  // on waveforms): Register takes them as such.
  if (parameter.i_data_kind >= kDataWaveform && parameter.i_data_kind <= kDataSpectrum) m_iPickDomain = parameter.i_data_kind;
  if (parameter.i_data_kind == kDataPhaseVelocity) m_bPhaseVelocityCurvePicked = 1;
  return 1;
}

void CMarlock95View::OnUseMinMaxPhaseVelocity() {
  g_SurfaceWaveParams.MinMaxPlot = g_SurfaceWaveParams.MinMaxPlot == 0 ? 1 : 0;
  Invalidate();
}

// Sends the curve without coherences, hence the final 0, and passes on the launch result, which
// ShowPhaseVelocityCurve does not.
int CMarlock95View::LaunchSulvatWithPicks(const std::string& mode, const std::string& dataName) {
  const active_commands_detail::CurvePoints c = active_commands_detail::CollectCurvePoints(m_pfPickValues);
  return CSulvatLink().LaunchSulvat(m_csSulvatPath, static_cast<int>(c.x.size()), c.x.data(), c.pick.data(),
                                    c.extra.data(), mode, dataName, 0);
}

int CMarlock95View::ShowPhaseVelocityCurve(const std::string& mode) {
  const active_commands_detail::CurvePoints c = active_commands_detail::CollectCurvePoints(m_pfPickValues);
  const int n = static_cast<int>(c.x.size());
  int coherence = bUseCoherenceInSulvat == 1 ? 1 : 0;
  if (coherence == 1) {
    // The coherences as they stood before the transformation.
    CTraceStore& s = g_TraceStore;
    // With exactly one snapshot the second undo level is read, provided it has rows and traces. In
    // the other cases the first level is used.
    const bool oneLevel = s.nUndoSnapshots == 1 && UndoLevel2Rows() && parameterUndo2.i_number_of_traces > 0;
    float** rows = oneLevel ? UndoLevel2Rows() : s.ppDataUndo1;
    const int traces = oneLevel ? parameterUndo2.i_number_of_traces : parameterUndo1.i_number_of_traces;
    CSharedBlock& block = active_commands_detail::SpacSharedBlock();
    // The block is static and may still be mapped from an earlier hand-over, so it is released
    // before it is mapped again.
    block.Close();
    // The order matters: the block is mapped only when there are rows to hand over, and filled
    // only once it is mapped. A failure at any step drops the coherences but not the launch.
    if (s.nUndoSnapshots <= 0 || traces <= 0 || !rows ||
        !block.MapSharedMemory(kSpacSharedBlockName, kSpacSharedBlockBytes) ||
        FillSpacSharedBlock(block, traces, s.pHeadersUndo1, rows, n, c.x.data(), g_SurfaceWaveParams.iSpacDimension) < 0)
      coherence = 0;  // the curve goes alone
  }
  CSulvatLink().LaunchSulvat(m_csSulvatPath, n, c.x.data(), c.pick.data(), c.extra.data(), mode, parameter.cs_data_title,
                             coherence);
  // Says that the command ran, not that the other program started: the launch result is not looked
  // at.
  return 1;
}

int CMarlock95View::ShowPhaseVelocityCurves2D(const std::string& mode) {
  constexpr int kMostCurves = 251;
  // Exactly 251 curves still pass; 252 bring the message, and nothing is published or launched.
  if (g_PickDataSet.ShotCount() > kMostCurves) {
    platform::AfxMessageBox(platform::Format("The number of phase velocity curves is larger than %d !", kMostCurves));
    return 0;
  }
  // In acquisition mode the curves belong to the current survey line: its
  // index (an unnamed line's at least 0) and its data folder go with them.
  CCurvesSurveyLine line;
  const bool onLine = CurrentSurveyLineForCurves(line);
  // Without a survey line, -1 and an empty text are published in place of the index and the data
  // folder.
  int command = -1;
  std::string text;
  if (onLine) {
    command = line.index;
    text = line.dataFolder;
  }
  g_PickDataSet.MapSharedBlock();
  // A failed mapping skips the publishing only. The launch below is made all the same.
  if (g_PickDataSet.IsSharedBlockMapped() == 1) {
    g_PickDataSet.PublishToSharedBlock(command, text);
    if (onLine) {
      // The spread length (receivers x interval) of the line's procedure.
      if (line.hasProcedure) g_PickDataSet.SetSharedParameter(0, line.spreadLength);
      // A line whose index is -1 cannot be named by number, so its identifier text goes along
      // instead.
      if (command == -1) g_PickDataSet.SetSharedListPath(line.lineIdText);
    }
  }
  // The title of the record in memory serves only while the file list is empty. With files listed,
  // the curves are named after the list.
  std::string name = parameter.cs_data_title;
  if (g_FileGroup.nFiles > 0)
    name = FileListDataName();
  CSulvatLink().LaunchSulvatCurves2D(m_csSulvatPath, mode, name);
  return 1;
}

void CMarlock95View::OnUseCoherenceInSulvat() {
  bUseCoherenceInSulvat = bUseCoherenceInSulvat == 0 ? 1 : 0;
  // Written at once, so the choice does not depend on the program closing normally.
  CSettingsSection().PutInt(kCoherenceInSulvatSetting, bUseCoherenceInSulvat);
}

void CMarlock95View::OnSetupPhaseVelocityView() {
  CSurfaceWaveParams& p = g_SurfaceWaveParams;
  CDlgSetupPVView dlg;
  dlg.m_bShowLimits = p.MinMaxPlot;
  // Limits what is copied into the dialog to ten wavelengths, whatever count the parameters hold.
  dlg.m_nLines = std::clamp(p.nConstantVelocityLines, 0, 10);
  for (int i = 0; i < dlg.m_nLines; ++i) dlg.m_fWavelength[i] = p.fWavelength[i];
  // The dialog worked on copies, so leaving here on Cancel keeps the parameters and the saved
  // lines unchanged.
  if (dlg.DoModal() != platform::IDOK) return;
  p.MinMaxPlot = dlg.m_bShowLimits;
  p.nConstantVelocityLines = dlg.m_nLines;
  // Only the lines in use are copied back. Wavelengths beyond the new count keep their old values
  // in the parameters.
  for (int i = 0; i < dlg.m_nLines; ++i) p.fWavelength[i] = dlg.m_fWavelength[i];
  p.SaveWavelengthLines();
  Invalidate();
}

void DrawWavelengthLines(platform::Canvas& dc, int X, int Y) {
  using namespace platform;
  const float maxFrequency = parameter.f_last_receiver;
  const float maxVelocity = parameter.f_time_end;
  const float v0 = g_fTimeAxisStart, f0 = g_fDistanceAxisStart;
  auto at = [&](float f, float v) {
    // Velocity runs along x and frequency along y, with y negated. With X = 100, Y = 50, both axis
    // starts 0, hscale 0.5 and plotscale 10, the point 5 Hz, 200 m/s falls on (200, -100).
    return Point{X + static_cast<int>((v - v0) * parameter.hscale), -(Y + static_cast<int>((f - f0) * parameter.plotscale))};
  };
  // Selecting a pen returns the one in use before. It is kept here and put back at the end, so
  // later drawing on the canvas is not affected.
  const Pen old = dc.SelectPen(Pen{PS_SOLID, 2, Rgb(0, 0, 0)});
  for (const CWavelengthLine& l : WavelengthLines(g_SurfaceWaveParams, maxFrequency, maxVelocity)) {
    // Limit lines are blue, the other wavelengths black.
    dc.SelectPen(Pen{PS_SOLID, 2, l.limit == 1 ? Rgb(0, 0, 255) : Rgb(0, 0, 0)});
    // Velocity is wavelength times frequency, so a constant wavelength is a straight line through
    // the origin: 20 m passes through 200 m/s at 10 Hz. Two points are enough to draw it.
    dc.MoveTo(at(0.0f, 0.0f));
    dc.LineTo(at(l.frequency, l.velocity));
  }
  dc.SelectPen(old);
}
