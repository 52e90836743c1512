// What a user waits for at exit: the program writes back its settings
// (several hundred values of the profile and the family). The first exit on
// a fresh profile writes every value; a later one only what changed. Each
// settings file is rewritten once, with one sync, for all of its values.
// Beside it, in the same run, five dialog values written one at a time
// (each a rewrite of the profile with a sync of its own). And what every
// start and every test pays: the view built (it reads its settings) and
// closed (it writes them back), on a fresh profile and on one a former run
// left, and the reads of values that a dialog or a command makes.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench_store.h"
#include "app/document.h"
#include "app/view.h"
#include "assembly/application.h"
#include "platform/paths.h"
#include "core/globals.h"
#include "core/settings_section.h"
#include "support/scripted_ui.h"

namespace {

std::filesystem::path Folder() {
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("marlock-bench-exit-" + std::to_string(::getpid()));
  return folder;
}

void FreshProfile() {
  std::filesystem::remove_all(Folder());
  std::filesystem::create_directories(Folder() / "home");
  ::setenv("MARLOCK_CONFIG_HOME", (Folder() / "config").c_str(), 1);
  ::setenv("HOME", (Folder() / "home").c_str(), 1);
  platform::TakeFoldersFromEnvironment();
  // Not the very first start (that asks for the language and unit); the
  // trace store of the program's size.
  SetFamilyInt("LanguageRegister", 1);
  SetFamilyInt("Language", 0);
  SetFamilyInt("UnitRegister", 1);
  WriteProfileInt("General", "MAXTRACES", ProgramTraces());
  WriteProfileInt("General", "MAX_SAMPLE", ProgramSamples());
}

void BM_FirstExitOnAFreshProfile(benchmark::State& state) {
  platform::ScopedScriptedUi scoped;
  for (auto _ : state) {
    state.PauseTiming();
    FreshProfile();
    auto app = std::make_unique<CMarlock95App>();
    if (!app->InitInstance({})) state.SkipWithError("the program did not start");
    state.ResumeTiming();
    app->ExitInstance();
    state.PauseTiming();
    app.reset();
    state.ResumeTiming();
  }
  std::filesystem::remove_all(Folder());
}
BENCHMARK(BM_FirstExitOnAFreshProfile)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_FiveValuesOneAtATime(benchmark::State& state) {
  FreshProfile();
  int n = 0;
  for (auto _ : state)
    for (int i = 0; i < 5; ++i) WriteProfileInt("General", "Value" + std::to_string(i), ++n);
  std::filesystem::remove_all(Folder());
}
BENCHMARK(BM_FiveValuesOneAtATime)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FiveValuesOfADialog(benchmark::State& state) {
  FreshProfile();
  int n = 0;
  for (auto _ : state) {
    CSettingsSection s;
    for (int i = 0; i < 5; ++i) s.PutInt("Value" + std::to_string(i), ++n);
  }
  std::filesystem::remove_all(Folder());
}
BENCHMARK(BM_FiveValuesOfADialog)->Unit(benchmark::kMillisecond)->UseRealTime();

// The view built over its document and closed, as each command test and
// the program's start and exit do; the profile fresh each time, or kept
// from the former round.
void ViewOpenAndClose(benchmark::State& state, bool fresh) {
  platform::ScopedScriptedUi scoped;
  FreshProfile();
  for (auto _ : state) {
    if (fresh) {
      state.PauseTiming();
      FreshProfile();
      state.ResumeTiming();
    }
    auto doc = std::make_unique<CMarlock95Doc>();
    auto view = std::make_unique<CMarlock95View>(doc.get());
    doc->SetView(view.get());
    view->OnDestroy();
    view.reset();
    doc.reset();
  }
  std::filesystem::remove_all(Folder());
}
void BM_ViewOpenAndCloseOnAFreshProfile(benchmark::State& state) { ViewOpenAndClose(state, true); }
void BM_ViewOpenAndCloseOnAKeptProfile(benchmark::State& state) { ViewOpenAndClose(state, false); }
BENCHMARK(BM_ViewOpenAndCloseOnAFreshProfile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ViewOpenAndCloseOnAKeptProfile)->Unit(benchmark::kMillisecond)->UseRealTime();

// Fifty values of a dialog read from a profile of three hundred values.
void BM_FiftyValuesRead(benchmark::State& state) {
  FreshProfile();
  {
    CSettingsSection s;
    for (int i = 0; i < 300; ++i) s.PutInt("Value" + std::to_string(i), i);
  }
  long sum = 0;
  for (auto _ : state) {
    CSettingsSection s;
    for (int i = 0; i < 300; i += 6) {
      int v = 0;
      s.GetInt("VALUE" + std::to_string(i), v);
      sum += v;
    }
  }
  benchmark::DoNotOptimize(sum);
  std::filesystem::remove_all(Folder());
}
BENCHMARK(BM_FiftyValuesRead)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
