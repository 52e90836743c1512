// The variable-density image of a 96-trace x 16,384-sample record shown in
// a 1600 x 1000 picture: building the image alone, the colour plot on a
// canvas that discards what it is given, and the whole paint through the Qt
// canvas onto an image.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/settings_section.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/trace_store.h"
#include "display/color_scale.h"
#include "display/density_plot.h"
#include "display/display_state.h"

#if __has_include("gui/qt_canvas.h")
#include <QGuiApplication>
#include <QImage>

#include "gui/qt_canvas.h"
#define MARLOCK_BENCH_QT 1
#endif

namespace {

constexpr int kTraces = 96;
constexpr int kSamples = 16384;
constexpr int kWidth = 1600;
constexpr int kHeight = 1000;

class NullCanvas : public platform::Canvas {
 public:
  void LineTo(int x, int y) override { m_pos = {x, y}; }
  void Polyline(const platform::Point*, int) override {}
  void Polygon(const platform::Point*, int) override {}
  void Rectangle(int, int, int, int) override {}
  void Ellipse(int, int, int, int) override {}
  void FillSolidRect(const platform::Rect&, platform::Color) override {}
  void SetPixel(int, int, platform::Color) override {}
  void TextOut(int, int, const std::string&) override {}
  platform::Size GetTextExtent(const std::string& t) override { return {static_cast<int>(t.size()) * 20, 40}; }
  void StretchImage(const platform::Image& image, int, int, int, int) override { pixels += image.pixels.size(); }
  platform::Rect ClipBox() const override {
    return {0, 0, platform::DeviceToLogical(kWidth, 96), -platform::DeviceToLogical(kHeight, 96)};
  }
  long long pixels = 0;
};

// A record of seismic-looking traces shown as a variable-density image that
// fills the picture.
struct DensityFixture {
  DensityFixture() {
    char folder[] = "/tmp/marlock-bench-density-XXXXXX";
    if (mkdtemp(folder)) m_home = folder;
    setenv("MARLOCK_CONFIG_HOME", m_home.c_str(), 1);
    CSettingsSection settings;
    settings.PutInt("MAXTRACES", kTraces);
    settings.PutInt("MAX_SAMPLE", kSamples);
    view = std::make_unique<CMarlock95View>(nullptr);
    view->m_bFitRequest = 0;
    view->bBitMap = 1;
    unsigned seed = 12345;
    for (int t = 0; t < kTraces; ++t) {
      CHeader& h = g_TraceStore.pHeaders[t];
      h.i_channel = t + 1;
      h.i_receiver = t * 100;
      h.i_source = -100;
      h.f_sampling = 250.0f;
      h.i_samples = kSamples;
      float maximum = 0.0f;
      const int arrival = 400 + t * 60;
      for (int j = 0; j < kSamples; ++j) {
        seed = seed * 1103515245u + 12345u;
        float v = ((seed >> 16) % 2001 - 1000) * 0.0005f;
        if (j >= arrival) {
          const float s = (j - arrival) * 0.25f;
          v += std::exp(-s / 60.0f) * std::sin(s * 0.3f);
        }
        g_TraceStore.ppData[t][j] = v;
        maximum = std::max(maximum, std::fabs(v));
      }
      parameter.pf_max_amplitude[t] = maximum;
      parameter.pf_trace_scale[t] = 1.0f;
    }
    parameter.i_number_of_traces = kTraces;
    parameter.i_traces_shown = kTraces;
    parameter.i_max_samples = kSamples;
    parameter.i_samples_shown = kSamples;
    parameter.f_sampling_ms = 0.25f;
    parameter.f_time_end = kSamples * 0.25f;
    parameter.hscale = (platform::DeviceToLogical(kWidth, 96) - 500.0f) / parameter.f_time_end;
    parameter.plotscale = (platform::DeviceToLogical(kHeight, 96) - 600.0f) / (kTraces - 1.0f);
    parameter.vscale = 0.01f;
    contour.i_plot_kind = -1;
  }
  ~DensityFixture() {
    view.reset();
    std::error_code ec;
    if (!m_home.empty()) std::filesystem::remove_all(m_home, ec);
  }
  std::unique_ptr<CMarlock95View> view;
  std::string m_home;
};

DensityFixture& Fixture() {
  static DensityFixture fixture;
  return fixture;
}

void BM_DensityImageBuild(benchmark::State& state) {
  Fixture();
  ComputeContourLevels();
  contour.BuildColorTable();
  std::vector<float> gains(kTraces, 1000.0f);
  CDensityImageSpec spec;
  spec.rows = g_TraceStore.ppData;
  spec.rowLength = g_TraceStore.nMaxSamples;
  spec.traces = kTraces;
  spec.samples = kSamples;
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
  NullCanvas canvas;
  for (auto _ : state) f.view->DrawCurrentDisplay(canvas);
  state.counters["pixels/paint"] =
      benchmark::Counter(static_cast<double>(canvas.pixels) / std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_DensityPlot)->Unit(benchmark::kMillisecond);

#ifdef MARLOCK_BENCH_QT
void BM_DensityPaintQtImage(benchmark::State& state) {
  DensityFixture& f = Fixture();
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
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
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
#endif
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
