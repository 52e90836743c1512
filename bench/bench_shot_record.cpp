// From trigger to saved file for a 48-channel record of 4,096 samples (the
// XP recorder, stack mode "No", the save question answered yes): from the
// poll that reports the record complete, read_meas_data, conversion into the trace
// store, the undo snapshot, the question and the SEG-2 file with its
// coordinates written under its record number. Against the SEG-2 write of
// the same 49 traces alone (goal: within 3x of it).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/acquisition.h"
#include "acquisition/backend/monitor_loop.h"
#include "acquisition/commands/acquisition_command_ids.h"
#include "acquisition/survey_line.h"
#include "app/view.h"
#include "bench_acquisition.h"
#include "core/header.h"
#include "core/read_report.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "formats/seg2/seg2_file.h"
#include "platform/paths.h"
#include "support/scripted_ui.h"

namespace {

struct ShotFixture {
  ShotFixture() : previous(platform::SetUi(&ui)) {
    if (!acquisition.ready) return;
    g_pSurveyLine = new CSurveyLine();
    g_pSurveyLine->SetFolder(acquisition.home + "/Data");
    g_pSurveyLine->m_iType = 1;
    g_pSurveyLine->CreateProcedure();
    view = std::make_unique<CMarlock95View>(nullptr);
    CAcquisition& a = *g_pAcquisition;
    a.setPRM.disp_ch = 7;  // 48 channels
    a.setPRM.m_size = 2;   // 4096 samples
    a.setPRM.rate = 3;     // 200 us
    a.setPRM.stk_flg = kStackNo;
    a.bUseModelessDialog = 0;
    ready = true;
  }
  ~ShotFixture() {
    view.reset();
    delete g_pSurveyLine;
    g_pSurveyLine = nullptr;
    platform::SetUi(previous);
  }
  // Arms the recorder and lets it settle (not timed).
  void Arm() {
    view->ArmAndMonitor(0);
    g_pAcquisition->MonitorLoop()->PollStep();
  }
  std::string Home() const { return acquisition.home; }
  platform::ScriptedUi ui;
  platform::Ui* previous;
  BenchAcquisition acquisition;
  std::unique_ptr<CMarlock95View> view;
  bool ready = false;
};

ShotFixture& Shared() {
  static ShotFixture f;
  return f;
}

void BM_TriggerToSavedFile(benchmark::State& state) {
  ShotFixture& f = Shared();
  if (!f.ready) {
    state.SkipWithError("the simulated recorder library is not there");
    return;
  }
  CAcquisition& a = *g_pAcquisition;
  for (auto _ : state) {
    state.PauseTiming();
    f.Arm();
    const int id = a.NextID;
    a.Trigger();  // the recorder makes its record (the simulator's own work, not timed)
    state.ResumeTiming();
    a.MonitorLoop()->PollStep();               // the record is reported complete
    f.view->OnTimer(kAcquisitionTimerId);      // taken, converted, asked about, saved
    state.PauseTiming();
    const std::string path = CAcquisition::RecordFilePath(f.Home() + "/Data", "aa", id);
    if (a.NextID == id || !platform::FileExists(path)) {
      state.SkipWithError("the record was not saved");
      return;
    }
    std::filesystem::remove(path);
    state.ResumeTiming();
  }
  state.counters["traces"] = parameter.i_number_of_traces;
}
BENCHMARK(BM_TriggerToSavedFile)->Unit(benchmark::kMillisecond);

// The same traces written as SEG-2 alone, with their coordinates.
void BM_Seg2WriteOfTheRecord(benchmark::State& state) {
  ShotFixture& f = Shared();
  if (!f.ready) {
    state.SkipWithError("the simulated recorder library is not there");
    return;
  }
  const int n = 49, samples = 4096;
  std::vector<std::vector<float>> data(n, std::vector<float>(samples, 0.001f));
  std::vector<float*> rows;
  std::vector<CHeader> headers(n);
  std::vector<CHeaderXY> xy(n);
  for (int i = 0; i < n; ++i) {
    rows.push_back(data[i].data());
    headers[i].i_samples = samples;
    headers[i].f_sampling = 200.0f;
    headers[i].i_receiver = 100 * i;
  }
  const std::string path = f.Home() + "/write.sg2";
  for (auto _ : state) {
    CSeg2File writer;
    CReadReport report;
    benchmark::DoNotOptimize(
        writer.WriteSeg2File(path, rows.data(), headers.data(), n, report, {.fullScale = 2048.0f, .coordinates = xy.data()}));
  }
}
BENCHMARK(BM_Seg2WriteOfTheRecord)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
