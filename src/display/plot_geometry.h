#pragma once
// Shared pieces of the trace plotters: the range of shown traces, the
// sample positions along the time axis, the visible window of samples and
// the point buffer.
#include <algorithm>

#include "core/header.h"
#include "core/trace_params.h"
#include "platform/canvas.h"

// First shown trace and the number of shown traces that exist in memory.
struct CShownTraces {
  int first = 0;
  int count = 0;
};
CShownTraces ShownTraces();

// Receiver position of a trace in metres (unrounded for phase-velocity data).
inline float TracePositionMetres(const CHeader& h, int dataKind) {
  return dataKind == 1 ? h.f_receiver / 100.0f : h.i_receiver / 100.0f;
}

// Time offset of the j-th shown sample in logical units.
inline int SampleOffset(int j, float samplingMicroseconds, float hscale) {
  return static_cast<int>(j * static_cast<double>(samplingMicroseconds) / 1000.0 * hscale);
}

// The samples j whose time coordinate base + SampleOffset(j) may lie in
// [low, high], widened by one sample on each side so that lines into the
// window stay continuous: [first, last] (last may exceed the trace).
struct CSampleWindow {
  int first = 0;
  int last = 0;
};
CSampleWindow VisibleSamples(int base, float samplingMicroseconds, float hscale, int low, int high, int count);

// Pixel of a logical coordinate at a resolution (rounded down) and the
// first logical coordinate of a pixel.
inline int CurvePixel(int logical, int dpi) {
  const long long v = static_cast<long long>(logical) * dpi;
  return static_cast<int>(v >= 0 ? v / 254 : -((-v + 253) / 254));
}
inline int CurvePixelStart(int pixel, int dpi) {
  const long long v = static_cast<long long>(pixel) * 254;
  return static_cast<int>(v >= 0 ? (v + dpi - 1) / dpi : -((-v) / dpi));
}

// Appends the points of one curve to a buffer, collapsing every run of more
// than four points that fall into one device pixel column (plot direction 0)
// or row (direction 1) into its first, extreme and last points: the same
// picture with at most four points per pixel.
class CCurvePoints {
 public:
  // `alongY` 1 when the dense axis is y (plot direction 1); dpi of that axis.
  CCurvePoints(platform::Point* buffer, int dpi, bool alongY)
      : m_out(buffer), m_dpi(dpi > 0 ? dpi : 96), m_alongY(alongY) {}
  void Add(platform::Point p) {
    const int along = m_alongY ? p.y : p.x;
    // Most points fall into the pixel of the one before: a range test.
    if (m_run == 0 || along < m_pixelStart || along >= m_pixelEnd) {
      Flush();
      const int pixel = Pixel(along);
      m_pixelStart = Start(pixel);
      m_pixelEnd = Start(pixel + 1);
    }
    const int v = m_alongY ? p.x : p.y;
    if (m_run == 0) {
      m_first = m_low = m_high = p;
    } else {
      if (v < (m_alongY ? m_low.x : m_low.y)) m_low = p;
      if (v > (m_alongY ? m_high.x : m_high.y)) m_high = p;
    }
    if (m_run < 4) m_held[m_run] = p;
    m_last = p;
    ++m_run;
  }
  // Number of points in the buffer once the last run is written.
  int Finish() {
    Flush();
    return m_count;
  }

 private:
  int Pixel(int logical) const { return CurvePixel(logical, m_dpi); }
  int Start(int pixel) const { return CurvePixelStart(pixel, m_dpi); }
  void Flush() {
    if (m_run <= 4) {
      for (int i = 0; i < m_run; ++i) m_out[m_count++] = m_held[i];
    } else {
      // The extreme farther from the entry first, so the column is covered.
      const int entry = m_alongY ? m_first.x : m_first.y;
      const int lo = m_alongY ? m_low.x : m_low.y, hi = m_alongY ? m_high.x : m_high.y;
      m_out[m_count++] = m_first;
      if (entry - lo > hi - entry) {
        m_out[m_count++] = m_low;
        m_out[m_count++] = m_high;
      } else {
        m_out[m_count++] = m_high;
        m_out[m_count++] = m_low;
      }
      m_out[m_count++] = m_last;
    }
    m_run = 0;
  }
  platform::Point* m_out;
  int m_dpi;
  bool m_alongY;
  int m_count = 0;
  int m_run = 0;
  int m_pixelStart = 0;
  int m_pixelEnd = 0;
  platform::Point m_first, m_low, m_high, m_last;
  platform::Point m_held[4];
};

// The plotters' point buffer with room for `needed` points: the shared
// buffer of the view when it is large enough, else one kept here that
// grows only when the trace-store capacity grows.
platform::Point* PlotPointBuffer(int needed);
