/*
 * Turns pairs of horizontal traces by an angle that is either given or worked out from the
 * samples. Each rotation first cuts both headers of a pair to a common length; without a given
 * angle it then sums products over the window and takes the angle from the sums. The window limits
 * only the samples that decide the angle: the turn itself runs over the whole common length.
 */
#include "downhole/rotation.h"

#include <algorithm>
#include <cmath>

#include "core/header.h"

namespace rotation_detail {

// Sample range [first, end) of a window of absolute times (ms); the whole
// record [0, n) without it.
void WindowRange(const CHeader& h, int n, int useWindow, float start, float end, int& first, int& last) {
  first = 0;
  last = n;
  if (!useWindow) return;
  const double dt = h.f_sampling / 1000.0;
  if (!(dt > 0.0)) return;
  first = static_cast<int>(std::clamp(std::trunc(start / dt), 0.0, static_cast<double>(n)));
  // An end before time zero gives -1 and so an empty window. The sums then stay 0 and AngleOf
  // returns 0, which leaves the pair unturned.
  last = static_cast<int>(std::clamp(std::trunc(end / dt), -1.0, static_cast<double>(n)));
}

// Adds to xy and xx without clearing them, which lets two pairs share one angle; the caller must
// start them at 0.
void Sums(const float* x, const float* y, int first, int end, long double& xy, long double& xx) {
  for (int k = std::max(first, 0); k < end; ++k) {
    xy += static_cast<long double>(x[k]) * y[k];
    xx += static_cast<long double>(x[k]) * x[k];
  }
}

float AngleOf(long double xy, long double xx) {
  float t = static_cast<float>(std::atan2(static_cast<double>(xy), static_cast<double>(xx)));
  // atan2 gives -pi/2 to pi/2 here because xx is not negative. Adding pi keeps the same line but a
  // positive angle: xy = -1 and xx = 1 give -0.785, returned as 2.356.
  if (t < 0.0f) t += downhole_rotation::kPi;
  return t;
}

// x' = cos t x + sin t y, y' = -sin t x + cos t y (c = cos(-t), s = sin(-t)).
void Turn(float* x, float* y, float* outX, float* outY, int n, float theta, bool inPlace) {
  const float c = static_cast<float>(std::cos(-static_cast<double>(theta)));
  const float s = static_cast<float>(std::sin(-static_cast<double>(theta)));
  for (int k = 0; k < n; ++k) {
    // Both results are computed before either is stored, because b still needs the old x[k]. At 90
    // degrees the sample (1, 2) becomes (2, -1).
    const float a = c * x[k] - s * y[k];
    const float b = s * x[k] + c * y[k];
    if (inPlace) x[k] = a, y[k] = b;
    if (outX) outX[k] = a;
    if (outY) outY[k] = b;
  }
}

int PairLength(CHeader& hx, CHeader& hy) {
  const int n = std::max(std::min(hx.i_samples, hy.i_samples), 0);
  // The shorter length is written back to both headers, so the caller's sample counts change: 2000
  // and 1500 both become 1500.
  hx.i_samples = hy.i_samples = n;
  return n;
}

}  // namespace rotation_detail

float PolarizationAngle(const float* x, const float* y, int first, int end) {
  long double xy = 0.0L, xx = 0.0L;
  rotation_detail::Sums(x, y, first, end, xy, xx);
  return rotation_detail::AngleOf(xy, xx);
}

float RotatePair(CHeader& hx, CHeader& hy, float* x, float* y, float* outX, float* outY, int useGivenAngle,
                 float angle, int useWindow, float windowStart, float windowEnd) {
  namespace d = rotation_detail;
  const int n = d::PairLength(hx, hy);
  float theta = angle;
  if (!useGivenAngle) {
    int first = 0, end = n;
    d::WindowRange(hx, n, useWindow, windowStart, windowEnd, first, end);
    theta = PolarizationAngle(x, y, first, end);
  }
  d::Turn(x, y, outX, outY, n, theta, true);
  return theta;
}

float RotateTwoPairsCommonAngle(CHeader& hx1, CHeader& hy1, CHeader& hx2, CHeader& hy2, float* x1, float* y1,
                                float* x2, float* y2, float* outX1, float* outY1, float* outX2, float* outY2,
                                int useGivenAngle, float angle, int depthIndex, int useWindow, float windowStart,
                                float windowEnd) {
  namespace d = rotation_detail;
  (void)depthIndex;
  const int l1 = d::PairLength(hx1, hy1);
  const int l2 = d::PairLength(hx2, hy2);
  float theta = angle;
  if (!useGivenAngle) {
    int first1 = 0, end1 = l1, first2 = 0, end2 = l2;
    if (useWindow) {
      // One window for both pairs, bounded by the second pair's length
      // (and never read past the first pair's own).
      int first = 0, end = l2;
      d::WindowRange(hx1, l2, useWindow, windowStart, windowEnd, first, end);
      first1 = first2 = first;
      end2 = end;
      end1 = std::min(end, l1);
    }
    long double xy = 0.0L, xx = 0.0L;
    d::Sums(x1, y1, first1, end1, xy, xx);
    d::Sums(x2, y2, first2, end2, xy, xx);
    theta = d::AngleOf(xy, xx);
  }
  d::Turn(x1, y1, outX1, outY1, l1, theta, true);
  d::Turn(x2, y2, outX2, outY2, l2, theta, true);
  return theta;
}

float RotateByAngle(CHeader& hx, CHeader& hy, const float* x, const float* y, float* outX, float* outY, float angle) {
  namespace d = rotation_detail;
  const int n = d::PairLength(hx, hy);
  // The cast is only there to fit Turn's signature: with inPlace false, Turn does not write
  // through x and y.
  d::Turn(const_cast<float*>(x), const_cast<float*>(y), outX, outY, n, angle, false);
  return angle;
}
