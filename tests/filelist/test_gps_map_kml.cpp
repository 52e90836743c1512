// The GPS positions of a file list: the KML track (checked by xmllint), the
// text list, the GPS map with its picked polyline, the source distances
// along that polyline and the view's GPS commands.
#include <gtest/gtest.h>

#include <cstdlib>
#include <pugixml.hpp>

#include "core/globals.h"
#include "display/display_state.h"
#include "display/axes/plot_kit.h"
#include "filelist/commands/filelist_command_ids.h"
#include "filelist/dialogs/file_list_small_dialogs.h"
#include "filelist/gps/gps_map_plot.h"
#include "core/geo/gps_point.h"
#include "filelist/gps/kml_track.h"
#include "filelist/group/file_list.h"
#include "filelist_fixture.h"
#include "support/recording_canvas.h"
#include "support/user_report.h"
#include "support/view_harness.h"

namespace filelist_test {

namespace gps_map_kml_test {

// A point of a track in map metres (a UTM position of zone 54).
CGpsPoint MapPoint(double x, double y) {
  CGpsPoint p;
  p.latitude = 35.0;
  p.longitude = 140.0;
  p.zone = 54;
  p.x = x;
  p.y = y;
  return p;
}

// Writes a record of two traces whose first trace carries the position
// (latitude -1000: no GPS information).
bool WriteGpsShot(const std::string& path, int sourceCm, float latitude, float longitude) {
  Buffers b(2, 16);
  std::vector<CHeaderXY> xy(2);
  for (int t = 0; t < 2; ++t) {
    CHeader& h = b.headers[static_cast<std::size_t>(t)];
    h.i_channel = t + 1;
    h.i_receiver = 100 * (t + 1);
    h.i_source = sourceCm;
    h.i_component = 1;
    h.f_sampling = 1000.0f;
    h.i_samples = 16;
    xy[static_cast<std::size_t>(t)].f_latitude = latitude;
    xy[static_cast<std::size_t>(t)].f_longitude = longitude;
  }
  platform::MakeFolders(platform::FolderOf(path));
  CSeg2File writer;
  return writer.WriteSeg2File(path, b.rows.data(), b.headers.data(), 2, UserReport(), {.coordinates = xy.data()}) == 1;
}

int CountOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

std::vector<platform::CanvasCall> EllipsesOfRadius(const platform::RecordingCanvas& dc, int radius) {
  std::vector<platform::CanvasCall> out;
  for (const platform::CanvasCall& c : dc.CallsOf(platform::CanvasCall::Ellipse))
    if (c.points[1].x - c.points[0].x == 2 * radius) out.push_back(c);
  return out;
}

class GpsMapTest : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    frame.f_factor = 1.0f;
  }
  // Points, bounds and one draw with a window of w x h pixels.
  void Track(std::initializer_list<CGpsPoint> points, int w, int h) {
    g.gpsPoints.assign(points);
    ASSERT_EQ(g.ComputeGpsBounds(), 1);
    const platform::Rect client{0, 0, w, h};
    map.Draw(dc, g, frame, &client);
  }
  CFileList g;
  CPlotFrame frame{0};
  CGpsMapPlot map;
  platform::RecordingCanvas dc;
};

}  // namespace gps_map_kml_test

using gps_map_kml_test::CountOf;
using gps_map_kml_test::GpsMapTest;
using gps_map_kml_test::MapPoint;
using gps_map_kml_test::WriteGpsShot;

TEST_F(GpsMapTest, TheWiderExtentFillsTheWindowAndTheOtherIsCentredAtTheSameScale) {
  // 200 m east-west, 50 m north-south, in a square window of 1000 x 1000.
  Track({MapPoint(500000.0, 3900000.0), MapPoint(500100.0, 3900050.0), MapPoint(500200.0, 3900020.0)}, 1000, 1000);
  const CPlotAxes& a = map.Axes();
  EXPECT_FLOAT_EQ(a.xmin, 500000.0f);
  EXPECT_FLOAT_EQ(a.xmax, 500200.0f);
  EXPECT_FLOAT_EQ(a.xscale, 600.0f / 200.0f);  // (1000 - 2 x 200 margins) / 200 m
  EXPECT_FLOAT_EQ(a.yscale, a.xscale);
  EXPECT_FLOAT_EQ((a.ymin + a.ymax) / 2.0f, 3900025.0f);
  EXPECT_FLOAT_EQ(a.ymax - a.ymin, 200.0f);
  EXPECT_FLOAT_EQ(a.xstep, 50.0f);
  EXPECT_FLOAT_EQ(a.ystep, 50.0f);

  // The westernmost point lies on the axis minimum and is not drawn; the
  // easternmost lies on the maximum.
  const auto points = gps_map_kml_test::EllipsesOfRadius(dc, 10);
  ASSERT_EQ(points.size(), 1u);
  const platform::Point c = map.ToDrawing(frame, 500100.0, 3900050.0);
  EXPECT_EQ(points[0].points[0].x, c.x - 10);
  EXPECT_EQ(points[0].points[0].y, c.y + 10);
  EXPECT_EQ(points[0].brush.color, platform::Rgb(255, 0, 255));
  EXPECT_EQ(c.x, 200 + 300);  // left margin + 100 m x 3

  // A taller window: the north-south extent decides.
  Track({MapPoint(0.0, 0.0), MapPoint(10.0, 100.0)}, 600, 1400);
  EXPECT_FLOAT_EQ(map.Axes().ymin, 0.0f);
  EXPECT_FLOAT_EQ(map.Axes().ymax, 100.0f);
  EXPECT_FLOAT_EQ(map.Axes().yscale, 10.0f);
  EXPECT_FLOAT_EQ((map.Axes().xmin + map.Axes().xmax) / 2.0f, 5.0f);
}

TEST_F(GpsMapTest, DrawingWithoutAWindowKeepsTheScalingOfTheLastOne) {
  Track({MapPoint(0.0, 0.0), MapPoint(200.0, 50.0)}, 1000, 1000);
  const float scale = map.Axes().xscale;
  g.gpsPoints.push_back(MapPoint(5000.0, 5000.0));
  g.ComputeGpsBounds();
  map.Draw(dc, g, frame, nullptr);
  EXPECT_EQ(map.Axes().xscale, scale);
  // One point only, or all alike: a square of 100 m around it.
  Track({MapPoint(300.0, 400.0)}, 800, 800);
  EXPECT_FLOAT_EQ(map.Axes().xmin, 250.0f);
  EXPECT_FLOAT_EQ(map.Axes().xmax, 350.0f);
  EXPECT_FLOAT_EQ((map.Axes().ymin + map.Axes().ymax) / 2.0f, 400.0f);
}

TEST_F(GpsMapTest, ClicksBuildThePolylineWithItsLengthUpTo1000Points) {
  // 200 m x 50 m in 600 x 600 pixels: one drawing unit per metre, x from 0,
  // y centred on 25 (axis maximum 125).
  Track({MapPoint(0.0, 0.0), MapPoint(200.0, 50.0)}, 600, 600);
  ASSERT_FLOAT_EQ(map.Axes().xscale, 1.0f);
  ASSERT_FLOAT_EQ(map.Axes().ymax, 125.0f);
  // Metres (X, Y) are drawing (200 + X, -(200 + 125 - Y)).
  EXPECT_EQ(map.AddPickedPoint(g, frame, 200, -325), 1);
  EXPECT_EQ(map.AddPickedPoint(g, frame, 203, -321), 1);
  ASSERT_EQ(g.nPickedPoints, 2);
  EXPECT_FLOAT_EQ(g.pickedPolyline[0].x, 0.0f);
  EXPECT_FLOAT_EQ(g.pickedPolyline[0].y, 0.0f);
  EXPECT_FLOAT_EQ(g.pickedPolyline[0].distance, 0.0f);
  EXPECT_FLOAT_EQ(g.pickedPolyline[1].x, 3.0f);
  EXPECT_FLOAT_EQ(g.pickedPolyline[1].y, 4.0f);
  EXPECT_FLOAT_EQ(g.pickedPolyline[1].distance, 5.0f);

  // Picked points inside the axes are drawn in yellow with an arrow from
  // the previous one.
  dc.Clear();
  map.Draw(dc, g, frame, nullptr);
  const auto picked = gps_map_kml_test::EllipsesOfRadius(dc, 20);
  ASSERT_EQ(picked.size(), 1u);  // (0, 0) lies on the axis minimum
  EXPECT_EQ(picked[0].brush.color, platform::Rgb(255, 255, 0));

  for (int i = 2; i < CFileGroup::kMaxPickedPoints; ++i) ASSERT_EQ(map.AddPickedPoint(g, frame, 210, -300), 1);
  EXPECT_EQ(map.AddPickedPoint(g, frame, 210, -300), 0);  // the 1001st
  EXPECT_EQ(g.nPickedPoints, CFileGroup::kMaxPickedPoints);
}

TEST_F(StoreFixture, KmlTrackIsAKml22DocumentThatXmllintAccepts) {
  const CGpsPoint a(35.25, 139.5, 0.0), b(35.5, 139.75, 12.5);
  const CGpsPoint* points[] = {&a, &b};
  const std::string text = KmlTrackText(2, points);
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(text.c_str()));
  const pugi::xml_node kml = doc.child("kml");
  ASSERT_TRUE(kml);
  const char* names[] = {"xmlns", "xmlns:gx", "xmlns:kml", "xmlns:atom"};
  const char* values[] = {"http://www.opengis.net/kml/2.2", "http://www.google.com/kml/ext/2.2",
                          "http://www.opengis.net/kml/2.2", "http://www.w3.org/2005/Atom"};
  int k = 0;
  for (const pugi::xml_attribute& attr : kml.attributes()) {
    ASSERT_LT(k, 4);
    EXPECT_STREQ(attr.name(), names[k]);
    EXPECT_STREQ(attr.value(), values[k]);
    ++k;
  }
  EXPECT_EQ(k, 4);
  const pugi::xml_node track = kml.child("Document").child("Folder").child("Placemark").child("gx:Track");
  ASSERT_TRUE(track);
  std::vector<std::string> coords;
  for (const pugi::xml_node& c : track.children("gx:coord")) coords.push_back(c.text().get());
  ASSERT_EQ(coords.size(), 2u);
  EXPECT_EQ(coords[0], "139.500000 35.250000 0.000000");  // longitude first
  EXPECT_EQ(coords[1], "139.750000 35.500000 12.500000");
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);

  const std::string path = File("track/gps.kml");
  platform::MakeFolders(platform::FolderOf(path));
  ASSERT_EQ(WriteKmlTrack(path, 2, points), 1);
  EXPECT_EQ(testsupport::ReadFileBytes(path), text);
  const std::string command = "xmllint --noout '" + path + "' 2>/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0);

  // A place that cannot be written: a message, nothing replaced.
  EXPECT_EQ(WriteKmlTrack(File("track"), 2, points), 0);
  EXPECT_TRUE(MessageShown("KML"));
  EXPECT_EQ(WriteKmlTrack(File("no folder/gps.kml"), 2, points), 0);
}

TEST_F(StoreFixture, CollectingTheFilesPositionsWritesTheListAndTheTrackOfThoseThatHaveOne) {
  const std::string folder = File("line");
  CFileList& g = g_FileList;
  ResetGroup(g);
  const float lat[] = {35.25f, 35.2505f, -1000.0f, 35.251f};
  const float lon[] = {139.5f, 139.5005f, -1000.0f, 139.501f};
  for (int i = 0; i < 4; ++i) {
    const std::string name = platform::Format("g%d.sg2", i + 1);
    ASSERT_TRUE(WriteGpsShot(platform::JoinPath(folder, name), 100 * i, lat[i], lon[i]));
    g.AddNumberedFile(name, 0.0f, 0.0f, 1.0f);
  }
  g.csCurrentFolder = folder;
  const std::string kml = platform::JoinPath(folder, "gps.kml"), list = platform::JoinPath(folder, "gps.txt");

  ui().QueueAnswer(platform::IDYES);
  EXPECT_EQ(g.CollectGpsFromFiles(kml, list), 3);
  ASSERT_EQ(g.gpsPoints.size(), 4u);  // point i belongs to file i
  EXPECT_FALSE(g.gpsPoints[2].HasPosition());
  EXPECT_DOUBLE_EQ(g.gpsPoints[1].latitude, static_cast<double>(35.2505f));
  EXPECT_EQ(ui().messages.back().text, "Save KML file?");

  // The text list: every file, its path, position and UTM coordinates.
  const std::string text = testsupport::ReadFileBytes(list);
  EXPECT_EQ(CountOf(text, "\n"), 4);
  const CGpsPoint& p0 = g.gpsPoints[0];
  EXPECT_EQ(text.substr(0, text.find('\n') + 1),
            platform::Format("0 %s %f %f %f %f \n", platform::JoinPath(folder, "g1.sg2").c_str(), p0.latitude,
                             p0.longitude, p0.x, p0.y));
  EXPECT_NE(text.find("2 " + platform::JoinPath(folder, "g3.sg2") + " -1000.000000 -1000.000000"), std::string::npos);

  // The track holds the three positions, not the file without one.
  const std::string track = testsupport::ReadFileBytes(kml);
  EXPECT_EQ(CountOf(track, "<gx:coord>"), 3);
  EXPECT_EQ(track.find("-1000"), std::string::npos);
  EXPECT_EQ(g.bGpsBoundsValid, 1);
  EXPECT_DOUBLE_EQ(g.dGpsMinX, std::min({p0.x, g.gpsPoints[1].x, g.gpsPoints[3].x}));
  EXPECT_GT(g.dGpsMinY, 3.0e6);

  // No: no KML file.
  std::remove(kml.c_str());
  ui().QueueAnswer(platform::IDNO);
  EXPECT_EQ(g.CollectGpsFromFiles(kml, list), 3);
  EXPECT_FALSE(platform::FileExists(kml));
}

TEST_F(StoreFixture, DistancesAlongThePolylineBecomeTheSourcePositions) {
  CFileList& g = g_FileList;
  ResetGroup(g);
  g.csCurrentFolder = File("line");
  platform::MakeFolders(g.csCurrentFolder);
  for (int i = 0; i < 4; ++i) g.AddNumberedFile(platform::Format("f%d.sg2", i + 1), 7.0f, 0.0f, 1.0f);
  for (int r = 0; r < CFileGroup::kFileTypes; ++r) g.apply_source_position[r] = 1;
  // An L-shaped line: 100 m east, then 100 m north.
  g.nPickedPoints = 3;
  g.pickedPolyline[0] = {0.0f, 0.0f, 0.0f};
  g.pickedPolyline[1] = {100.0f, 0.0f, 100.0f};
  g.pickedPolyline[2] = {100.0f, 100.0f, 200.0f};
  // Three points for four files; the second has no position.
  CGpsPoint none;
  none.latitude = -1000.0;
  g.gpsPoints = {MapPoint(30.0, 2.0), none, MapPoint(101.0, 60.0)};

  platform::DialogResponse property;
  property.templateId = CDlgFileListProperty::IDD;
  property.texts[CDlgFileListProperty::IDC_OFFSET] = "2.5";
  property.texts[CDlgFileListProperty::IDC_RECEIVER_INTERVAL] = "0.5";
  ui().QueueDialog(property);
  EXPECT_EQ(g.SetDistanceFromGps(), 0);
  EXPECT_NEAR(g.Record(0).shot_distance, 30.0f, 1e-4);
  EXPECT_FLOAT_EQ(g.Record(1).shot_distance, 7.0f);  // no position: kept
  EXPECT_NEAR(g.Record(2).shot_distance, 160.0f, 1e-4);
  EXPECT_FLOAT_EQ(g.Record(3).shot_distance, 7.0f);  // beyond the points: kept
  for (int r = 0; r < CFileGroup::kFileTypes; ++r) EXPECT_EQ(g.apply_source_position[r], 0);
  // The receiver geometry: a spread moving with the source.
  EXPECT_NEAR(g.Record(2).first_receiver, 162.5f, 1e-4);
  EXPECT_FLOAT_EQ(g.Record(2).receiver_interval, 0.5f);

  const std::string log = testsupport::ReadFileBytes(platform::JoinPath(g.csCurrentFolder, "SetDistanceFromGPS.txt"));
  EXPECT_NE(log.find("Flag: 2 100.000000 100.000000 200.000000\n"), std::string::npos);
  EXPECT_NE(log.find("GPS: 0 30.000000 2.000000 : 0 30.000000 "), std::string::npos);
  EXPECT_NE(log.find("GPS: 2 101.000000 60.000000 : 1 160.000000 "), std::string::npos);
  EXPECT_EQ(CountOf(log, "GPS:"), 2);
}

namespace gps_map_kml_test {

class GpsCommandTest : public testsupport::ViewHarness {
 protected:
  void SetUp() override {
    ResetGroup(g_FileList);
    OpenView(16, 64);
    g_nDisplayMode = kDisplayTraces;
    g_nMouseMode = kMouseNone;
    folder = File("gps line");
  }
  void TearDown() override {
    DestroyView();
    ResetGroup(g_FileList);
    g_FileList.gpsPoints.clear();
    g_FileList.bGpsBoundsValid = 0;
    g_FileList.nPickedPoints = 0;
    g_nDisplayMode = kDisplayTraces;
    g_nMouseMode = kMouseNone;
  }
  void List(int files) {
    CFileList& g = g_FileList;
    for (int i = 0; i < files; ++i) {
      const std::string name = platform::Format("p%d.sg2", i + 1);
      ASSERT_TRUE(WriteGpsShot(platform::JoinPath(folder, name), 0, 35.0f + 0.001f * i, 139.0f));
      g.AddNumberedFile(name, 0.0f, 0.0f, 1.0f);
    }
    g.csCurrentFolder = folder;
  }
  std::string folder;
};

}  // namespace gps_map_kml_test

using gps_map_kml_test::GpsCommandTest;

TEST_F(GpsCommandTest, WithoutFilesTheCommandDoesNothing) {
  EXPECT_FALSE(Enabled(ID_GET_GPS_DATA_SAVE_KML));
  view->OnGetGpsDataSaveKml();
  EXPECT_TRUE(ui().messages.empty());
  EXPECT_FALSE(platform::FolderExists(folder));
  EXPECT_EQ(g_nDisplayMode, kDisplayTraces);
}

TEST_F(GpsCommandTest, OnePositionWritesTheFilesButShowsNoMap) {
  List(1);
  ui().QueueAnswer(platform::IDYES);
  EXPECT_TRUE(Run(ID_GET_GPS_DATA_SAVE_KML));
  EXPECT_TRUE(platform::FileExists(platform::JoinPath(folder, "gps.kml")));
  EXPECT_TRUE(platform::FileExists(platform::JoinPath(folder, "gps.txt")));
  EXPECT_EQ(g_nDisplayMode, kDisplayTraces);
  EXPECT_EQ(g_nMouseMode, kMouseNone);
}

TEST_F(GpsCommandTest, TwoPositionsShowTheMapForPickingAndTheFlagCommandsFollowThePolyline) {
  List(3);
  ui().QueueAnswer(platform::IDNO);
  ASSERT_TRUE(Run(ID_GET_GPS_DATA_SAVE_KML));
  EXPECT_EQ(g_nDisplayMode, kDisplayGpsMap);
  EXPECT_EQ(g_nMouseMode, kMouseSurveyLine);
  EXPECT_FALSE(platform::FileExists(platform::JoinPath(folder, "gps.kml")));
  EXPECT_FALSE(Enabled(ID_GPS_SET_DISTANCE));
  EXPECT_FALSE(Enabled(ID_GPS_CLEAR_ALL_FLAGS));

  // The paint gives the map the window once; clicks then go to the map.
  platform::FakeViewHost host;
  view->AttachHost(&host);
  platform::RecordingCanvas dc;
  view->DrawGpsMap(dc, true);
  EXPECT_EQ(view->AddGpsMapPoint(500, -500), 1);
  EXPECT_TRUE(Enabled(ID_GPS_CLEAR_ALL_FLAGS));
  EXPECT_FALSE(Enabled(ID_GPS_SET_DISTANCE));
  EXPECT_EQ(view->AddGpsMapPoint(600, -700), 1);
  EXPECT_TRUE(Enabled(ID_GPS_SET_DISTANCE));

  ASSERT_TRUE(Run(ID_GPS_CLEAR_ALL_FLAGS));
  EXPECT_EQ(g_FileList.nPickedPoints, 0);
  EXPECT_FALSE(Enabled(ID_GPS_SET_DISTANCE));
  EXPECT_FALSE(Enabled(ID_GPS_CLEAR_ALL_FLAGS));

  // Outside the map's mouse mode a click is not taken.
  g_nMouseMode = kMouseNone;
  EXPECT_EQ(view->AddGpsMapPoint(500, -500), 0);
  EXPECT_EQ(g_FileList.nPickedPoints, 0);
  view->AttachHost(nullptr);
}

}  // namespace filelist_test
