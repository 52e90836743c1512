// The current microtremor array from its settings (see the header): the
// fixed shapes and the linear array.
#include "surfacewave/mam_array_services.h"

#include <cmath>

#include "app/globals.h"
#include "app/settings_section.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace mam_array_services_detail {

// iGeometry picks the case in ShapePoints, and the other fields matter to some cases only.
// ArraySize is the side of the triangles, the arm length of the L shapes and the diameter of the
// outer circle. Angle, in degrees, opens the L shapes; nReceiver and SpacingForLinearArray belong
// to case 14, bCCAUseCenter to cases 12 and 13.
struct CArraySettings {
  int iGeometry = 2;
  float ArraySize = 20.0f;
  float Angle = 90.0f;
  int nReceiver = 0;
  float SpacingForLinearArray = 10.0f;
  int bCCAUseCenter = 0;
};

CArraySettings ReadArraySettings() {
  CArraySettings a;
  CSettingsSection settings;
  settings.GetInt("iGeometry", a.iGeometry);
  settings.GetFloat("ArraySize", a.ArraySize);
  settings.GetFloat("Angle", a.Angle);
  settings.GetInt("nReceiver", a.nReceiver);
  settings.GetFloat("SpacingForLinearArray", a.SpacingForLinearArray);
  settings.GetInt("bCCAUseCenter", a.bCCAUseCenter);
  return a;
}

struct CPoint {
  double x, y;
};

// Points on a circle of radius r from angle 0 in steps of stepDegrees.
void AddCircle(std::vector<CPoint>& p, int count, double r, double stepDegrees) {
  const double pi = static_cast<double>(3.1415927f);
  for (int i = 0; i < count; ++i) {
    // Three points with r = 10 and 120 degree steps give (10, 0), (-5, 8.66) and (-5, -8.66).
    const double phi = i * stepDegrees * pi / 180.0;
    p.push_back({r * std::cos(phi), r * std::sin(phi)});
  }
}

// The receivers of the shape; empty when its coordinates do not come from
// the shape alone.
std::vector<CPoint> ShapePoints(const CArraySettings& a, int maxTraces) {
  const double s = a.ArraySize;
  const double pi = static_cast<double>(3.1415927f);
  const double cos30 = std::cos(static_cast<double>(0.5235988f)), tan30 = std::tan(static_cast<double>(0.5235988f));
  std::vector<CPoint> p;
  switch (a.iGeometry) {
    // Corners of an equilateral triangle, then its centre: size 20 gives (0, 0), (20, 0), (10,
    // 17.32) and (10, 5.77).
    case 0: p = {{0, 0}, {s, 0}, {s / 2, s * cos30}, {s / 2, s / 2 * tan30}}; break;
    case 1:
    case 2:
      p = {{0, 0}, {s / 2, 0}, {s, 0}, {3 * s / 4, s / 2 * cos30}, {s / 2, s * cos30}, {s / 4, s / 2 * cos30}};
      // Case 1 has corners, side midpoints and centre, 7 receivers; case 2 adds the side midpoints
      // of the inner triangle, which makes 10.
      if (a.iGeometry == 2) {
        p.push_back({3 * s / 8, s / 4 * cos30});
        p.push_back({5 * s / 8, s / 4 * cos30});
        p.push_back({s / 2, s / 2 * cos30});
      }
      p.push_back({s / 2, s / 2 * tan30});
      break;
    case 4: case 5: case 6: case 7: case 8: {
      // Cases 4 to 8 split each arm into 1 to 5 intervals, giving 2k + 1 receivers. The first loop
      // runs from the far end of the tilted arm down to the corner, the second starts one interval
      // along x, so the corner appears once. Case 5 with size 20 and 90 degrees gives (0, 20), (0,
      // 10), (0, 0), (10, 0), (20, 0).
      const int k = a.iGeometry - 3;
      const double g = s / k, theta = a.Angle * pi / 180.0;
      for (int i = 0; i <= k; ++i) p.push_back({std::cos(theta) * (s - i * g), std::sin(theta) * (s - i * g)});
      for (int j = 1; j <= k; ++j) p.push_back({j * g, 0});
      break;
    }
    case 10:
      p.push_back({0, 0});
      AddCircle(p, 8, s / 2, 45.0);
      break;
    case 11:
      p.push_back({0, 0});
      AddCircle(p, 18, s / 4, 20.0);
      AddCircle(p, 18, s / 2, 20.0);
      break;
    case 12:
    case 13:
      AddCircle(p, a.iGeometry == 12 ? 3 : 6, s / 2, a.iGeometry == 12 ? 120.0 : 60.0);
      if (a.bCCAUseCenter == 1) p.push_back({0, 0});
      break;
    case 14: {
      // A count of 0 or less means as many receivers as there may be traces; a larger one is cut
      // to maxTraces.
      const int n = a.nReceiver > 0 ? std::min(a.nReceiver, maxTraces) : maxTraces;
      for (int c = 0; c < n; ++c) p.push_back({static_cast<double>(a.SpacingForLinearArray) * c, 0});
      break;
    }
    default: break;  // coordinates from array files or GPS
  }
  return p;
}

}  // namespace mam_array_services_detail

bool ConfirmMicrotremorArray(CMarlock95View*) { return true; }

int BuildMicrotremorArrayReceivers(CMarlock95View*, int maxTraces, std::vector<CHeaderXY>* receivers) {
  using namespace mam_array_services_detail;
  // Cleared first, so both error returns leave the caller an empty list.
  receivers->clear();
  const CArraySettings a = ReadArraySettings();
  const std::vector<CPoint> points = ShapePoints(a, maxTraces);
  if (points.empty()) {
    platform::AfxMessageBox(Tr("The current array has no receiver coordinates !", "現在のアレイには受振点の座標がありません！"));
    return 0;
  }
  // A fixed shape is refused, not shortened: case 11 has 1 + 18 + 18 = 37 receivers and fails with
  // 24 traces.
  if (static_cast<int>(points.size()) > maxTraces) {
    platform::AfxMessageBox(Tr("Error in micro-tremor array geometry !", "アレイの形状にエラーがあります！"));
    return 0;
  }
  for (const CPoint& q : points) {
    CHeaderXY r;
    r.f_x = static_cast<float>(q.x);
    r.f_y = static_cast<float>(q.y);
    receivers->push_back(r);
  }
  return static_cast<int>(receivers->size());
}
