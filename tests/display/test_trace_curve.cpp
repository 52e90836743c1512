// A trace's curve built a pixel run at a time must be, point for point,
// the curve a collapse given the samples one by one keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "display/plots/plot_geometry.h"
#include "display/plots/trace_curve.h"
#include "support/recording_canvas.h"

namespace {

using platform::Point;

// The collapse point by point, as a model: every run of more than four
// points that fall into one device pixel along the time axis becomes its
// first, extreme and last points.
class CollapseModel {
 public:
  CollapseModel(Point* out, const CTraceTimeAxis& axis) : m_out(out), m_axis(axis) {}
  void Add(Point p) {
    const int pixel = m_axis.Pixel(m_axis.alongY ? -p.y : p.x);
    if (m_run == 0 || pixel != m_pixel) {
      Flush();
      m_pixel = pixel;
    }
    const int v = Value(p);
    if (m_run == 0) {
      m_first = m_low = m_high = p;
    } else {
      if (v < Value(m_low)) m_low = p;
      if (v > Value(m_high)) m_high = p;
    }
    if (m_run < 4) m_held[m_run] = p;
    m_last = p;
    ++m_run;
  }
  int Finish() {
    Flush();
    return m_count;
  }

 private:
  int Value(Point p) const { return m_axis.alongY ? p.x : p.y; }
  void Flush() {
    if (m_run <= 4) {
      for (int i = 0; i < m_run; ++i) m_out[m_count++] = m_held[i];
    } else {
      const int entry = Value(m_first), lo = Value(m_low), hi = Value(m_high);
      m_out[m_count++] = m_first;
      m_out[m_count++] = entry - lo > hi - entry ? m_low : m_high;
      m_out[m_count++] = entry - lo > hi - entry ? m_high : m_low;
      m_out[m_count++] = m_last;
    }
    m_run = 0;
  }
  Point* m_out;
  CTraceTimeAxis m_axis;
  int m_count = 0, m_run = 0, m_pixel = 0;
  Point m_first, m_low, m_high, m_last, m_held[4];
};

// The samples one by one, as the plotters used to give them to the collapse.
std::vector<Point> OneByOne(const CTraceTimeAxis& axis, const std::vector<float>& row, int first, int end,
                            const CTraceAmplitude& a) {
  std::vector<Point> out(3 * row.size() + 2);
  CollapseModel collapse(out.data(), axis);
  // Without the collapse, every point as it comes.
  std::vector<Point> every;
  struct {
    CollapseModel& collapse;
    std::vector<Point>& every;
    bool on;
    void Add(Point p) {
      if (on) collapse.Add(p);
      else every.push_back(p);
    }
    int Finish() { return collapse.Finish(); }
  } curve{collapse, every, axis.collapse};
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
  return axis.collapse ? out : every;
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
    for (int dpi : {96, 600, 0, -1}) {
      for (bool alongY : {false, true}) {
        for (int base : {731, -4000}) {
          const int origin = base == 731 ? 0 : -133;
          for (const auto& row : traces) {
            for (int shading : {0, 1, -1, 2}) {
              for (bool clip : {false, true}) {
                for (float factor : {40.0f, -7.5f, 0.0f, 3000.0f}) {
                  // Resolution -1 here: a canvas that wants every point.
                  const CTraceTimeAxis axis{base, s.sampling, s.hscale, dpi, alongY, origin, dpi != -1};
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

TEST(TraceCurve, PixelsAreTheCanvasPixels) {
  platform::RecordingCanvas dc;
  dc.SetWindowOrg({100, -50});
  const CTraceTimeAxis across = CTraceTimeAxis::Of(dc, false, 0, 250.0f, 1.0f);
  const CTraceTimeAxis down = CTraceTimeAxis::Of(dc, true, 0, 250.0f, 1.0f);
  EXPECT_EQ(across.origin, 100);
  EXPECT_EQ(down.origin, 50);
  // At 96 dpi a pixel is 254 / 96 = 2.65 units; halves round away from zero.
  struct Case {
    int time, pixel;
  };
  for (const Case c : {Case{100, 0}, Case{101, 0}, Case{102, 1}, Case{98, -1}, Case{99, 0}, Case{94, -2}, Case{97, -1}})
    EXPECT_EQ(across.Pixel(c.time), c.pixel) << c.time;
  const CTraceTimeAxis halves{0, 250.0f, 1.0f, 127, false, 0};
  EXPECT_EQ(halves.Pixel(1), 1);
  EXPECT_EQ(halves.Pixel(-1), -1);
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
