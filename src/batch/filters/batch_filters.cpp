// The band-pass and instantaneous-AGC batches: every trace of each chosen
// file filtered (cosine tapers) or gain-controlled, written as an 8-header
// file "BPF_<name>.8hd" or "IAGC_<name>.8hd" beside it.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/globals.h"
#include "batch/filters/batch_filter_services.h"
#include "batch/frame/batch_processing.h"
#include "batch/frame/batch_run.h"
#include "core/header.h"
#include "core/status_text.h"
#include "formats/seg2/seg2_file.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "processing/filters/bandpass_settings.h"
#include "processing/filters/bpf.h"
#include "processing/gain/agc.h"
#include "processing/spectral/response_filter.h"
#include "processing/spectral/spectral_toolbox.h"

namespace batch_filters_detail {

// A file whose traces hold samples without a sampling interval cannot be
// filtered; it is listed instead.
bool HasSamplingIntervals(const CHeader* headers, int n) {
  // Traces without samples pass whatever their interval, as there is nothing in them to filter.
  // The negated comparison rejects zero, negative and NaN intervals alike.
  for (int i = 0; i < n; ++i)
    if (headers[i].i_samples > 0 && !(headers[i].f_sampling > 0.0f)) return false;
  return true;
}

const char* NoIntervalReason() { return Tr("a trace has no sampling interval", "サンプリング間隔のないトレースがあります"); }

}  // namespace batch_filters_detail

// Returns the trace count of the last file written, or 0 when nothing is chosen, the dialog is
// cancelled, the cut-offs are refused or the run is not committed.
int CBatchProcessing::BatchBandPassFiles(int maxTraces, int maxSamples, platform::Canvas* dc) {
  namespace d = batch_filters_detail;
  const std::vector<std::string> paths = ChooseFiles();
  if (paths.empty()) {
    platform::AfxMessageBox("BPF has been finished !");
    return 0;
  }
  CBatchBuffers buffers;
  if (!buffers.Allocate(maxTraces, maxSamples)) return 0;
  CBpf dlg;
  if (!AskBandPass(dlg, g_BandPassSettings.fLowCut, g_BandPassSettings.fHighCut)) return 0;
  // Kept before the cut-offs are checked, so even a refused pair is proposed next time. Of these
  // four values only the two cut-offs shape the response below.
  g_BandPassSettings = {dlg.m_fLowCut, dlg.m_fHighCut, dlg.m_fLowSlope, dlg.m_fHighSlope};
  const float lowCut = dlg.m_fLowCut, highCut = dlg.m_fHighCut;
  CBatchRun run(dc, static_cast<int>(paths.size()));
  // The cosine tapers leave no pass band, whatever the sampling interval.
  if (0.6f * highCut < 1.4f * lowCut) {
    // With cut-offs 50 and 100, 60 is below 70 and the batch stops here; with 50 and 120, 72 is
    // not below 70 and it goes on.
    platform::AfxMessageBox("Wrong filter parameters !");
    run.Finish("BPF has been finished !");
    return 0;
  }
  float** rows = buffers.Rows();
  CHeader* headers = buffers.Headers();
  int files = 0, last = 0;
  // The filter, its response and the interval it was made for outlive the callback, so files of
  // equal length and interval share one response.
  CResponseFilter filter;
  std::vector<double> response;
  // Marks that no response has been made yet; a positive interval cannot equal it.
  float responseDt = -1.0f;
  ForEachBatchInput(run, buffers, paths, [&](const std::string& path, int n) {
    if (!d::HasSamplingIntervals(headers, n)) {
      run.Skip(path, d::NoIntervalReason());
      return;
    }
    const int longest = CSeg2File::MaxSampleCount(n, headers);
    const int nfft = NextPowerOfTwo(longest, 1);
    const int half = nfft / 2;
    // A response fits one transform length only, so a new length forces a rebuild at the first
    // trace even if the interval is unchanged.
    if (filter.Length() != nfft) responseDt = -1.0f;
    // One value per frequency from zero to Nyquist, both included: a length of 1024 needs 513.
    response.resize(static_cast<std::size_t>(half) + 1);
    for (int i = 0; i < n; ++i) {
      if (nfft >= 2049) run.Text(10, -68, platform::Format(" BPF calculation : trace = %d : %d %d ", i + 1, longest, nfft));
      // Microseconds to milliseconds: 500 becomes 0.5.
      const float dt = headers[i].f_sampling / 1000.0f;
      // The response depends on the interval as well, so it is rebuilt whenever a trace's interval
      // differs from that of the trace before.
      if (dt != responseDt) {
        CBpf::MakeCosineTaperResponse(half + 1, dt, lowCut, highCut, response.data());
        filter.SetResponse(response.data(), nfft);
        responseDt = dt;
      }
      // Filters in place; the clamp keeps the sample count between 0 and the transform length.
      filter.Filter(rows[i], std::clamp(headers[i].i_samples, 0, nfft));
    }
    if (WriteBatch8hd(run, path, MakeProcessed8hdFileName(path, "BPF_", 1), rows, headers, n)) {
      ++files;
      last = n;
      run.Text(kStatusTextOrigin.x, kStatusTextOrigin.y, platform::Format("%d files have been bandpassed !", files));
    }
  });
  run.Finish("BPF has been finished !");
  return run.Committed() ? last : 0;
}

// The window, normalize and gain arguments only fill in the dialog; the processing uses what the
// dialog holds once accepted. Returns 0 on cancel or when the run is not committed.
int CBatchProcessing::BatchInstantaneousAgcFiles(int maxTraces, int maxSamples, platform::Canvas* dc, float windowMs,
                                                 int normalize, float criticalGainDb) {
  namespace d = batch_filters_detail;
  const std::vector<std::string> paths = ChooseFiles();
  if (paths.empty()) {
    platform::AfxMessageBox("Instantaneous AGC has been finished !");
    return 0;
  }
  CBatchBuffers buffers;
  if (!buffers.Allocate(maxTraces, maxSamples)) return 0;
  CDlgInstantaneousAgc dlg;
  dlg.m_fWindow = windowMs;
  dlg.m_iNormalize = normalize;
  dlg.m_fCriticalGain = criticalGainDb;
  if (dlg.DoModal() != platform::IDOK) return 0;
  float** rows = buffers.Rows();
  CHeader* headers = buffers.Headers();
  CBatchRun run(dc, static_cast<int>(paths.size()));
  int files = 0, last = 0;
  ForEachBatchInput(run, buffers, paths, [&](const std::string& path, int n) {
    // The first trace is tested separately because HasSamplingIntervals lets an empty trace
    // through without an interval, and the window calculation divides by this one.
    if (!d::HasSamplingIntervals(headers, n) || !(headers[0].f_sampling > 0.0f)) {
      run.Skip(path, d::NoIntervalReason());
      return;
    }
    // The window in samples of this file's own sampling interval.
    const double window = std::floor(dlg.m_fWindow / (headers[0].f_sampling / 1000.0));
    // A 100 ms window at 500 microseconds gives 200 samples; one shorter than the interval floors
    // to 0 and is raised to 1. Clamping while still a double keeps the value in int range for the
    // cast. The count serves every trace of the file.
    const int windowSamples = static_cast<int>(std::clamp(window, 1.0, static_cast<double>(CAgc::kMaxWindow)));
    for (int i = 0; i < n; ++i) {
      run.Text(kStatusTextOrigin.x, kStatusTextOrigin.y, platform::Format(" AGC calculation : trace = %d ", i + 1));
      const int samples = std::clamp(headers[i].i_samples, 0, buffers.Samples());
      float* row = rows[i];
      CAgc::ApplyInstantaneousAgc(row, windowSamples, samples, dlg.m_fCriticalGain);
      // Normalizing works on the gain-controlled samples, so it follows the AGC; any setting other
      // than 1 leaves the AGC output as it is.
      if (dlg.m_iNormalize != 1) continue;
      float largest = 0.0f;
      // The largest positive sample becomes 1: 0.5, 2, 1 turn into 0.25, 1, 0.5.
      for (int j = 0; j < samples; ++j) largest = std::max(largest, row[j]);
      // A trace without a positive sample stays as it is.
      if (largest > 0.0f)
        for (int j = 0; j < samples; ++j) row[j] /= largest;
    }
    if (WriteBatch8hd(run, path, MakeProcessed8hdFileName(path, "IAGC_", 1), rows, headers, n)) {
      ++files;
      last = n;
      run.Text(10, -68, platform::Format("%d files have been processed by IAGC !", files));
    }
  });
  run.Finish("Instantaneous AGC has been finished !");
  // Files written in a run that was not committed do not count, so the result is then 0.
  return run.Committed() ? last : 0;
}

// Lets callers run the batch without a batch object of their own; the one made here lasts for this
// call only.
int BatchBandPassChosenFiles(int maxTraces, int maxSamples, platform::Canvas* dc) {
  CBatchProcessing batch;
  return batch.BatchBandPassFiles(maxTraces, maxSamples, dc);
}

int BatchInstantaneousAgcChosenFiles(int maxTraces, int maxSamples, platform::Canvas* dc, float windowMs,
                                     int normalize, float criticalGainDb) {
  CBatchProcessing batch;
  return batch.BatchInstantaneousAgcFiles(maxTraces, maxSamples, dc, windowMs, normalize, criticalGainDb);
}
