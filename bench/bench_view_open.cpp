// Opening a shot record through the document: reading the SEG-2 file into
// the trace store and handing the traces over to the view (headers in
// place, sort by receiver, maxima, extents), as File > Open does it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/document.h"
#include "app/settings_section.h"
#include "app/view.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "formats/seg2/seg2_file.h"
#include "platform/scripted_ui.h"

namespace {

struct Program {
  explicit Program(int traces, int samples) {
    folder = std::filesystem::temp_directory_path() / ("marlock-bench-open-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    ::setenv("MARLOCK_CONFIG_HOME", (folder / "config").c_str(), 1);
    ::setenv("HOME", folder.c_str(), 1);
    CSettingsSection settings;
    settings.PutInt("MAXTRACES", traces);
    settings.PutInt("MAX_SAMPLE", samples);
    std::vector<CHeader> headers(static_cast<std::size_t>(traces));
    std::vector<std::vector<float>> rows(static_cast<std::size_t>(traces), std::vector<float>(samples));
    std::vector<float*> p;
    for (int i = 0; i < traces; ++i) {
      headers[i].i_channel = i + 1;
      headers[i].i_receiver = (traces - i) * 100;  // reversed: the hand-over sorts them
      headers[i].f_sampling = 125.0f;
      headers[i].i_samples = samples;
      for (int j = 0; j < samples; ++j) rows[i][j] = static_cast<float>((i * 31 + j * 7) % 1000) - 500.0f;
      p.push_back(rows[i].data());
    }
    path = (folder / "shot.sg2").string();
    CSeg2File seg2;
    seg2.WriteSeg2File(path, p.data(), headers.data(), traces, 4, 1.0f);
    doc = std::make_unique<CMarlock95Doc>();
    view = std::make_unique<CMarlock95View>(doc.get());
    doc->SetView(view.get());
  }
  ~Program() {
    view.reset();
    doc.reset();
    std::filesystem::remove_all(folder);
  }
  platform::ScopedScriptedUi scripted;
  std::filesystem::path folder;
  std::string path;
  std::unique_ptr<CMarlock95Doc> doc;
  std::unique_ptr<CMarlock95View> view;
};

void BM_OpenShotRecordThroughTheDocument(benchmark::State& state) {
  const int traces = static_cast<int>(state.range(0));
  const int samples = static_cast<int>(state.range(1));
  Program program(traces, samples);
  for (auto _ : state) {
    const bool ok = program.doc->OnOpenDocument(program.path);
    benchmark::DoNotOptimize(ok);
    program.scripted.ui.messages.clear();
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(traces) * samples * 4);
}
BENCHMARK(BM_OpenShotRecordThroughTheDocument)->Args({24, 4096})->Args({96, 16384})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
