// The first F-K transform (to the F-K domain), the first F-K velocity filter
// and the first band-pass of a run of the program against later ones, on a
// record opened through the document as File > Open opens it (96 traces of
// 4,096 samples at 0.5 ms for the F-K commands, of 10,000 samples for the
// band-pass), each run by
// its command id with its dialog answered OK; other sizes are given as
// arguments. At its start the program readies a block of its heap, the
// threads of its loops and FFTW with the plans of the usual lengths
// (main.cpp); so does this one, a little before the first command. Prints
// one line: "first <ms> later <ms> faults <first> <later> open <first ms>
// <later ms>" (later: the median of nine, each on the record opened again;
// open: the open's own time before the first command and the median of the
// later ones). bench_first_command.py
// runs it in fresh processes.
//
//   bench_first_command fk|fkfilter|bandpass [traces samples [pause ms]]
//
// The pause before the first command (300 ms unless given; 300 ms before
// each later one) is the time between the open and the command, as a user
// leaves between them: the rows the command writes besides the traces are
// readied in the background meanwhile.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench_store.h"
#include "app/document.h"
#include "app/view.h"
#include "core/background_populate.h"
#include "core/parallel/parallel_for.h"
#include "core/read_report.h"
#include "core/settings_section.h"
#include "core/store/trace_store.h"
#include "formats/seg2/seg2_file.h"
#include "platform/heap_reserve.h"
#include "processing/processing_command_ids.h"
#include "processing/fft/fft_engine.h"
#include "support/scripted_ui.h"

namespace {

long MinorFaults() {
  struct rusage usage;
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

}  // namespace

int main(int argc, char** argv) {
  const bool fk = argc > 1 && std::strcmp(argv[1], "fk") == 0;
  const bool fkFilter = argc > 1 && std::strcmp(argv[1], "fkfilter") == 0;
  const int traces = argc > 3 ? std::atoi(argv[2]) : 96;
  const int samples = argc > 3 ? std::atoi(argv[3]) : fk || fkFilter ? 4096 : 10000;
  const auto firstPause = std::chrono::milliseconds(argc > 4 ? std::atoi(argv[4]) : 300);
  // As the program does at its start.
  platform::CHeapReserve reserve(16 << 20);
  PrepareParallelPool();
  fft_engine::PrepareInBackground();

  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("marlock-bench-first-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  ::setenv("MARLOCK_CONFIG_HOME", (folder / "config").c_str(), 1);
  CSettingsSection settings;
  settings.PutInt("MAXTRACES", ProgramTraces(traces, samples));
  settings.PutInt("MAX_SAMPLE", ProgramSamples(samples));
  platform::ScopedScriptedUi scripted;
  const std::string path = (folder / "shot.sg2").string();
  // The rows written stay with the process to its end: given back here,
  // their pages would be the memory the first open gets, written by the
  // process a moment before (on a machine whose host takes back the memory
  // a guest frees, memory new to it costs up to twenty times as much), which
  // a program opening a file written elsewhere never finds.
  std::vector<std::vector<float>> rows(traces, std::vector<float>(samples));
  {
    std::vector<CHeader> headers(traces);
    std::vector<float*> p;
    for (int i = 0; i < traces; ++i) {
      headers[i].i_channel = i + 1;
      headers[i].i_receiver = i * 200;
      headers[i].f_sampling = 500.0f;
      headers[i].i_samples = samples;
      for (int j = 0; j < samples; ++j)
        rows[i][j] = std::sin(0.02f * j + 0.3f * i) * std::exp(-0.0005f * j) + 0.01f * ((i * 31 + j * 7) % 13);
      p.push_back(rows[i].data());
    }
    CReadReport report;
    CSeg2File().WriteSeg2File(path, p.data(), headers.data(), traces, report);
  }
  auto doc = std::make_unique<CMarlock95Doc>();
  auto view = std::make_unique<CMarlock95View>(doc.get());
  doc->SetView(view.get());
  std::this_thread::sleep_for(std::chrono::milliseconds(300));

  const auto once = [&](long* faults, double* openMs, std::chrono::milliseconds pause) {
    const auto opening = std::chrono::steady_clock::now();
    doc->OnOpenDocument(path);
    *openMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - opening).count();
    scripted.ui.messages.clear();
    // The user looks at what was opened: the interface waits for input.
    InterfaceWaitsForInput(true);
    std::this_thread::sleep_for(pause);
    InterfaceWaitsForInput(false);
    const long before = MinorFaults();
    const auto start = std::chrono::steady_clock::now();
    view->m_commands.Execute(fk ? ID_TRANSFORM_TO_FK : fkFilter ? ID_VELOCITY_FILTER_FK : ID_BPF);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    *faults = MinorFaults() - before;
    if (fk && parameter.i_data_domain != 2) std::fprintf(stderr, "the transform did not run\n");
    if (!scripted.ui.messages.empty()) std::fprintf(stderr, "the command refused: %s\n", scripted.ui.LastMessage().c_str());
    return ms;
  };
  long firstFaults = 0, laterFaults = 0;
  double firstOpen = 0.0;
  const double first = once(&firstFaults, &firstOpen, firstPause);
  std::vector<double> later, laterOpen;
  for (int i = 0; i < 9; ++i) {
    double openMs = 0.0;
    later.push_back(once(&laterFaults, &openMs, std::chrono::milliseconds(300)));
    laterOpen.push_back(openMs);
  }
  std::nth_element(later.begin(), later.begin() + 4, later.end());
  std::nth_element(laterOpen.begin(), laterOpen.begin() + 4, laterOpen.end());
  std::printf("first %.2f later %.2f faults %ld %ld open %.2f %.2f\n", first, later[4], firstFaults, laterFaults,
              firstOpen, laterOpen[4]);
  view.reset();
  doc.reset();
  std::filesystem::remove_all(folder);
  return 0;
}
