// File lists: reading an XML list of 2,000 SEG-2 files, building the trace
// table of their geometry and reading every file into it, and cutting CMP
// gathers from the table. The files (a roll-along line: shot k at k m into
// 24 channels at k + 1 ... k + 24 m, 256 samples) and the list are made by
// the generator below in a temporary folder.
//
// A CMP gather in the middle of the line holds 12 traces whatever the size
// of the line: BM_CmpGather/<files> shows that its time follows its traces,
// not the size of the group.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_store.h"
#include "core/header.h"
#include "core/read_report.h"
#include "core/store/trace_store.h"
#include "filelist/group/file_list.h"
#include "filelist/lists/xml_file_list.h"
#include "formats/seg2/seg2_file.h"
#include "platform/headless_ui.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace {

constexpr int kFiles = 2000;
constexpr int kChannels = 24;
constexpr int kSamples = 256;

struct SilentUi : platform::HeadlessUi {
  SilentUi() : HeadlessUi(true) {}
};

struct Line {
  Line() {
    folder = std::filesystem::temp_directory_path() / ("marlock-bench-list-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "config");
    // Settings the group writes go into the temporary folder.
    setenv("MARLOCK_CONFIG_HOME", (folder / "config").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    platform::SetUi(&ui);
    AllocateProgramStore(256, kSamples);
    std::vector<std::vector<float>> data(kChannels, std::vector<float>(kSamples));
    std::vector<float*> rows;
    for (auto& d : data) rows.push_back(d.data());
    std::vector<CHeader> headers(kChannels);
    CFileList g;
    g.csCurrentFolder = folder.string();
    g.apply_source_position[0] = g.apply_receiver_position[0] = 1;
    for (int k = 0; k < kFiles; ++k) {
      for (int j = 0; j < kChannels; ++j) {
        CHeader& h = headers[j];
        h.i_channel = j + 1;
        h.i_source = 100 * k;
        h.i_receiver = 100 * (k + j + 1);
        h.f_receiver = static_cast<float>(h.i_receiver);
        h.f_sampling = 1000.0f;
        h.i_samples = kSamples;
        for (int i = 0; i < kSamples; ++i) data[j][i] = static_cast<float>((k + j + i) % 17);
      }
      const std::string name = platform::Format("shot%04d.sg2", k);
      CReadReport report;
      CSeg2File().WriteSeg2File((folder / name).string(), rows.data(), headers.data(), kChannels, report);
      g.AddNumberedFile(name, 0.0f, 0.0f, 1.0f);
    }
    list = (folder / "line.xml").string();
    CXmlFileList().Write(&g, list, nullptr, nullptr);
  }
  ~Line() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  SilentUi ui;
  std::filesystem::path folder;
  std::string list;
};

Line& TheLine() {
  static Line line;
  return line;
}

// A group of the first `files` files of the line with its table read.
CFileList& LoadedGroup(int files) {
  static std::vector<std::pair<int, std::unique_ptr<CFileList>>> loaded;
  for (auto& [n, g] : loaded)
    if (n == files) return *g;
  auto g = std::make_unique<CFileList>();
  CXmlFileList().Read(g.get(), TheLine().list, nullptr, 0, 0, nullptr);
  g->nFiles = files;
  g->BuildGeometry(nullptr, 0);
  g->LoadGatherTraces(nullptr, 0);
  loaded.emplace_back(files, std::move(g));
  return *loaded.back().second;
}

void BM_ReadXmlList(benchmark::State& state) {
  Line& line = TheLine();
  for (auto _ : state) {
    CFileList g;
    benchmark::DoNotOptimize(CXmlFileList().Read(&g, line.list, nullptr, 0, 0, nullptr));
  }
  state.counters["files"] = kFiles;
}
BENCHMARK(BM_ReadXmlList)->Unit(benchmark::kMillisecond);

void BM_BuildAndLoadTable(benchmark::State& state) {
  Line& line = TheLine();
  CFileList g;
  CXmlFileList().Read(&g, line.list, nullptr, 0, 0, nullptr);
  for (auto _ : state) {
    benchmark::DoNotOptimize(g.BuildGeometry(nullptr, 0));
    g.LoadGatherTraces(nullptr, 0);
  }
  state.counters["traces"] = static_cast<double>(g.nLoadedTraces);
}
BENCHMARK(BM_BuildAndLoadTable)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CmpGather(benchmark::State& state) {
  CFileList& g = LoadedGroup(static_cast<int>(state.range(0)));
  std::vector<std::vector<float>> data(256, std::vector<float>(kSamples));
  std::vector<float*> rows;
  for (auto& d : data) rows.push_back(d.data());
  std::vector<CHeader> headers(256);
  const int middle = g.nCdp / 2 - (g.nCdp / 2) % 2;
  int traces = 0;
  for (auto _ : state) traces = g.GetCdpGather(rows.data(), headers.data(), middle);
  state.counters["traces"] = traces;
  state.counters["cmps"] = g.nCdp;
}
BENCHMARK(BM_CmpGather)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
