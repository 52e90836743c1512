// Option > Earthquakes: which records are shown as traces, what their
// receiver positions mean, the time axis correction and sample alignment,
// the earthquake time, the plane-coordinate zone and the direction window.
// Every change of the choice rebuilds the traces from the data set.
#include "formats/strong_motion/earthquake_view_commands.h"

#include <algorithm>

#include "core/globals.h"
#include "app/record_install.h"
#include "app/view.h"
#include "app/view_loading.h"
#include "core/header.h"
#include "core/read_report.h"
#include "core/trace_params.h"
#include "core/store/trace_maxima.h"
#include "core/store/trace_store.h"
#include "formats/strong_motion/earthquake_command_ids.h"
#include "formats/strong_motion/earthquake_simulation_export.h"
#include "formats/strong_motion/earthquake_time_correction.h"
#include "formats/seg2/seg2_file.h"
#include "formats/strong_motion/strong_motion_data_set.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/command_rows.h"
#include "core/commands/command_transaction.h"

using namespace platform;

CDlgTimeSetup::CDlgTimeSetup() : CDialog(IDD, "Time") {
  BindEdit(IDC_YEAR, "Year", m_iYear);
  BindEdit(IDC_MONTH, "Month", m_iMonth);
  BindEdit(IDC_DAY, "Day", m_iDay);
  BindEdit(IDC_HOUR, "Hour", m_iHour);
  BindEdit(IDC_MINUTE, "Minute", m_iMinute);
  BindEdit(IDC_SECOND, "Second", m_iSecond);
  AddControl(IDOK, ControlKind::Button, "OK");
  AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}

CDlgSelectNameOfStation::CDlgSelectNameOfStation() : CDialog(IDD, "Observation station selection") {
  BindListBox(IDC_STATIONS, "", m_iIndex);
  AddControl(IDOK, ControlKind::Button, "OK");
  AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}

// To be called before DoModal, as OnOK looks the chosen index up in this list.
void CDlgSelectNameOfStation::SetNames(const std::vector<std::string>& names) { Item(IDC_STATIONS).items = names; }

// When the controls cannot be read the dialog stays open. An index outside the list, as with
// nothing selected, gives an empty name.
void CDlgSelectNameOfStation::OnOK() {
  if (!UpdateData(true)) return;
  const auto& items = Item(IDC_STATIONS).items;
  m_csSelected = m_iIndex >= 0 && m_iIndex < static_cast<int>(items.size()) ? items[m_iIndex] : std::string();
  EndDialog(IDOK);
}

// Each angle is limited to 0 to 360 by itself; the two are not compared with each other.
CDlgMinMaxAngle::CDlgMinMaxAngle() : CDialog(IDD, "Min. and max. angle") {
  BindEdit(IDC_MIN_ANGLE, "Min. angle", m_fMinAngle, 0.0f, 360.0f);
  BindEdit(IDC_MAX_ANGLE, "Max. angle", m_fMaxAngle, 0.0f, 360.0f);
  AddControl(IDOK, ControlKind::Button, "OK");
  AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}

// Changes the time in the set header through a reference and returns 1, or 0 on Cancel. Offsets
// and alignment are not recomputed here; they use the new time when they are next computed.
int CStrongMotionDataSet::EditEarthquakeTime() {
  if (b_allocated != 1) return 0;
  CSmDateTime& t = p_set_header->dt_earthquake;
  CDlgTimeSetup dlg;
  dlg.m_iYear = t.year;
  dlg.m_iMonth = t.month;
  dlg.m_iDay = t.day;
  dlg.m_iHour = t.hour;
  dlg.m_iMinute = t.minute;
  dlg.m_iSecond = t.second;
  if (dlg.DoModal() != IDOK) return 0;
  t = {dlg.m_iYear, dlg.m_iMonth, dlg.m_iDay, dlg.m_iHour, dlg.m_iMinute, dlg.m_iSecond};
  return 1;
}

// The dialog hands back a name, which is searched again in the list, so of several stations with
// the same name the first is taken. A name that is not found leaves i_station_index as it was, and
// the result is still 1.
int CStrongMotionDataSet::SelectStation() {
  if (b_allocated != 1) return 0;
  std::vector<std::string> names;
  for (const auto& station : pp_stations) names.push_back(SmText(station->sz_name));
  CDlgSelectNameOfStation dlg;
  dlg.SetNames(names);
  if (dlg.DoModal() != IDOK) return 0;
  const auto it = std::find(names.begin(), names.end(), dlg.m_csSelected);
  if (it != names.end()) i_station_index = static_cast<std::int32_t>(it - names.begin());
  return 1;
}

// Rebuilds the shown traces from the data set, in an order that matters: fill the rows, compute
// offsets, align, install the record, refresh the maxima, then set the ranges and sort.
// stationFlag is passed on to FillTraces; it is 1 after a station was chosen and 0 for the other
// commands.
void CMarlock95View::ShowEarthquakeTraces(int stationFlag) {
  CTraceStore& s = g_TraceStore;
  if (!StrongMotionInUse() || !s.ppData || !s.pHeaders) return;
  CStrongMotionDataSet& set = *g_pStrongMotion;
  // Begun after the early return and before the first change to the rows.
  CCommandTransaction transaction;
  transaction.Begin();
  // A negative result counts as no traces, so the steps below need to handle only n >= 0.
  const int n = std::max(set.FillTraces(0, s.pHeaders, s.ppData, stationFlag), 0);
  set.ComputeTimeOffsets();
  // Must follow FillTraces, which supplies unshifted samples; otherwise each rebuild would add
  // another shift.
  if (CorollaryOrigin().b_align == 1) {
    CReadReport report;
    set.ApplyTimeAlignment(s.ppData, s.pHeaders, report);
    report.Show();
  }
  // The records shown are waveforms of their own: nothing of the traces
  // shown before stays with them.
  CNewRecord record;
  record.origin = RecordOrigin::kMade;
  record.count = n;
  record.kind = CRecordKind{};
  record.strongMotion = true;
  InstallRecord(record);
  RefreshMaxAmplitudes(n);
  // The lengths may have changed with the records shown and their alignment.
  if (n > 0) {
    // Read after the alignment, which changes i_samples. With no traces this step is skipped,
    // because there is no first header to take the interval from.
    parameter.i_max_samples = CSeg2File::MaxSampleCount(n, s.pHeaders);
    parameter.f_sampling_ms = s.pHeaders[0].f_sampling / 1000.0f;
  }
  parameter.i_samples_shown = parameter.i_max_samples;
  parameter.f_time_start = 0.0f;
  // In milliseconds: 6000 samples at 10 ms end at 60000.
  parameter.f_time_end = parameter.i_max_samples * parameter.f_sampling_ms;
  parameter.i_traces_shown = n;
  // The sort is handed the maxima and the data set together with the rows, so the maxima have to
  // be up to date by now.
  CSeg2File::SortTracesWithRecords(n, s.pHeaders, s.ppData, parameter.pf_max_amplitude, &set);
  if (n > 0) {
    // Taken after the sort, which decides the traces standing first and last.
    parameter.f_first_receiver = CmToMetres(s.pHeaders[0].i_receiver);
    parameter.f_last_receiver = CmToMetres(s.pHeaders[n - 1].i_receiver);
  }
  Invalidate();
}

// The table is local, so the geometry dialog starts from the class defaults at each use. One
// report collects the messages of reading and writing and is shown once, before the count; a
// result of -1 suppresses the count.
void CMarlock95View::OnSaveEarthquakeSimulationFiles() {
  CObservationStationTable table;
  FileDialogSpec spec;
  spec.title = "Observation station file";
  spec.filter = "Observation station file(*.*)|*.*||";
  spec.initialName = "*.*";
  auto path = GetUi().GetOpenFileName(spec);
  if (!path || path->empty()) return;
  CReadReport report;
  table.ReadStationFile(*path, report);
  const int n =
      table.WriteSimulationFiles(parameter.i_number_of_traces, g_TraceStore.ppData, g_TraceStore.pHeaders, report);
  report.Show();
  if (n >= 0) AfxMessageBox(Format("%d files have been saved !", n));
}

namespace earthquake_view_commands_detail {

using View = CMarlock95View;

// StrongMotionInUse() is tested first here and in the handlers below, before g_pStrongMotion is
// used. Handlers repeat the test of their menu rule, so they do not depend on the entry having
// been disabled.
bool WithTraces() { return StrongMotionInUse() && parameter.i_number_of_traces > 0; }
void WithTracesRule(View&, CCmdUI& ui) { ui.Enable(WithTraces()); }

// View > the components shown (0 all, 1 NS, 2 EW, 3 UD, 4-6 their
// displacements).
template <int Mode>
void ViewMode(View& view) {
  // The mode is a template argument, so each table row gets its own handler without captured
  // state. The mode has to be set before the rebuild that uses it.
  if (!StrongMotionInUse()) return;
  g_pStrongMotion->i_view_mode = Mode;
  view.ShowEarthquakeTraces(0);
}
// The entry of the current mode is disabled, as choosing it would change nothing. After a station
// selection the mode is 9, so the entries 0 to 6 are all enabled.
template <int Mode>
void ViewModeRule(View&, CCmdUI& ui) {
  ui.Enable(StrongMotionInUse() && g_pStrongMotion->i_view_mode != Mode);
}

// The offset of each trace: 0 latitude, 1 longitude, 2 distance from the source.
template <int Mode>
void OffsetMode(View& view) {
  if (!StrongMotionInUse()) return;
  g_pStrongMotion->i_offset_mode = Mode;
  view.ShowEarthquakeTraces(0);
}
// Works like ViewModeRule, but for the offset mode, which is independent of the view mode:
// changing one leaves the other.
template <int Mode>
void OffsetModeRule(View&, CCmdUI& ui) {
  ui.Enable(StrongMotionInUse() && g_pStrongMotion->i_offset_mode != Mode);
}

// Joins a command id to its handler and, where given, the rule that sets the state of its menu
// entry. The template number must fit the id: the ids do not follow the mode order, so a swapped
// pair would compile and show the wrong component.
const platform::CommandRow<View> kCommands[] = {
    {ID_EARTHQUAKE_VIEW_ALL, ViewMode<0>, ViewModeRule<0>},
    {ID_EARTHQUAKE_VIEW_NS, ViewMode<1>, ViewModeRule<1>},
    {ID_EARTHQUAKE_VIEW_EW, ViewMode<2>, ViewModeRule<2>},
    {ID_EARTHQUAKE_VIEW_UD, ViewMode<3>, ViewModeRule<3>},
    {ID_EARTHQUAKE_VIEW_NS_D, ViewMode<4>, ViewModeRule<4>},
    {ID_EARTHQUAKE_VIEW_EW_D, ViewMode<5>, ViewModeRule<5>},
    {ID_EARTHQUAKE_VIEW_UD_D, ViewMode<6>, ViewModeRule<6>},
    {ID_EARTHQUAKE_OFFSET_LATITUDE, OffsetMode<0>, OffsetModeRule<0>},
    {ID_EARTHQUAKE_OFFSET_LONGITUDE, OffsetMode<1>, OffsetModeRule<1>},
    {ID_EARTHQUAKE_OFFSET_SOURCE, OffsetMode<2>, OffsetModeRule<2>},
    {ID_EARTHQUAKE_SELECT_STATION, [](View& v) {
       if (!StrongMotionInUse() || g_pStrongMotion->SelectStation() != 1) return;
       // Mode 9 lies outside the component modes 0 to 6 and goes together with the flag 1 passed
       // below; SelectStation has already stored the station index.
       g_pStrongMotion->i_view_mode = 9;
       v.ShowEarthquakeTraces(1);
     }, [](View&, CCmdUI& ui) { ui.Enable(StrongMotionInUse() && g_pStrongMotion->StationCount() > 0); }},
    {ID_EARTHQUAKE_CORRECT_TIME_AXIS, [](View& v) {
       if (g_bStrongMotion != 1 || !StrongMotionInUse()) return;
       // A toggle that leaves the samples alone and only redraws. Switching it on recomputes the
       // offsets first, as the earthquake time may have been edited, and clears b_align so that a
       // later rebuild does not shift the samples as well.
       if (v.m_bAlignByStartTime == 1) {
         v.m_bAlignByStartTime = 0;
       } else {
         g_pStrongMotion->ComputeTimeOffsets();
         v.m_bAlignByStartTime = 1;
         CorollaryOrigin().b_align = 0;
       }
       v.Invalidate();
     }, [](View& v, CCmdUI& ui) {
       ui.Enable(WithTraces());
       ui.SetCheck(v.m_bAlignByStartTime == 1 ? 1 : 0);
     }},
    {ID_EARTHQUAKE_ALIGN_SAMPLES, [](View& v) {
       if (!WithTraces()) return;
       CCorollaryOrigin& origin = CorollaryOrigin();
       // Switching off needs the rebuild too: the shift was made in the rows themselves, and only
       // refilling them brings the unshifted samples back.
       origin.b_align = origin.b_align == 1 ? 0 : 1;
       v.ShowEarthquakeTraces(0);
     }, [](View&, CCmdUI& ui) {
       ui.Enable(WithTraces());
       ui.SetCheck(CorollaryOrigin().b_align == 1 ? 1 : 0);
     }},
    {ID_EARTHQUAKE_TIME, [](View&) {
       if (StrongMotionInUse()) g_pStrongMotion->EditEarthquakeTime();
     }, [](View&, CCmdUI& ui) { ui.Enable(StrongMotionInUse() && g_pStrongMotion->p_set_header->i_traces > 1); }},
    {ID_EARTHQUAKE_SET_COROLLARY, [](View& v) {
       // The zone and origin are kept even before any record is read.
       CStrongMotionDataSet scratch;
       // SetCorollary is a member of the data set, so an empty one serves while none is in use.
       // The entered values go to CorollaryOrigin() and outlive it; the rebuild is left out in
       // that case.
       CStrongMotionDataSet& set = StrongMotionInUse() ? *g_pStrongMotion : scratch;
       if (set.SetCorollary(CorollaryOrigin()) == 1 && StrongMotionInUse()) v.ShowEarthquakeTraces(0);
     }},
    {ID_EARTHQUAKE_SAVE_SIMULATION, [](View& v) { v.OnSaveEarthquakeSimulationFiles(); }},
    {ID_EARTHQUAKE_ANGLE_WINDOW, [](View& v) {
       if (!WithTraces()) return;
       CDlgMinMaxAngle dlg;
       dlg.m_fMinAngle = g_pStrongMotion->f_min_angle;
       dlg.m_fMaxAngle = g_pStrongMotion->f_max_angle;
       if (dlg.DoModal() != IDOK) return;
       // Stored only after OK, and followed by a redraw without a rebuild, so the traces and their
       // order stay as they are.
       g_pStrongMotion->f_min_angle = dlg.m_fMinAngle;
       g_pStrongMotion->f_max_angle = dlg.m_fMaxAngle;
       v.Invalidate();
     }, WithTracesRule},
};

}  // namespace earthquake_view_commands_detail

// Binds the rows to this view and its m_commands; the table itself is static and shared between
// views.
void CMarlock95View::RegisterEarthquakeCommands() {
  platform::AddCommands<CMarlock95View>(m_commands, *this, earthquake_view_commands_detail::kCommands);
}
