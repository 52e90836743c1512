// Two whole-group tools: every file of the list as a text-column table, and
// the spread of every source gather of the trace table reversed.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/globals.h"
#include "app/record_install.h"
#include "app/view.h"
#include "batch/frame/batch_processing.h"
#include "batch/frame/batch_run.h"
#include "batch/group/group_file_output.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "filelist/group/file_list.h"
#include "formats/seg2/seg2_file.h"
#include "core/commands/marlock95_functions.h"
#include "core/read_report.h"

int CMarlock95Functions::ConvertGroupFilesToText(CFileGroup& group) {
  CBatchBuffers buffers;
  if (!buffers.Allocate(0, 0)) return 0;
  CBatchRun run(nullptr, group.nFiles);
  int converted = 0;
  for (int i = 0; i < group.nFiles; ++i) {
    if (!run.NextFile(group.ResolveFilePath(i))) break;
    const int n = ReadGroupInput(run, buffers, group, i);
    if (n < 1) continue;
    const std::string path = group.csLastReadPath;
    const std::string target = CBatchProcessing::MakeOutputNameByType(path, "", kFileTextColumns);
    CHeader* headers = buffers.Headers();
    const int samples = std::clamp(headers[0].i_samples, 0, buffers.Samples());
    const bool written = run.WriteOutput(path, target, [&](const std::string& temporary) {
      CReadReport report;
      const bool whole =
          CSeg2File().WriteTextColumnsFile(temporary, n, samples, headers, buffers.Rows(), 0, report) == n;
      report.Show();
      return whole;
    }) != nullptr;
    if (written) ++converted;
  }
  run.Finish(std::string());
  return run.Committed() ? converted : 0;
}

int CMarlock95Functions::ReverseSpread24InGroup(CFileGroup& group) {
  CTraceStore& s = g_TraceStore;
  if (!s.ppData || !s.pHeaders) return 0;
  // The gather as fetched, kept apart (the undo levels keep what the command
  // found in memory).
  std::vector<std::vector<float>> fetched(24);
  int n = 0;
  for (int a = 0; a < group.n_souurce; ++a) {
    n = group.GetShotGather(s.ppData, s.pHeaders, a);
    // A gather of fewer than 24 traces is reversed over the traces it has.
    const int reversed = std::min(n, 24);
    for (int k = 0; k < reversed; ++k) {
      const int count = std::clamp(s.pHeaders[k].i_samples, 0, s.nMaxSamples);
      fetched[k].assign(s.ppData[k], s.ppData[k] + count);
    }
    for (int k = 0; k < reversed; ++k) {
      const std::vector<float>& from = fetched[reversed - 1 - k];
      s.pHeaders[k].i_samples = static_cast<int>(from.size());
      std::copy(from.begin(), from.end(), s.ppData[k]);
    }
    group.StoreSourceTraces(s.ppData, s.pHeaders, a);
  }
  // The last gather stays in memory as the record shown.
  CNewRecord record;
  record.origin = RecordOrigin::kGather;
  record.count = n;
  HandOverRecord(m_pView, record);
  return 1;
}
