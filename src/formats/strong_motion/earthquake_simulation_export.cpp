// Option > Earthquakes > etc. > Save earthquake simulation files: each
// observation station is placed on the simulation grid and the first trace
// at that grid point is written as an "NDATA=" waveform text.
#include "formats/strong_motion/earthquake_simulation_export.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include "core/header.h"
#include "core/read_report.h"
#include "core/reader_text.h"
#include "core/store/trace_store.h"
#include "formats/strong_motion/earthquake_command_ids.h"
#include "formats/strong_motion/strong_motion_log.h"
#include "platform/files/file.h"
#include "platform/number_scanner.h"
#include "platform/paths.h"
#include "platform/files/safe_file.h"
#include "platform/files/output_gate.h"
#include "core/output_report.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/globals.h"

using namespace platform;

namespace {

// Both arrays share the component index 0 NS, 1 EW, 2 UD, which is also the order of the radio
// buttons in CDlgSelectComponent; a change of order must be made in all three places.
const char* const kComponentNames[3] = {"NS", "EW", "UD"};
const char* const kComponentExtensions[3] = {"ns", "ew", "ud"};

}  // namespace

// The table is emptied first and filled from a local list only after the whole text is accepted,
// so a refused file leaves no stations, neither old nor half-read ones. A file that merely ends
// early keeps what was read: 5 stated and 3 present gives 3 stations and a message.
int CObservationStationTable::ReadStationFile(const std::string& path, CReadReport& report) {
  stations.clear();
  i_station_count = 0;
  std::string text;
  if (!platform::ReadWholeFile(path, text)) {
    report.Refuse(Format("%s\n\nThe file cannot be opened.", path.c_str()));
    return 0;
  }
  // The count, then per station its name and three numbers; a number that
  // is not one refuses the file, naming its line.
  platform::CNumberScanner scan(text, path);
  // The upper limit passed is INT_MAX and not kMaxStations, so that a count of 250 leads to the
  // message and the cut to 200 below instead of a refusal.
  int stated = 0;
  scan.Number(stated, 0, INT_MAX);
  if (stated > kMaxStations)
    report.Say(Format("The station file lists %d stations; the first %d are used.", stated, kMaxStations));
  const int wanted = std::clamp(stated, 0, kMaxStations);
  std::vector<CObservationStation> read;
  // Testing Refused() here also covers a refusal of the count itself, before any station is read.
  for (int k = 0; k < wanted && !scan.Refused(); ++k) {
    std::string_view name;
    CObservationStation st;
    if (!scan.Word(name)) {
      report.Say(Format("%s\n\nThe station file lists %d stations and holds %d: the %d are used.", path.c_str(),
                        stated, k, k));
      break;
    }
    st.name = std::string(name);
    // A station is kept only with all three numbers. A Float that fails without recording a
    // refusal is turned into one here, so the test after the loop sees every bad number.
    if (scan.Float(st.latitude) && scan.Float(st.longitude) && scan.Float(st.third)) read.push_back(st);
    else if (!scan.Refused())
      scan.RefuseNext(platform::NumberForm<float>());
  }
  if (scan.Refused()) {
    report.Refuse(RefusalMessage(scan.Refusal()));
    return 0;
  }
  stations = std::move(read);
  i_station_count = static_cast<int>(stations.size());
  CStrongMotionLog echo("station.txt");
  for (const auto& s : stations) echo.Printf("%s %f %f %f \n", s.name.c_str(), s.latitude, s.longitude, s.third);
  return i_station_count;
}

// Both arguments are replaced in place: degrees go in, centimetres come out, latitude as x and
// longitude as y. With the default origin and 400 m grid, latitude 34.51 lies about 1109.5 m
// north; (1109.5 + 200) / 400 is 3.27, floored to 3, which gives 1200 m or 120000 cm.
void CObservationStationTable::GridPosition(float& latitude, float& longitude) const {
  const double g = f_grid_size;
  double x = (static_cast<double>(latitude) - f_latitude_origin) * f_metres_per_degree_latitude;
  double y = (static_cast<double>(longitude) - f_longitude_origin) * f_metres_per_degree_longitude;
  // A grid size of zero or less skips the rounding, which would divide by it, and leaves the
  // position in unrounded metres. The floor matters south and west of the origin: -300 m gives
  // -0.25, floored to -1 and so -400 m, where truncation would give 0.
  if (g > 0.0) {
    // The nearest grid point on both sides of the origin.
    x = g * std::floor((x + g / 2.0) / g);
    y = g * std::floor((y + g / 2.0) / g);
  }
  // Centimetres, because WriteSimulationFiles compares the result with i_receiver and i_source of
  // the trace headers.
  latitude = static_cast<float>(x * 100.0);
  longitude = static_cast<float>(y * 100.0);
}

// Each text is read back and taken once it is within one millionth of the value. For 0.000125 s,
// three to five decimals miss and six give "0.000125". Zero passes at three decimals, as its
// difference is zero.
std::string CObservationStationTable::FormatInterval(double seconds) {
  for (int decimals = 3; decimals <= 9; ++decimals) {
    const std::string text = Format("%6.*f", decimals, seconds);
    if (std::fabs(platform::NumberOf<double>(text).value_or(0.0) - seconds) <= std::fabs(seconds) * 1e-6) return text;
  }
  return Format("%.9f", seconds);
}

// Station "A/1" with component 2 becomes "A_1_FD3D.ud". An empty name becomes "_", and a component
// outside 0 to 2 is moved to the nearest valid one.
std::string CObservationStationTable::OutputPath(const std::string& stationName, int component) {
  std::string name = stationName;
  for (char& c : name)
    if (c == '/' || c == '\\') c = '_';
  if (name.empty()) name = "_";
  const int k = std::clamp(component, 0, 2);
  return JoinPath(CurrentFolder(), Format("%s_FD3D.%s", name.c_str(), kComponentExtensions[k]));
}

// Writes through SafeFile, so the result is that of Commit; returning before it would leave the
// file uncommitted.
bool CObservationStationTable::WriteStationFile(const std::string& path, int component, const float* row,
                                                const CHeader& header) const {
  platform::SafeFile file;
  if (!file.Begin(path, nullptr)) return false;
  std::FILE* f = file.Stream();
  // The count is limited to the store's row length, so a header that states more cannot cause
  // reading past the row. A null row gives a heading with NDATA=0 and no samples.
  const int n = row ? std::clamp(header.i_samples, 0, g_TraceStore.nMaxSamples) : 0;
  // f_sampling is in microseconds, the text needs seconds.
  std::fprintf(f, "NDATA=%5d dT=%s Finite-difference waveform %s\n", n,
               FormatInterval(header.f_sampling / 1000000.0).c_str(), kComponentNames[std::clamp(component, 0, 2)]);
  for (int i = 0; i < n; ++i) {
    std::fprintf(f, "%10.3f", f_amplitude_factor * row[i]);
    // Eight values to a line, and a line end after the last one: 10 samples give lines of 8 and 2,
    // while 16 give two full lines without an empty third.
    if (i % 8 == 7 || i == n - 1) std::fputc('\n', f);
  }
  return file.Commit(nullptr);
}

// Asks for the component and the geometry, then looks up for each station the first trace whose
// header position matches its grid position. Cancelling either dialog returns 0 with the table
// unchanged; after OK the entered origin, scales, grid size and multiplier stay in the table.
int CObservationStationTable::WriteSimulationFiles(int traces, float** rows, const CHeader* headers,
                                                   CReadReport& report) {
  CDlgSelectComponent component;
  component.m_iComponent = 0;
  if (component.DoModal() != IDOK) return 0;
  CDlgObservationStation dlg;
  dlg.m_fLatitudeOrigin = f_latitude_origin;
  dlg.m_fLongitudeOrigin = f_longitude_origin;
  dlg.m_fDegreeLatitude = f_metres_per_degree_latitude;
  dlg.m_fDegreeLongitude = f_metres_per_degree_longitude;
  dlg.m_fGridSize = f_grid_size;
  dlg.m_fMultiplier = f_amplitude_factor;
  // The shifts and the maximum difference are not kept in the table, so they start from these
  // values at each call.
  dlg.m_fXShift = 0.0f;
  dlg.m_fYShift = 0.0f;
  dlg.m_fMaxDifference = 0.1f;
  if (dlg.DoModal() != IDOK) return 0;
  f_latitude_origin = dlg.m_fLatitudeOrigin;
  f_longitude_origin = dlg.m_fLongitudeOrigin;
  f_metres_per_degree_latitude = dlg.m_fDegreeLatitude;
  f_metres_per_degree_longitude = dlg.m_fDegreeLongitude;
  f_grid_size = dlg.m_fGridSize;
  f_amplitude_factor = dlg.m_fMultiplier;
  // The default 0.1 m becomes 10 cm. The tests below reject a difference equal to the tolerance,
  // so a tolerance of 0 matches no trace.
  const double tolerance = MetresToCm<double>(dlg.m_fMaxDifference);
  const int choice = std::clamp(component.m_iComponent, 0, 2);

  // Every file through one run of the output gate: a file that is there (a
  // listed record, an earlier export) stays and the new one takes the next
  // free name; a file that cannot be written leaves every file as it was.
  platform::OutputRun run;
  int written = 0;
  // Without rows or headers no trace is searched, and the result is 0 files.
  const int n = rows && headers ? std::clamp(traces, 0, g_TraceStore.nMaxTraces) : 0;
  for (const CObservationStation& s : stations) {
    float x = s.latitude, y = s.longitude;
    GridPosition(x, y);
    for (int i = 0; i < n; ++i) {
      // The shift is added to the trace position: a trace at 100000 cm with an X-shift of 200 m
      // matches a station at 120000 cm.
      if (std::fabs(MetresToCm<double>(dlg.m_fXShift) + (headers[i].i_receiver - static_cast<double>(x))) >= tolerance)
        continue;
      if (std::fabs(MetresToCm<double>(dlg.m_fYShift) + (headers[i].i_source - static_cast<double>(y))) >= tolerance)
        continue;
      const std::string path = OutputPath(s.name, choice);
      if (run.Write(run.AddPath(path), [&](const std::string& temporary) {
            return WriteStationFile(temporary, choice, rows[i], headers[i]);
          }))
        ++written;
      // The search ends at the first matching trace, whether or not its file could be written, so
      // a station gets at most one file.
      break;
    }
  }
  // -1 keeps a failed run apart from 0 files; the caller shows the number of files only when it is
  // not negative.
  if (!run.Commit()) {
    report.Refuse(Format("%s\n%s", Tr("No file was written.", "ファイルを書き込みませんでした。"), run.Error().c_str()));
    return -1;
  }
  if (const std::string renamed = OutputRunReport(run); !renamed.empty()) report.Say(renamed);
  return written;
}

// The fields are bound here, so callers set them between construction and DoModal and read them
// back after IDOK. The position of a radio button in the list is the component index used for
// names and extensions.
CDlgSelectComponent::CDlgSelectComponent() : CDialog(IDD, "Receiver component") {
  BindRadio({{IDC_X, "X(N-S)"}, {IDC_Y, "Y(E-W)"}, {IDC_Z, "Z(U-D)"}}, m_iComponent);
  AddControl(IDOK, ControlKind::Button, "OK");
  AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}

// No limits are given for these fields; GridPosition itself handles a grid size of 0.
CDlgObservationStation::CDlgObservationStation() : CDialog(IDD, "Observation station") {
  BindEdit(IDC_LATITUDE_ORIGIN, "Latitude origin (degree)", m_fLatitudeOrigin);
  BindEdit(IDC_LONGITUDE_ORIGIN, "Longitude origin (degree)", m_fLongitudeOrigin);
  BindEdit(IDC_DEGREE_LATITUDE, "1 degree for latitude (m)", m_fDegreeLatitude);
  BindEdit(IDC_DEGREE_LONGITUDE, "1 degree for longitude (m)", m_fDegreeLongitude);
  BindEdit(IDC_GRID_SIZE, "Grid size (m)", m_fGridSize);
  BindEdit(IDC_X_SHIFT, "X-shift (m)", m_fXShift);
  BindEdit(IDC_Y_SHIFT, "Y-shift (m)", m_fYShift);
  BindEdit(IDC_MULTIPLIER, "Constant multiplication", m_fMultiplier);
  BindEdit(IDC_MAX_DIFFERENCE, "Maximum difference  (m)", m_fMaxDifference);
  AddControl(IDOK, ControlKind::Button, "OK");
  AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}
