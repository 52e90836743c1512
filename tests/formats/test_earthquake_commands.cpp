// Option > Earthquakes: view and offset modes rebuild the traces, station
// selection, time axis correction, direction window; the simulation export.
#include <cmath>

#include "assembly/menus.h"
#include "app/command_ids.h"
#include "formats/strong_motion/strong_motion_traces.h"
#include "filelist/commands/filelist_command_ids.h"
#include "formats/recorders/recorder_command_ids.h"
#include "formats/strong_motion/earthquake_command_ids.h"
#include "formats/strong_motion/earthquake_simulation_export.h"
#include "formats/strong_motion/earthquake_view_commands.h"
#include "formats/test_earthquake_support.h"
#include "formats/test_strong_motion_support.h"
#include "platform/paths.h"
#include "support/user_report.h"

using eqtest::CommandTest;
using platform::IDCANCEL;
using platform::IDOK;
using smtest::KNetFile;

namespace {

// The commands run against strong-motion records imported from K-NET text files that the tests
// write themselves. ImportStations fills the shared data set; a view, offset or station command
// then rebuilds the trace store from it, and the tests compare traces with records at the same
// index. Dialog answers are queued before the command that asks for them. The export tests go the
// other way, from traces in the store to NDATA files, and read one back through the same import.
class EarthquakeCommandTest : public CommandTest {
 protected:
  // Stations around the epicentre (37.0, 138.5), zone 8, each with the given components.
  void ImportStations(int count, const std::vector<const char*>& extensions) {
    CorollaryOrigin().iCorollary = 8;
    CStrongMotionDataSet& set = UseStrongMotionDataSet();
    // From the epicentre, station 0 lies due north, 1 to the south-east, 2 to the north-west and 3
    // to the south and slightly west. The direction window test relies on this. The tables have
    // four entries, so count must not exceed 4.
    const double lat[] = {37.2, 36.9, 37.05, 36.8};
    const double lon[] = {138.5, 138.6, 138.3, 138.45};
    for (int s = 0; s < count; ++s) {
      KNetFile f;
      f.code = "ST000" + std::to_string(s);
      f.stationLat = lat[s];
      f.stationLon = lon[s];
      for (const char* ext : extensions) {
        const std::string path = File("s" + std::to_string(s) + ext);
        f.Write(path);
        // A failed ASSERT leaves this helper but not the test that called it, so the test would go
        // on with fewer records.
        ASSERT_EQ(set.OpenKNetTextFile(path, UserReport()), 1);
      }
    }
  }
};

}  // namespace

TEST_F(EarthquakeCommandTest, WithoutRecordsTheCommandsDoNothing) {
  for (int id : {ID_EARTHQUAKE_VIEW_NS, ID_EARTHQUAKE_OFFSET_SOURCE, ID_EARTHQUAKE_SELECT_STATION,
                 ID_EARTHQUAKE_CORRECT_TIME_AXIS, ID_EARTHQUAKE_ALIGN_SAMPLES, ID_EARTHQUAKE_TIME,
                 ID_EARTHQUAKE_ANGLE_WINDOW}) {
    EXPECT_FALSE(Enabled(id)) << id;
    // The command is run although it is disabled, so its handler has to cope with an empty data
    // set by itself. The checks after the loop show that it neither builds traces nor opens a
    // dialog.
    Run(id);
  }
  EXPECT_EQ(Count(), 0);
  EXPECT_TRUE(ui().shownDialogs.empty());
  // Setting the zone needs no records, so this entry stays available.
  EXPECT_TRUE(Enabled(ID_EARTHQUAKE_SET_COROLLARY));
}

TEST_F(EarthquakeCommandTest, ViewAndOffsetModesRebuildTheTraces) {
  ImportStations(3, {".NS", ".EW", ".UD"});
  EXPECT_FALSE(Enabled(ID_EARTHQUAKE_VIEW_ALL));  // mode 0 is current
  EXPECT_TRUE(Enabled(ID_EARTHQUAKE_VIEW_UD));
  Run(ID_EARTHQUAKE_VIEW_UD);
  ASSERT_EQ(Count(), 3);
  EXPECT_FALSE(Enabled(ID_EARTHQUAKE_VIEW_UD));
  // Component 3 is the vertical one, from the .UD files. Nine records were imported, one such
  // record for each of the three stations.
  for (int t = 0; t < 3; ++t) EXPECT_EQ(H(t).i_component, 3);
  // Offset mode 2: receiver = distance from the epicentre, ascending.
  Run(ID_EARTHQUAKE_OFFSET_SOURCE);
  ASSERT_EQ(Count(), 3);
  for (int t = 0; t < 3; ++t) {
    // The offset is multiplied by 100 and cut, not rounded: 12.349 becomes 1234. Using t for both
    // sides also requires that the records were sorted together with the traces.
    EXPECT_EQ(H(t).i_receiver, static_cast<int>(std::trunc(g_pStrongMotion->p_records[t].f_source_offset * 100.0)));
    if (t > 0) { EXPECT_LE(H(t - 1).i_receiver, H(t).i_receiver); }
  }
  EXPECT_FLOAT_EQ(parameter.f_first_receiver, H(0).i_receiver / 100.0f);
  EXPECT_EQ(parameter.i_max_samples, 200);
  // Undo brings back the traces before the rebuild.
  Run(ID_EARTHQUAKE_VIEW_ALL);
  // The filter on one component leaves the data set whole, so going back to all components finds
  // the 3 x 3 records again.
  EXPECT_EQ(Count(), 9);
}

TEST_F(EarthquakeCommandTest, AppendedRecordsStayWithTheirTracesThroughTheSort) {
  // Stations whose order in the folder is not their order north: the sort
  // by receiver position moves the traces, and each record goes along.
  CorollaryOrigin().iCorollary = 8;
  platform::MakeFolders(File("quake"));
  const double lat[] = {37.2, 36.9, 37.05};
  for (int s = 0; s < 3; ++s) {
    KNetFile f;
    f.code = "ST000" + std::to_string(s);
    f.stationLat = lat[s];
    // Station 1 starts three seconds later than the others. If its record were left behind when
    // the traces move, the time offset would give it away, not just the position.
    f.recordTime = s == 1 ? "2004/10/23 17:56:19" : "2004/10/23 17:56:16";
    f.Write(File("quake/s" + std::to_string(s) + ".NS"));
  }
  for (int id : {ID_APPEND_FOLDER_FILES, ID_APPEND_FILES}) {
    if (id == ID_APPEND_FOLDER_FILES) ui().QueueFolder(File("quake"));
    else ui().QueueFiles({File("quake/s0.NS"), File("quake/s1.NS"), File("quake/s2.NS")});
    Run(id);
    ASSERT_EQ(Count(), 3) << id;
    ASSERT_TRUE(StrongMotionInUse());
    // The strict order matters: station 1, the southernmost at 36.9, must come first although it
    // was read second. Its label is checked next.
    ASSERT_LT(H(0).i_receiver, H(1).i_receiver);
    EXPECT_EQ(StrongMotionStationLabel(0).substr(0, 6), "ST0001") << id;
    for (int t = 0; t < 3; ++t) {
      // A header made afresh from the record must give the receiver position that the trace at the
      // same index already has. A sort that moved the traces alone would fail here.
      CHeader own;
      CStrongMotionDataSet::ToHeader(*g_pStrongMotion->Record(t), own, 0);
      EXPECT_EQ(own.i_receiver, H(t).i_receiver) << id << " trace " << t;
      EXPECT_EQ(StrongMotionTimeOffset(t), g_pStrongMotion->Record(t)->f_time_offset);
    }
    // The second pass needs an empty program, or its three records would be added to the first
    // three. Replacing the origin also clears the zone, which is why it is set again before the
    // view opens.
    DestroyView();
    CorollaryOrigin() = CCorollaryOrigin();
    CorollaryOrigin().iCorollary = 8;
    OpenView(16, 2000);
  }
}

TEST_F(EarthquakeCommandTest, SixRecordsOrFewerAreAlwaysAllShown) {
  ImportStations(2, {".NS", ".UD"});
  Run(ID_EARTHQUAKE_VIEW_NS);
  EXPECT_EQ(Count(), 4);
  // Two stations with two components make four records, so the request for the north-south view is
  // ignored and the mode stays 0. That is also why the entry for all components remains the
  // disabled one.
  EXPECT_EQ(g_pStrongMotion->i_view_mode, 0);
  EXPECT_TRUE(Enabled(ID_EARTHQUAKE_VIEW_NS));
  EXPECT_FALSE(Enabled(ID_EARTHQUAKE_VIEW_ALL));
}

TEST_F(EarthquakeCommandTest, StationSelection) {
  ImportStations(3, {".NS", ".EW", ".UD"});
  Run(ID_EARTHQUAKE_VIEW_NS);
  ASSERT_EQ(Count(), 3);
  // Station 1 is chosen in the list but the dialog is cancelled, so the choice must not reach the
  // data set: mode 1 and its three traces remain.
  ui().QueueDialog({CDlgSelectNameOfStation::IDD, {}, {{CDlgSelectNameOfStation::IDC_STATIONS, 1}}, nullptr, IDCANCEL});
  Run(ID_EARTHQUAKE_SELECT_STATION);
  EXPECT_EQ(g_pStrongMotion->i_view_mode, 1);
  EXPECT_EQ(Count(), 3);
  ui().QueueDialog({CDlgSelectNameOfStation::IDD, {}, {{CDlgSelectNameOfStation::IDC_STATIONS, 1}}, nullptr, IDOK});
  Run(ID_EARTHQUAKE_SELECT_STATION);
  // Mode 9 shows a single station, with its three components as the traces.
  EXPECT_EQ(g_pStrongMotion->i_view_mode, 9);
  EXPECT_EQ(g_pStrongMotion->i_station_index, 1);
  ASSERT_EQ(Count(), 3);
  EXPECT_EQ(parameter.cs_data_title, "ST0001");
  EXPECT_EQ(H(0).i_receiver, 0);
  // There is no distance between the components of one station, so they are laid out by position:
  // the first at 0 and the third at 200 cm.
  EXPECT_EQ(H(2).i_receiver, 200);
}

// The next and previous buttons of the toolbar step through the stations.
TEST_F(EarthquakeCommandTest, TheNextAndPreviousButtonsStepThroughTheStations) {
  ImportStations(3, {".NS", ".EW", ".UD"});
  // Both ends are tested by one step too many. Next at the last station and previous at the first
  // stay where they are instead of wrapping round. The first step already gives ST0001, since
  // stepping starts from station 0.
  struct Step {
    int command;
    const char* station;
  } steps[] = {{ID_SHOW_NEXT_WAVEFORM_FILE, "ST0001"},
               {ID_SHOW_NEXT_WAVEFORM_FILE, "ST0002"},
               {ID_SHOW_NEXT_WAVEFORM_FILE, "ST0002"},
               {ID_SHOW_PREVIOUS_WAVEFORM_FILE, "ST0001"},
               {ID_SHOW_PREVIOUS_WAVEFORM_FILE, "ST0000"},
               {ID_SHOW_PREVIOUS_WAVEFORM_FILE, "ST0000"}};
  for (const Step& step : steps) {
    Run(step.command);
    EXPECT_EQ(g_pStrongMotion->i_view_mode, 9);
    ASSERT_EQ(Count(), 3);
    EXPECT_EQ(parameter.cs_data_title, step.station);
    EXPECT_EQ(H(2).i_receiver, 200);
  }
}

TEST_F(EarthquakeCommandTest, TimeAxisCorrectionAndSampleAlignment) {
  ImportStations(2, {".NS", ".UD"});
  Run(ID_EARTHQUAKE_VIEW_UD);
  // The two ways of aligning exclude each other. Alignment of the samples is set by hand here so
  // that switching on the time axis correction has something to clear.
  CorollaryOrigin().b_align = 1;
  Run(ID_EARTHQUAKE_CORRECT_TIME_AXIS);
  EXPECT_EQ(view->m_bAlignByStartTime, 1);
  EXPECT_EQ(CorollaryOrigin().b_align, 0);
  EXPECT_EQ(Query(ID_EARTHQUAKE_CORRECT_TIME_AXIS).m_check, 1);
  Run(ID_EARTHQUAKE_CORRECT_TIME_AXIS);
  EXPECT_EQ(view->m_bAlignByStartTime, 0);
  // The records start at Q + 14: one second before Q + 15, so the
  // alignment drops their first second; the display reads the offsets.
  g_pStrongMotion->p_set_header->dt_earthquake = {2004, 10, 23, 17, 56, 2};
  // The records have 100 samples per second, so sample 100 is the one at one second. After the
  // alignment it must be the first sample, and 100 of the 200 remain.
  const float second = g_TraceStore.ppData[0][100];
  Run(ID_EARTHQUAKE_ALIGN_SAMPLES);
  EXPECT_EQ(CorollaryOrigin().b_align, 1);
  EXPECT_FLOAT_EQ(StrongMotionTimeOffset(0), -1.0f);
  EXPECT_EQ(H(0).i_samples, 100);
  EXPECT_EQ(g_TraceStore.ppData[0][0], second);
  // The label is the six-character station code followed by the separator, which therefore starts
  // at index 6.
  EXPECT_EQ(StrongMotionStationLabel(0).find(" : "), 6u);
}

TEST_F(EarthquakeCommandTest, EarthquakeTimeAndDirectionWindow) {
  ImportStations(4, {".UD"});
  Run(ID_EARTHQUAKE_VIEW_ALL);
  Run(ID_EARTHQUAKE_OFFSET_LONGITUDE);
  ASSERT_EQ(Count(), 4);
  ui().QueueDialog({CDlgTimeSetup::IDD, {{CDlgTimeSetup::IDC_YEAR, "2004"}, {CDlgTimeSetup::IDC_SECOND, "7"}}, {}, nullptr, IDOK});
  Run(ID_EARTHQUAKE_TIME);
  // Just the year and the second were entered. The other fields come out as 1 January, 00:00.
  EXPECT_EQ(g_pStrongMotion->p_set_header->dt_earthquake, (CSmDateTime{2004, 1, 1, 0, 0, 7}));

  ui().QueueDialog({CDlgMinMaxAngle::IDD, {{CDlgMinMaxAngle::IDC_MIN_ANGLE, "90"}, {CDlgMinMaxAngle::IDC_MAX_ANGLE, "180"}}, {}, nullptr, IDOK});
  Run(ID_EARTHQUAKE_ANGLE_WINDOW);
  int drawn = 0;
  for (int t = 0; t < 4; ++t) {
    const float a = g_pStrongMotion->p_records[t].f_angle;
    const bool in = StrongMotionTraceInAngleWindow(t);
    // Both limits belong to the window. The expected answer is worked out from each record's own
    // angle, so the test does not depend on the order of the traces.
    EXPECT_EQ(in, a >= 90.0f && a <= 180.0f) << a;
    drawn += in;
  }
  EXPECT_EQ(drawn, 1);  // only the station south-east of the epicentre
  // A minimum of 400 degrees is beyond a full circle. The entry is refused and the 90 set before
  // stays in force.
  ui().QueueDialog({CDlgMinMaxAngle::IDD, {{CDlgMinMaxAngle::IDC_MIN_ANGLE, "400"}}, {}, nullptr, IDOK});
  Run(ID_EARTHQUAKE_ANGLE_WINDOW);
  EXPECT_FLOAT_EQ(g_pStrongMotion->f_min_angle, 90.0f);
}

TEST_F(EarthquakeCommandTest, MenusHoldTheEarthquakeAndWinEntries) {
  // Both menu languages must carry the entries, as each has a resource of its own.
  for (int language : {0, 1}) {
    auto ids = LoadMenuResource(IDR_MAINFRAME, language).CommandIds();
    for (int id : {ID_EARTHQUAKE_VIEW_NS, ID_EARTHQUAKE_SET_COROLLARY, ID_EARTHQUAKE_SAVE_SIMULATION, ID_WIN_READ_FILE,
                   ID_WIN_LAST_CHANNEL, ID_WIN_READ_LATTER_THREE})
      EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id << " " << language;
  }
}

// ---- Simulation export

TEST(SimulationExport, GridPositionsAndIntervalText) {
  CObservationStationTable table;
  // Positions go to the nearest point of a 400 m grid whose origin is 34.5 N, 139.0 E, with 110952
  // m to a degree of latitude and 91288 m to a degree of longitude. So 1.4 steps north becomes 1
  // step, or 40000 cm, -0.6 and -0.7 become -1, and -0.4 becomes 0. The negative cases tell
  // rounding from cutting off.
  struct Case {
    float lat, lon;
    float x, y;  // cm
  } cases[] = {{34.5f, 139.0f, 0.0f, 0.0f},
               {34.5f + 1.4f * 400.0f / 110952.0f, 139.0f, 40000.0f, 0.0f},
               {34.5f - 0.6f * 400.0f / 110952.0f, 139.0f - 0.7f * 400.0f / 91288.0f, -40000.0f, -40000.0f},
               {34.5f - 0.4f * 400.0f / 110952.0f, 139.0f, 0.0f, 0.0f}};
  for (const Case& c : cases) {
    // GridPosition works in place: latitude and longitude go in, and centimetres north and east
    // come out in the same variables.
    float x = c.lat, y = c.lon;
    table.GridPosition(x, y);
    EXPECT_NEAR(x, c.x, 1.0f) << c.lat;
    EXPECT_NEAR(y, c.y, 1.0f) << c.lon;
  }
  // Three decimals, padded to six characters, are the usual form. A finer interval gets the
  // decimals it needs, even where the text grows longer than six characters.
  EXPECT_EQ(CObservationStationTable::FormatInterval(0.01), " 0.010");
  EXPECT_EQ(CObservationStationTable::FormatInterval(0.0025), "0.0025");
  EXPECT_EQ(CObservationStationTable::FormatInterval(0.000125), "0.000125");
}

class SimulationExportTest : public CommandTest {};

TEST_F(SimulationExportTest, StationsOnTheGridWriteNdataFilesThatReadBack) {
  // Traces at grid points (0, 0) and (400 m, 0): 20 samples at 2.5 ms.
  for (int t = 0; t < 2; ++t) {
    CHeader& h = g_TraceStore.pHeaders[t];
    h = CHeader();
    h.i_receiver = t * 40000;
    h.f_sampling = 2500.0f;
    h.i_samples = 20;
    for (int j = 0; j < 20; ++j) g_TraceStore.ppData[t][j] = 0.01f * (j + 1) * (t + 1);
  }
  parameter.i_number_of_traces = 2;
  // B and C lie 1.4 grid steps north, which rounds to the point at 400 m where trace 1 is. A and D
  // fall on trace 0 at the origin.
  const double north = 1.4 * 400.0 / 110952.0;
  // The first line gives the number of stations. The last name holds path separators, which must
  // become underscores in the file name, or the file would land outside the working folder.
  testsupport::WriteFileBytes(File("stations.txt"),
                              platform::Format("4\nA 34.5 139.0 1\nB %.7f 139.0 1\nC %.7f 139.0 1\n../../D 34.5 139.0 1\n",
                                               34.5 + north, 34.5 + north));
  ui().QueueFile(File("stations.txt"));
  ui().QueueDialog({CDlgSelectComponent::IDD, {}, {{CDlgSelectComponent::IDC_Z, 1}}, nullptr, IDOK});
  ui().QueueDialog(CDlgObservationStation::IDD, IDOK);
  Run(ID_EARTHQUAKE_SAVE_SIMULATION);
  EXPECT_TRUE(MessageShown("4 files have been saved !")) << ui().LastMessage();
  const std::string a = testsupport::ReadFileBytes(File("A_FD3D.ud"));
  EXPECT_EQ(a.substr(0, a.find('\n')), "NDATA=   20 dT=0.0025 Finite-difference waveform UD");
  int rows = 0;
  for (char c : a) rows += c == '\n';
  EXPECT_EQ(rows, 4);  // header, 8, 8 and 4 values
  // Trace 0 starts with 0.01 and 0.02, so the exported values are the stored ones times 100.
  EXPECT_NE(a.find("     1.000     2.000"), std::string::npos);
  // Two stations that round to the same grid point get the same waveform, and nothing in the file
  // tells them apart.
  EXPECT_EQ(testsupport::ReadFileBytes(File("B_FD3D.ud")), testsupport::ReadFileBytes(File("C_FD3D.ud")));
  EXPECT_TRUE(platform::FileExists(File(".._.._D_FD3D.ud")));  // kept in the working folder
  EXPECT_TRUE(platform::FileExists(platform::LogPath("station.txt")));

  // The strong-motion import reads the interval back.
  CStrongMotionDataSet& set = UseStrongMotionDataSet();
  ASSERT_EQ(set.OpenKNetTextFile(File("B_FD3D.ud"), UserReport()), 1);
  // Index 2 is the vertical component. The 2500 microseconds come back because the header line
  // gave 0.0025 s; three decimals would have lost the half millisecond.
  EXPECT_FLOAT_EQ(set.Station(0)->records[2].f_sampling, 2500.0f);
  EXPECT_EQ(set.Station(0)->samples[2].i_count, 20);
}
