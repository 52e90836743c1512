// Painting a 96-trace x 16,384-sample record into a 1600 x 1000 picture,
// unshaded and shaded: the plotters alone on a canvas that discards what it
// is given, the whole paint through the Qt canvas onto an image (lines
// written straight into the image, and all through the painter), the
// whole paint against the plotters alone iteration by iteration (the ratio
// holds better than either time on a busy machine), and the Qt canvas alone
// replaying the lines the plotters drew.
// The plotters alone run with warm caches: after anything that sweeps the
// caches (as filling the picture does) they take about twice as long.
// MARLOCK_BENCH_PAINT_PNG=<prefix> saves the painted pictures.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/view.h"
#include "app/view_state.h"
#include "core/store/trace_store.h"
#include "display/display_state.h"

#include "bench_record_view.h"

#if __has_include("gui/qt_canvas.h")
#include <QGuiApplication>
#include <QImage>

#include "gui/qt_canvas.h"
#include "support/recording_canvas.h"
#define MARLOCK_BENCH_QT 1
#endif

namespace {

constexpr int kTraces = 96;
constexpr int kSamples = 16384;
constexpr int kWidth = 1600;
constexpr int kHeight = 1000;

// The shared record, with what the wiggle plots add to it.
struct PaintFixture : BenchRecordView {
  PaintFixture() : BenchRecordView(kTraces, kSamples, kWidth, kHeight) {
    for (int t = 0; t < kTraces; ++t) {
      CHeader& h = g_TraceStore.pHeaders[t];
      h.f_receiver = t * 100.0f;
      h.i_component = 1;
    }
    parameter.f_time_start = 0.0f;
    parameter.i_data_kind = 0;
    parameter.i_data_domain = 0;
    parameter.b_fixed_range = 0;
    parameter.vscale = 0.02f;
  }
  void SetShading(int mode) {
    parameter.i_plot_mode = mode;
    parameter.StoreDisplaySet(parameter.DisplaySetForData());
  }
};

PaintFixture& Fixture() {
  static PaintFixture fixture;
  return fixture;
}

void BM_PaintPlotters(benchmark::State& state) {
  PaintFixture& f = Fixture();
  f.SetShading(static_cast<int>(state.range(0)));
  NullCanvas canvas(kWidth, kHeight);
  for (auto _ : state) {
    f.view->DrawCurrentDisplay(canvas);
    benchmark::DoNotOptimize(canvas.points);
  }
  state.counters["points/paint"] =
      benchmark::Counter(static_cast<double>(canvas.points) / std::max<int64_t>(state.iterations(), 1));
  state.SetLabel(state.range(0) ? "shaded" : "wiggle");
}
BENCHMARK(BM_PaintPlotters)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

#ifdef MARLOCK_BENCH_QT
void SavePicture(const QImage& image, const std::string& name) {
  const char* prefix = std::getenv("MARLOCK_BENCH_PAINT_PNG");
  if (prefix && *prefix) image.save(QString::fromStdString(std::string(prefix) + name + ".png"));
}

// Thread CPU time in milliseconds.
double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}

// The whole paint onto the image against the plotters alone, one after the
// other in every iteration, so that a machine busy with other work slows
// both alike: the median of the ratios, and the fastest of each.
void BM_PaintRatio(benchmark::State& state) {
  PaintFixture& f = Fixture();
  f.SetShading(static_cast<int>(state.range(0)));
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  NullCanvas null(kWidth, kHeight);
  std::vector<double> ratios;
  double bestPlotters = 1e300, bestPaint = 1e300;
  for (auto _ : state) {
    const double t0 = CpuMs();
    f.view->DrawCurrentDisplay(null);
    const double t1 = CpuMs();
    image.fill(Qt::white);
    {
      gui::QtCanvas canvas(image, 96, 96);
      f.view->DrawCurrentDisplay(canvas);
    }
    const double t2 = CpuMs();
    bestPlotters = std::min(bestPlotters, t1 - t0);
    bestPaint = std::min(bestPaint, t2 - t1);
    if (t1 > t0) ratios.push_back((t2 - t1) / (t1 - t0));
  }
  if (!ratios.empty()) {
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    state.counters["paint/plotters"] = ratios[ratios.size() / 2];
  }
  state.counters["best plotters ms"] = bestPlotters;
  state.counters["best paint ms"] = bestPaint;
  state.SetLabel(state.range(0) ? "shaded" : "wiggle");
}
BENCHMARK(BM_PaintRatio)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Arguments: shading (0 wiggle, 1 shaded), direct lines (1) or the painter (0).
void BM_PaintQtImage(benchmark::State& state) {
  PaintFixture& f = Fixture();
  f.SetShading(static_cast<int>(state.range(0)));
  const bool direct = state.range(1) != 0;
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  long long directLines = 0;
  for (auto _ : state) {
    image.fill(Qt::white);
    gui::QtCanvas canvas(image, 96, 96, direct ? gui::QtCanvas::Lines::kDirect : gui::QtCanvas::Lines::kThroughPainter);
    f.view->DrawCurrentDisplay(canvas);
    directLines = canvas.DirectLineCount();
  }
  state.counters["direct lines"] = static_cast<double>(directLines);
  const std::string label = std::string(state.range(0) ? "shaded" : "wiggle") + (direct ? " direct" : " painter");
  state.SetLabel(label);
  SavePicture(image, std::string(state.range(0) ? "shaded" : "wiggle") + (direct ? "-direct" : "-painter"));
}
BENCHMARK(BM_PaintQtImage)->Args({0, 1})->Args({1, 1})->Args({0, 0})->Args({1, 0})->Unit(benchmark::kMillisecond);

// The lines (polylines and single lines with their pens) that one paint
// gives, replayed onto the Qt canvas: the canvas's own share of a paint.
void BM_CanvasLinesReplay(benchmark::State& state) {
  PaintFixture& f = Fixture();
  f.SetShading(static_cast<int>(state.range(0)));
  platform::RecordingCanvas recorder(
      {0, 0, platform::DeviceToLogical(kWidth, 96), -platform::DeviceToLogical(kHeight, 96)});
  recorder.SetEveryPoint(false);  // the points a screen is given
  f.view->DrawCurrentDisplay(recorder);
  std::vector<const platform::CanvasCall*> lines;
  long long points = 0;
  long long pixels = 0;  // about the pixels the lines cover: the longer extent of each segment
  for (const platform::CanvasCall& c : recorder.Calls()) {
    if (c.kind == platform::CanvasCall::Polyline || c.kind == platform::CanvasCall::Line) {
      lines.push_back(&c);
      points += static_cast<long long>(c.points.size());
      for (std::size_t k = 1; k < c.points.size(); ++k) {
        const int dx = std::abs(platform::LogicalToDevice(c.points[k].x - c.points[k - 1].x, 96));
        const int dy = std::abs(platform::LogicalToDevice(c.points[k].y - c.points[k - 1].y, 96));
        pixels += std::max(dx, dy);
      }
    }
  }
  const bool direct = state.range(1) != 0;
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    image.fill(Qt::white);
    gui::QtCanvas canvas(image, 96, 96, direct ? gui::QtCanvas::Lines::kDirect : gui::QtCanvas::Lines::kThroughPainter);
    for (const platform::CanvasCall* c : lines) {
      canvas.SelectPen(c->pen);
      canvas.SetROP2(c->rop2);
      if (c->kind == platform::CanvasCall::Line) {
        canvas.MoveTo(c->points[0]);
        canvas.LineTo(c->points[1]);
      } else {
        canvas.Polyline(c->points.data(), static_cast<int>(c->points.size()));
      }
    }
  }
  state.counters["points/paint"] = static_cast<double>(points);
  state.counters["pixels/paint"] = static_cast<double>(pixels);
  state.SetLabel(std::string(state.range(0) ? "shaded" : "wiggle") + (direct ? " direct" : " painter"));
}
BENCHMARK(BM_CanvasLinesReplay)->Args({0, 1})->Args({1, 1})->Args({0, 0})->Args({1, 0})->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef MARLOCK_BENCH_QT
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
#endif
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
