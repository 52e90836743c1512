#pragma once
// One trace as the points of its curve, a pixel run at a time.
//
// The plotters hand the canvas at most four points per device pixel along
// the time axis: the first, the two extremes (the first of each where
// values are equal) and the last point of every run of more than four
// points that fall into one pixel; shorter runs keep all their points. The
// pixels are the canvas's own (its window origin and resolution, rounded
// as it rounds), so that each pixel column of the picture gets one run:
// one span down the column and one step to the next. The time coordinates
// and the pixel runs are worked out once for all the traces that share a
// sampling interval, scale and origin, and each trace only converts its
// amplitudes and looks for the extremes of each run.
#include <vector>

#include "platform/drawing/canvas.h"

// Where the samples of a trace lie along the time axis: sample j at
// base + SampleOffset(j, sampling, hscale), in device pixel
// Pixel(time) of the canvas.
struct CTraceTimeAxis {
  int base = 0;
  float sampling = 0.0f;  // sampling interval in microseconds
  float hscale = 0.0f;    // logical units per millisecond
  int dpi = 96;           // resolution along the time axis (96 when not positive)
  bool alongY = false;    // time runs along y, downwards (plot direction 1)
  int origin = 0;         // time coordinate at the centre of device pixel 0
  bool collapse = true;   // false: every point (each sample a run of its own)
  bool operator==(const CTraceTimeAxis&) const = default;

  // The time axis of a canvas: its resolution, window origin and whether it
  // wants every point.
  static CTraceTimeAxis Of(const platform::Canvas& dc, bool alongY, int base, float sampling, float hscale);
  // (time - origin) x dpi / kLogicalUnitsPerInch, rounded to the nearest pixel, halves away
  // from zero, as the canvases map coordinates.
  int Pixel(int time) const {
    const long long v = (static_cast<long long>(time) - origin) * (dpi > 0 ? dpi : 96);
    constexpr long long kUnits = platform::kLogicalUnitsPerInch, kHalf = kUnits / 2;
    return static_cast<int>(v >= 0 ? (v + kHalf) / kUnits : -((-v + kHalf) / kUnits));
  }
};

// How the samples of one trace become amplitude coordinates:
// baseline + (int)a with a = -sample * factor, clipped to +-limit when
// clip is set. Shading 1 (-1) adds a line to the baseline at every sample
// with a < 0 (a > 0); with byColumns (on an axis that collapses, whose
// pixels are no smaller than a logical unit) one line in every pixel
// column where the curve is on that side instead: at the point of the
// column furthest from the baseline, or, in a column between two samples,
// where the curve crosses the column. Strokes at the samples alone leave
// empty columns where samples are sparser than pixels; a stroke in every
// column shades the side solid.
struct CTraceAmplitude {
  int baseline = 0;
  float factor = 0.0f;
  float limit = 0.0f;
  bool clip = false;
  int shading = 0;
  bool byColumns = false;
};

class CTraceCurveBuilder {
 public:
  // The points of samples [first, end) of row into out, which has room for
  // Room(axis, first, end) points; their number. Points are {time,
  // -amplitude} along x and {amplitude, -time} along y.
  int Build(const CTraceTimeAxis& axis, const float* row, int first, int end, const CTraceAmplitude& amplitude,
            platform::Point* out);

  // Room the points of samples [first, end) may take: 3 * (end - first) + 2,
  // and three for each pixel column they span when the shading goes by
  // columns.
  static int Room(const CTraceTimeAxis& axis, int first, int end, const CTraceAmplitude& amplitude);

  // The first j in [from, to) for which past(j) holds, to when none does;
  // past must hold for every j after one for which it holds.
  template <class Past>
  static int FirstPast(int from, int to, Past past) {
    while (from < to) {
      const int middle = from + (to - from) / 2;
      if (past(middle)) to = middle;
      else from = middle + 1;
    }
    return from;
  }

 private:
  // Time coordinates and pixel runs of samples [first, end).
  void Prepare(const CTraceTimeAxis& axis, int first, int end);

  CTraceTimeAxis m_axis;
  bool m_prepared = false;
  int m_from = 0;
  int m_to = 0;
  std::vector<int> m_time;    // time coordinate of sample m_from + i
  std::vector<int> m_runEnd;  // the sample after the pixel run of sample m_from + i
  std::vector<int> m_pixel;   // pixel of sample m_from + i (collapsing axes)
  std::vector<int> m_amp;     // amplitude coordinates of the trace being built
  std::vector<unsigned char> m_toBaseline;
};
