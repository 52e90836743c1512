// A trace's curve built a pixel run at a time must be, point for point,
// the curve a collapse given the samples one by one keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "display/plot_geometry.h"
#include "display/trace_curve.h"

namespace {

using platform::Point;

// The collapse point by point, as a model: every run of more than four
// points that fall into one device pixel column (plot direction 0) or row
// (direction 1) becomes its first, extreme and last points.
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
  // The first logical coordinate of a pixel.
  int Start(int pixel) const {
    const long long v = static_cast<long long>(pixel) * 254;
    return static_cast<int>(v >= 0 ? (v + m_dpi - 1) / m_dpi : -((-v) / m_dpi));
  }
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


// The samples one by one, as the plotters used to give them to the collapse.
std::vector<Point> OneByOne(const CTraceTimeAxis& axis, const std::vector<float>& row, int first, int end,
                            const CTraceAmplitude& a) {
  std::vector<Point> out(3 * row.size() + 2);
  CCurvePoints curve(out.data(), axis.dpi, axis.alongY);
  for (int j = first; j < end; ++j) {
    const int time = axis.base + SampleOffset(j, axis.sampling, axis.hscale);
    float v = -row[j] * a.factor;
    if (a.clip && std::fabs(v) > a.limit) v = v > 0.0f ? a.limit : -a.limit;
    const int amp = a.baseline + static_cast<int>(v);
    auto point = [&](int value) { return axis.alongY ? Point{value, -time} : Point{time, -value}; };
    if (a.shading == 0) {
      curve.Add(point(amp));
    } else if (a.shading == 1 || a.shading == -1) {
      curve.Add(point(amp));
      if ((a.shading == 1 && v < 0.0f) || (a.shading == -1 && v > 0.0f)) {
        curve.Add(point(a.baseline));
        curve.Add(point(amp));
      }
    }
  }
  out.resize(static_cast<std::size_t>(curve.Finish()));
  return out;
}

std::vector<Point> RunByRun(CTraceCurveBuilder& builder, const CTraceTimeAxis& axis, const std::vector<float>& row,
                            int first, int end, const CTraceAmplitude& a) {
  std::vector<Point> out(3 * row.size() + 2);
  out.resize(static_cast<std::size_t>(builder.Build(axis, row.data(), first, end, a, out.data())));
  return out;
}

bool Same(const std::vector<Point>& a, const std::vector<Point>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
  return true;
}

TEST(TraceCurve, EqualsThePointByPointCurveAcrossScalesShadingsAndDirections) {
  std::mt19937 random(7);
  const int samples = 1500;
  // Smooth waves, noise, steps and long flat stretches (many equal values).
  std::vector<std::vector<float>> traces(4, std::vector<float>(samples));
  std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
  for (int j = 0; j < samples; ++j) {
    traces[0][j] = std::sin(j * 0.05f) * std::exp(-j / 2000.0f);
    traces[1][j] = noise(random);
    traces[2][j] = (j / 37) % 2 ? 0.8f : -0.3f;
    traces[3][j] = j % 500 < 300 ? 0.0f : noise(random) * 0.01f;
  }
  struct Scale {
    float sampling, hscale;
  };
  // Many samples per pixel, about one, a few pixels per sample, and
  // backwards.
  const Scale scales[] = {{250.0f, 0.25f}, {1000.0f, 2.0f}, {500.0f, 30.0f}, {125.0f, 0.02f}, {250.0f, -0.5f}};
  CTraceCurveBuilder builder;  // one builder throughout, as a paint keeps it
  int cases = 0;
  for (const Scale& s : scales) {
    for (int dpi : {96, 600, 0}) {
      for (bool alongY : {false, true}) {
        for (int base : {731, -4000}) {
          for (const auto& row : traces) {
            for (int shading : {0, 1, -1, 2}) {
              for (bool clip : {false, true}) {
                for (float factor : {40.0f, -7.5f, 0.0f, 3000.0f}) {
                  const CTraceTimeAxis axis{base, s.sampling, s.hscale, dpi, alongY};
                  // A clip limit of zero or below turns the signs the shading looks at.
                  const float limit = factor == 3000.0f ? 0.0f : factor == -7.5f ? -3.0f : 25.0f;
                  const CTraceAmplitude a{1200, factor, limit, clip, shading};
                  const int first = (cases * 13) % 200, end = samples - (cases * 7) % 300;
                  ASSERT_TRUE(Same(OneByOne(axis, row, first, end, a), RunByRun(builder, axis, row, first, end, a)))
                      << "sampling " << s.sampling << " hscale " << s.hscale << " dpi " << dpi << " alongY "
                      << alongY << " base " << base << " shading " << shading << " clip " << clip << " limit " << limit << " factor "
                      << factor << " samples " << first << ".." << end;
                  ++cases;
                }
              }
            }
          }
        }
      }
    }
  }
  EXPECT_GT(cases, 1000);
}

TEST(TraceCurve, EmptyAndSingleSampleRanges) {
  CTraceCurveBuilder builder;
  const std::vector<float> row{0.5f, -0.5f, 0.25f};
  const CTraceTimeAxis axis{0, 1000.0f, 1.0f, 96, false};
  const CTraceAmplitude a{0, 10.0f, 0.0f, false, 1};
  EXPECT_TRUE(RunByRun(builder, axis, row, 2, 2, a).empty());
  EXPECT_TRUE(RunByRun(builder, axis, row, 2, 1, a).empty());
  EXPECT_TRUE(Same(RunByRun(builder, axis, row, 1, 2, a), OneByOne(axis, row, 1, 2, a)));
}

TEST(TraceCurve, FirstPastFindsTheFirstSampleBeyondALimit) {
  const float samplingMs = 0.25f;
  const float end = 100.0f;
  auto past = [&](int j) { return j * samplingMs > end; };
  EXPECT_EQ(CTraceCurveBuilder::FirstPast(0, 1000, past), 401);
  EXPECT_EQ(CTraceCurveBuilder::FirstPast(500, 1000, past), 500);
  EXPECT_EQ(CTraceCurveBuilder::FirstPast(0, 300, past), 300);
  EXPECT_EQ(CTraceCurveBuilder::FirstPast(10, 5, past), 10);
}

}  // namespace
