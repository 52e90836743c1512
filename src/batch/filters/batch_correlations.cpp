// The correlation batches: every trace of each chosen file correlated with
// a pilot trace of the same file ("CC_<name>.sg2"), or with itself
// ("<name>_AC.sg2"), through circular correlations of a power-of-two
// length.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "batch/frame/batch_processing.h"
#include "batch/frame/batch_run.h"
#include "core/status_text.h"
#include "processing/correlation/correlation_routines.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "formats/seg2/seg2_file.h"
#include "platform/text.h"
#include "picking/editing/selected_channels.h"
#include "platform/ui.h"
#include "processing/spectral/spectral_toolbox.h"

namespace batch_correlations_detail {

// The channel, counted from 0, of the highest-numbered trace in memory
// whose selection flag is 1 (the record shown may be sorted, a spread laid
// out the other way round); -1 when none is selected.
int HighestSelectedChannel() {
  // The scan stops at the smaller of the trace count and the capacity, which keeps the index into
  // the selection flags within both.
  const int n = std::min(parameter.i_number_of_traces, parameter.i_capacity);
  if (!parameter.pi_selected) return -1;
  // Going down from the last trace makes the first hit the answer. ShownChannel counts from 1,
  // hence the minus 1: a flagged trace shown as channel 12 gives 11.
  for (int i = n - 1; i >= 0; --i)
    if (parameter.pi_selected[i] == 1) return ShownChannel(i) - 1;
  return -1;
}

}  // namespace batch_correlations_detail

// Returns the trace count of the last file written, or 0 when the user cancels, the buffers cannot
// be had or the run is not committed. The prompt comes before the run is made, so a cancelled
// prompt starts no run.
int CBatchProcessing::BatchCrossCorrelateWithPilot(int maxTraces, int maxSamples, platform::Canvas* dc) {
  namespace d = batch_correlations_detail;
  const std::vector<std::string> paths = ChooseFiles();
  if (paths.empty()) return 0;
  CBatchBuffers buffers;
  if (!buffers.Allocate(maxTraces, maxSamples)) return 0;
  CSettingsSection settings;
  int proposed = 0;
  // One lambda serves both reading and writing, so the key is the same both ways. It holds
  // `proposed` by reference, which is why the accepted pilot is put there before WriteSettings.
  const auto exchange = [&](CSettingsExchange& x) { x.Int("PilotTraceOfCrossCorrelationBatch", proposed); };
  ReadSettings(settings, exchange);
  // A trace selected in memory takes precedence over the stored pilot; with none selected (-1) the
  // stored value stays.
  if (d::HighestSelectedChannel() >= 0) proposed = d::HighestSelectedChannel();
  CDlgIntegerInput prompt;
  prompt.m_csPrompt = "Enter channel number of pilot sugnal (starts from 0)";
  prompt.m_nValue = proposed;
  if (prompt.DoModal() != platform::IDOK) return 0;
  const int pilot = prompt.m_nValue;
  // Checked before WriteSettings, so a refused entry does not replace the stored pilot.
  if (pilot < 0) {
    platform::AfxMessageBox(Tr("The pilot channel counts from 0.", "基準チャンネルは0から数えます。"));
    return 0;
  }
  proposed = pilot;
  WriteSettings(settings, exchange);
  float** rows = buffers.Rows();
  CHeader* headers = buffers.Headers();
  CBatchRun run(dc, static_cast<int>(paths.size()));
  int files = 0, last = 0;
  ForEachBatchInput(run, buffers, paths, [&](const std::string& path, int n) {
    // The pilot is the trace of the pilot's channel in each file.
    CTraceParams kind;
    const std::vector<int> channels = FileTraceChannels(path, CSeg2File::FileTypeFromName(path, 0, kind), headers, n);
    // The prompt counts from 0 and the channel list from 1. Pilot 4 looks for channel 5; in a file
    // with channels 8, 7, 6, 5 it is found at index 3, and that row becomes the pilot.
    const auto found = std::find(channels.begin(), channels.end(), pilot + 1);
    if (found == channels.end()) {
      run.Skip(path, platform::Format(Tr("it has no channel %d", "チャンネル %d がありません"), pilot));
      return;
    }
    const int trace = static_cast<int>(found - channels.begin());
    const int longest = CSeg2File::MaxSampleCount(n, headers);
    // One length, taken from the file's longest trace, serves all its traces, since they share the
    // one pilot.
    CPilotCorrelator correlator(NextPowerOfTwo(longest, 1));
    const int nfft = correlator.Length();
    // Must come before the loop: the results are written over the rows, and the pilot's own row is
    // replaced too when i reaches it.
    correlator.SetPilot(rows[trace], headers[trace].i_samples);
    for (int i = 0; i < n; ++i) {
      if (nfft >= 2049)
        run.Text(10, -68, platform::Format(" Cross-correlation calculation : trace = %d : %d %d ", i + 1, longest, nfft));
      const int samples = std::clamp(headers[i].i_samples, 0, nfft);
      correlator.Correlate(rows[i], samples, rows[i], samples);
    }
    if (WriteBatchSeg2(run, path, MakeProcessedFileName(path, "CC_", 1), rows, headers, n)) {
      ++files;
      // Set only after a successful write, so skipped or failed files do not change the result.
      last = n;
      run.Text(kStatusTextOrigin.x, kStatusTextOrigin.y, platform::Format("%d files have been cross-correlated !", files));
    }
  });
  run.Finish(files > 0 ? "Cross-correlation has been finished !" : "");
  return run.Committed() ? last : 0;
}

void CBatchProcessing::BatchAutoCorrelateFiles(int maxTraces, int maxSamples, platform::Canvas* dc) {
  const std::vector<std::string> paths = ChooseFiles();
  if (paths.empty()) {
    platform::AfxMessageBox("Auto-correlation has been finished !");
    return;
  }
  CBatchBuffers buffers;
  if (!buffers.Allocate(maxTraces, maxSamples)) return;
  float** rows = buffers.Rows();
  CHeader* headers = buffers.Headers();
  CBatchRun run(dc, static_cast<int>(paths.size()));
  // One correlator per transform length met.
  std::map<int, std::unique_ptr<CPilotCorrelator>> correlators;
  // The count and the correlators live outside the callback, so a length met in one file is reused
  // in the next.
  int files = 0;
  ForEachBatchInput(run, buffers, paths, [&](const std::string& path, int n) {
    // Used for the progress text only; the transform length is chosen for each trace below.
    const int longest = CSeg2File::MaxSampleCount(n, headers);
    for (int i = 0; i < n; ++i) {
      const int samples = std::max(headers[i].i_samples, 0);
      const int nfft = NextPowerOfTwo(samples, 1);
      // Lengths are powers of two, so progress is shown from 4096 upwards.
      if (nfft >= 2049)
        run.Text(10, -68, platform::Format(" Auto-correlation calculation : trace = %d : %d %d ", i + 1, longest, nfft));
      // Indexing the map adds an empty pointer for a new length; the reference lets the next line
      // fill that same entry.
      std::unique_ptr<CPilotCorrelator>& correlator = correlators[nfft];
      if (!correlator) correlator = std::make_unique<CPilotCorrelator>(nfft);
      // Needed for every trace, because a reused correlator still has the previous trace of this
      // length as its pilot. It also has to precede Correlate, which overwrites the row.
      correlator->SetPilot(rows[i], samples);
      correlator->Correlate(rows[i], samples, rows[i], samples);
    }
    if (WriteBatchSeg2(run, path, MakeSuffixedFileName(path, "_AC"), rows, headers, n)) {
      ++files;
      run.Text(kStatusTextOrigin.x, kStatusTextOrigin.y, platform::Format("%d files have been auto-correlated !", files));
    }
  });
  run.Finish("Auto-correlation has been finished !");
}
