// The microtremor array geometry: shapes, linear arrays, the spacing
// table, manual array files, the unused-channel list, GPS positions and
// the array the XML file list carries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "core/settings_section.h"
#include "core/header.h"
#include "support/scripted_ui.h"
#include "support/temp_home.h"
#include "support/user_report.h"
#include "surfacewave/array/mam_array.h"

namespace mam_array_test {

// Builds, reads and edits CMamArray objects and compares the receivers, spacings, written files,
// messages and stored settings they leave behind. The fixture generates trace headers, passes them
// with a count to BuildGeometry and keeps both as members, so a test can read the count the build
// hands back. A scripted UI collects the messages that MessageShown searches. Within a test the
// order matters: an array carries flags and angles into its next build, and a successful build
// stores settings that a newly made array starts from.
class MamArrayTest : public testsupport::TempHomeTest {
 protected:
  // Builds the array's current shape for count traces whose receiver
  // positions are 100 cm apart.
  int Build(CMamArray& array, int count) {
    headers.assign(static_cast<std::size_t>(count), CHeader());
    for (int i = 0; i < count; ++i) headers[static_cast<std::size_t>(i)].i_receiver = 100 * i;
    // The count goes in as the number of traces and comes back as the number of receivers placed:
    // 12 traces for a five-receiver shape return 5.
    n = count;
    return array.BuildGeometry(&n, headers.data(), home.Path(""));
  }
  bool MessageShown(const std::string& part) const {
    for (const auto& m : scripted.ui.messages)
      if (m.text.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<CHeader> headers;
  int n = 0;
  platform::ScopedScriptedUi scripted;
};

}  // namespace mam_array_test

using mam_array_test::MamArrayTest;

TEST_F(MamArrayTest, ShapesPlaceTheirReceivers) {
  CMamArray a;
  a.iGeometry = CMamArray::kTriangle4;
  a.ArraySize = 20.0f;
  ASSERT_EQ(Build(a, 4), 1);
  EXPECT_EQ(n, 4);
  // Side 20 gives the height 20 * sqrt(3) / 2 = 17.3205; the fourth receiver is the centroid, a
  // third of that height up at 5.7735.
  const float want[4][2] = {{0, 0}, {20, 0}, {10, 17.3205f}, {10, 5.7735f}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(a.m_receivers[i].f_x, want[i][0], 1e-4) << i;
    EXPECT_NEAR(a.m_receivers[i].f_y, want[i][1], 1e-4) << i;
  }
  // The list starts with the spacing 0, then centre to corner, 20 / sqrt(3) = 11.547, and corner
  // to corner, 20.
  ASSERT_EQ(a.nSpacing, 3);
  EXPECT_NEAR(a.m_spacings[1], 11.547f, 1e-3);
  EXPECT_NEAR(a.m_spacings[2], 20.0f, 1e-4);
  // Only the first 20 characters are compared, which ends after 11.547 and leaves out the digits
  // that float rounding may change.
  EXPECT_EQ(testsupport::ReadFileBytes(platform::LogPath("mam_spacing.txt")).substr(0, 20), "0 0.000000 \n1 11.547");
  EXPECT_NE(testsupport::ReadFileBytes(platform::LogPath("mam_geometry.txt")).find("20.000000 0.000000 \n"), std::string::npos);

  a.iGeometry = CMamArray::kLShape5;
  a.Angle = 90.0f;
  ASSERT_EQ(Build(a, 12), 1);
  EXPECT_EQ(n, 5);
  const float l5[5][2] = {{0, 20}, {0, 10}, {0, 0}, {10, 0}, {20, 0}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(a.m_receivers[i].f_x, l5[i][0], 1e-5) << i;
    EXPECT_NEAR(a.m_receivers[i].f_y, l5[i][1], 1e-5) << i;
  }
  // Receiver 3 belongs to trace 3, whose header Build set to 3 * 100 cm.
  EXPECT_EQ(a.m_receivers[3].i_receiver, 300) << "the header words of the traces travel with the receivers";

  a.iGeometry = CMamArray::kTriangle10;
  // Angle is still 90 from the L shape; a distance between two receivers does not change with the
  // rotation.
  ASSERT_EQ(Build(a, 10), 1);
  // The inner triangle has a side of a quarter of the size.
  EXPECT_NEAR(a.m_receivers[6].DistanceTo(a.m_receivers[7]), 5.0f, 1e-4);
}

TEST_F(MamArrayTest, AFailedBuildKeepsTheLastGeometryAndTheSettings) {
  CMamArray a;
  a.iGeometry = CMamArray::kCca6;
  a.ArraySize = 30.0f;
  // With the centre in use the six receivers on the circle need a seventh trace.
  a.bCCAUseCenter = 1;
  ASSERT_EQ(Build(a, 7), 1);
  EXPECT_EQ(n, 7);
  EXPECT_FLOAT_EQ(a.m_receivers[6].f_x, 0.0f) << "the centre receiver comes last";
  // 7.5 is 15 * cos 60 degrees: the size 30 acts as a diameter and the receivers stand 60 degrees
  // apart.
  EXPECT_NEAR(a.m_receivers[1].f_x, 7.5f, 1e-5);
  const std::vector<CHeaderXY> before = a.m_receivers;
  const std::vector<float> spacings = a.m_spacings;
  // The new size would move the receivers and change the spacings and the stored value, so any
  // part of the failed build that leaked through would show below.
  a.ArraySize = 99.0f;
  EXPECT_EQ(Build(a, 6), 0) << "six traces are too few with the centre";
  EXPECT_TRUE(MessageShown("Error in micro-tremor array geometry !"));
  EXPECT_EQ(n, 6);
  EXPECT_EQ(a.m_spacings, spacings);
  EXPECT_FLOAT_EQ(a.m_receivers[1].f_x, before[1].f_x);
  float stored = 0.0f;
  CSettingsSection().GetFloat("ArraySize", stored);
  EXPECT_FLOAT_EQ(stored, 30.0f) << "a failed build writes no settings";
  EXPECT_EQ(CMamArray().ArraySize, 30.0f) << "a new array reads the settings of the last build";
}

TEST_F(MamArrayTest, LinearArraysSkipUnusedChannelsAndReverse) {
  CMamArray a;
  a.iGeometry = CMamArray::kLinearArray;
  a.SpacingForLinearArray = 10.0f;
  a.nLinearReceivers = 6;
  a.nTracesOfRecord = 6;
  // Channels in this list count from 0, so "2" drops the third trace, the one at 20 m.
  a.ParseUnusedChannels("2", UserReport());
  ASSERT_EQ(Build(a, 6), 1);
  ASSERT_EQ(n, 5);
  const float xs[] = {0, 10, 30, 40, 50};
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(a.m_receivers[i].f_x, xs[i]) << i;
  // The centre is the middle of the ends, (0 + 50) / 2 = 25; the mean of the five positions would
  // be 26.
  EXPECT_FLOAT_EQ(g_LinearArrayCenter, 25.0f);
  // Positions from the headers (cm) instead of channel * interval.
  a.bUseTraceHeaderDistanceInLinearArray = 1;
  ASSERT_EQ(Build(a, 6), 1);
  // Index 2 is channel 3, because channel 2 is skipped; its header holds 300 cm, which is 3 m.
  EXPECT_FLOAT_EQ(a.m_receivers[2].f_x, 3.0f);
  // Reversed cable: receiver i takes the coordinates of receiver n-1-i.
  a.bUseTraceHeaderDistanceInLinearArray = 0;
  a.Reverse = 1;
  ASSERT_EQ(Build(a, 6), 1);
  EXPECT_FLOAT_EQ(a.m_receivers[0].f_x, 50.0f);
  EXPECT_FLOAT_EQ(a.m_receivers[4].f_x, 0.0f);
  EXPECT_EQ(a.ReceiverChannels(4), (std::vector<int>{0, 1, 3, 4}));
  a.iStartChannel = 2;
  // Clears the mark that channel 2 still has from above; the expected list begins with that
  // channel.
  std::fill(a.m_use.begin(), a.m_use.end(), 1);
  a.ParseUnusedChannels("4", UserReport());
  EXPECT_EQ(a.ReceiverChannels(3), (std::vector<int>{2, 3, 5})) << "start 2, channel 4 unused";
}

TEST_F(MamArrayTest, SpacingsCloserThanATenthOfAMetreAreOne) {
  CMamArray a;
  a.iGeometry = CMamArray::kManualArray;
  a.nReceiver = 3;
  a.m_receivers.resize(3);
  a.m_receivers[1].f_x = 10.0f;
  a.m_receivers[2].f_x = -10.05f;
  // The three distances are 10, 10.05 and 20.05 m. 10.05 lies within 0.1 m of 10 and merges with
  // it, so with the spacing 0 three remain.
  ASSERT_EQ(Build(a, 3), 1);
  ASSERT_EQ(a.nSpacing, 3);
  EXPECT_FLOAT_EQ(a.m_spacings[1], 10.0f) << "the first distance inserted is kept";
  EXPECT_FLOAT_EQ(a.m_spacings[2], 20.05f);
}

TEST_F(MamArrayTest, ArrayFilesAndTheUnusedChannelList) {
  CMamArray a;
  testsupport::WriteFileBytes(home.Path("array.txt"), "0 0\n5.5 1\nunused channels\n1 3\n7 7\n");
  std::vector<CHeader> h(5);
  for (int i = 0; i < 5; ++i) h[i].i_channel = i + 1;
  EXPECT_EQ(a.ReadArrayFile(5, h.data(), home.Path("array.txt"), UserReport()), 2);
  EXPECT_EQ(a.nReceiver, 2);
  EXPECT_FLOAT_EQ(a.m_receivers[1].f_x, 5.5f);
  // Only two coordinates were read, yet the header words of all five traces are taken over.
  EXPECT_EQ(a.m_receivers[4].i_channel, 5);
  EXPECT_EQ(a.m_use[1], 0);
  EXPECT_EQ(a.m_use[3], 0);
  EXPECT_EQ(a.m_use[2], 1);
  EXPECT_EQ(a.nUnused, 2);
  EXPECT_TRUE(MessageShown("# of unuseful channels = 2 :  1  3 "));
  EXPECT_TRUE(MessageShown("Number of receiver location = 2 "));
  // A line without two numbers ends the list, said with the line and its
  // text; a missing file changes nothing.
  testsupport::WriteFileBytes(home.Path("short.txt"), "1 2\n3 4\n5 6x\n");
  // The reader says it into its report and shows nothing itself.
  CReadReport cut;
  // Drops the messages of the first file, so an empty list proves that the second read showed
  // nothing.
  scripted.ui.messages.clear();
  EXPECT_EQ(a.ReadArrayFile(5, h.data(), home.Path("short.txt"), cut), 2);
  EXPECT_TRUE(scripted.ui.messages.empty()) << scripted.ui.LastMessage();
  EXPECT_NE(cut.Text().find("Line 3 of short.txt"), std::string::npos) << cut.Text();
  cut.Show();
  EXPECT_TRUE(MessageShown("Line 3 of short.txt: \"6x\" is not a number a float holds. The receiver coordinates end "
                           "there: 2 are read."));
  // The 2 returned is the count left by short.txt.
  EXPECT_EQ(a.ReadArrayFile(5, h.data(), home.Path("none.txt"), UserReport()), 2);
  // What SaveArrayFile writes reads back.
  ASSERT_TRUE(CMamArray::SaveArrayFile(2, a.m_receivers.data(), home.Path("saved.txt")));
  CMamArray b;
  EXPECT_EQ(b.ReadArrayFile(2, h.data(), home.Path("saved.txt"), UserReport()), 2);
  EXPECT_FLOAT_EQ(b.m_receivers[0].f_x, 1.0f);
  EXPECT_FLOAT_EQ(b.m_receivers[1].f_y, 4.0f);
  // Indices outside the channel slots are read but not used; reading stops at a word.
  CMamArray c;
  // Four numbers are read up to the x, but only 5 and 6 fall inside the slots and count as unused.
  EXPECT_EQ(c.ParseUnusedChannels("5, -1 99999 6 x 8", UserReport()), 4);
  EXPECT_EQ(c.nUnused, 2);
  EXPECT_EQ(c.m_use[5], 0);
  EXPECT_EQ(c.m_use[6], 0);
  EXPECT_EQ(c.m_use[8], 1);
}

TEST_F(MamArrayTest, GpsPositionsBecomeRelativePlaneCoordinates) {
  CMamArray a;
  std::vector<CHeader> h(2);
  std::vector<CHeaderXY> p(2);
  p[0].f_latitude = 35.0f;
  p[0].f_longitude = 139.0f;
  p[1].f_latitude = 35.001f;
  p[1].f_longitude = 139.0f;
  EXPECT_EQ(a.SetGeometryFromGps(2, h.data(), p.data(), -1), 2);
  EXPECT_EQ(a.iGeometry, CMamArray::kManualArray);
  EXPECT_EQ(a.nReceiver, 2);
  EXPECT_FLOAT_EQ(a.m_receivers[0].f_x, 0.0f);
  // A float near 35 moves in steps of about 3.8e-6 degrees, roughly 0.4 m on the ground, hence the
  // wide tolerance.
  EXPECT_NEAR(a.m_receivers[1].f_x, 0.001 * 110952.0, 0.5);
  EXPECT_NEAR(p[0].f_x, 35.0 * 110952.0, 1.0) << "the absolute coordinates go back into the positions";
  // Zone 9 of the plane system: x is metres north (y turns a little with
  // the meridian convergence west of the zone's origin).
  a.SetGeometryFromGps(2, h.data(), p.data(), 9);
  EXPECT_NEAR(a.m_receivers[1].f_x, 110.9, 0.5);
  EXPECT_NEAR(a.m_receivers[1].f_y, 0.0, 1.5);
}
