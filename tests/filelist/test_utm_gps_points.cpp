// UTM coordinates on GRS80 against PROJ (reference values in
// tests/fixtures/utm, made by its script), the UTM zones, the meridian arc,
// and the GPS point with its log line and bounded list.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "core/geo/geo_tools.h"
#include "core/geo/gps_point.h"

namespace {

std::string UtmReferencePath() {
  return (std::filesystem::path(__FILE__).parent_path().parent_path() / "fixtures/utm/reference.txt").string();
}

double UtmSquare(double x) { return x * x; }

// The meridian arc's definition, summed directly: composite Simpson's rule
// with h = (to - from) / n over (n - 1) / 2 + 1 pairs of intervals from
// `from` (an odd n takes one interval beyond `to`); 0 for n below 1.
double Simpson(double from, double to, int n, double (*f)(double)) {
  if (n < 1 || !f) return 0.0;
  const double h = (to - from) / n;
  double sum = 0.0;
  double x = from;
  for (int pair = 0; pair < (n - 1) / 2 + 1; ++pair) {
    sum += f(x) + 4.0 * f(x + h) + f(x + 2.0 * h);
    x += 2.0 * h;
  }
  return sum * h / 3.0;
}

}  // namespace

TEST(UtmCoordinates, AgreeWithProjOverEveryZoneAndBothHemispheres) {
  std::ifstream in(UtmReferencePath());
  ASSERT_TRUE(in) << UtmReferencePath();
  int zone = 0, points = 0;
  double lat = 0, lon = 0, px = 0, py = 0;
  bool zonesSeen[61] = {};
  bool south = false, north = false;
  while (in >> zone >> lat >> lon >> px >> py) {
    double x = 0, y = 0;
    ASSERT_EQ(CGeoTools().LatLongToUtm(lat, lon, lat, lon, &x, &y), zone) << lat << " " << lon;
    // The series to the eighth power of the longitude difference holds to a
    // micrometre within 1.5 degrees of the central meridian; towards the
    // zone edges the terms it leaves out (fourth powers of the second
    // eccentricity in the fifth-order terms) reach 16 micrometres.
    const double dl = std::fabs(lon - (6.0 * zone - 183.0));
    const double tolerance = dl <= 1.5 ? 1e-6 : 20e-6;
    EXPECT_NEAR(x, px, tolerance) << "zone " << zone << " at " << lat << " " << lon;
    EXPECT_NEAR(y, py, tolerance) << "zone " << zone << " at " << lat << " " << lon;
    zonesSeen[zone] = true;
    (lat < 0 ? south : north) = true;
    ++points;
  }
  EXPECT_EQ(points, 60 * 6 * 7);
  for (int z = 1; z <= 60; ++z) EXPECT_TRUE(zonesSeen[z]) << z;
  EXPECT_TRUE(south && north);
}

TEST(UtmCoordinates, ZonesAndCentralMeridians) {
  struct Case {
    double longitude;
    int zone;
    double meridian;
  } cases[] = {{3.0, 31, 3.0},      {139.5, 54, 141.0},   {-0.5, 30, -3.0},     {-180.0, 1, -177.0},
               {180.0, 61, 183.0},  {180.0001, 0, -1.0},  {-180.0001, 0, -1.0}, {200.0, 0, -1.0},
               {std::numeric_limits<double>::quiet_NaN(), 0, -1.0}};
  for (const Case& c : cases) {
    int zone = -5;
    EXPECT_EQ(CMathTools().GetUtmZone(c.longitude, &zone), c.meridian) << c.longitude;
    EXPECT_EQ(zone, c.zone) << c.longitude;
  }
  double x = 1, y = 1;
  EXPECT_EQ(CGeoTools().LatLongToUtm(0.0, 3.0, 0.0, 3.0, &x, &y), 31);
  EXPECT_NEAR(x, 500000.0, 1e-9);
  EXPECT_NEAR(y, 0.0, 1e-9);
  // The second longitude chooses the zone; the second latitude is not used.
  double x2 = 0, y2 = 0;
  EXPECT_EQ(CGeoTools().LatLongToUtm(35.0, 140.9, -70.0, 141.1, &x2, &y2), 54);
  CGeoTools().LatLongToUtm(35.0, 140.9, 35.0, 140.9, &x, &y);
  EXPECT_EQ(x2, x);
  EXPECT_EQ(y2, y);
}

TEST(UtmCoordinates, MeridianArcIsSimpsonsRuleOfTheIntegrand) {
  for (int i = -30; i <= 30; ++i) {
    const double phi = i * 0.0523;
    const double direct = 6335439.327083881 * Simpson(0.0, phi, 500, MeridianArcIntegrand);
    EXPECT_NEAR(UtmMeridianArc(phi), direct, 5e-8) << phi;
  }
  for (double phi : {1e-12, 1e-200, 0.0, -1e-7}) {
    const double direct = 6335439.327083881 * Simpson(0.0, phi, 500, MeridianArcIntegrand);
    EXPECT_NEAR(UtmMeridianArc(phi), direct, 1e-12 + 1e-12 * std::fabs(direct)) << phi;
  }
  // One degree of meridian near 45 degrees is about 111.13 km.
  EXPECT_NEAR(UtmMeridianArc(45.5 / 180.0 * kUtmPi) - UtmMeridianArc(44.5 / 180.0 * kUtmPi), 111132.0, 2.0);
}

TEST(UtmCoordinates, TheReferenceSumCountsPairsOfIntervals) {
  // Exact for cubics over whole pairs.
  EXPECT_NEAR(Simpson(0.0, 2.0, 4, [](double x) { return x * x * x; }), 4.0, 1e-12);
  // An odd n takes one interval beyond the upper limit: n = 3 over [0, 3]
  // integrates [0, 4].
  EXPECT_NEAR(Simpson(0.0, 3.0, 3, [](double x) { return UtmSquare(x); }), 64.0 / 3.0, 1e-12);
  EXPECT_EQ(Simpson(0.0, 1.0, 0, [](double x) { return x; }), 0.0);
  EXPECT_EQ(Simpson(0.0, 1.0, -3, [](double x) { return x; }), 0.0);
}

TEST(GpsPoints, ConstructorComputesTheUtmCoordinatesAndAnOutOfRangeLongitudeHasNone) {
  const CGpsPoint p(35.25, 139.5, 12.0);
  EXPECT_EQ(p.zone, 54);
  double x = 0, y = 0;
  CGeoTools().LatLongToUtm(35.25, 139.5, 35.25, 139.5, &x, &y);
  EXPECT_EQ(p.x, x);
  EXPECT_EQ(p.y, y);
  EXPECT_TRUE(p.text.empty());
  EXPECT_EQ(p.time, 0);
  EXPECT_TRUE(p.HasPosition());

  CGpsPoint q;
  q.longitude = 200.0;
  EXPECT_EQ(q.UpdateUtmXY(), 0);
  EXPECT_EQ(q.zone, 0);
  EXPECT_FALSE(q.HasPosition());
  // What a file without GPS information holds.
  EXPECT_FALSE(CGpsPoint(-1000.0, -1000.0, 0.0).HasPosition());
  EXPECT_FALSE(CGpsPoint(95.0, 10.0, 0.0).HasPosition());
}


TEST(GpsPoints, TheListKeepsTheNewestPointsUpToItsMaximum) {
  CGpsPointList list;
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.Maximum(), 200);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(list.AddPoint(CGpsPoint(i * 0.1, 10.0, 0.0)), i + 1);
  EXPECT_EQ(list.AddPoint(CGpsPoint(20.0, 10.0, 0.0)), 200);
  EXPECT_EQ(list.GetCount(), 200);
  EXPECT_EQ(list.GetPoint(0).latitude, 0.1);  // the former second point
  EXPECT_EQ(list.GetPoint(199).latitude, 20.0);
  // Outside the list: an empty point.
  EXPECT_EQ(list.GetPoint(200).zone, 0);
  EXPECT_EQ(list.GetPoint(-1).latitude, 0.0);
  // A point is a copy: changing the original does not change the list.
  CGpsPoint p(1.0, 2.0, 3.0);
  p.text = "a";
  CGpsPointList small(2);
  small.AddPoint(p);
  p.text = "b";
  EXPECT_EQ(small.GetPoint(0).text, "a");
}
