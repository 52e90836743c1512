#pragma once
// Rotation of horizontal components: a pair of traces turned by the
// least-squares polarization angle of its hodogram (or by a given angle),
// two pairs (the left and right hitting shots of one depth) turned by one
// common angle, and a plain rotation into separate output rows. Angles are
// in radians; the polarization angle lies in [0, pi).
class CHeader;

namespace downhole_rotation {
inline constexpr float kPi = 3.1415927f;
}

// Rotates x and y in place (and into outX and outY when given) by the
// angle of the least-squares line through the origin of y against x over
// the window (absolute ms), or by `angle` when useGivenAngle is set. Both
// headers get the shorter sample count. Returns the angle used.
float RotatePair(CHeader& hx, CHeader& hy, float* x, float* y, float* outX, float* outY, int useGivenAngle,
                 float angle, int useWindow, float windowStart, float windowEnd);
// Both pairs turned by one angle from the sums over both pairs. The depth
// index is the caller's bookkeeping.
float RotateTwoPairsCommonAngle(CHeader& hx1, CHeader& hy1, CHeader& hx2, CHeader& hy2, float* x1, float* y1,
                                float* x2, float* y2, float* outX1, float* outY1, float* outX2, float* outY2,
                                int useGivenAngle, float angle, int depthIndex, int useWindow, float windowStart,
                                float windowEnd);
// outX and outY: x and y turned by the angle; x and y stay as they are.
float RotateByAngle(CHeader& hx, CHeader& hy, const float* x, const float* y, float* outX, float* outY, float angle);
// The least-squares angle atan2(sum x y, sum x x) over samples [first, end)
// of the pair, in [0, pi).
float PolarizationAngle(const float* x, const float* y, int first, int end);
