#pragma once
// Shared pieces of the trace plotters: the range of shown traces, the
// sample positions along the time axis, the visible window of samples and
// the point buffer.
#include <algorithm>
#include <vector>

#include "core/header.h"
#include "core/trace_params.h"
#include "platform/drawing/canvas.h"

// First shown trace and the number of shown traces that exist in memory.
struct CShownTraces {
  int first = 0;
  int count = 0;
};
CShownTraces ShownTraces();

// Receiver position of a trace in metres (unrounded for phase-velocity data).
inline float TracePositionMetres(const CHeader& h, int dataKind) {
  return dataKind == kDataPhaseVelocity ? h.f_receiver / 100.0f : CmToMetres(h.i_receiver);
}

// Two neighbouring traces closer than this (m) stand at one receiver
// position (0.0001 m for phase velocities, else 0.01 m).
inline float SamePositionTolerance(int dataKind) { return dataKind == kDataPhaseVelocity ? 0.0001f : 0.01f; }
// Trace i repeats the position of trace i - 1 of the same source: it has no
// pick of its own (none is drawn, none is registered). Traces of two shots
// at one receiver (a record appended to another) each have their own.
inline bool RepeatsPreviousPosition(const CHeader* headers, int i, int dataKind) {
  if (i <= 0 || !headers || headers[i].i_source != headers[i - 1].i_source) return false;
  const float d = TracePositionMetres(headers[i], dataKind) - TracePositionMetres(headers[i - 1], dataKind);
  return (d < 0.0f ? -d : d) < SamePositionTolerance(dataKind);
}

// Plot coordinates are kept within this many logical units of 0 (50 km of
// paper: nothing beyond is ever on a canvas), so that sums of a few of them
// stay within an int.
inline constexpr int kPlotCoordinateLimit = 1 << 29;

// A plot coordinate worked out in floating point: truncated toward zero as
// a cast, but kept within the limit, and 0 for what is not a number, so that
// no value (a scale or time the user made extreme) is ever converted beyond
// what an int holds.
inline int PlotCoordinate(double v) {
  if (!(v == v)) return 0;
  if (v >= kPlotCoordinateLimit) return kPlotCoordinateLimit;
  if (v <= -kPlotCoordinateLimit) return -kPlotCoordinateLimit;
  return static_cast<int>(v);
}

// Time offset of the j-th shown sample in logical units.
inline int SampleOffset(int j, float samplingMicroseconds, float hscale) {
  return PlotCoordinate(j * static_cast<double>(samplingMicroseconds) / 1000.0 * hscale);
}

// The samples j whose time coordinate base + SampleOffset(j) may lie in
// [low, high], widened by one sample on each side so that lines into the
// window stay continuous: [first, last] (last may exceed the trace).
struct CSampleWindow {
  int first = 0;
  int last = 0;
};
CSampleWindow VisibleSamples(int base, float samplingMicroseconds, float hscale, int low, int high, int count);

// The plotters' point buffer with room for `needed` points: the shared
// buffer of the view when it is large enough, else the caller's spare one,
// grown to the trace-store capacity at least so that one drawing grows it
// once.
platform::Point* PlotPointBuffer(int needed, std::vector<platform::Point>& spare);
