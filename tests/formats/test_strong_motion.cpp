// Strong-motion records: text import of the three forms, the data set's set
// file, the fills of the trace store, the time correction and the station
// coordinates.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <numbers>

#include "core/geo/japan_plane_xy.h"
#include "core/store/trace_store.h"
#include "formats/strong_motion/earthquake_time_correction.h"
#include "formats/strong_motion/strong_motion_data_set.h"
#include "formats/test_strong_motion_support.h"
#include "platform/files/file.h"
#include "support/scripted_ui.h"
#include "support/temp_home.h"
#include "platform/paths.h"
#include "support/user_report.h"

using smtest::KNetFile;

namespace {

// Gives each test a small trace store, an empty data set and a scripted user interface that
// records messages. Import and Fill drive the set the usual way, text file to records and records
// to traces, while SaveBytes and LoadBytes pass set files as strings so that tests can damage
// them.
class StrongMotionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Eight traces of 1000 samples: the fill test relies on the eight being too few, and the
    // alignment test on 1000 leaving room for shifted rows.
    ASSERT_TRUE(AllocateTraceStore(8, 1000));
    set.Allocate();
    // The import works out plane coordinates with the zone held here, so tests set
    // origin.iCorollary before importing.
    g_pCorollaryOrigin = &origin;
  }
  void TearDown() override {
    // The global points at a member of this fixture and must not outlive it.
    g_pCorollaryOrigin = nullptr;
    FreeTraceStore();
  }
  // Returns 1 when the record was added and 0 when it was refused. The component comes from the
  // name, so callers choose it by the extension. UserReport sends refusals to the scripted
  // messages, where Shown finds them.
  int Import(const KNetFile& f, const std::string& name) {
    f.Write(home.Path(name));
    return set.OpenKNetTextFile(home.Path(name), UserReport());
  }
  // Fills from trace 0, so the result equals the number of traces placed. FillTraces itself
  // returns the index after the last trace, which differs once the start is not 0.
  int Fill(int mode) {
    set.i_view_mode = mode;
    return set.FillTraces(0, g_TraceStore.pHeaders, g_TraceStore.ppData, 0);
  }
  bool Shown(const std::string& part) const {
    for (const auto& m : scripted.ui.messages)
      if (m.text.find(part) != std::string::npos) return true;
    return false;
  }
  std::string SaveBytes() {
    const std::string path = home.Path("set.sgm");
    platform::CFile file;
    // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns one.
    EXPECT_TRUE(file.Open(path, platform::CFile::modeCreate | platform::CFile::modeWrite));
    set.Save(file);
    // Closed before the file is read back, so that everything written has reached it.
    file.Close();
    return testsupport::ReadFileBytes(path);
  }
  // Returns what Load returns: the number of records, or -1 when the bytes are refused. The target
  // is a parameter so that a test can load into a set that already holds stations.
  int LoadBytes(CStrongMotionDataSet& into, const std::string& bytes) {
    const std::string path = home.Path("in.sgm");
    testsupport::WriteFileBytes(path, bytes);
    platform::CFile file;
    EXPECT_TRUE(file.Open(path, platform::CFile::modeRead));
    return into.Load(file, UserReport());
  }

  testsupport::TempHome home;
  platform::ScopedScriptedUi scripted;
  CCorollaryOrigin origin;
  CStrongMotionDataSet set;
};

// Writes the number little-endian whatever the machine's order. The cast to unsigned makes the
// shifts well defined for negative values: -5 becomes FB FF FF FF.
void PutI32(std::string& b, std::size_t at, std::int32_t v) {
  for (int k = 0; k < 4; ++k) b[at + k] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * k)) & 0xFF);
}

}  // namespace

TEST_F(StrongMotionTest, KNetTextIsDecodedWithItsScaleFactor) {
  origin.iCorollary = 8;  // the zone whose meridian runs through the epicentre
  KNetFile f;
  ASSERT_EQ(Import(f, "NIG0190410231756.NS"), 1);
  ASSERT_EQ(set.StationCount(), 1);
  const CStrongMotionStation& st = *set.Station(0);
  EXPECT_STREQ(st.sz_name, "NIG019");
  ASSERT_TRUE(st.SlotUsed(0));
  // The slot is the component less one, so the NS record, component 1, sits in slot 0.
  const CStrongGroundMotionTraceHeader& r = st.records[0];
  EXPECT_EQ(r.i_component, 1);
  EXPECT_STREQ(r.sz_component_label, "ns");
  EXPECT_EQ(r.i_sampling_frequency, 100);
  EXPECT_EQ(r.i_duration, 2);
  // 100 Hz x 2 s = 200 samples.
  EXPECT_EQ(r.i_samples, 200);
  EXPECT_FLOAT_EQ(r.f_sampling, 10000.0f);
  // The header's 980(gal)/512 is 1.9141 per count, and the further division by 100 turns gal,
  // cm/s2, into m/s2: about 0.01914.
  EXPECT_FLOAT_EQ(r.f_scale_factor, 980.0f / 512.0f / 100.0f);
  EXPECT_FLOAT_EQ(r.f_max_acceleration, 1500.3f);  // the whole field
  EXPECT_EQ(r.dt_record_start, (CSmDateTime{2004, 10, 23, 17, 56, 16}));
  // Due north of the epicentre: angle 0, offset the northward distance.
  EXPECT_NEAR(r.f_angle, 0.0f, 1e-3f);
  EXPECT_NEAR(r.f_source_offset, r.f_station_x - r.f_source_x, 0.01f);
  double x = 0, y = 0;
  // The expected position is computed in doubles. Floats near 37 degrees lie about 3.8e-6 degrees
  // apart, roughly 0.4 m on the ground, which the tolerance of 0.5 m covers.
  LatLongToJapanPlaneXY(37.1 * 3.141592654 / 180, 138.5 * 3.141592654 / 180, 8, &x, &y);
  EXPECT_NEAR(r.f_station_x, x, 0.5);  // the latitude is read as a float
  // The receiver position is the coordinate in whole centimetres, cut towards zero and not
  // rounded.
  EXPECT_EQ(r.i_receiver, static_cast<int>(std::trunc(r.f_station_x * 100.0)));
  // Samples: counts x 980/512/100, mean removed.
  ASSERT_EQ(st.samples[0].i_count, 200);
  const double mean = smtest::MeanCount(200);
  // The first sample, one inside and the last, so that a shift or a lost end would show.
  for (int i : {0, 7, 199})
    EXPECT_NEAR(st.samples[0].Values()[i], (KNetFile::Count(i) - mean) * 980.0 / 512.0 / 100.0, 1e-4) << i;
  EXPECT_EQ(set.p_set_header->i_traces, 1);
}

// A final 1 in the extension adds 3 to the component and "-d" to the label: ew is 2 and EW1 is 5.
// A final 2 changes nothing. In x.ns/c.txt the component is taken from the directory, as the
// file's own extension names none.
TEST_F(StrongMotionTest, ComponentsByExtensionAndStationsByCode) {
  struct Case {
    const char* name;
    const char* code;
    int component;
    const char* label;
  } cases[] = {
      {"a.NS", "AAA001", 1, "ns"},      {"a.EW", "AAA001", 2, "ew"},          {"a.ud1", "AAA001", 6, "ud-d"},
      {"b.ud2", "BBB001", 3, "ud"},     {"x.ns/c.txt", "CCC001", 1, "ns"},   {"d.EW1", "BBB0", 5, "ew-d"},
  };
  // The order matters: BBB001 must exist before BBB0 is imported for the shorter code to join it.
  for (const Case& c : cases) {
    KNetFile f;
    f.code = c.code;
    ASSERT_EQ(Import(f, c.name), 1) << c.name;
    // The search accepts a partial code too, so "BBB0" leads to the station stored as BBB001.
    const int s = set.FindStation(c.code);
    ASSERT_GE(s, 0) << c.name;
    const CStrongGroundMotionTraceHeader& r = set.Station(s)->records[c.component - 1];
    EXPECT_EQ(r.i_component, c.component) << c.name;
    EXPECT_STREQ(r.sz_component_label, c.label) << c.name;
  }
  // "BBB0" is part of "BBB001" and joins it; the rest are three stations.
  EXPECT_EQ(set.StationCount(), 3);
  // AAA001 has ns, ew and ud-d, BBB001 has ud and ew-d, and CCC001 has one record: 3 + 2 + 1 = 6.
  EXPECT_EQ(set.Station(0)->i_components, 3);
  EXPECT_EQ(set.Station(1)->i_components, 2);
  EXPECT_EQ(set.p_set_header->i_traces, 6);
}

// The angle runs clockwise from north in degrees. The stations lie 0.1 degree north, east, south
// and west of the epicentre, which gives 0, 90, 180 and 270.
TEST_F(StrongMotionTest, AngleFollowsTheDirectionFromTheEpicentre) {
  struct Case {
    double lat, lon, angle;
  } cases[] = {{37.1, 138.5, 0.0}, {37.0, 138.6, 90.0}, {36.9, 138.5, 180.0}, {37.0, 138.4, 270.0}};
  origin.iCorollary = 8;  // grid north is true north on the epicentre's meridian
  int k = 0;
  for (const Case& c : cases) {
    KNetFile f;
    // No code may be part of another, or two files would join one station and the index below
    // would be wrong.
    f.code = "ST" + std::to_string(k);
    f.stationLat = c.lat;
    f.stationLon = c.lon;
    ASSERT_EQ(Import(f, "f" + std::to_string(k++) + ".ud"), 1);
    // The import above has already raised k, so the station just added is k - 1. The .ud extension
    // puts its record in slot 2.
    EXPECT_NEAR(set.Station(k - 1)->records[2].f_angle, c.angle, 0.3) << c.lat << " " << c.lon;
  }
}

TEST_F(StrongMotionTest, NdataAndBinaryForms) {
  // "NDATA=": the station is named like the file; the interval keeps its digits.
  testsupport::WriteFileBytes(home.Path("K001_FD3D.ns"),
                              "NDATA=    4 dT=0.0025 Finite-difference waveform NS\n1.5 2.5\n3.5 4.5\n");
  ASSERT_EQ(set.OpenKNetTextFile(home.Path("K001_FD3D.ns"), UserReport()), 1);
  testsupport::WriteFileBytes(home.Path("K002_FD3D.ns"), "NDATA=    2 dT= 0.010 x\n1 2\n");
  ASSERT_EQ(set.OpenKNetTextFile(home.Path("K002_FD3D.ns"), UserReport()), 1);
  ASSERT_EQ(set.StationCount(), 2);  // an NDATA record never joins another station
  const CStrongGroundMotionTraceHeader& r = set.Station(0)->records[0];
  EXPECT_STREQ(r.sz_station_code, "K001_FD3D");
  // 0.0025 s is 2500 microseconds. Reading only two or three decimals would give 0 or 2000.
  EXPECT_FLOAT_EQ(r.f_sampling, 2500.0f);
  // The mean of 1.5, 2.5, 3.5 and 4.5 is 3, and it is removed without any scale factor.
  EXPECT_FLOAT_EQ(set.Station(0)->samples[0].Values()[0], 1.5f - 3.0f);
  EXPECT_FLOAT_EQ(set.Station(1)->records[0].f_sampling, 10000.0f);

  // Binary: three text lines, then little-endian counts at the end of the
  // file; a first line with both words is binary. The name is a grid-square code.
  std::string bin = "BINARY NDATA=\nNDATA=     3\n2.0            0.0100\n";
  // Three counts to match the NDATA line. Their mean is 300.
  for (std::int32_t v : {100, 300, 500}) {
    std::string w(4, '\0');
    PutI32(w, 0, v);
    bin += w;
  }
  testsupport::WriteFileBytes(home.Path("53394611.ud"), bin);
  ASSERT_EQ(set.OpenKNetTextFile(home.Path("53394611.ud"), UserReport()), 1);
  const CStrongMotionStation& b = *set.Station(2);
  EXPECT_STREQ(b.sz_name, "53394611");
  EXPECT_EQ(b.records[2].i_samples, 3);
  EXPECT_FLOAT_EQ(b.records[2].f_sampling, 10000.0f);
  // The digits 53 39 4 6 1 1 are read in pairs of latitude and longitude. Latitude: 53 / 1.5 + 4 x
  // 5/60 + 1 x 5/600 = 35.675 degrees.
  EXPECT_NEAR(b.records[2].f_station_latitude, 53 / 1.5 + 4 * 5.0 / 60 + 1 * 5.0 / 600, 1e-4);
  // The longitude of the same code adds 100 to its second pair: 139 + 6 x 7.5/60 + 1 x 7.5/600 =
  // 139.7625 degrees.
  EXPECT_NEAR(b.records[2].f_station_longitude, 139 + 6 * 7.5 / 60 + 1 * 7.5 / 600, 1e-4);
  // The third header line gives the divisor 2.0 and the interval 0.01 s. The last sample is (500 -
  // 300) / 2 / 100 = 1.
  EXPECT_FLOAT_EQ(b.samples[2].Values()[2], (500 - 300) / 2.0f / 100.0f);
}

// Each refused file must leave the set without a station or a trace, and the reason must name what
// is wrong, with the line where there is one to name.
TEST_F(StrongMotionTest, UnreadableFilesAddNothing) {
  KNetFile big;
  big.duration = 900;  // 90000 samples stated, 200 present
  big.counts.assign(200, 1);
  KNetFile noScale;
  noScale.scale = "980(gal)";
  KNetFile noRate;
  noRate.frequency = 0;
  noRate.counts.assign(10, 1);
  // Coordinates that cannot be read would put the station thousands of
  // kilometres away: such a file is refused like one without a scale.
  auto withField = [](const std::string& label, const std::string& value) {
    std::string text = KNetFile().Text();
    const std::size_t at = text.find(label);
    const std::size_t end = text.find('\n', at);
    // Values start at column 18. The label and its padding stay, and so does the line end, which
    // keeps later line numbers unchanged.
    return text.substr(0, at + 18) + value + text.substr(end);
  };
  // A data line with a count more or one fewer than its eight would shift
  // every sample after it: refused, naming the line (17 header lines, then
  // data line 3 is line 20).
  auto dataLine = [](int k, const std::string& change, bool drop) {
    std::string text = KNetFile().Text();
    std::size_t at = 0;
    for (int l = 0; l < 17 + k; ++l) at = text.find('\n', at) + 1;
    const std::size_t end = text.find('\n', at);
    // Cuts from the last blank on, which takes away the last count and leaves seven.
    if (drop) return text.substr(0, text.rfind(' ', end - 1)) + text.substr(end);
    return text.substr(0, end) + change + text.substr(end);
  };
  // Binary: three counts stated, two present after the header lines (the
  // header text must not be read as samples).
  std::string shortBinary = "BINARY\nNDATA=     3\n2.0            0.0100\n";
  // Eight bytes make two counts of four bytes, one fewer than stated.
  shortBinary += std::string(8, '\1');
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {{big.Text(), "more than it holds"},
               {noScale.Text(), "Line 14 of bad1.ns: \"980(gal)\" is not a scale factor"},
               {noRate.Text(), "Line 11 of bad2.ns: \"0\" is not a whole number from 1 to 1000000."},
               {"NDATA=99999 dT=0.01\n1 2 3\n", "more than it holds"},
               {"BINARY\nNDATA=  1000\n2.0            0.0100\n", "more than it holds"},
               {shortBinary, "more than it holds after its header"},
               {withField("Station Lat.", "nan"), "Line 7 of bad6.ns: \"nan\" is not a number from -90 to 90."},
               {withField("Station Long.", "east"), "Line 8 of bad7.ns: \"east\" is not a number"},
               {withField("Lat.", "  inf"), "Line 2 of bad8.ns: \"inf\" is not a number"},
               {withField("Long.", ""), "Line 3 of bad9.ns: \"\" is not a number"},
               {"BINARY\nNDATA=     1\n0.0            0.0100\nabcd", "scale factor"},
               {dataLine(2, " 5", false), "Line 20 of bad11.ns: the line holds 9 values; a data line holds 8"},
               {dataLine(2, "", true), "Line 20 of bad12.ns: the line holds 7 values; a data line holds 8"},
               {KNetFile().Text() + "17\n", "Line 43 of bad13.ns: \"17\" follows the 200 samples the header states"},
               {withField("Station Lat.", "1e308"), "Line 7 of bad14.ns: \"1e308\" is not a number from -90 to 90."},
               {withField("Sampling Freq(Hz)", "1e39Hz"), "Line 11 of bad15.ns: \"1e39\" is not a whole number"},
               {withField("Scale Factor", "980(gal)/1e39"), "Line 14 of bad16.ns: \"1e39\" is not a whole number"},
               {withField("Scale Factor", "0x10(gal)/512"), "Line 14 of bad17.ns: \"0x10\" is not a number"}};
  // The messages name the files bad0.ns, bad1.ns and so on by position in the table. A case
  // inserted in the middle renumbers those after it, so new ones go at the end.
  int k = 0;
  for (const Case& c : cases) {
    const std::string path = home.Path("bad" + std::to_string(k++) + ".ns");
    testsupport::WriteFileBytes(path, c.text);
    // The reader says why into its report and shows nothing itself.
    scripted.ui.messages.clear();
    // A new report for each case, so that the text searched cannot come from an earlier refusal.
    CReadReport report;
    EXPECT_EQ(set.OpenKNetTextFile(path, report), 0) << c.message;
    EXPECT_TRUE(report.Refused()) << c.message;
    EXPECT_NE(report.Text().find(c.message), std::string::npos) << c.message << " / " << report.Text();
    EXPECT_TRUE(scripted.ui.messages.empty()) << c.message << " / " << scripted.ui.LastMessage();
  }
  // With UserReport the reason does reach the user, unlike with the plain report above.
  EXPECT_EQ(set.OpenKNetTextFile(home.Path("missing.ns"), UserReport()), 0);
  EXPECT_TRUE(Shown("cannot be opened"));
  // Checked once after all the refusals: the set is shared by the cases, so a station left behind
  // by one of them would be counted here.
  EXPECT_EQ(set.StationCount(), 0);
  EXPECT_EQ(set.p_set_header->i_traces, 0);
}

TEST_F(StrongMotionTest, TheStationTableHoldsAtMost1024Stations) {
  // The table is filled directly, without 1024 imports. None of the names contains NEW001, so the
  // import below needs a new station and cannot join an old one.
  for (int i = 0; i < CStrongMotionDataSet::kMaxStations; ++i)
    set.pp_stations.push_back(std::make_unique<CStrongMotionStation>("S" + std::to_string(100000 + i)));
  KNetFile f;
  f.code = "NEW001";
  EXPECT_EQ(Import(f, "n.ns"), 0);
  EXPECT_TRUE(Shown("1024 stations"));
  EXPECT_EQ(set.StationCount(), CStrongMotionDataSet::kMaxStations);
}

TEST_F(StrongMotionTest, SetFileKeepsEveryRecordAndSample) {
  KNetFile a;
  ASSERT_EQ(Import(a, "a.NS"), 1);
  ASSERT_EQ(Import(a, "a.UD"), 1);
  KNetFile b;
  // Slots 0 and 1 stay empty, so a loader that packed records from the front would put this one in
  // the wrong place.
  b.code = "UDONLY";  // a station whose only record sits in slot 2
  ASSERT_EQ(Import(b, "b.ud"), 1);
  set.p_set_header->dt_earthquake = {2004, 10, 23, 17, 56, 0};
  // A text the import does not supply, to show that the file keeps fields edited later.
  std::strcpy(set.Station(0)->records[0].sz_sm_text1, "kept");
  const std::string bytes = SaveBytes();
  // The file opens with the counts of stations and records as text ended by a zero byte, which is
  // why c_str() cuts the string there.
  EXPECT_EQ(std::string(bytes.c_str()), "2 3");

  CStrongMotionDataSet loaded;
  // The result is the number of records, 3, and not the number of stations.
  ASSERT_EQ(LoadBytes(loaded, bytes), 3);
  ASSERT_EQ(loaded.StationCount(), 2);
  EXPECT_EQ(loaded.p_set_header->dt_earthquake, set.p_set_header->dt_earthquake);
  for (int s = 0; s < 2; ++s) {
    for (int c = 0; c < kSmComponents; ++c) {
      const CStrongMotionStation& x = *set.Station(s);
      const CStrongMotionStation& y = *loaded.Station(s);
      ASSERT_EQ(x.SlotUsed(c), y.SlotUsed(c)) << s << " " << c;
      if (!x.SlotUsed(c)) continue;
      unsigned char bx[kSmRecordBytes], by[kSmRecordBytes];
      x.records[c].ToBytes(bx);
      y.records[c].ToBytes(by);
      // The records are compared in their stored form, so every field the file holds is covered
      // without naming it.
      EXPECT_EQ(std::memcmp(bx, by, kSmRecordBytes), 0) << s << " " << c;
      ASSERT_EQ(x.samples[c].i_count, y.samples[c].i_count);
      // Samples are compared bit for bit, four bytes each: saving and loading must not round them.
      EXPECT_EQ(std::memcmp(x.samples[c].Values(), y.samples[c].Values(), 4 * x.samples[c].i_count), 0);
    }
  }
  EXPECT_TRUE(loaded.Station(1)->SlotUsed(2));
  EXPECT_EQ(loaded.Station(1)->i_components, 1);
  ASSERT_EQ(Fill(0), 3);  // 3 records: mode 0 whatever was asked
}

// Damage is made by changing one place in a good file. The target already holds a station, so a
// load that cleared the set before checking the file would be noticed.
TEST_F(StrongMotionTest, DamagedSetFilesAreRefusedAndTheSetStays) {
  KNetFile a;
  ASSERT_EQ(Import(a, "a.NS"), 1);
  const std::string good = SaveBytes();
  // A set header of 1048 bytes comes first, then for the station a 4-byte record count and a
  // 512-byte name, then the record header and the sample count.
  const std::size_t station = 1048, record = station + 516, samples = record + kSmRecordBytes;
  std::string manyStations = good;
  // The rewritten counts and their zero byte fit in the first 16 bytes. The rest of the file stays
  // as it was, so only the 1025 stations, one above the limit, can be refused.
  std::snprintf(&manyStations[0], 16, "%d %d", 1025, 1);
  std::string manyRecords = good;
  PutI32(manyRecords, station, 7);
  std::string manySamples = good;
  // One more than the 200 samples that the record states and the file holds.
  PutI32(manySamples, samples, 201);
  std::string negativeSamples = good;
  PutI32(negativeSamples, samples, -5);
  std::string unterminated = good;
  // Fills the whole name field and leaves no zero byte. The loader has to end the string itself,
  // or strlen would run on into what follows.
  std::memset(&unterminated[station + 4], 'Z', 512);
  std::memset(&unterminated[record + 76], 'Y', 512);
  struct Case {
    std::string bytes;
    int result;
  } cases[] = {{manyStations, -1},      {manyRecords, -1},         {manySamples, -1},
               {negativeSamples, -1},   {good.substr(0, 2000), -1}, {good.substr(0, 100), -1},
               {std::string(), -1},     {unterminated, 1}};
  // Cutting at 2000 bytes ends the file inside the record header, which starts at 1564, and
  // cutting at 100 ends it inside the set header.
  for (const Case& c : cases) {
    CStrongMotionDataSet target;
    target.Allocate();
    target.pp_stations.push_back(std::make_unique<CStrongMotionStation>("OLD"));
    EXPECT_EQ(LoadBytes(target, c.bytes), c.result) << c.bytes.size();
    if (c.result < 0) {
      ASSERT_EQ(target.StationCount(), 1);
      EXPECT_STREQ(target.Station(0)->sz_name, "OLD");
    } else {
      // The unterminated fields are accepted, cut to 511 characters and a closing zero. The loaded
      // station has taken the place of OLD.
      EXPECT_EQ(std::strlen(target.Station(0)->sz_name), 511u);
      EXPECT_EQ(std::strlen(target.Station(0)->records[0].sz_station_code), 511u);
    }
  }
}

// View modes 1 to 6 show one component of every station, mode 0 shows all records and mode 9 one
// station. Other modes give no traces.
TEST_F(StrongMotionTest, FillsByViewModeAndOffsetMode) {
  for (int s = 0; s < 3; ++s) {
    KNetFile f;
    f.code = "ST000" + std::to_string(s);
    f.stationLat = 37.1 + 0.01 * s;
    f.stationLon = 138.6 - 0.02 * s;
    ASSERT_EQ(Import(f, "s" + std::to_string(s) + ".NS"), 1);
    ASSERT_EQ(Import(f, "s" + std::to_string(s) + ".UD"), 1);
    // One extra record of component 6 at the first station makes 3 x 2 + 1 = 7 records.
    if (s == 0) { ASSERT_EQ(Import(f, "s0.UD1"), 1); }
  }
  struct Case {
    int viewMode, offsetMode;
    int traces;
  } cases[] = {{0, 0, 7}, {1, 0, 3}, {2, 0, 0}, {3, 1, 3}, {6, 2, 1}, {7, 0, 0}, {-1, 0, 0}, {10, 0, 0}};
  for (const Case& c : cases) {
    set.i_offset_mode = c.offsetMode;
    ASSERT_EQ(Fill(c.viewMode), c.traces) << c.viewMode;
    for (int t = 0; t < c.traces; ++t) {
      // p_records runs parallel to the filled traces: entry t is the record header behind trace t.
      const CStrongGroundMotionTraceHeader& r = set.p_records[t];
      const CHeader& h = g_TraceStore.pHeaders[t];
      // The offset mode picks the position along the section: 0 the northward coordinate, 1 the
      // eastward one, 2 the distance from the source.
      const float pos = c.offsetMode == 0 ? r.f_station_x : c.offsetMode == 1 ? r.f_station_y : r.f_source_offset;
      EXPECT_EQ(h.i_receiver, static_cast<int>(std::trunc(pos * 100.0)));
      EXPECT_EQ(h.i_source, r.i_source);
      EXPECT_EQ(h.i_samples, 200);
    }
  }
  // One station: receivers at 100 x slot, empty slots leave gaps.
  set.i_station_index = 0;
  // The first station has records in slots 0, 2 and 5, so its receivers are 0, 200 and 500.
  ASSERT_EQ(Fill(9), 3);
  EXPECT_EQ(g_TraceStore.pHeaders[0].i_receiver, 0);
  EXPECT_EQ(g_TraceStore.pHeaders[1].i_receiver, 200);
  EXPECT_EQ(g_TraceStore.pHeaders[2].i_receiver, 500);
  // A fill that reaches the trace capacity stops there.
  EXPECT_EQ(set.FillTraces(5, g_TraceStore.pHeaders, g_TraceStore.ppData, 0), 8);  // mode 9: 3 traces, 5..7
  set.i_view_mode = 0;
  // All seven records from trace 3 on would reach 10, but the store holds 8.
  EXPECT_EQ(set.FillTraces(3, g_TraceStore.pHeaders, g_TraceStore.ppData, 0), 8);
  EXPECT_EQ(set.FilledTraces(), 8);
}

TEST_F(StrongMotionTest, TimeOffsetsAndSampleAlignment) {
  // Earthquake at 17:56:00; records start at Q+15, Q+17 and Q+14.
  const char* starts[] = {"2004/10/23 17:56:15", "2004/10/23 17:56:17", "2004/10/23 17:56:14"};
  for (int s = 0; s < 3; ++s) {
    KNetFile f;
    f.code = "ST000" + std::to_string(s);
    f.stationLat = 37.1 + 0.01 * s;
    f.recordTime = starts[s];
    // 4 s at 100 Hz gives rows of 400 samples.
    f.duration = 4;
    ASSERT_EQ(Import(f, "s" + std::to_string(s) + ".NS"), 1);
  }
  // Records read before (a different earthquake) are never shown and are not walked.
  set.p_set_header->i_traces = 50;
  set.p_set_header->dt_earthquake = {2004, 10, 23, 17, 56, 0};
  set.i_offset_mode = 0;
  // The fill has to come first: the offsets are written to the records it lists in p_records, and
  // the alignment shifts the rows it filled.
  ASSERT_EQ(Fill(1), 3);
  set.ComputeTimeOffsets();
  for (int t = 0; t < 3; ++t) {
    const int second = set.p_records[t].dt_record_start.second;
    // The start seconds 15, 17 and 14 give offsets of 0, 2 and -1 s.
    EXPECT_FLOAT_EQ(set.p_records[t].f_time_offset, static_cast<float>(second - 15)) << t;
  }
  std::vector<std::vector<float>> before;
  // The alignment changes the rows in place, so the 400 original samples are copied for the
  // comparison.
  for (int t = 0; t < 3; ++t) before.emplace_back(g_TraceStore.ppData[t], g_TraceStore.ppData[t] + 400);
  set.ApplyTimeAlignment(g_TraceStore.ppData, g_TraceStore.pHeaders, UserReport());
  for (int t = 0; t < 3; ++t) {
    // The shift in samples at 100 Hz: 0, 200 and -100. The traces end with 400, 600 and 300
    // samples.
    const int k = (set.p_records[t].dt_record_start.second - 15) * 100;
    const float* row = g_TraceStore.ppData[t];
    EXPECT_EQ(g_TraceStore.pHeaders[t].i_samples, 400 + k) << t;
    if (k > 0) {
      // A late record is moved back and the gap before it filled with zeros.
      EXPECT_EQ(row[k - 1], 0.0f);
      EXPECT_EQ(row[k], before[t][0]);
      EXPECT_EQ(row[399 + k], before[t][399]);
    } else {
      // An early record loses its first 100 samples, so its old sample 100 becomes sample 0. With
      // no shift the first sample stays.
      EXPECT_EQ(row[0], before[t][-k]);
    }
  }
  // An earthquake time 20 s before the first record: offsets from the
  // earliest record, and the alignment is refused.
  set.p_set_header->dt_earthquake = {2004, 10, 23, 17, 55, 54};
  // With this time the offsets are 1, 3 and 0 s, counted from the earliest record at second 14.
  set.ComputeTimeOffsets();
  for (int t = 0; t < 3; ++t)
    EXPECT_FLOAT_EQ(set.p_records[t].f_time_offset, static_cast<float>(set.p_records[t].dt_record_start.second - 14));
  // Taken before the call, since the first alignment has already changed the counts.
  const int samples = g_TraceStore.pHeaders[0].i_samples;
  set.ApplyTimeAlignment(g_TraceStore.ppData, g_TraceStore.pHeaders, UserReport());
  EXPECT_TRUE(Shown("Earthquake time is not correct !"));
  EXPECT_EQ(g_TraceStore.pHeaders[0].i_samples, samples);
}

TEST(SmDateTime, SecondsDoNotDependOnTheMachineZone) {
  const char* old = std::getenv("TZ");
  // Copied because the setenv below may invalidate the string that getenv returned.
  const std::string saved = old ? old : "";
  setenv("TZ", "America/New_York", 1);
  // Makes the C library take up the new TZ, so that a conversion through local time would give
  // wrong results below.
  tzset();
  // Across the spring change of that zone and across a year end.
  EXPECT_EQ(CSmDateTime({2024, 3, 10, 3, 0, 5}).ToSeconds() - CSmDateTime({2024, 3, 10, 1, 59, 50}).ToSeconds(),
            3615);
  EXPECT_EQ(CSmDateTime({2024, 1, 1, 0, 0, 0}).ToSeconds() - CSmDateTime({2023, 12, 31, 23, 59, 59}).ToSeconds(), 1);
  EXPECT_EQ(CSmDateTime({1970, 1, 1, 0, 0, 0}).ToSeconds(), 0);
  // The day after 29 February 2000, a century year that is a leap year: 11017 days x 86400.
  EXPECT_EQ(CSmDateTime({2000, 3, 1, 0, 0, 0}).ToSeconds(), 951868800);
  // Times before 1970 are negative. 1900 lies 25567 days earlier.
  EXPECT_EQ(CSmDateTime({1900, 1, 1, 0, 0, 0}).ToSeconds(), -2208988800LL);
  // A month beyond 12 carries into the next year.
  EXPECT_EQ(CSmDateTime({2024, 13, 1, 0, 0, 0}).ToSeconds(), CSmDateTime({2025, 1, 1, 0, 0, 0}).ToSeconds());
  // Puts the zone back for the tests that follow. A variable that was not set is removed, because
  // an empty TZ is not the same as none.
  if (old) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

TEST_F(StrongMotionTest, SetCorollaryRecomputesStationCoordinates) {
  KNetFile f;
  f.stationLat = 36.0;
  f.stationLon = 137.0;
  ASSERT_EQ(Import(f, "a.NS"), 1);
  // The manual origin is the station's own position, so both of its plane coordinates must come
  // out as zero.
  origin.LatitudeOrigin = 36.0f;
  origin.LongitudeOrigin = 137.0f;
  // The answer is queued before the call that opens the dialog: zone 9, the manual origin ticked,
  // then OK.
  scripted.ui.QueueDialog({CDlgSetXYCoordinate::IDD, {{CDlgSetXYCoordinate::IDC_COROLLARY, "9"}},
                           {{CDlgSetXYCoordinate::IDC_MANUAL_ORIGIN, 1}}, nullptr, platform::IDOK});
  ASSERT_EQ(set.SetCorollary(origin), 1);
  EXPECT_EQ(origin.iCorollary, 9);
  const CStrongGroundMotionTraceHeader& r = set.Station(0)->records[0];
  EXPECT_NEAR(r.f_station_x, 0.0f, 1e-3f);
  EXPECT_NEAR(r.f_station_y, 0.0f, 1e-3f);
  EXPECT_EQ(r.i_source, 0);

  // Cancelling returns 0 and keeps the zone chosen before.
  scripted.ui.QueueDialog(CDlgSetXYCoordinate::IDD, platform::IDCANCEL);
  EXPECT_EQ(set.SetCorollary(origin), 0);
  EXPECT_EQ(origin.iCorollary, 9);
}

TEST_F(StrongMotionTest, SummaryListsStationsAndTheirRecords) {
  KNetFile f;
  ASSERT_EQ(Import(f, "a.UD"), 1);
  set.WriteSummary();
  const std::string text = testsupport::ReadFileBytes(platform::LogPath("StrongGroudMotionData.txt"));
  // rfind with position 0 matches only at the start of the text, so the summary must open with
  // exactly these lines.
  EXPECT_EQ(text.rfind("Number of stations = 1\nNumber of traces = 1\nNIG019 \n", 0), 0u) << text;
  EXPECT_NE(text.find(" 3 "), std::string::npos);  // the component of the UD record
}
