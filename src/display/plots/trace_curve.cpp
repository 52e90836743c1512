#include "display/plots/trace_curve.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "display/plots/plot_geometry.h"
#include "platform/drawing/canvas.h"

using platform::Point;

namespace {

// Amplitude coordinates of n samples, as the plotters have always worked
// them out: the float product, clipped, truncated towards zero; and, when
// marks is given, the samples whose clipped value calls for a line to the
// baseline. A product beyond the plot coordinate limit (a sample or a gain
// the user made extreme) is held at the limit and one that is not a number
// (a NaN a processing step made) lies at the negative limit, so that no
// conversion ever leaves an int. Four at a time where the processor has the
// vector unit, with the same results as the scalar loop.
void Amplitudes(const float* row, int n, const CTraceAmplitude& a, int* amp, unsigned char* marks) {
  constexpr float kTop = static_cast<float>(kPlotCoordinateLimit);
  int k = 0;
#if defined(__SSE2__)
  const __m128 sign = _mm_set1_ps(-0.0f), zero = _mm_setzero_ps();
  const __m128 factor = _mm_set1_ps(a.factor), limit = _mm_set1_ps(a.limit), negLimit = _mm_set1_ps(-a.limit);
  const __m128 clip = _mm_castsi128_ps(_mm_set1_epi32(a.clip ? -1 : 0));
  const __m128i baseline = _mm_set1_epi32(a.baseline);
  const __m128 top = _mm_set1_ps(kTop), bottom = _mm_set1_ps(-kTop);
  for (; k + 4 <= n; k += 4) {
    __m128 v = _mm_mul_ps(_mm_xor_ps(_mm_loadu_ps(row + k), sign), factor);
    const __m128 over = _mm_and_ps(clip, _mm_cmpgt_ps(_mm_andnot_ps(sign, v), limit));
    const __m128 positive = _mm_cmpgt_ps(v, zero);
    const __m128 bound = _mm_or_ps(_mm_and_ps(positive, limit), _mm_andnot_ps(positive, negLimit));
    v = _mm_or_ps(_mm_and_ps(over, bound), _mm_andnot_ps(over, v));
    // max gives its second operand for a NaN: the negative limit.
    v = _mm_min_ps(_mm_max_ps(v, bottom), top);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(amp + k), _mm_add_epi32(baseline, _mm_cvttps_epi32(v)));
    if (marks) {
      const int m = _mm_movemask_ps(a.shading == 1 ? _mm_cmplt_ps(v, zero) : _mm_cmpgt_ps(v, zero));
      for (int q = 0; q < 4; ++q) marks[k + q] = static_cast<unsigned char>((m >> q) & 1);
    }
  }
#endif
  for (; k < n; ++k) {
    float v = -row[k] * a.factor;
    if (a.clip && std::fabs(v) > a.limit) v = v > 0.0f ? a.limit : -a.limit;
    v = v > -kTop ? (v < kTop ? v : kTop) : -kTop;
    amp[k] = a.baseline + static_cast<int>(v);
    if (marks) marks[k] = a.shading == 1 ? v < 0.0f : v > 0.0f;
  }
}

}  // namespace

namespace trace_curve_detail {

// The value compared across the time axis: the y of a point drawn along x,
// the x of one drawn along y.
inline int Across(Point p, bool alongY) { return alongY ? p.x : p.y; }

// The point at time t and amplitude a.
inline Point AtTimeAndAmplitude(long long t, long long a, bool alongY) {
  return alongY ? Point{static_cast<int>(a), -static_cast<int>(t)} : Point{static_cast<int>(t), -static_cast<int>(a)};
}

// A run collapsed to four points: its entry, its lowest and highest value
// (the one further from the entry first) and its exit.
inline Point* EmitCollapsed(Point* o, Point entry, Point low, Point high, Point exit, bool alongY) {
  const int e = Across(entry, alongY);
  *o++ = entry;
  if (e - Across(low, alongY) > Across(high, alongY) - e) {
    *o++ = low;
    *o++ = high;
  } else {
    *o++ = high;
    *o++ = low;
  }
  *o++ = exit;
  return o;
}

// Shading by columns: the stroke of a run's column (a line to the baseline
// and back) goes after the run's point furthest on the shaded side (depth
// shadedSign x (amplitude - baseline) above 0); returns the new end.
inline Point* StrokeDeepest(Point* start, Point* stop, bool alongY, long long shadedSign, int baseline) {
  Point* deepest = nullptr;
  long long furthest = 0;
  for (Point* p = start; p < stop; ++p) {
    const long long d = shadedSign * ((alongY ? p->x : -p->y) - static_cast<long long>(baseline));
    if (d > furthest) {
      furthest = d;
      deepest = p;
    }
  }
  if (!deepest) return stop;
  for (Point* p = stop - 1; p > deepest; --p) p[2] = p[0];
  const Point d = *deepest;
  deepest[1] = AtTimeAndAmplitude(alongY ? -d.y : d.x, baseline, alongY);
  deepest[2] = d;
  return stop + 2;
}

}  // namespace trace_curve_detail

CTraceTimeAxis CTraceTimeAxis::Of(const platform::Canvas& dc, bool alongY, int base, float sampling,
                                  float hscale) {
  // Device y grows as logical y falls: a time t drawn at y = -t lies at
  // (origin y + t) x dpi / kLogicalUnitsPerInch.
  const platform::Point org = dc.GetWindowOrg();
  return CTraceTimeAxis{base, sampling, hscale, alongY ? dc.LogPixelsY() : dc.LogPixelsX(), alongY,
                        alongY ? -org.y : org.x, !dc.WantsEveryPoint()};
}

void CTraceCurveBuilder::Prepare(const CTraceTimeAxis& axis, int first, int end) {
  if (m_prepared && axis == m_axis && first >= m_from && end <= m_to) return;
  if (m_prepared && axis == m_axis) {
    first = std::min(first, m_from);
    end = std::max(end, m_to);
  }
  m_axis = axis;
  m_prepared = true;
  m_from = first;
  m_to = end;
  const int n = end - first;
  m_time.resize(static_cast<std::size_t>(n));
  m_runEnd.resize(static_cast<std::size_t>(n));
  m_pixel.resize(static_cast<std::size_t>(n));
  // Pixels first (kept in m_runEnd), then each run's end from the back.
  int lastTime = 0, lastPixel = 0;
  for (int i = 0; i < n; ++i) {
    const int time = axis.base + SampleOffset(first + i, axis.sampling, axis.hscale);
    m_time[i] = time;
    if (!axis.collapse) {
      ++lastPixel;  // every sample a pixel of its own
    } else if (i == 0 || time != lastTime) {
      lastTime = time;
      lastPixel = axis.Pixel(time);
    }
    m_runEnd[i] = lastPixel;
    m_pixel[i] = lastPixel;
  }
  int runEnd = end;
  for (int i = n - 1; i >= 0; --i) {
    const int pixel = m_runEnd[i];
    m_runEnd[i] = runEnd;
    if (i > 0 && m_runEnd[i - 1] != pixel) runEnd = first + i;
  }
}

int CTraceCurveBuilder::Room(const CTraceTimeAxis& axis, int first, int end, const CTraceAmplitude& amplitude) {
  const long long samples = std::max(end - first, 0);
  long long room = 3 * samples + 2;
  if (amplitude.byColumns && axis.collapse && samples > 0) {
    const int a = axis.Pixel(axis.base + SampleOffset(first, axis.sampling, axis.hscale));
    const int b = axis.Pixel(axis.base + SampleOffset(end - 1, axis.sampling, axis.hscale));
    room += 3 * static_cast<long long>(std::abs(b - a)) + 3;
  }
  return static_cast<int>(std::min<long long>(room, 1LL << 30));
}

int CTraceCurveBuilder::Build(const CTraceTimeAxis& axis, const float* row, int first, int end,
                              const CTraceAmplitude& amplitude, Point* out) {
  using namespace trace_curve_detail;
  // Other shadings draw nothing.
  if (row == nullptr || end <= first || amplitude.shading < -1 || amplitude.shading > 1) return 0;
  Prepare(axis, first, end);
  const int n = end - first;
  m_amp.resize(static_cast<std::size_t>(n));
  const bool shaded = amplitude.shading == 1 || amplitude.shading == -1;
  // Strokes in every pixel column, or at every shaded sample.
  const bool columns = shaded && amplitude.byColumns && axis.collapse;
  const bool shading = shaded && !columns;
  if (shading) m_toBaseline.resize(static_cast<std::size_t>(n));
  Amplitudes(row + first, n, amplitude, m_amp.data(), shading ? m_toBaseline.data() : nullptr);

  const int* amp = m_amp.data();
  const unsigned char* marks = m_toBaseline.data();
  const int* time = m_time.data() + (first - m_from);
  const int* runEnd = m_runEnd.data() + (first - m_from);
  const bool alongY = axis.alongY;
  const int baseline = amplitude.baseline;
  // The value compared across the time axis: -amplitude along x, the
  // amplitude itself along y.
  const int sign = alongY ? 1 : -1;
  auto sample = [&](int k) { return alongY ? Point{amp[k], -time[k]} : Point{time[k], -amp[k]}; };
  auto toBaseline = [&](int k) { return alongY ? Point{baseline, -time[k]} : Point{time[k], -baseline}; };
  auto value = [&](Point p) { return Across(p, alongY); };

  // Shading by columns: the stroke of a run's column goes after the run's
  // point furthest on the shaded side; a column between two runs gets the
  // stroke where the line between their samples crosses it.
  const int* pixel = m_pixel.data() + (first - m_from);
  const long long shadedSign = amplitude.shading == 1 ? -1 : 1;
  auto depthOf = [&](long long a) { return shadedSign * (a - baseline); };
  auto at = [alongY](long long t, long long a) { return AtTimeAndAmplitude(t, a, alongY); };
  const long long dpi = axis.dpi > 0 ? axis.dpi : 96;
  // A time in column c: c x kLogicalUnitsPerInch / dpi rounded, which maps back to c when a
  // pixel is no smaller than a logical unit.
  auto columnTime = [&](long long c) {
    const long long num = 2 * platform::kLogicalUnitsPerInch * c + dpi, den = 2 * dpi;
    return axis.origin + (num >= 0 ? num / den : -((-num + den - 1) / den));
  };
  auto strokeRun = [&](Point* start, Point* stop) { return StrokeDeepest(start, stop, alongY, shadedSign, baseline); };
  auto strokeGap = [&](Point* o, int k) {
    // Columns between sample k - 1 and sample k.
    const long long ta = time[k - 1], tb = time[k];
    if (tb == ta) return o;
    const double aa = amp[k - 1], ab = amp[k];
    for (int c = pixel[k - 1] + 1; c < pixel[k]; ++c) {
      const long long t = columnTime(c);
      const long long v = std::llround(aa + static_cast<double>(t - ta) / static_cast<double>(tb - ta) * (ab - aa));
      if (depthOf(v) <= 0) continue;
      *o++ = at(t, v);
      *o++ = at(t, baseline);
      *o++ = at(t, v);
    }
    return o;
  };

  Point* o = out;
  for (int i = 0; i < n;) {
    const int e = std::min(runEnd[i], end) - first;
    // The gap before this run's column first, then the run.
    if (columns && i > 0 && pixel[i] > pixel[i - 1] + 1) o = strokeGap(o, i);
    Point* const pointsStart = o;
    if (e - i <= 4) {
      // A short run: its points as they come, collapsed only past four.
      Point run[12];
      int m = 0;
      for (int k = i; k < e; ++k) {
        run[m++] = sample(k);
        if (shading && marks[k]) {
          run[m++] = toBaseline(k);
          run[m++] = sample(k);
        }
      }
      if (m <= 4) {
        for (int q = 0; q < m; ++q) *o++ = run[q];
      } else {
        Point low = run[0], high = run[0];
        for (int q = 1; q < m; ++q) {
          if (value(run[q]) < value(low)) low = run[q];
          if (value(run[q]) > value(high)) high = run[q];
        }
        o = EmitCollapsed(o, run[0], low, high, run[m - 1], alongY);
      }
      if (columns) o = strokeRun(pointsStart, o);
      i = e;
      continue;
    }
    // A long run: the first of its smallest and of its largest amplitudes.
    int smallest = i, largest = i;
    int lo = amp[i], hi = amp[i];
    for (int k = i + 1; k < e; ++k) {
      const int a = amp[k];
      if (a < lo) {
        lo = a;
        smallest = k;
      }
      if (a > hi) {
        hi = a;
        largest = k;
      }
    }
    Point low = sample(sign > 0 ? smallest : largest);
    Point high = sample(sign > 0 ? largest : smallest);
    if (shading) {
      // The baseline point follows the first marked sample, and wins over
      // an equal value only when that value comes later.
      int marked = i;
      while (marked < e && !marks[marked]) ++marked;
      if (marked < e) {
        const int v = sign * baseline;
        const int lowAt = sign > 0 ? smallest : largest, highAt = sign > 0 ? largest : smallest;
        if (v < value(low) || (v == value(low) && lowAt > marked)) low = toBaseline(marked);
        if (v > value(high) || (v == value(high) && highAt > marked)) high = toBaseline(marked);
      }
    }
    o = EmitCollapsed(o, sample(i), low, high, sample(e - 1), alongY);
    if (columns) o = strokeRun(pointsStart, o);
    i = e;
  }
  return static_cast<int>(o - out);
}
