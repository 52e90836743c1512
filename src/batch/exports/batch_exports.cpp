// Recorded files as text for other programs: column tables (plain or CSV),
// one text file per component of three-trace files for a finite-difference
// modelling tool, and the wanted channels as logger (.cdm) text files. The
// traces are read into buffers of the batch's own; the traces in memory
// are not touched.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/globals.h"
#include "batch/frame/batch_processing.h"
#include "batch/frame/batch_run.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/header.h"
#include "core/status_text.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "core/read_report.h"
#include "formats/seg2/seg2_file.h"
#include "platform/number_reader.h"
#include "platform/paths.h"
#include "platform/files/safe_file.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace batch_exports_detail {

// The whole number whose digits (a '-' allowed first) follow the first
// `key` (two characters) in the name; 0 when none does.
int NumberAfter(const std::string& name, const char* key) {
  const std::size_t at = name.find(key);
  if (at == std::string::npos) return 0;
  std::size_t end = at + 2;
  if (end < name.size() && name[end] == '-') ++end;
  while (end < name.size() && name[end] >= '0' && name[end] <= '9') ++end;
  return platform::NumberOf<int>(std::string_view(name).substr(at + 2, end - at - 2)).value_or(0);
}

// Sets parameter.i_number_of_traces for the length of a writer call that
// takes the count of traces in memory, and puts it back afterwards.
class CScopedTraceCount {
 public:
  explicit CScopedTraceCount(int n) : m_saved(parameter.i_number_of_traces) { parameter.i_number_of_traces = n; }
  ~CScopedTraceCount() { parameter.i_number_of_traces = m_saved; }
  CScopedTraceCount(const CScopedTraceCount&) = delete;
  CScopedTraceCount& operator=(const CScopedTraceCount&) = delete;

 private:
  int m_saved;
};

}  // namespace batch_exports_detail

int CBatchProcessing::BatchConvertToAscii(platform::Canvas* dc) {
  int converted = 0;
  CBatchBuffers buffers;
  for (;;) {
    const std::vector<std::string> paths = ChooseFiles();
    if (!paths.empty()) {
      const bool csv = platform::AfxMessageBox("Save CSV file?", platform::MB_YESNO) == platform::IDYES;
      if (buffers.Rows() || buffers.Allocate(0, 0)) {
        CBatchRun run(dc, static_cast<int>(paths.size()));
        ForEachBatchInput(run, buffers, paths, [&](const std::string& path, int n) {
          const std::string target = csv ? MakeTaggedFileStem(path, ".csv") : MakeTextFileName(path);
          CHeader* headers = buffers.Headers();
          const int samples = std::clamp(headers[0].i_samples, 0, buffers.Samples());
          const bool written = run.WriteOutput(path, target, [&](const std::string& temporary) {
            CReadReport report;
            const bool whole = CSeg2File().WriteTextColumnsFile(temporary, n, samples, headers, buffers.Rows(),
                                                                csv ? 1 : 0, report) == n;
            report.Show();
            return whole;
          }) != nullptr;
          if (!written) return;
          ++converted;
          run.Text(kStatusTextOrigin.x, kStatusTextOrigin.y, platform::Format("%d files have been converted !", converted));
        });
        run.Finish("Conversion has been finished !");
        if (!run.Committed()) converted = 0;
      }
    }
    if (platform::AfxMessageBox("Continue ?", platform::MB_YESNO) != platform::IDYES) break;
  }
  return converted;
}

void CBatchProcessing::BatchConvertThreeComponentAscii(platform::Canvas* dc, const std::string& folder) {
  namespace d = batch_exports_detail;
  static const char* const kComponents[3] = {"ns", "ew", "ud"};
  static const char* const kLabels[3] = {"NS", "EW", "UD"};
  platform::SetCurrentFolder(folder);
  CBatchBuffers buffers;
  if (!buffers.Allocate(0, 0)) return;
  const std::vector<std::string> entries = BatchFolderFiles(folder);
  CBatchRun run(dc, static_cast<int>(entries.size()));
  run.ProtectInputs(entries);
  std::string componentFolders[3];
  for (int k = 0; k < 3; ++k) {
    componentFolders[k] = platform::JoinPath(folder, kComponents[k]);
    run.MakeFolder(componentFolders[k]);
  }
  int converted = 0;
  for (const std::string& path : entries) {
    if (!run.NextFile(path)) break;
    const std::string name = platform::FileNameOf(path);
    run.Text(kStatusTextOrigin.x, kStatusTextOrigin.y, platform::Format("%d %s", converted, name.c_str()));
    const int type = CSeg2File::ListFileTypeFromName(path, 0);
    if (type < kFileSeg2 || type > kFileStrongMotionText) continue;
    buffers.ClearUsed();
    const int n = OpenBatchFile(path, buffers.Rows(), buffers.Headers());
    buffers.MarkUsed(n);
    if (n != 3) continue;
    const int x = d::NumberAfter(name, "x_");
    const int y = d::NumberAfter(name, "y_");
    bool all = true;
    for (int k = 0; k < 3; ++k) {
      const CHeader& h = buffers.Headers()[k];
      const int samples = std::clamp(h.i_samples, 0, buffers.Samples());
      const std::string header =
          platform::Format("NDATA=%5d dT=%6.4f Finite-difference waveform %s x=%f y=%f\n", samples,
                           h.f_sampling / 1000000.0, kLabels[k], static_cast<double>(x), static_cast<double>(y));
      const std::string target =
          platform::JoinPath(componentFolders[k], MakeTaggedFileStem(name, std::string(".") + kComponents[k]));
      const float* row = buffers.Rows()[k];
      all = run.WriteOutput(path, target, [&](const std::string& temporary) {
              return CSeg2File().WriteValuesTextFile(temporary, header, row, samples);
            }) && all;
    }
    if (all) ++converted;
  }
  run.Finish("Conversion has been finished !");
}

int CBatchProcessing::BatchSaveMerrowDataFiles(platform::Canvas* dc) {
  namespace d = batch_exports_detail;
  platform::SafeFile log;
  // The run's log goes among the program's logs, not into the user's folder
  // (where a cancelled run would leave it).
  const std::string logPath = platform::LogPath("SaveMerrowDataFiles.txt");
  std::string logText;
  const bool logOpen = log.Begin(logPath, nullptr);
  const std::vector<std::string> paths = ChooseFiles();
  int converted = 0;
  if (!paths.empty()) {
    CDlgTextInput prompt;
    prompt.m_csPrompt = "Enter unuseful channel (from 1 to ....)!";
    if (prompt.DoModal() != platform::IDOK) {
      if (logOpen) log.Commit(nullptr);
      return 0;
    }
    CBatchBuffers buffers;
    if (!buffers.Allocate(0, 0)) return 0;
    CBatchRun run(dc, static_cast<int>(paths.size()));
    std::vector<std::int32_t> flags;
    for (std::size_t index = 0; index < paths.size(); ++index) {
      const std::string& path = paths[index];
      if (!run.NextFile(path)) break;
      logText += platform::Format("%d : %s \n", static_cast<int>(index), path.c_str());
      const int n = ReadBatchInput(run, buffers, path);
      if (n < 1) continue;
      flags.assign(static_cast<std::size_t>(buffers.Traces()), 1);
      ParseExcludedChannels(prompt.m_csAnswer, n, flags.data());
      // The logger files go beside the others through the run: put in place
      // together at the end, never over a file that is there.
      {
        d::CScopedTraceCount count(n);
        CSeg2File().WriteSelectedCdmFiles(run.Outputs(), platform::FolderOf(path), platform::FileNameOf(path),
                                          buffers.Headers(), buffers.Rows(), flags.data());
      }
      ++converted;
      run.Text(kStatusTextOrigin.x, kStatusTextOrigin.y, platform::Format("%d files have been converted !", converted));
    }
    run.Finish("Conversion has been finished !");
    if (!run.Committed()) converted = 0;
  }
  if (logOpen) {
    log.File().Write(logText.data(), logText.size());
    log.Commit(nullptr);
  }
  return converted;
}
