#pragma once
// A GPS position as it travels through the program: latitude, longitude
// and altitude with the UTM coordinates computed from them, the sentence
// it came from and its reception time. The serial GPS reader makes one of
// every position sentence, the document keeps the newest fix as one, and
// the file group keeps one per file for its track, map and KML.
#include <cstdint>
#include <deque>
#include <string>

class CGpsPoint {
 public:
  CGpsPoint() = default;
  // Sets the position (text empty, time 0) and computes x, y and zone.
  CGpsPoint(double latitude, double longitude, double altitude);

  // x, y and zone from latitude and longitude (CGeoTools::LatLongToUtm);
  // returns the zone (0: no map coordinates).
  int UpdateUtmXY();
  // True when the point is a position on the earth: a UTM zone and a
  // latitude within -90 to 90 (a file without GPS information holds -1000).
  bool HasPosition() const;

  double latitude = 0.0;   // degrees, north positive
  double longitude = 0.0;  // degrees, east positive
  double altitude = 0.0;   // metres
  double x = 0.0;          // UTM easting, m
  double y = 0.0;          // UTM northing, m
  std::string text;        // the received sentence, or empty
  int zone = 0;            // UTM zone; 0 for a longitude outside -180 to 180
  std::int64_t time = 0;   // reception time, seconds since 1970
  int milliseconds = 0;
};

// The bounded, oldest-first list of points (the serial reader keeps the
// last 200 it parsed).
class CGpsPointList {
 public:
  explicit CGpsPointList(int maximum = 200) : m_nMaximum(maximum) {}
  // Appends a copy; when the list then holds more than its maximum, the
  // oldest point goes. Returns the number of points.
  int AddPoint(const CGpsPoint& point);
  int GetCount() const { return static_cast<int>(m_points.size()); }
  // A copy of point i (0 the oldest); an empty point for i outside the list.
  CGpsPoint GetPoint(int i) const;
  int Maximum() const { return m_nMaximum; }

 private:
  std::deque<CGpsPoint> m_points;
  int m_nMaximum;
};
