// Each-file processing of the file group: every file of the list is read,
// processed, written beside it as SEG-2 under a tagged name, and its record
// is switched to the new file, so that the list names the processed files.
// The outputs go through the output gate: none replaces a file (a name that
// is taken, by a file of the list or any other, gives the next free one),
// and they are put in place, and the records switched, only when every file
// was done: a Cancel or a file that cannot be written leaves the files and
// the list as they were. A file that cannot be read keeps its record and is
// listed at the end.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/globals.h"
#include "app/view.h"
#include "batch/frame/batch_processing.h"
#include "batch/frame/batch_run.h"
#include "batch/group/group_file_output.h"
#include "core/status_text.h"
#include "processing/correlation/correlation_routines.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "filelist/group/file_list.h"
#include "formats/seg2/seg2_file.h"
#include "picking/editing/selected_channels.h"
#include "platform/drawing/canvas.h"
#include "platform/paths.h"
#include "platform/files/safe_file.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "core/commands/marlock95_functions.h"
#include "processing/core/trace_checks.h"
#include "processing/spectral/response_filter.h"
#include "processing/spectral/spectral_toolbox.h"
#include "core/result_file.h"

namespace each_file_processing_detail {

// "Apply ... to only selected traces ?" when any trace in memory is
// selected: true for Yes.
bool AskSelectedOnly(const char* question) {
  if (parameter.AnySelected() != 1) return false;
  return platform::AfxMessageBox(question, platform::MB_YESNO) == platform::IDYES;
}

// " %d" per trace, the lag of its largest absolute sample, and a line end
// (the SEG-2 file object's lag writer).
std::string LagsOfLargestSamples(float** rows, const CHeader* headers, int n) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* stream = ::open_memstream(&buffer, &size);
  if (!stream) return "\n";
  CSeg2File::WriteMaxAmplitudeLags(rows, headers, n, stream);
  std::fclose(stream);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

// The traces of a file of the list that are the channels selected on the
// record shown (found by channel number:
// picking/editing/selected_channels.h); every trace when not only the
// selected ones are asked for.
class CSelectedTraces {
 public:
  explicit CSelectedTraces(bool selectedOnly)
      : m_bOnly(selectedOnly),
        m_channels(selectedOnly ? SelectedChannels(std::min(parameter.i_number_of_traces, parameter.i_capacity))
                                : std::set<int>()) {}
  // Takes the channel numbers of the n traces of the file read from path.
  void Of(const std::string& path, int type, const CHeader* headers, int n) {
    if (m_bOnly) m_fileChannels = FileTraceChannels(path, type, headers, n);
  }
  bool operator()(int t) const {
    if (!m_bOnly) return true;
    const std::size_t at = static_cast<std::size_t>(t);
    return at < m_fileChannels.size() && m_channels.count(m_fileChannels[at]) > 0;
  }

 private:
  bool m_bOnly;
  std::set<int> m_channels;
  std::vector<int> m_fileChannels;
};

// The frame shared by the four operations. process(rows, headers, n, i,
// path, run) works on the n traces of file i; false passes the file over
// (it has listed it).
template <typename Process>
int ProcessEachFile(CMarlock95View* view, CFileGroup& group, const char* tag, int& cancelled, Process process) {
  CBatchBuffers buffers;
  if (!buffers.Allocate(0, 0)) return 0;
  std::unique_ptr<platform::Canvas> dc = view && view->Host() ? view->Host()->GetClientCanvas() : nullptr;
  CBatchRun run(dc.get(), group.nFiles);
  int processed = 0;
  for (int i = 0; i < group.nFiles; ++i) {
    if (!run.NextFile(group.ResolveFilePath(i))) break;
    const int n = ReadGroupInput(run, buffers, group, i);
    if (n < 1) continue;
    const std::string& path = group.csLastReadPath;
    if (!process(buffers.Rows(), buffers.Headers(), n, i, path, run)) continue;
    const std::string target = CBatchProcessing::MakeProcessedFileName(path, tag, 1);
    const CBatchRun::Output* out = WriteBatchSeg2(run, path, target, buffers.Rows(), buffers.Headers(), n);
    if (!out) continue;
    run.AfterCommit([&group, i, out] { SwitchRecordToFile(group, i, out->Path()); });
    ++processed;
  }
  run.Finish(std::string());
  cancelled = run.Committed() ? 0 : 1;
  return run.Committed() ? processed : 0;
}

}  // namespace each_file_processing_detail

int CMarlock95Functions::DifferentiateGroupFiles(CMarlock95View* view, CFileGroup& group) {
  namespace d = each_file_processing_detail;
  d::CSelectedTraces selected(d::AskSelectedOnly("Apply differential to only selected traces ?"));
  return d::ProcessEachFile(view, group, "Diff_", m_bEachFileCancelled,
                            [&](float** rows, CHeader* headers, int n, int, const std::string& path, CBatchRun&) {
                              selected.Of(path, group.iCurrentFileType, headers, n);
                              for (int t = 0; t < n; ++t)
                                if (selected(t))
                                  DifferentiateSamples(rows[t], headers[t].i_samples, headers[t].f_sampling / 1.0e6f);
                              return true;
                            });
}

int CMarlock95Functions::TruncateGroupFiles(CMarlock95View* view, CFileGroup& group, int mode) {
  namespace d = each_file_processing_detail;
  float percent = 0.0f;
  if (!AskTruncationPercent(percent)) return 0;
  CMarlock95Functions::KeepTruncationPercent(percent);
  d::CSelectedTraces selected(d::AskSelectedOnly("Apply truncation to only selected traces ?"));
  return d::ProcessEachFile(view, group, "Trun_", m_bEachFileCancelled,
                            [&](float** rows, CHeader* headers, int n, int, const std::string& path, CBatchRun&) {
                              selected.Of(path, group.iCurrentFileType, headers, n);
                              for (int t = 0; t < n; ++t)
                                if (selected(t)) TruncateSamples(rows[t], headers[t].i_samples, percent, mode);
                              return true;
                            });
}

int CMarlock95Functions::CrossCorrelateGroupFiles(CMarlock95View* view, CFileGroup& group, int pilotChannel) {
  namespace d = each_file_processing_detail;
  // "SampleShift.txt" in the group's folder: per file its id and the lag of
  // each trace's correlation peak. Written whole once the correlated files
  // are in place; without it the correlation goes on.
  const std::string folder = group.CurrentFolder().empty() ? platform::CurrentFolder() : group.CurrentFolder();
  std::string text;
  const int processed = d::ProcessEachFile(
      view, group, "CC_", m_bEachFileCancelled,
      [&](float** rows, CHeader* headers, int n, int i, const std::string& path, CBatchRun& run) {
        // The pilot is the trace of the pilot's channel in each file.
        const std::vector<int> channels = FileTraceChannels(path, group.iCurrentFileType, headers, n);
        const auto found = std::find(channels.begin(), channels.end(), pilotChannel);
        if (found == channels.end()) {
          run.Skip(path, platform::Format(Tr("it has no channel %d", "チャンネル %d がありません"), pilotChannel));
          return false;
        }
        const int pilot = static_cast<int>(found - channels.begin());
        const int longest = CSeg2File::MaxSampleCount(n, headers);
        CPilotCorrelator correlator(NextPowerOfTwo(longest, 1));
        correlator.SetPilot(rows[pilot], headers[pilot].i_samples);
        for (int t = 0; t < n; ++t) {
          run.Text(kStatusTextOrigin.x, kStatusTextOrigin.y, platform::Format(" Correlation : trace = %d ", t));
          const int samples = std::clamp(headers[t].i_samples, 0, correlator.Length());
          correlator.Correlate(rows[t], samples, rows[t], samples);
        }
        text += platform::Format("%d :", group.Record(i).id) + d::LagsOfLargestSamples(rows, headers, n);
        return true;
      });
  if (processed > 0) WriteResultFile(folder, "SampleShift.txt", text);  // never over a file that is there
  return processed;
}

int CMarlock95Functions::BandPassGroupFiles(CMarlock95View* view, CFileGroup& group, float lowCut, float highCut,
                                            float lowSlope, float highSlope) {
  namespace d = each_file_processing_detail;
  // The cuts and slopes are checked once; the Nyquist frequency of each file with it.
  if (!CheckBandPassParameters(lowCut, highCut, lowSlope, highSlope, 1e-6f, true)) return 0;
  d::CSelectedTraces selected(d::AskSelectedOnly("Apply BPF to only selected traces ?"));
  CResponseFilter filter;
  std::vector<double> response;
  return d::ProcessEachFile(
      view, group, "GPS_", m_bEachFileCancelled,
      [&](float** rows, CHeader* headers, int n, int, const std::string& path, CBatchRun& run) {
        const int nfft = NextPowerOfTwo(CSeg2File::MaxSampleCount(n, headers), 1);
        response.resize(static_cast<std::size_t>(nfft / 2) + 1);
        float responseDt = -1.0f;
        for (int t = 0; t < n; ++t) {
          const float dt = headers[t].f_sampling / 1000.0f;
          if (headers[t].i_samples > 0 && (!(dt > 0.0f) || lowCut >= 500.0f / dt)) {
            run.Skip(path, Tr("its sampling interval does not allow the low cut", "サンプリング間隔が低域遮断周波数に合いません"));
            return false;
          }
        }
        selected.Of(path, group.iCurrentFileType, headers, n);
        for (int t = 0; t < n; ++t) {
          if (!selected(t)) continue;
          run.Text(kStatusTextOrigin.x, kStatusTextOrigin.y, platform::Format(" BPF calculation : trace = %d ", t));
          const float dt = headers[t].f_sampling / 1000.0f;
          if (!(dt > 0.0f)) continue;
          if (dt != responseDt) {
            MakeBandPassResponse(nfft / 2 + 1, dt, lowCut, highCut, lowSlope, highSlope, response.data());
            filter.SetResponse(response.data(), nfft);
            responseDt = dt;
          }
          // In single precision, as the band-pass command filters.
          const int samples = std::clamp(headers[t].i_samples, 0, nfft);
          filter.FilterSingle(rows[t], samples, samples);
        }
        return true;
      });
}
