// The view's first-arrival picking commands: the picking modes, the
// traveltime quality, velocity lines, deleting picks, the traveltime
// symbol and automatic picking; registration and update rules.
#include <algorithm>
#include <vector>

#include "app/auto_pick_params.h"
#include "app/command_ids.h"
#include "app/view_setting_names.h"
#include "core/globals.h"
#include "core/settings_section.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "display/display_hooks.h"
#include "core/group/file_group.h"
#include "links/link_services.h"
#include "picking/amplitude/amp_read.h"
#include "picking/automatic/pick_time_automatic.h"
#include "picking/commands/dlg_automatic_picking.h"
#include "picking/commands/picking_view_state.h"
#include "picking/common/trace_set.h"
#include "picking/mouse/mouse_state.h"
#include "picking/pick_data_set.h"
#include "picking/pick_data_set_services.h"
#include "picking/picking_command_ids.h"
#include "platform/command.h"
#include "platform/ui.h"
#include "platform/command_rows.h"

using platform::CCmdUI;

// Milliseconds to add to a pick so that it lies on the displayed time axis. The first trace's
// delay stands for the whole record and is divided by 1000, so a delay of 5000 gives 5 ms. The
// result is 0 when triggerPlot is not 1, outside the time domain, or with no traces or headers,
// which lets callers add it unconditionally.
float PickDisplayTimeShift(int triggerPlot) {
  const CTraceStore& s = g_TraceStore;
  if (parameter.i_data_domain != kDomainTime || parameter.i_number_of_traces <= 0 || !s.pHeaders) return 0.0f;
  return triggerPlot == 1 ? s.pHeaders[0].f_delay / 1000.0f : 0.0f;
}

namespace pick_commands_detail {

using View = CMarlock95View;

// Update rule shared by the commands that need at least one trace on display.
void Shown(View&, CCmdUI& ui) { ui.Enable(picking_traces::Count() > 0); }

// Pick > the quality (1-3) the next picks are filed with.
template <int Quality>
void TraveltimeQuality(View& view) { view.m_iTraveltimeQuality = Quality; }
// Comparing with the view's current quality makes the three menu items behave as a radio group:
// setting one unchecks the others at the next update.
template <int Quality>
void TraveltimeQualityChecked(View& view, CCmdUI& ui) { ui.SetCheck(view.m_iTraveltimeQuality == Quality); }

// Each row holds a command id, its handler and, where given, the rule that enables or checks its
// menu item. The lambdas capture nothing and work on the view passed in, so one constant table
// serves every view.
const platform::CommandRow<View> kCommands[] = {
    {ID_PICK_FIRST_BREAKS_MANUALLY, [](View& v) { v.OnPickFirstBreaksManually(); },
     [](View&, CCmdUI& ui) { ui.SetCheck(g_nMouseMode == kMouseFirstArrivalPicking); }},
    {ID_TRAVELTIME_QUALITY_1, TraveltimeQuality<1>, TraveltimeQualityChecked<1>},
    {ID_TRAVELTIME_QUALITY_2, TraveltimeQuality<2>, TraveltimeQualityChecked<2>},
    {ID_TRAVELTIME_QUALITY_3, TraveltimeQuality<3>, TraveltimeQualityChecked<3>},
    {ID_LINEAR_VELOCITY_LINE, [](View& v) {
       // Both flags are cleared before the mode changes, so the first click starts a new line
       // instead of continuing one left half drawn.
       v.m_PickMouse->velocityLineStarted = 0;
       v.m_PickMouse->rubberShown = 0;
       g_nMouseMode = kMouseVelocityLine;
       v.Invalidate();
     }, [](View&, CCmdUI& ui) { ui.SetCheck(g_nMouseMode == kMouseVelocityLine); }},
    {ID_DELETE_ALL_VELOCITY_LINES, [](View& v) {
       v.m_PickMouse->ClearVelocityLines();
       v.Invalidate();
     }},
    {ID_DELETE_ALL_PICKS, [](View& v) { v.OnDeleteAllPicks(); }, [](View&, CCmdUI& ui) {
       // Deleting needs first-arrival picking mode as well as traces, so the item is disabled
       // while the mouse reads amplitudes or mutes.
       ui.Enable(picking_traces::Count() > 0 && g_nMouseMode == kMouseFirstArrivalPicking);
     }},
    {ID_REGISTER_FIRST_BREAK_PICKS, [](View& v) { v.OnRegisterFirstBreakPicks(); }, [](View& v, CCmdUI& ui) {
       // m_iPickDomain remembers what the picks were made on; StartManualPicking sets it from the
       // data shown. Requiring it to equal the present data kind keeps this command from filing
       // picks of one kind while another is displayed.
       ui.Enable(picking_traces::Count() > 0 && parameter.i_data_kind == v.m_iPickDomain);
     }},
    {ID_SAVE_PICK_FILE, [](View& v) { v.OnSavePickFile(); }},
    {ID_OPEN_PICK_FILE, [](View& v) { v.OnOpenPickFile(); }, [](View&, CCmdUI& ui) {
       ui.Enable(picking_traces::Count() > 0 &&
                 (parameter.i_data_kind == kDataWaveform || parameter.i_data_kind == kDataCoherence));
     }},
    {ID_OPEN_FIRST_ARRIVAL_FILE, [](View& v) { v.OnOpenFirstArrivalFile(); }},
    {ID_SAVE_FIRST_ARRIVAL_FILE, [](View& v) { v.OnSaveFirstArrivalFile(); }},
    {ID_CHANGE_TRAVELTIME_SYMBOL, [](View& v) { v.OnChangeTraveltimeSymbol(); }},
    {ID_PICK_FIRST_BREAKS_AUTOMATICALLY, [](View& v) {
       // The 0 turns the picker's log off. The redraw is requested here because
       // PickFirstBreaksAutomatically does not ask for one itself.
       v.PickFirstBreaksAutomatically(0);
       v.Invalidate();
     }, Shown},
    {ID_AUTOMATIC_PICKING_SETUP, [](View& v) { v.OnAutomaticPickingSetup(); }},
    {ID_OUTLINE_RECTANGLE, [](View& v) {
       v.m_PickMouse->outlineStarted = 0;
       g_nMouseMode = kMouseOutlineRectangle;
     }},

    {ID_PICK_AMPLITUDE, [](View& v) { v.OnPickAmplitude(); },
     [](View&, CCmdUI& ui) { ui.SetCheck(g_nMouseMode == kMouseAmplitudeReading); }},
    {ID_READ_MAXIMUM_AMPLITUDE, [](View& v) { v.OnReadMaximumAmplitude(); }, Shown},
    {ID_AMPLITUDE_USE_FILE, [](View& v) { v.OnAmplitudeUseFile(); }, Shown},

    {ID_MUTE_PICKED_ARRIVAL, [](View& v) { v.OnMutePickedArrival(); }, Shown},
    {ID_MUTE_APPARENT_VELOCITY, [](View& v) { v.OnMuteApparentVelocity(); }},
    {ID_GROUP_MUTE_APPARENT_VELOCITY, [](View& v) { v.OnGroupMuteApparentVelocity(); },
     [](View&, CCmdUI& ui) { ui.Enable(g_FileGroup.nFiles > 0); }, platform::kReplacesRecord},
    {ID_MANUAL_MUTE, [](View& v) { v.OnManualMute(); }, [](View&, CCmdUI& ui) {
       ui.Enable(picking_traces::Count() > 0);
       ui.SetCheck(g_nMouseMode == kMouseManualMute);
     }},
};

}  // namespace pick_commands_detail

// Fills the view's command table and installs the callbacks through which the link and display
// code reach the picks. The callbacks read the globals when they are called, not now, so they
// follow later changes of record or pick set.
void CMarlock95View::RegisterPickCommands() {
  platform::AddCommands<CMarlock95View>(m_commands, *this, pick_commands_detail::kCommands);
  g_LinkServices.pickedShotCount = [] { return g_PickDataSet.ShotCount(); };
  g_LinkServices.publishPicksForDremlin = [](CMarlock95View&) { g_PickDataSet.PublishToTraveltimeProgram(); };
  g_DisplayHooks.amplitudePicksInDataSet = [] { return g_bAmplitudePicks; };
  g_DisplayHooks.pickCurves = [] {
    std::vector<CShotCurve> curves;
    // A common-receiver gather stands its traces at their shots: no shot's
    // curve runs along it.
    if (!g_PickDataSet.bHasData || parameter.i_positions_exchanged == 1) return curves;
    for (const CShotPicks* shot :
         ShotsOfRecord(g_PickDataSet, g_TraceStore.pHeaders, picking_traces::Count(), parameter.i_positions_exchanged))
      curves.push_back({shot->fSource, shot->fReceiver, shot->fTime});
    return curves;
  };
  g_DisplayHooks.amplitudePick = [](const CMarlock95View& view, int trace, float& timeMs, float& value) {
    // Bound before the checks below, so m_AmplitudeReadings must already exist whenever this
    // callback runs, even when no amplitudes are picked.
    const std::vector<float>& times = view.m_AmplitudeReadings->time;
    // Every refusal returns before timeMs or value is written, so the caller's variables stay as
    // they were on false.
    if (g_bAmplitudePicks != 1 || trace < 0 || parameter.pf_pick == nullptr) return false;
    if (static_cast<std::size_t>(trace) >= times.size()) return false;
    timeMs = times[static_cast<std::size_t>(trace)];
    // With amplitude picks, pf_pick holds the amplitude itself and the readings hold its time;
    // with first arrivals pf_pick holds the time.
    value = parameter.pf_pick[trace];
    return true;
  };
  RegisterMouseHooks();
  RegisterTraveltimeCommands();
}

// In g_bHalbrookMode the same command runs the automatic picker instead. That path sets the mouse
// mode and shows the picks too, so the user can correct the result by hand straight away.
void CMarlock95View::OnPickFirstBreaksManually() {
  if (g_bHalbrookMode) {
    PickFirstBreaksAutomatically(0);
    Invalidate();
    return;
  }
  StartManualPicking();
}

void CMarlock95View::StartManualPicking() {
  g_nMouseMode = kMouseFirstArrivalPicking;
  g_bAmplitudePicks = 0;
  m_bShowPicks = 1;
  // The picks now made are of the data shown: first arrivals on waveforms
  // (so Register and Save pick file take them as such after a dispersion
  // curve was picked), phase velocities on an image, coherence, spectra.
  const int kind = parameter.i_data_kind;
  // The range test relies on the data kind constants being ordered from waveform to spectrum. A
  // kind outside them leaves m_iPickDomain as it was.
  if (kind >= kDataWaveform && kind <= kDataSpectrum) m_iPickDomain = kind;
  Invalidate();
}

void CMarlock95View::OnDeleteAllPicks() {
  if (platform::AfxMessageBox("Are you sure you want to delete all picks?", platform::MB_YESNO) != platform::IDYES)
    return;
  // This empties the whole pick data set, not just the shots of the record shown. The displayed
  // picks must be cleared as well, or the next MergeCurrentPicks would file them again.
  g_PickDataSet.shots.clear();
  const int n = picking_traces::Count();
  // No pick is left to draw or to merge.
  for (int i = 0; i < n && parameter.pf_pick; ++i) parameter.pf_pick[i] = kNoPick;
  Invalidate();
}

void CMarlock95View::OnChangeTraveltimeSymbol() {
  // Only 1 turns into -1; any other value, 0 included, becomes 1, so the setting is one of the two
  // after the first use.
  iTraveltimeSymbol = iTraveltimeSymbol == 1 ? -1 : 1;
  bManualSymbol = 1;
  CSettingsSection settings;
  settings.PutInt(kTraveltimeSymbolSetting, iTraveltimeSymbol);
  settings.PutInt(kManualSymbolSetting, bManualSymbol);
  Invalidate();
}

// Replaces the picks and flags of all shown traces, then switches to first-arrival picking. The
// mode and display settings at the end change even when there was nothing to pick.
void CMarlock95View::PickFirstBreaksAutomatically(int debug) {
  const int n = picking_traces::Count();
  CTraceStore& s = g_TraceStore;
  if (n > 0 && s.ppData && s.pHeaders && parameter.pf_pick && parameter.pi_pick_flag) {
    CPick_time_automatic picker;
    picker.PickAllTraces(s.ppData, s.pHeaders, n, s.nMaxSamples, debug, parameter.pf_pick, parameter.pi_pick_flag,
                         *m_AutoPickParams);
    // The picker counts time from the first sample, whereas displayed picks include the delay.
    // With a shift of 5 ms a pick at 12.5 ms is stored as 17.5 ms. The shift is added once, right
    // after picking, while the values are still unshifted.
    const float shift = PickDisplayTimeShift(ITriggerPlot);
    // Traces without a pick keep the no-pick value.
    for (int i = 0; i < n; ++i)
      if (parameter.pf_pick[i] >= 0.0f) parameter.pf_pick[i] += shift;
  }
  g_nMouseMode = kMouseFirstArrivalPicking;
  g_bAmplitudePicks = 0;
  m_bShowPicks = 1;
}

void CMarlock95View::OnAutomaticPickingSetup() {
  // The dialog works on copies of the settings. Cancel returns before anything is written back, so
  // the parameters and the saved settings stay unchanged.
  CDlgAutomaticPicking dlg;
  dlg.m_fCenterFrequency = m_AutoPickParams->PICKFREQENCY;
  dlg.m_nCheck = m_AutoPickParams->PICKNCHECK;
  dlg.m_nPortion = m_AutoPickParams->PICKPORTION;
  dlg.m_bBpf = m_AutoPickParams->PICKBPF;
  if (dlg.DoModal() != platform::IDOK) return;
  m_AutoPickParams->PICKFREQENCY = dlg.m_fCenterFrequency;
  m_AutoPickParams->PICKNCHECK = dlg.m_nCheck;
  m_AutoPickParams->PICKPORTION = dlg.m_nPortion;
  m_AutoPickParams->PICKBPF = dlg.m_bBpf;
  // Saving comes after all four values are copied, so the stored settings match those in memory.
  // Existing picks are not recomputed; the new values take effect at the next automatic picking.
  m_AutoPickParams->SaveSettings();
}
