#pragma once
// Japanese plane rectangular coordinates: a Gauss-Krueger projection on the
// Bessel ellipsoid about the origin of one of the numbered zones, scale
// factor 0.9999, no false origin. x is metres north and y metres east of the
// zone origin.

// An angle written as decimal digits ddd mm ss cc (degrees, minutes,
// seconds, hundredths of a second) in radians; the hundredths do not count.
// A negative value gives a negative angle.
double DmsToRadians(int value);

// Latitude and longitude in radians to x (north) and y (east) in metres in
// the given zone (0 to 19). Returns false, with x and y set to 0, for a zone
// outside the table.
bool LatLongToJapanPlaneXY(double latitude, double longitude, int zone, double* x, double* y);

// Number of zones in the table (0 .. kJapanPlaneZones - 1).
inline constexpr int kJapanPlaneZones = 20;
