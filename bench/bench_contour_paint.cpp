// The colour contour plots of a record of 64 traces x 1,024 samples shown
// in a 1,024 x 700 picture through the Qt canvas: Color contour (33050,
// one flat cell per sample pair), Fine color contour (33051, cells in
// bands) and Fine color contour with contour lines (33052), each chosen by
// its command id; beside them the plots on a canvas that discards what it
// is given.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/view.h"
#include "app/view_state.h"
#include "display/commands/display_commands_ids.h"
#include "display/display_state.h"

#include "bench_record_view.h"

#if __has_include("gui/qt_canvas.h")
#include <QGuiApplication>
#include <QImage>

#include "gui/qt_canvas.h"
#define MARLOCK_BENCH_QT 1
#endif

namespace {

constexpr int kTraces = 64;
constexpr int kSamples = 1024;
constexpr int kWidth = 1024;
constexpr int kHeight = 700;

struct ContourFixture : BenchRecordView {
  ContourFixture() : BenchRecordView(kTraces, kSamples, kWidth, kHeight) {
    view->bBitMap = 0;
    parameter.vscale = 0.01f;
  }
};

ContourFixture& Fixture() {
  static ContourFixture fixture;
  return fixture;
}

// range(0): the plot command.
void BM_ContourPlotNullCanvas(benchmark::State& state) {
  ContourFixture& f = Fixture();
  f.view->m_commands.Execute(static_cast<int>(state.range(0)));
  NullCanvas canvas(kWidth, kHeight);
  for (auto _ : state) f.view->DrawCurrentDisplay(canvas);
}
BENCHMARK(BM_ContourPlotNullCanvas)
    ->Arg(ID_PLOT_COLOR_CONTOUR)
    ->Arg(ID_PLOT_FINE_COLOR_CONTOUR)
    ->Arg(ID_PLOT_FINE_CONTOUR_LINES)
    ->Unit(benchmark::kMillisecond);

#ifdef MARLOCK_BENCH_QT
void BM_ContourPaintQtImage(benchmark::State& state) {
  ContourFixture& f = Fixture();
  f.view->m_commands.Execute(static_cast<int>(state.range(0)));
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    image.fill(Qt::white);
    gui::QtCanvas canvas(image, 96, 96);
    f.view->DrawCurrentDisplay(canvas);
  }
}
BENCHMARK(BM_ContourPaintQtImage)
    ->Arg(ID_PLOT_COLOR_CONTOUR)
    ->Arg(ID_PLOT_FINE_COLOR_CONTOUR)
    ->Arg(ID_PLOT_FINE_CONTOUR_LINES)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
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
