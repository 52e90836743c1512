// GPS points, their log line and the bounded point list.
#include "core/geo/gps_point.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "core/geo/geo_tools.h"
#include "platform/files/safe_file.h"
#include "platform/text.h"

CGpsPoint::CGpsPoint(double lat, double lon, double alt) : latitude(lat), longitude(lon), altitude(alt) {
  UpdateUtmXY();
}

int CGpsPoint::UpdateUtmXY() {
  zone = CGeoTools().LatLongToUtm(latitude, longitude, latitude, longitude, &x, &y);
  return zone;
}

void CGpsPoint::Clear() {
  text.clear();
  milliseconds = 0;
}

bool CGpsPoint::HasPosition() const { return zone >= 1 && std::fabs(latitude) <= 90.0; }

std::string CGpsPoint::LogLine() const {
  std::tm local{};
  const std::time_t t = static_cast<std::time_t>(time);
  int hour = -1, minute = -1, second = -1, month = 0, day = 0, year = 0;
  if (localtime_r(&t, &local)) {
    hour = local.tm_hour;
    minute = local.tm_min;
    second = local.tm_sec;
    month = local.tm_mon + 1;
    day = local.tm_mday;
    year = local.tm_year + 1900;
  }
  return platform::Format("21 %s ", text.c_str()) +
         platform::Format(" %.2d:%.2d:%.2d.%.2d", hour, minute, second, milliseconds / 10) +
         platform::Format(" %.2d/%.2d/%.2d", month, day, year - 2000) + "\n";
}

int CGpsPoint::AppendLogLine(const std::string& path) const {
  return platform::AppendToFile(path, LogLine()) ? 1 : 0;
}

int CGpsPointList::AddPoint(const CGpsPoint& point) {
  m_points.push_back(point);
  while (static_cast<int>(m_points.size()) > m_nMaximum && !m_points.empty()) m_points.pop_front();
  return GetCount();
}

CGpsPoint CGpsPointList::GetPoint(int i) const {
  if (i < 0 || i >= GetCount()) return CGpsPoint();
  return m_points[static_cast<std::size_t>(i)];
}
