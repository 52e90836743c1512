/*
 * Turns finished point arrays into canvas calls and supplies the pens, the shading choice and the
 * receiver spacing. Outlines and fills cut a long array into chunks that share their joining
 * point, so neighbouring pieces meet without a gap. The two fill functions differ only in the
 * closing points they give to one common template. Nothing is kept between calls; the spacing is
 * worked out afresh from the trace headers each time.
 */
#include "display/plots/trace_drawing.h"

#include <algorithm>
#include <vector>

#include "core/store/trace_store.h"
#include "platform/drawing/canvas.h"

using namespace platform;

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
  // This comes last so that a highlighted trace loses both its component colour and its dash
  // style.
  if (highlight == 1) {
    style = PS_SOLID;
    color = Rgb(255, 0, 0);
  }
}

void DrawPolylineChunks(const Point* points, int count, int chunk, Canvas& dc) {
  chunk = std::clamp(chunk, 1, kMaxPolylineChunk);
  int start = 0;
  // Advancing by chunk while drawing chunk + 1 points repeats the joint: 8 points with chunk 3 go
  // out as points 0-3, 3-6 and 6-7.
  while (count - start > chunk) {
    dc.Polyline(points + start, chunk + 1);
    start += chunk;
  }
  if (count - start > 0) dc.Polyline(points + start, count - start);
}

namespace {

// Copies each chunk into one reused buffer, because the closing points must follow the data
// directly and the caller's array is const. close receives the two free places and the chunk's
// first and last point.
template <typename Close>
void FillChunks(const Point* points, int count, int chunk, Canvas& dc, Close close) {
  chunk = std::clamp(chunk, 1, kMaxFillChunk);
  if (count <= 0) return;
  // One chunk and its two closing points.
  std::vector<Point> buffer(static_cast<std::size_t>(std::min(count, chunk + 1) + 2));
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

bool ShadesByColumns(const Canvas& dc, int shading, bool alongY) {
  const int dpi = alongY ? dc.LogPixelsY() : dc.LogPixelsX();
  return (shading == 1 || shading == -1) && !dc.WantsEveryPoint() && !dc.IsPrinting() && dpi > 0 && dpi <= kLogicalUnitsPerInch;
}

float AverageReceiverSpacing() {
  const int n = std::clamp(parameter.i_number_of_traces, 0, g_TraceStore.nMaxTraces);
  if (n < 2 || g_TraceStore.pHeaders == nullptr) return 1.0f;
  std::vector<float> positions(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) positions[i] = CmToMetres(g_TraceStore.pHeaders[i].i_receiver);
  std::sort(positions.begin(), positions.end());
  // Distinct positions: a value within 0.01 m of the last one kept is the same.
  int distinct = 1;
  float kept = positions[0];
  for (int i = 1; i < n; ++i) {
    // Comparing with the last kept value, not the neighbour, stops a chain of tiny steps from
    // merging into one position. Sorted positions 0, 0.005, 1 and 2 m give three distinct ones and
    // a spacing of 2 / 2 = 1 m.
    if (positions[i] - kept >= 0.01f) {
      ++distinct;
      kept = positions[i];
    }
  }
  if (distinct < 2) return 1.0f;
  return (positions[n - 1] - positions[0]) / static_cast<float>(distinct - 1);
}
