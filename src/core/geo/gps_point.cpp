// GPS points and the bounded point list.
#include "core/geo/gps_point.h"

#include <cmath>

#include "core/geo/geo_tools.h"

CGpsPoint::CGpsPoint(double lat, double lon, double alt) : latitude(lat), longitude(lon), altitude(alt) {
  UpdateUtmXY();
}

int CGpsPoint::UpdateUtmXY() {
  zone = CGeoTools().LatLongToUtm(latitude, longitude, latitude, longitude, &x, &y);
  return zone;
}

// The zone comes from the longitude alone, so the latitude needs its own test: latitude -1000 with
// longitude 0 still gets zone 31.
bool CGpsPoint::HasPosition() const { return zone >= 1 && std::fabs(latitude) <= 90.0; }

int CGpsPointList::AddPoint(const CGpsPoint& point) {
  // Appended before trimming, so a maximum of 0 or less leaves the list empty and returns 0.
  m_points.push_back(point);
  while (static_cast<int>(m_points.size()) > m_nMaximum && !m_points.empty()) m_points.pop_front();
  return GetCount();
}

CGpsPoint CGpsPointList::GetPoint(int i) const {
  if (i < 0 || i >= GetCount()) return CGpsPoint();
  return m_points[static_cast<std::size_t>(i)];
}
