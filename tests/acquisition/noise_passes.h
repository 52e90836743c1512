#pragma once
// The noise monitors' passes as the view's backing image receives them:
// each pass clears a band of the monitor area, then draws one line (the
// measurement-library loop) or one polyline (the networked recorder) per
// channel. The frame's top and bottom lines are read from a drawing of the
// screen; the frame's lines that cross the band are drawn again first.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "acquisition/acquisition.h"
#include "support/recording_canvas.h"

namespace acqtest {

struct FrameLines {
  int top = 0, bottom = 0, left = 0, right = 0;  // logical units, y as drawn (negative)
};

// The highest and lowest horizontal lines at least half as long as the
// longest one: the axis frame's top and bottom.
inline FrameLines FrameOf(const std::vector<platform::CanvasCall>& screen) {
  std::vector<const platform::CanvasCall*> rows;
  int longest = 0;
  for (const auto& c : screen)
    if (c.kind == platform::CanvasCall::Line && c.points[0].y == c.points[1].y) {
      rows.push_back(&c);
      longest = std::max(longest, std::abs(c.points[1].x - c.points[0].x));
    }
  FrameLines f{-1000000, 1000000, 0, 0};
  for (const auto* c : rows) {
    if (2 * std::abs(c->points[1].x - c->points[0].x) < longest) continue;
    f.top = std::max(f.top, c->points[0].y);
    f.bottom = std::min(f.bottom, c->points[0].y);
    f.left = std::min(c->points[0].x, c->points[1].x);
    f.right = std::max(c->points[0].x, c->points[1].x);
  }
  return f;
}

struct NoisePass {
  platform::Rect cleared;
  std::vector<platform::CanvasCall> drawn;  // lines and polylines after the clearing, in order
};

// The passes among the calls: a white fill from the top to the bottom of
// the monitor area, right of its left edge, starts one.
inline std::vector<NoisePass> NoisePasses(const std::vector<platform::CanvasCall>& calls, const CAcquisition& a) {
  std::vector<NoisePass> passes;
  for (const auto& c : calls) {
    if (c.kind == platform::CanvasCall::FillRect && c.color == platform::Rgb(255, 255, 255) &&
        c.points[0].y == -a.nMonitorTop && c.points[1].y == -a.nMonitorBottom && c.points[0].x > a.m_nMonitorLeft) {
      passes.push_back({platform::Rect{c.points[0].x, c.points[0].y, c.points[1].x, c.points[1].y}, {}});
    } else if (!passes.empty() && (c.kind == platform::CanvasCall::Line || c.kind == platform::CanvasCall::Polyline)) {
      passes.back().drawn.push_back(c);
    }
  }
  return passes;
}

inline bool IsFrameRow(const platform::CanvasCall& c, int y) {
  return c.kind == platform::CanvasCall::Line && c.points[0].y == y && c.points[1].y == y;
}

// True when a line of the pass lies on row y across the cleared band (up
// to the frame's right end).
inline bool RowWhole(const NoisePass& pass, int y, const FrameLines& frame) {
  const int x0 = std::max(pass.cleared.left, frame.left), x1 = std::min(pass.cleared.right, frame.right);
  for (const auto& c : pass.drawn)
    if (IsFrameRow(c, y) && std::min(c.points[0].x, c.points[1].x) <= x0 && std::max(c.points[0].x, c.points[1].x) >= x1)
      return true;
  return false;
}

// A line across the time axis (the frame's grid or ends, drawn again).
inline bool IsTimeLine(const platform::CanvasCall& c) {
  return c.kind == platform::CanvasCall::Line && c.points[0].x == c.points[1].x;
}

// The time lines of a pass: the x of each.
inline std::vector<int> TimeLinesOf(const NoisePass& pass) {
  std::vector<int> xs;
  for (const auto& c : pass.drawn)
    if (IsTimeLine(c)) xs.push_back(c.points[0].x);
  return xs;
}

// The traces of a pass: its first `n` drawings after the frame's rows and
// time lines.
inline std::vector<platform::CanvasCall> Traces(const NoisePass& pass, const FrameLines& frame, int n) {
  std::vector<platform::CanvasCall> traces;
  bool top = false, bottom = false;
  for (const auto& c : pass.drawn) {
    if (!top && IsFrameRow(c, frame.top)) top = true;
    else if (!bottom && IsFrameRow(c, frame.bottom)) bottom = true;
    else if (IsTimeLine(c)) continue;
    else if (static_cast<int>(traces.size()) < n) traces.push_back(c);
  }
  return traces;
}

// How far (units) a point of channel row g lies from its trace's height.
inline double Deflection(const CAcquisition& a, int g, platform::Point p) {
  return -p.y - ((g + static_cast<double>(a.fTraceOffset)) * a.fTraceSpacing + a.nMonitorTop);
}

}  // namespace acqtest
