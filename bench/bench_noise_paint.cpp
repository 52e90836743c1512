// One pass of the networked recorder's noise display (48 channels x 40
// samples, every 200 ms): the copy taken from the worker put into receiver
// order, the software-trigger check of every channel and the 48 lines drawn
// into the view's backing image (1030 x 744) through the Qt canvas. A second
// figure draws on a canvas that discards what it is given (the pass's own
// work). The worker's copy of the block is measured in bench_networked_recorder.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include <QGuiApplication>
#include <QImage>

#include "acquisition/acquisition.h"
#include "acquisition/networked/pellow_blocks.h"
#include "bench_record_view.h"
#include "gui/qt_canvas.h"

namespace {

constexpr int kWidth = 1030;
constexpr int kHeight = 744;

struct NoiseFixture {
  NoiseFixture() {
    char folder[] = "/tmp/marlock-bench-noise-XXXXXX";
    if (mkdtemp(folder)) home = folder;
    setenv("MARLOCK_CONFIG_HOME", home.c_str(), 1);
    backEnd = std::make_unique<CAcquisitionPellow>();
    CAcquisitionPellow& a = *backEnd;
    a.nPellowChanneles = 48;
    a.setPRM.disp_ch = 7;
    a.nDrawChannels = 48;
    a.SetTraceSpacing(48);
    a.bArmed = 1;
    a.TriggerMode = kSignalTriggerMode;
    a.SignalTriggerLevel = 100.0f;  // never reached: every channel is checked in full
    a.iCableChannel = 0;
    a.iDirectionSecond = a.iDirectionFourth = 1;
    std::mt19937 rng(7);
    std::normal_distribution<float> ground(0.0f, 40000.0f);
    noise.state = pellow::kStateArmedNoise;
    noise.channels = noise.rows = 48;
    noise.samples = pellow::kNoiseSamplesPerBlock;
    for (int i = 0; i < 48; ++i)
      for (int k = 0; k < noise.samples; ++k)
        noise.data[i][k] = ground(rng) + 30000.0f * std::sin(0.4f * static_cast<float>(k + i));
    image.fill(Qt::white);
  }
  ~NoiseFixture() {
    backEnd.reset();
    std::error_code ec;
    if (!home.empty()) std::filesystem::remove_all(home, ec);
  }
  // One pass as the interface thread runs it.
  void Pass(platform::Canvas& dc) {
    CAcquisitionPellow& a = *backEnd;
    pellow::NoiseCopy& copy = *work;
    copy = noise;
    a.ArrangeNoiseRows(copy);
    for (int i = 0; i < a.nDrawChannels; ++i) a.CheckSignalTriggerRow(copy.data[i], copy.samples);
    a.m_nNoisePass = a.m_nNoisePass % 25 + 1;
    a.DrawNoisePass(dc, copy, "Ready for trigger:No(Cancel) Yes(Enter)");
  }
  std::string home;
  std::unique_ptr<CAcquisitionPellow> backEnd;
  pellow::NoiseCopy noise;
  std::unique_ptr<pellow::NoiseCopy> work = std::make_unique<pellow::NoiseCopy>();
  QImage image{kWidth, kHeight, QImage::Format_RGB32};
};

void BM_NoisePass48(benchmark::State& state) {
  static NoiseFixture f;
  const bool discard = state.range(0) == 1;
  for (auto _ : state) {
    if (discard) {
      NullCanvas dc(kWidth, kHeight);
      f.Pass(dc);
    } else {
      gui::QtCanvas dc(f.image, 96, 96);
      f.Pass(dc);
    }
  }
  state.SetLabel(discard ? "pass only (canvas discards)" : "into the backing image");
  state.counters["passes/s needed"] = 5;
}
BENCHMARK(BM_NoisePass48)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
