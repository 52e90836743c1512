// Japanese plane rectangular coordinates (Gauss-Krueger series to the eighth
// power of the longitude difference, Bessel ellipsoid).
#include "core/geo/japan_plane_xy.h"

#include <cmath>
#include <cstdlib>

namespace japan_plane_xy_detail {

constexpr double kSemiMajor = 6377397.155;
constexpr double kSecondEccentricitySquared = 0.006719218798677;
// a (1 - e^2) of the ellipsoid, where e^2 = e'^2 / (1 + e'^2); kA to kF are the coefficients of
// phi, sin 2 phi, sin 4 phi and so on in the arc series below.
constexpr double kMeridianArcFactor = 6334832.0325206015;
constexpr double kA = 1.005037306048555;
constexpr double kB = 0.00252392462015;
constexpr double kC = 2.64094670775e-6;
constexpr double kD = 3.438887e-9;
constexpr double kE = 4.856625e-12;
constexpr double kF = 7e-15;
constexpr double kScale = 0.9999;
// Radians in one second of arc, pi / 648000.
constexpr double kArcSecond = 4.84813681109536e-6;

// Zone origins: latitude degrees, longitude degrees, longitude minutes.
// Zone 0 is the program's own origin; 1 to 19 are the official zones.
constexpr int kLatitudeDegrees[kJapanPlaneZones] = {35, 33, 33, 36, 33, 36, 36, 36, 36, 36,
                                                    40, 44, 44, 44, 26, 26, 26, 26, 20, 26};
// The three tables run in parallel by zone number: zone 9 has its origin at 36 degrees north, 139
// degrees 50 minutes east.
constexpr int kLongitudeDegrees[kJapanPlaneZones] = {138, 129, 131, 132, 133, 134, 136, 137, 138, 139,
                                                     140, 140, 142, 144, 142, 127, 124, 131, 136, 154};
constexpr int kLongitudeMinutes[kJapanPlaneZones] = {0, 30, 0, 10, 30, 20, 0, 10, 30, 50,
                                                     50, 15, 15, 15, 0, 30, 0, 0, 0, 0};

}  // namespace japan_plane_xy_detail

// Splits the digits from the right in steps of 100 and puts the sign back last. For 35301599, v is
// 353015.99, whole 353015, seconds 15 and degreesMinutes 3530, which gives 35 degrees 30 minutes
// 15 seconds.
double DmsToRadians(int value) {
  using namespace japan_plane_xy_detail;
  const double v = std::fabs(static_cast<double>(value)) / 100.0;
  const double whole = std::floor(v);
  const double seconds = std::fmod(whole, 100.0);
  const long long degreesMinutes = static_cast<long long>(std::floor((whole - seconds) / 100.0));
  const long long degrees = degreesMinutes / 100;
  const long long minutes = degreesMinutes % 100;
  const double radians = (static_cast<double>(degrees) * 3600.0 + static_cast<double>(minutes) * 60.0 + seconds) *
                         kArcSecond;
  return value < 0 ? -radians : radians;
}

bool LatLongToJapanPlaneXY(double latitude, double longitude, int zone, double* x, double* y) {
  using namespace japan_plane_xy_detail;
  // Must come before the tables are indexed with zone.
  if (zone < 0 || zone >= kJapanPlaneZones) {
    if (x) *x = 0.0;
    if (y) *y = 0.0;
    return false;
  }
  // Degrees times 1000000 and minutes times 10000 form the ddd mm ss cc digits that DmsToRadians
  // takes: zone 1 gives 129300000, or 129 degrees 30 minutes.
  const double phi0 = DmsToRadians(kLatitudeDegrees[zone] * 1000000);
  const double lambda0 = DmsToRadians(kLongitudeDegrees[zone] * 1000000 + kLongitudeMinutes[zone] * 10000);

  // The polar radius of curvature; dividing it by sqrt(1 + eta2) gives n, the radius of curvature
  // in the prime vertical at phi.
  const double c = std::sqrt(1.0 + kSecondEccentricitySquared) * kSemiMajor;
  const double phi = latitude;
  const double cp = std::cos(phi);
  const double eta2 = kSecondEccentricitySquared * cp * cp;
  const double eta4 = eta2 * eta2;
  const double n = c / std::sqrt(1.0 + eta2);
  const double t = std::tan(phi);
  const double t2 = t * t;
  const double t4 = t2 * t2;
  const double t6 = t4 * t2;
  const double dl = longitude - lambda0;

  // Meridian arc from the origin's latitude to phi, taken as the difference of the series at both
  // ends: 0 at phi0 and negative south of it.
  const double s =
      kMeridianArcFactor *
      (kA * (phi - phi0) - kB * (std::sin(2.0 * phi) - std::sin(2.0 * phi0)) +
       kC * (std::sin(4.0 * phi) - std::sin(4.0 * phi0)) - kD * (std::sin(6.0 * phi) - std::sin(6.0 * phi0)) +
       kE * (std::sin(8.0 * phi) - std::sin(8.0 * phi0)) - kF * (std::sin(10.0 * phi) - std::sin(10.0 * phi0)));

  const double cp2 = cp * cp, cp3 = cp2 * cp, cp4 = cp2 * cp2, cp5 = cp4 * cp, cp6 = cp4 * cp2, cp7 = cp6 * cp,
               cp8 = cp4 * cp4;
  const double dl2 = dl * dl, dl3 = dl2 * dl, dl4 = dl2 * dl2, dl5 = dl4 * dl, dl6 = dl4 * dl2, dl7 = dl6 * dl,
               dl8 = dl4 * dl4;

  // Northing holds even powers of dl and easting odd ones, so points equally far east and west of
  // the central meridian share x and have opposite y. On the meridian itself north is just s and
  // east is 0.
  const double north = s + n * t * cp2 * dl2 / 2.0 +
                       n * t * cp4 * (5.0 - t2 + 9.0 * eta2 + 4.0 * eta4) * dl4 / 24.0 +
                       n * t * cp6 * (61.0 - 58.0 * t2 + t4 + 270.0 * eta2 - 330.0 * t2 * eta2) * dl6 / 720.0 +
                       n * t * cp8 * (1385.0 - 3111.0 * t2 + 543.0 * t4 - t6) * dl8 / 40320.0;
  const double east = n * cp * dl + n * cp3 * (1.0 - t2 + eta2) * dl3 / 6.0 +
                      n * cp5 * (5.0 - 18.0 * t2 + t4 + 14.0 * eta2 - 58.0 * t2 * eta2) * dl5 / 120.0 +
                      n * cp7 * (61.0 - 479.0 * t2 + 179.0 * t4 - t6) * dl7 / 5040.0;
  // x takes the northing here, the reverse of CGeoTools::LatLongToUtm, where x is the easting.
  if (x) *x = kScale * north;
  if (y) *y = kScale * east;
  return true;
}
