#pragma once
// The reflectors of the zero-offset test sections (x along the line and
// depth downwards, in metres): four dipping straight segments, and a curved
// reflector with a buried focus.

// Dipping segments 1..4: depth = 40 + 2x (x 0..75), 20 + x (75..150),
// 40 + 0.5x (150..225) and 40 (from 225 on). Twice the distance from the
// surface point x to the nearest point of the segment (the foot of the
// perpendicular, moved to the nearer end when it falls outside).
double DippingSegmentTwoWayPath(int segment, double x);
// The depth, below x, of the segment whose x range holds x.
double DippingReflectorDepth(double x);

// The curved reflector lies at depth 2 P(k) below x = k for k = 0..300;
// P is piecewise linear through its knots.
inline constexpr int kCurvedReflectorLast = 300;
double CurvedReflectorProfile(int k);
// The distances from the surface point x to the reflector points at which
// the distance to x is stationary along the reflector (each a branch of the
// zero-offset section), scanning k upwards; at most maxCount of them.
// Returns how many were found.
int CurvedReflectorStationaryDistances(double x, double* distances, int maxCount);
