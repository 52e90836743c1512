/*
 * Helpers that put single traces on a canvas: they choose pens by component, draw long curves in
 * pieces and fill the area between a curve and its baseline. FillShadedLobes cuts a curve where it
 * crosses the baseline and passes each lobe on to the polygon fills, which split it into chunks.
 * The fills share one static buffer, as the lobes share another, so they must not run on two
 * threads at once. AverageReceiverSpacing stands apart and works from the trace headers alone.
 */
#include "display/trace_drawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/trace_store.h"

using namespace platform;

// With colorFlag 1 the components differ by colour, otherwise by line style. Codes without a case
// stay solid black. Both outputs are overwritten, so the caller's initial values do not matter.
void GetComponentPen(int& style, Color& color, int component, int highlight, int colorFlag) {
  style = PS_SOLID;
  color = Rgb(0, 0, 0);
  if (colorFlag == 1) {
    switch (component) {
      case 2: color = Rgb(0, 0, 255); break;
      case 3: color = Rgb(0, 150, 100); break;
      case 4: color = Rgb(150, 0, 150); break;
      case 5: color = Rgb(150, 150, 0); break;
      case 6: color = Rgb(0, 255, 0); break;
      case 7: color = Rgb(255, 0, 255); break;
      case 8: color = Rgb(255, 255, 0); break;
      case 9: color = Rgb(0, 200, 200); break;
      default: break;
    }
  } else {
    switch (component) {
      case 2: style = PS_DOT; break;
      case 3: style = PS_DASH; break;
      case 4: style = PS_DASHDOT; break;
      case 5: style = PS_DASHDOTDOT; break;
      default: break;
    }
  }
  // Comes last so that a highlighted trace is solid red whatever its component gave it.
  if (highlight == 1) {
    style = PS_SOLID;
    color = Rgb(255, 0, 0);
  }
}

void DrawPolylineChunks(const Point* points, int count, int chunk, Canvas& dc) {
  // The lower limit matters as well: a chunk of 0 would never advance the loop below.
  chunk = std::clamp(chunk, 1, 8210);
  int start = 0;
  while (count - start > chunk) {
    // Each piece has one point more than the step, so consecutive pieces share a point and the
    // line has no gap. 25 points with a chunk of 10 are drawn as 0 to 10, 10 to 20 and 20 to 24.
    dc.Polyline(points + start, chunk + 1);
    start += chunk;
  }
  if (count - start > 0) dc.Polyline(points + start, count - start);
}

namespace {

// Work space of the polygon fills: one chunk and its two closing points.
std::vector<Point>& PolygonBuffer() {
  static std::vector<Point> buffer(8203);
  return buffer;
}

template <typename Close>
void FillChunks(const Point* points, int count, int chunk, Canvas& dc, Close close) {
  // This limit belongs to the buffer size: 8200 + 1 shared point + 2 closing points = 8203. The
  // copy below does no bounds check, so change both together.
  chunk = std::clamp(chunk, 1, 8200);
  std::vector<Point>& buffer = PolygonBuffer();
  auto fill = [&](const Point* p, int n) {
    std::copy(p, p + n, buffer.begin());
    close(buffer[n], buffer[n + 1], p[0], p[n - 1]);
    dc.Polygon(buffer.data(), n + 2);
  };
  int start = 0;
  while (count - start > chunk) {
    fill(points + start, chunk + 1);
    start += chunk;
  }
  if (count - start > 0) fill(points + start, count - start);
}

}  // namespace

void FillTracePolygons(const Point* points, int count, int chunk, Canvas& dc, int baseline) {
  FillChunks(points, count, chunk, dc, [baseline](Point& a, Point& b, Point first, Point last) {
    // The closing points run back along the baseline, from below the last point to below the
    // first. The other order would make the outline cross itself.
    a = {last.x, baseline};
    b = {first.x, baseline};
  });
}

void FillTracePolygonsTransposed(const Point* points, int count, int chunk, Canvas& dc, int baseline) {
  FillChunks(points, count, chunk, dc, [baseline](Point& a, Point& b, Point first, Point last) {
    a = {baseline, last.y};
    b = {baseline, first.y};
  });
}

bool ShadesLobes(const Canvas& dc, int shading) { return (shading == 1 || shading == -1) && !dc.WantsEveryPoint(); }

// The baseline is given as an amplitude. Along y that is the canvas x itself; otherwise the canvas
// y is its negative, as y grows upwards. Shading 1 fills the side below the baseline amplitude and
// -1 the side above it.
void FillShadedLobes(const Point* curve, int count, int baseline, int shading, bool alongY, int chunk, Canvas& dc) {
  if (curve == nullptr || count < 2 || (shading != 1 && shading != -1)) return;
  // Amplitude and time of a point, and the point on the baseline at a time.
  auto amplitude = [alongY](const Point& p) { return alongY ? p.x : -p.y; };
  auto time = [alongY](const Point& p) { return alongY ? -p.y : p.x; };
  auto onBaseline = [alongY, baseline](long long t) {
    const int ti = static_cast<int>(t);
    return alongY ? Point{baseline, -ti} : Point{ti, -baseline};
  };
  // Offset from the baseline, positive on the shaded side.
  auto depth = [&](const Point& p) {
    const long long d = static_cast<long long>(amplitude(p)) - baseline;
    return shading == 1 ? -d : d;
  };
  // Where the segment from a to b meets the baseline, to the nearest unit.
  auto crossing = [&](const Point& a, const Point& b) {
    const double da = static_cast<double>(depth(a)), db = static_cast<double>(depth(b));
    const double ta = time(a), tb = time(b);
    if (da == db) return onBaseline(time(a));
    // Linear interpolation: depths of 3 at time 0 and -1 at time 4 meet the baseline at 0 + 4 * 3
    // / 4 = 3.
    return onBaseline(std::llround(ta + (tb - ta) * da / (da - db)));
  };
  static std::vector<Point> lobe;
  lobe.clear();
  auto flush = [&] {
    if (lobe.size() >= 3) {
      const int n = static_cast<int>(lobe.size());
      if (alongY) FillTracePolygonsTransposed(lobe.data(), n, chunk, dc, baseline);
      else FillTracePolygons(lobe.data(), n, chunk, dc, -baseline);
    }
    lobe.clear();
  };
  bool inside = false;
  for (int k = 0; k < count; ++k) {
    const Point& p = curve[k];
    // A point exactly on the baseline counts as outside, so a curve lying on it yields no lobes.
    const bool now = depth(p) > 0;
    if (k == 0) {
      // A curve that starts on the shaded side has no crossing before it, so its lobe is opened
      // with the foot of its first point.
      if (now) lobe.push_back(onBaseline(time(p)));
    } else if (now != inside) {
      // The curve crosses the baseline: a lobe ends or begins there.
      lobe.push_back(crossing(curve[k - 1], p));
      if (inside) flush();
    }
    if (now) lobe.push_back(p);
    inside = now;
  }
  // The last lobe may still be open when the curve ends; it is closed straight down to the
  // baseline at the last point.
  if (inside) {
    lobe.push_back(onBaseline(time(curve[count - 1])));
    flush();
  }
}

// The mean step between distinct receiver positions in metres, or 1 m when there are fewer than
// two. Receivers at 0, 0, 2 and 4 m give three distinct positions and (4 - 0) / 2 = 2 m.
float AverageReceiverSpacing() {
  const int n = std::clamp(parameter.i_number_of_traces, 0, g_TraceStore.nMaxTraces);
  if (n < 2 || g_TraceStore.pHeaders == nullptr) return 1.0f;
  static std::vector<float> positions;
  positions.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) positions[i] = g_TraceStore.pHeaders[i].i_receiver / 100.0f;
  std::sort(positions.begin(), positions.end());
  // Distinct positions: a value within 0.01 m of the last one kept is the same.
  int distinct = 1;
  float kept = positions[0];
  for (int i = 1; i < n; ++i) {
    if (positions[i] - kept >= 0.01f) {
      ++distinct;
      kept = positions[i];
    }
  }
  if (distinct < 2) return 1.0f;
  return (positions[n - 1] - positions[0]) / static_cast<float>(distinct - 1);
}
