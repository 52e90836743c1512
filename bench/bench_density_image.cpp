// The variable-density image of a 96-trace x 16,384-sample record shown in
// a 1600 x 1000 picture: building the image alone, the colour plot on a
// canvas that discards what it is given, and the whole paint through the Qt
// canvas onto an image.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/view.h"
#include "app/view_state.h"
#include "core/store/trace_store.h"
#include "display/plots/color_scale.h"
#include "display/plots/density_plot.h"
#include "display/display_state.h"

#include "bench_record_view.h"

#if __has_include("gui/qt_canvas.h")
#include <QGuiApplication>
#include <QImage>

#include "gui/qt_canvas.h"
// Set only when the Qt canvas header is found; without it the paint benchmark and the
// QGuiApplication in main drop out and the other two benchmarks remain.
#define MARLOCK_BENCH_QT 1
#endif

namespace {

constexpr int kTraces = 96;
constexpr int kSamples = 16384;
constexpr int kWidth = 1600;
constexpr int kHeight = 1000;

// The shared record shown as a variable-density image.
struct DensityFixture : BenchRecordView {
  DensityFixture() : BenchRecordView(kTraces, kSamples, kWidth, kHeight) {
    view->bBitMap = 1;
    parameter.vscale = 0.01f;
    contour.i_plot_kind = -1;
  }
};

DensityFixture& Fixture() {
  // Built on the first call and kept until the process ends, so the benchmarks share one record
  // and the settings made with it.
  static DensityFixture fixture;
  return fixture;
}

void BM_DensityImageBuild(benchmark::State& state) {
  // Called for its effect alone: the spec below takes its rows and row length from g_TraceStore,
  // so the record has to be there first.
  Fixture();
  ComputeContourLevels();
  contour.BuildColorTable();
  std::vector<float> gains(kTraces, 1000.0f);
  CDensityImageSpec spec;
  spec.rows = g_TraceStore.ppData;
  spec.rowLength = g_TraceStore.nMaxSamples;
  spec.traces = kTraces;
  spec.samples = kSamples;
  // The spec gets a bare pointer, so gains, one value per trace, has to outlive the loop.
  spec.gains = gains.data();
  spec.vscale = 0.01f;
  spec.transposed = state.range(0) == 1;
  const CBandColors colors(contour, -1);
  platform::Image image;
  for (auto _ : state) {
    BuildDensityImage(spec, colors, platform::Rgb(255, 255, 255), image);
    benchmark::DoNotOptimize(image.pixels.data());
  }
  state.SetLabel(spec.transposed ? "transposed" : "traces as scanlines");
}
BENCHMARK(BM_DensityImageBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DensityPlot(benchmark::State& state) {
  DensityFixture& f = Fixture();
  NullCanvas canvas(kWidth, kHeight);
  for (auto _ : state) f.view->DrawCurrentDisplay(canvas);
  // One canvas takes all the paints, so its count is divided by the iterations; the floor of 1
  // avoids dividing by zero.
  state.counters["pixels/paint"] =
      benchmark::Counter(static_cast<double>(canvas.pixels) / std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_DensityPlot)->Unit(benchmark::kMillisecond);

#ifdef MARLOCK_BENCH_QT
void BM_DensityPaintQtImage(benchmark::State& state) {
  DensityFixture& f = Fixture();
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    // Clearing the image and making the canvas are timed along with the drawing.
    image.fill(Qt::white);
    gui::QtCanvas canvas(image, 96, 96);
    f.view->DrawCurrentDisplay(canvas);
  }
}
BENCHMARK(BM_DensityPaintQtImage)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef MARLOCK_BENCH_QT
  // Has to precede the QGuiApplication, which picks its platform when constructed; the 0 keeps a
  // value already set in the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
#endif
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
