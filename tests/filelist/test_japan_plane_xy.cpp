// Japanese plane rectangular coordinates against PROJ's transverse Mercator
// (reference values in tests/fixtures/japan_plane, made by its script).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

#include "core/geo/japan_plane_xy.h"

namespace {

// Checks the conversion from latitude and longitude to plane coordinates, where x is the northing
// and y the easting, both in metres. One test compares it with a file of reference points, and the
// others need no file: they use zone origins, a point due north of one, and zone numbers outside
// the table. The last test covers the packed degree-minute-second integers that the origin tests
// rely on.
constexpr double kDeg = std::numbers::pi / 180.0;

std::string ReferencePath() {
  return (std::filesystem::path(__FILE__).parent_path().parent_path() / "fixtures/japan_plane/reference.txt").string();
}

}  // namespace

TEST(JapanPlaneXY, AgreesWithProjWithinAMillimetreOverEveryZone) {
  std::ifstream in(ReferencePath());
  ASSERT_TRUE(in) << ReferencePath();
  int zone = 0, points = 0;
  double lat = 0, lon = 0, px = 0, py = 0;
  bool zonesSeen[kJapanPlaneZones] = {};
  while (in >> zone >> lat >> lon >> px >> py) {
    double x = 0, y = 0;
    ASSERT_TRUE(LatLongToJapanPlaneXY(lat * kDeg, lon * kDeg, zone, &x, &y));
    EXPECT_NEAR(x, px, 1e-3) << "zone " << zone << " at " << lat << " " << lon;
    EXPECT_NEAR(y, py, 1e-3) << "zone " << zone << " at " << lat << " " << lon;
    // The index is in range because the ASSERT above ends the test for a zone the conversion
    // refuses.
    zonesSeen[zone] = true;
    ++points;
  }
  // Reading stops at the first line that does not parse, so a cut or damaged file would otherwise
  // pass on few points.
  EXPECT_GE(points, 900);
  for (bool seen : zonesSeen) EXPECT_TRUE(seen);
}

TEST(JapanPlaneXY, ZoneOriginIsZeroAndNorthOfItHasNoEasting) {
  for (int zone = 0; zone < kJapanPlaneZones; ++zone) {
    // The origin as the table holds it, read back through the same digits.
    static const int lat[kJapanPlaneZones] = {35, 33, 33, 36, 33, 36, 36, 36, 36, 36,
                                              40, 44, 44, 44, 26, 26, 26, 26, 20, 26};
    // Packed as degrees, then two digits each for minutes, seconds and hundredths: 129300000 is
    // 129 degrees 30 minutes.
    static const int lon[kJapanPlaneZones] = {138000000, 129300000, 131000000, 132100000, 133300000,
                                              134200000, 136000000, 137100000, 138300000, 139500000,
                                              140500000, 140150000, 142150000, 144150000, 142000000,
                                              127300000, 124000000, 131000000, 136000000, 154000000};
    double x = 1, y = 1;
    ASSERT_TRUE(LatLongToJapanPlaneXY(DmsToRadians(lat[zone] * 1000000), DmsToRadians(lon[zone]), zone, &x, &y));
    EXPECT_NEAR(x, 0.0, 1e-9) << zone;
    EXPECT_NEAR(y, 0.0, 1e-9) << zone;
  }
  double x = 0, y = 1;
  // Zone 7 has its origin at 36 N, 137 degrees 10 minutes E, so this point lies one degree north
  // on the central meridian.
  ASSERT_TRUE(LatLongToJapanPlaneXY(37.0 * kDeg, DmsToRadians(137100000), 7, &x, &y));
  EXPECT_NEAR(y, 0.0, 1e-9);
  EXPECT_NEAR(x, 0.9999 * 111034.0, 100.0);  // one degree of meridian near 36.5 degrees
}

TEST(JapanPlaneXY, ZonesOutsideTheTableAreRefused) {
  for (int zone : {-1, 20, 1000, -2147483647}) {
    // Nonzero starts show that a refused call still sets both outputs to zero.
    double x = 5, y = 5;
    EXPECT_FALSE(LatLongToJapanPlaneXY(0.6, 2.4, zone, &x, &y));
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
  }
}

TEST(JapanPlaneXY, DmsDigits) {
  struct Case {
    int value;
    double degrees;
  } cases[] = {{36100000, 36.0 + 10.0 / 60.0},
               {-36100000, -(36.0 + 10.0 / 60.0)},
               {36100050, 36.0 + 10.0 / 60.0},  // hundredths do not count
               {137102030, 137.0 + 10.0 / 60.0 + 20.0 / 3600.0},
               {0, 0.0}};
  // Half a second of arc is about 2.4e-6 radians, so counting the hundredths in 36100050 would
  // fail this tolerance.
  for (const Case& c : cases) EXPECT_NEAR(DmsToRadians(c.value), c.degrees * kDeg, 1e-12) << c.value;
}
