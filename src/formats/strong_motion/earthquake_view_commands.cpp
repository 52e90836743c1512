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
#include "core/trace_params.h"
#include "core/trace_store.h"
#include "display/display_hooks.h"
#include "formats/strong_motion/earthquake_command_ids.h"
#include "formats/strong_motion/earthquake_time_correction.h"
#include "formats/seg2/seg2_file.h"
#include "formats/strong_motion/strong_motion_data_set.h"
#include "platform/text.h"
#include "platform/ui.h"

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

void CDlgSelectNameOfStation::SetNames(const std::vector<std::string>& names) { Item(IDC_STATIONS).items = names; }

void CDlgSelectNameOfStation::OnOK() {
  if (!UpdateData(true)) return;
  const auto& items = Item(IDC_STATIONS).items;
  m_csSelected = m_iIndex >= 0 && m_iIndex < static_cast<int>(items.size()) ? items[m_iIndex] : std::string();
  EndDialog(IDOK);
}

CDlgMinMaxAngle::CDlgMinMaxAngle() : CDialog(IDD, "Min. and max. angle") {
  BindEdit(IDC_MIN_ANGLE, "Min. angle", m_fMinAngle, 0.0f, 360.0f);
  BindEdit(IDC_MAX_ANGLE, "Max. angle", m_fMaxAngle, 0.0f, 360.0f);
  AddControl(IDOK, ControlKind::Button, "OK");
  AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}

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

void CMarlock95View::ShowEarthquakeTraces(int stationFlag) {
  CTraceStore& s = g_TraceStore;
  if (!StrongMotionInUse() || !s.ppData || !s.pHeaders) return;
  CStrongMotionDataSet& set = *g_pStrongMotion;
  SaveUndoSnapshot();
  const int n = std::max(set.FillTraces(0, s.pHeaders, s.ppData, stationFlag), 0);
  set.ComputeTimeOffsets();
  if (CorollaryOrigin().b_align == 1) set.ApplyTimeAlignment(s.ppData, s.pHeaders);
  // The records shown are waveforms of their own: nothing of the traces
  // shown before stays with them.
  CNewRecord record;
  record.origin = RecordOrigin::kMade;
  record.count = n;
  record.kind = CRecordKind{};
  record.strongMotion = true;
  InstallRecord(record);
  parameter.f_max_amplitude = CSeg2File::MaxAbsAmplitudes(n, parameter.pf_max_amplitude, s.ppData, s.pHeaders);
  // The lengths may have changed with the records shown and their alignment.
  if (n > 0) {
    parameter.i_max_samples = CSeg2File::MaxSampleCount(n, s.pHeaders);
    parameter.f_sampling_ms = s.pHeaders[0].f_sampling / 1000.0f;
  }
  parameter.i_samples_shown = parameter.i_max_samples;
  parameter.f_time_start = 0.0f;
  parameter.f_time_end = parameter.i_max_samples * parameter.f_sampling_ms;
  parameter.i_traces_shown = n;
  CSeg2File::SortTracesWithRecords(n, s.pHeaders, s.ppData, parameter.pf_max_amplitude, &set);
  if (n > 0) {
    parameter.f_first_receiver = CmToMetres(s.pHeaders[0].i_receiver);
    parameter.f_last_receiver = CmToMetres(s.pHeaders[n - 1].i_receiver);
  }
  Invalidate();
}

void CMarlock95View::RegisterEarthquakeCommands() {
  // The display reaches the records shown as traces through these.
  g_DisplayHooks.strongMotionInUse = [] { return StrongMotionInUse(); };
  g_DisplayHooks.strongMotionInAngleWindow = [](int trace) {
    return !StrongMotionInUse() || g_pStrongMotion->IsInAngleWindow(trace) == 1;
  };
  g_DisplayHooks.strongMotionTimeOffset = [](int trace) {
    const CStrongGroundMotionTraceHeader* r = StrongMotionInUse() ? g_pStrongMotion->Record(trace) : nullptr;
    return r ? r->f_time_offset : 0.0f;
  };
  g_DisplayHooks.strongMotionStationLabel = [](int trace) {
    const CStrongGroundMotionTraceHeader* r = StrongMotionInUse() ? g_pStrongMotion->Record(trace) : nullptr;
    return r ? Format("%s : %s", SmText(r->sz_station_code).c_str(), SmText(r->sz_component_label).c_str())
             : std::string();
  };

  const auto inUse = [] { return StrongMotionInUse(); };
  const auto withTraces = [] { return StrongMotionInUse() && parameter.i_number_of_traces > 0; };

  struct ModeCommand {
    int id;
    int mode;
  };
  for (const ModeCommand c : {ModeCommand{ID_EARTHQUAKE_VIEW_ALL, 0}, {ID_EARTHQUAKE_VIEW_NS, 1},
                              {ID_EARTHQUAKE_VIEW_EW, 2}, {ID_EARTHQUAKE_VIEW_UD, 3}, {ID_EARTHQUAKE_VIEW_NS_D, 4},
                              {ID_EARTHQUAKE_VIEW_EW_D, 5}, {ID_EARTHQUAKE_VIEW_UD_D, 6}}) {
    m_commands.On(
        c.id,
        [this, c, inUse] {
          if (!inUse()) return;
          g_pStrongMotion->i_view_mode = c.mode;
          ShowEarthquakeTraces(0);
        },
        [c, inUse](CCmdUI& ui) { ui.Enable(inUse() && g_pStrongMotion->i_view_mode != c.mode); });
  }
  for (const ModeCommand c : {ModeCommand{ID_EARTHQUAKE_OFFSET_LATITUDE, 0}, {ID_EARTHQUAKE_OFFSET_LONGITUDE, 1},
                              {ID_EARTHQUAKE_OFFSET_SOURCE, 2}}) {
    m_commands.On(
        c.id,
        [this, c, inUse] {
          if (!inUse()) return;
          g_pStrongMotion->i_offset_mode = c.mode;
          ShowEarthquakeTraces(0);
        },
        [c, inUse](CCmdUI& ui) { ui.Enable(inUse() && g_pStrongMotion->i_offset_mode != c.mode); });
  }
  m_commands.On(
      ID_EARTHQUAKE_SELECT_STATION,
      [this, inUse] {
        if (!inUse() || g_pStrongMotion->SelectStation() != 1) return;
        g_pStrongMotion->i_view_mode = 9;
        ShowEarthquakeTraces(1);
      },
      [inUse](CCmdUI& ui) { ui.Enable(inUse() && g_pStrongMotion->StationCount() > 0); });
  m_commands.On(
      ID_EARTHQUAKE_CORRECT_TIME_AXIS,
      [this] {
        if (g_bStrongMotion != 1 || !StrongMotionInUse()) return;
        if (m_bAlignByStartTime == 1) {
          m_bAlignByStartTime = 0;
        } else {
          g_pStrongMotion->ComputeTimeOffsets();
          m_bAlignByStartTime = 1;
          CorollaryOrigin().b_align = 0;
        }
        Invalidate();
      },
      [this, withTraces](CCmdUI& ui) {
        ui.Enable(withTraces());
        ui.SetCheck(m_bAlignByStartTime == 1 ? 1 : 0);
      });
  m_commands.On(
      ID_EARTHQUAKE_ALIGN_SAMPLES,
      [this, withTraces] {
        if (!withTraces()) return;
        CCorollaryOrigin& origin = CorollaryOrigin();
        origin.b_align = origin.b_align == 1 ? 0 : 1;
        ShowEarthquakeTraces(0);
      },
      [withTraces](CCmdUI& ui) {
        ui.Enable(withTraces());
        ui.SetCheck(CorollaryOrigin().b_align == 1 ? 1 : 0);
      });
  m_commands.On(
      ID_EARTHQUAKE_TIME, [inUse] { if (inUse()) g_pStrongMotion->EditEarthquakeTime(); },
      [inUse](CCmdUI& ui) { ui.Enable(inUse() && g_pStrongMotion->p_set_header->i_traces > 1); });
  m_commands.On(ID_EARTHQUAKE_SET_COROLLARY, [this, inUse] {
    // The zone and origin are kept even before any record is read.
    CStrongMotionDataSet scratch;
    CStrongMotionDataSet& set = inUse() ? *g_pStrongMotion : scratch;
    if (set.SetCorollary(CorollaryOrigin()) == 1 && inUse()) ShowEarthquakeTraces(0);
  });
  m_commands.On(ID_EARTHQUAKE_SAVE_SIMULATION, [this] { OnSaveEarthquakeSimulationFiles(); });
  m_commands.On(
      ID_EARTHQUAKE_ANGLE_WINDOW,
      [this, withTraces] {
        if (!withTraces()) return;
        CDlgMinMaxAngle dlg;
        dlg.m_fMinAngle = g_pStrongMotion->f_min_angle;
        dlg.m_fMaxAngle = g_pStrongMotion->f_max_angle;
        if (dlg.DoModal() != IDOK) return;
        g_pStrongMotion->f_min_angle = dlg.m_fMinAngle;
        g_pStrongMotion->f_max_angle = dlg.m_fMaxAngle;
        Invalidate();
      },
      [withTraces](CCmdUI& ui) { ui.Enable(withTraces()); });
}
