// One frame of the noise monitor of a 48-channel recorder (the XP recorder,
// 1030 x 744 window): the poll of the simulated measurement library, the
// monitor values taken in receiver order, the software trigger check and
// the 49 channel lines drawn one step further into the view's backing image
// through the Qt canvas. The recorder gives a frame every 24 ms; the goal is
// one frame in under 5 ms. A second figure draws the same frame on a canvas
// that discards what it is given (the loop's own work).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include <QGuiApplication>
#include <QImage>

#include "acquisition/acquisition.h"
#include "acquisition/backend/monitor_loop.h"
#include "app/view.h"
#include "bench_acquisition.h"
#include "bench_record_view.h"
#include "gui/qt_canvas.h"
#include "platform/headless_ui.h"

namespace {

constexpr int kWidth = 1030;
constexpr int kHeight = 744;

// The view's window as the program has it: a backing image that drawing
// outside the paint pass goes into.
class BackingImageHost : public platform::ViewHost {
 public:
  BackingImageHost() : image(kWidth, kHeight, QImage::Format_RGB32) { image.fill(Qt::white); }
  void Invalidate() override {}
  void UpdateWindow() override {}
  platform::Rect GetClientRect() const override { return {0, 0, kWidth, kHeight}; }
  int LogPixelsX() const override { return 96; }
  int LogPixelsY() const override { return 96; }
  std::unique_ptr<platform::Canvas> GetClientCanvas() override {
    if (discard) return std::make_unique<NullCanvas>(kWidth, kHeight);
    return std::make_unique<gui::QtCanvas>(image, 96, 96);
  }
  void SetScrollSizes(platform::Size) override {}
  platform::Point GetScrollPosition() const override { return {}; }
  void ScrollToPosition(platform::Point) override {}
  void SetFocus() override {}
  QImage image;
  bool discard = false;
};

struct MonitorFixture {
  MonitorFixture() : previous(platform::SetUi(&ui)) {
    if (!acquisition.ready) return;
    view = std::make_unique<CMarlock95View>(nullptr);
    view->AttachHost(&host);
    CAcquisition& a = *g_pAcquisition;
    a.m_pView = view.get();
    a.TriggerMode = kSignalTriggerMode;
    a.SignalTriggerLevel = 100.0f;
    a.bMonitoring = 1;
    a.RunMonitorLoop(nullptr, view.get(), 0);  // the headless Ui sets no timer: the benchmark runs the passes
    ready = true;
  }
  ~MonitorFixture() {
    view.reset();
    platform::SetUi(previous);
  }
  platform::HeadlessUi ui{true};
  platform::Ui* previous;
  BenchAcquisition acquisition;
  BackingImageHost host;
  std::unique_ptr<CMarlock95View> view;
  bool ready = false;
};

void BM_MonitorFrame48(benchmark::State& state) {
  static MonitorFixture f;
  if (!f.ready) {
    state.SkipWithError("the simulated recorder library is not there");
    return;
  }
  f.host.discard = state.range(0) == 1;
  CMonitorLoop& loop = *g_pAcquisition->MonitorLoop();
  for (auto _ : state) {
    if (loop.PollStep() == 0) {
      state.SkipWithError("the loop ended");
      return;
    }
  }
  state.SetLabel(state.range(0) == 1 ? "loop only (canvas discards)" : "into the backing image");
  state.counters["channels"] = 49;
  state.counters["frames/s of the recorder"] = 1000.0 / 24.0;
}
BENCHMARK(BM_MonitorFrame48)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
