// UTM on GRS80: the zone of a longitude, Simpson's rule, the meridian arc
// and the transverse Mercator series.
#include "core/geo/geo_tools.h"

#include <array>
#include <cmath>

namespace geo_tools_detail {

constexpr double kSemiMajorAxis = 6378137.0;
constexpr double kEccentricitySquared = 0.0066943800229;
constexpr double kSecondEccentricitySquared = 0.00673949677548;
constexpr double kArcFactor = 6335439.327083881;  // a (1 - e^2)
constexpr double kScaleFactor = 0.9996;
constexpr double kFalseEasting = 500000.0;
constexpr int kArcIntervals = 500;

// Cosine series of the integrand, f(x) = sum c[m] cos(2 m x). Its terms
// fall by about e^2 / 4 per order, so eight orders reach below the double
// rounding; they come from 32 samples over the period pi (exact to far
// below that, as the series is that short).
constexpr int kArcOrders = 9;
constexpr int kArcSamples = 32;

std::array<double, kArcOrders> ArcSeriesCoefficients() {
  std::array<double, kArcOrders> c{};
  const double pi = std::acos(-1.0);
  for (int j = 0; j < kArcSamples; ++j) {
    const double x = pi * j / kArcSamples;
    const double f = MeridianArcIntegrand(x);
    for (int m = 0; m < kArcOrders; ++m) c[static_cast<std::size_t>(m)] += f * std::cos(2.0 * m * x);
  }
  c[0] /= kArcSamples;
  for (int m = 1; m < kArcOrders; ++m) c[static_cast<std::size_t>(m)] *= 2.0 / kArcSamples;
  return c;
}

// sum_{k=0..n} cos(k theta), theta not a multiple of 2 pi.
double CosineRowSum(int n, double theta) {
  return 0.5 + std::sin((n + 0.5) * theta) / (2.0 * std::sin(0.5 * theta));
}

}  // namespace geo_tools_detail

double CMathTools::GetUtmZone(double longitude, int* zone) const {
  // Not a number counts as outside the range (it has no zone).
  if (!(longitude >= -180.0 && longitude <= 180.0)) {
    if (zone) *zone = 0;
    return -1.0;
  }
  const int z = static_cast<int>((longitude + 180.0) / 6.0 + 1.0);
  if (zone) *zone = z;
  return 6.0 * z - 183.0;
}

double MeridianArcIntegrand(double phi) {
  const double s = std::sin(phi);
  const double q = 1.0 - geo_tools_detail::kEccentricitySquared * s * s;
  return 1.0 / (q * std::sqrt(q));
}

double UtmMeridianArc(double phi) {
  namespace d = geo_tools_detail;
  static const std::array<double, d::kArcOrders> c = d::ArcSeriesCoefficients();
  const int n = d::kArcIntervals;
  const double h = phi / n;
  // Below this the rule's nodes coincide in floating point; the arc is
  // then phi times the integrand at the equator.
  if (std::fabs(phi) < 1e-150) return d::kArcFactor * phi * MeridianArcIntegrand(0.0);
  // Simpson's weights 1, 4, 2, 4, ..., 4, 1 over the nodes k h are
  // 4 (all nodes) - 2 (even nodes) - 1 (first) - 1 (last).
  double sum = c[0] * 3.0 * n;
  for (int m = 1; m < d::kArcOrders; ++m) {
    const double theta = 2.0 * m * h;
    const double all = d::CosineRowSum(n, theta);
    const double even = d::CosineRowSum(n / 2, 2.0 * theta);
    sum += c[static_cast<std::size_t>(m)] * (4.0 * all - 2.0 * even - 1.0 - std::cos(n * theta));
  }
  return d::kArcFactor * sum * h / 3.0;
}

int CGeoTools::LatLongToUtm(double latitude, double longitude, double latitude2, double longitude2, double* x,
                            double* y) const {
  namespace d = geo_tools_detail;
  (void)latitude2;
  int zone = 0;
  const double meridian = CMathTools().GetUtmZone(longitude2, &zone);
  const double lambda0 = meridian / 180.0 * kUtmPi;
  const double phi = latitude / 180.0 * kUtmPi;
  const double lambda = longitude / 180.0 * kUtmPi;

  const double S = UtmMeridianArc(phi);
  const double t = std::tan(phi);
  const double c = std::cos(phi);
  const double s = std::sin(phi);
  const double eta = std::sqrt(d::kSecondEccentricitySquared) * c;
  const double N = d::kSemiMajorAxis / std::sqrt(1.0 - d::kEccentricitySquared * s * s);
  const double dl = lambda - lambda0;

  const double t2 = t * t, t4 = t2 * t2, t6 = t4 * t2;
  const double eta2 = eta * eta, eta4 = eta2 * eta2;
  const double c3 = c * c * c, c5 = c3 * c * c, c7 = c5 * c * c;
  const double dl2 = dl * dl, dl3 = dl2 * dl, dl4 = dl3 * dl, dl5 = dl4 * dl, dl6 = dl5 * dl, dl7 = dl6 * dl,
               dl8 = dl7 * dl;

  const double northing = S + N * s * c * dl2 / 2.0 + N * s * c3 * (5.0 - t2 + 9.0 * eta2 + 4.0 * eta4) * dl4 / 24.0 +
                          N * s * c5 * (61.0 - 58.0 * t2 + t4 + 270.0 * eta2 - 330.0 * t2 * eta2) * dl6 / 720.0 +
                          N * s * c7 * (1385.0 - 3111.0 * t2 + 543.0 * t4 - t6) * dl8 / 40320.0;
  const double easting = N * c * dl + N * c3 * (1.0 - t2 + eta2) * dl3 / 6.0 +
                         N * c5 * (5.0 - 18.0 * t2 + t4 + 14.0 * eta2 - 58.0 * t2 * eta2) * dl5 / 120.0 +
                         N * c7 * (61.0 - 479.0 * t2 + 179.0 * t4 - t6) * dl7 / 5040.0;
  if (y) *y = d::kScaleFactor * northing;
  if (x) *x = d::kScaleFactor * easting + d::kFalseEasting;
  return zone;
}
