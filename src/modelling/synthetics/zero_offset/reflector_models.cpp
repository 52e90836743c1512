/*
 * Gives the geometry that the zero-offset sections turn into arrival times. For the dipping model
 * it projects a surface point onto a straight segment, or reads the depth straight below the
 * point. For the curved model it interpolates a knot table and scans the distances to the
 * reflector for turning points. The functions keep no state; lengths are in metres.
 */
#include "modelling/synthetics/zero_offset/reflector_models.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace reflector_models_detail {

struct CSegment {
  double x0, z0, x1, z1;
  bool open;  // no upper end
};

constexpr CSegment kSegments[4] = {{0.0, 40.0, 75.0, 190.0, false},
                                   {75.0, 95.0, 150.0, 170.0, false},
                                   {150.0, 115.0, 225.0, 152.5, false},
                                   {225.0, 40.0, 226.0, 40.0, true}};

struct CKnot {
  int k;
  double p;
};

// Knots must rise strictly in k, because the interpolation divides by the difference between
// neighbours.
constexpr CKnot kProfile[] = {{0, 45.0},    {8, 41.0},    {9, 40.6},    {10, 40.3},   {11, 40.1},   {12, 40.0},
                              {49, 40.0},   {50, 40.1},   {51, 40.3},   {52, 40.6},   {53, 41.0},   {107, 68.0},
                              {108, 68.4},  {109, 68.7},  {110, 68.9},  {114, 69.3},  {116, 69.3},  {120, 68.9},
                              {121, 68.7},  {122, 68.4},  {123, 68.0},  {219, 20.0},  {220, 19.6},  {221, 19.3},
                              {222, 19.1},  {223, 19.0},  {224, 19.1},  {225, 19.3},  {226, 19.6},  {227, 20.0},
                              {300, 56.5}};

}  // namespace reflector_models_detail

double DippingSegmentTwoWayPath(int segment, double x) {
  using reflector_models_detail::kSegments;
  if (segment < 1 || segment > 4) return 0.0;
  const auto& s = kSegments[segment - 1];
  const double ux = s.x1 - s.x0, uz = s.z1 - s.z0;
  // Projects (x, 0) onto the segment's line. For segment 1 and x = 100, t = (7500 - 6000) / 28125
  // = 0.053, so the foot is (4, 48) and the two-way path about 214.7 m.
  double t = ((x - s.x0) * ux + (0.0 - s.z0) * uz) / (ux * ux + uz * uz);
  t = s.open ? std::max(t, 0.0) : std::clamp(t, 0.0, 1.0);
  const double fx = s.x0 + t * ux, fz = s.z0 + t * uz;
  return 2.0 * std::sqrt((x - fx) * (x - fx) + fz * fz);
}

double DippingReflectorDepth(double x) {
  if (x < 75.0) return 40.0 + 2.0 * x;
  if (x < 150.0) return 20.0 + x;
  if (x < 225.0) return 40.0 + 0.5 * x;
  return 40.0;
}

double CurvedReflectorProfile(int k) {
  using reflector_models_detail::kProfile;
  k = std::clamp(k, 0, kCurvedReflectorLast);
  for (std::size_t i = 1; i < std::size(kProfile); ++i) {
    if (k <= kProfile[i].k) {
      const auto& a = kProfile[i - 1];
      const auto& b = kProfile[i];
      // For k = 80 the knots 53 and 107 give 41 + 27 * 27 / 54 = 54.5, a depth of 109 m.
      return a.p + (b.p - a.p) * static_cast<double>(k - a.k) / static_cast<double>(b.k - a.k);
    }
  }
  return kProfile[std::size(kProfile) - 1].p;
}

int CurvedReflectorStationaryDistances(double x, double* distances, int maxCount) {
  auto distance = [x](int k) {
    const double depth = 2.0 * CurvedReflectorProfile(k);
    return std::sqrt(depth * depth + (x - k) * (x - k));
  };
  int found = 0;
  int sign = 1;  // the sign before k = 1
  double previous = distance(0);
  for (int k = 1; k <= kCurvedReflectorLast && found < maxCount; ++k) {
    const double r = distance(k);
    const int s = r - previous >= 0.0 ? 1 : -1;
    // A change of sign means the previous point was a minimum or maximum. For x = 30 the distance
    // falls to 80 at k = 30 and rises at 31, so 80 is stored. The test on k - 1 keeps the end
    // point k = 0 from counting as a turn.
    if (s != sign && k - 1 > 0) distances[found++] = previous;
    sign = s;
    previous = r;
  }
  return found;
}
