#pragma once
// UTM coordinates on the GRS80 ellipsoid: a transverse Mercator projection
// in six-degree zones (scale factor 0.9996, false easting 500000 m, no false
// northing, so southern latitudes give negative northings). Every
// conversion of latitude and longitude to metric map coordinates (GPS
// points, the file group's track, the recorder geometry) goes through
// CGeoTools::LatLongToUtm. Callers build the two tools on the stack.
//
// The method is the classic one: the meridian arc by Simpson's rule over
// 500 intervals and the transverse Mercator series to the eighth power of
// the longitude difference. The series leaves out the higher powers of the
// ellipsoid's second eccentricity in its fifth-order terms; against an exact
// transverse Mercator it agrees to 0.6 micrometres within 1.5 degrees of
// the central meridian and to 16 micrometres at the zone edges.

// The value of pi in every degree-to-radian conversion of the UTM
// conversion (not the full double precision).
inline constexpr double kUtmPi = 3.14159265359;

class CMathTools {
 public:
  virtual ~CMathTools() = default;
  // The UTM zone of a longitude (degrees) and the zone's central meridian
  // (degrees): zone = trunc((longitude + 180) / 6 + 1), meridian = 6 zone -
  // 183. A longitude above 180 or below -180 (or not a number) gives zone 0
  // and -1; exactly 180 gives zone 61.
  double GetUtmZone(double longitude, int* zone) const;
};

// 1 / (1 - e^2 sin^2 phi)^1.5 of GRS80, phi in radians: the meridian arc's
// integrand (the arc is a (1 - e^2) times its integral from 0).
double MeridianArcIntegrand(double phi);

class CGeoTools {
 public:
  virtual ~CGeoTools() = default;
  // Easting *x and northing *y (metres) of a latitude and longitude
  // (degrees); returns the zone. Callers pass the pair twice: the second
  // longitude chooses the zone, the second latitude is not used. A zone
  // below 1 (a longitude outside -180 to 180) leaves coordinates without
  // meaning: such a position has no map coordinates.
  int LatLongToUtm(double latitude, double longitude, double latitude2, double longitude2, double* x,
                   double* y) const;
};

// The meridian arc (metres) from the equator to latitude phi (radians):
// a (1 - e^2) times Simpson's rule of MeridianArcIntegrand over [0, phi]
// with 500 intervals. The rule's sum is evaluated in closed form (the
// integrand's cosine series summed over the rule's nodes), so it costs a
// few dozen operations instead of 751 integrand values; it equals the
// node-by-node sum to the rounding of that sum.
double UtmMeridianArc(double phi);
