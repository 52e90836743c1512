// The gain commands: the QEL AGC, the instantaneous AGC and the
// two batch commands over chosen files (run by the batch object).
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/arrays.h"
#include "core/globals.h"
#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "batch/filters/batch_filter_services.h"
#include "core/commands/command_view.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "platform/drawing/canvas.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "processing/core/trace_checks.h"
#include "processing/core/trace_transformation.h"
#include "processing/gain/agc.h"
#include "processing/gain/agc_commands.h"
#include "processing/spectral/response_filter.h"
#include "processing/spectral/spectral_toolbox.h"

namespace agc_commands_detail {

// Divides row[0..n-1] by `peak` when it is above 0 (a silent trace stays).
template <typename T>
void NormalizeRow(T* row, int n, T peak) {
  // Negated so that a NaN peak also leaves the row as it is.
  if (!(peak > 0)) return;
  for (int j = 0; j < n; ++j) row[j] /= peak;
}

}  // namespace agc_commands_detail

CAgcSettings g_Agc;

// Runs the envelope method: the rectified trace is smoothed, turned into a gain curve, smoothed
// again and multiplied into the trace. The same response serves both smoothings. The transform
// length becomes the new length of each processed trace, which is why it is checked against the
// store's capacity before anything is changed.
void QelAgc(CMarlock95View& view) {
  using namespace agc_commands_detail;
  CAgcSettings& s = g_Agc;
  if (!CheckTracesForProcessing(2)) return;
  CAgc dlg;
  dlg.m_fCriticalGain = s.fCriticalGain;
  dlg.m_fHighCut = s.fHighCut;
  dlg.m_fSlope = s.fSlope;
  dlg.m_iNormalize = s.iNormalize;
  if (dlg.DoModal() != platform::IDOK) return;
  const float dt = parameter.f_sampling_ms;
  if (!CheckBandPassParameters(1.0f, dlg.m_fHighCut, 20.0f, dlg.m_fSlope, dt, true)) return;
  const int n = std::clamp(parameter.i_max_samples, 0, g_TraceStore.nMaxSamples);
  const int nfft = NextPowerOfTwo(n, 1);
  if (nfft > g_TraceStore.nMaxSamples) {
    platform::AfxMessageBox(platform::Format(
        Tr("The AGC makes traces of %d samples; a trace holds at most %d !",
           "AGC のトレースは %d サンプルになりますが、トレースの容量は %d サンプルです！"),
        nfft, g_TraceStore.nMaxSamples));
    return;
  }
  // Stored only after all checks have passed, so a cancelled or refused dialog leaves the previous
  // values for the next call.
  s.fCriticalGain = dlg.m_fCriticalGain;
  s.fHighCut = dlg.m_fHighCut;
  s.fSlope = dlg.m_fSlope;
  s.iNormalize = dlg.m_iNormalize;
  // One value for each bin from 0 to nfft/2.
  std::vector<double> response(static_cast<std::size_t>(nfft / 2) + 1);
  MakeBandPassResponse(nfft / 2 + 1, dt, 1.0f, dlg.m_fHighCut, 20.0f, dlg.m_fSlope, response.data());
  // The smoothing keeps the mean: a constant envelope (and a constant gain)
  // must stay constant, not become zero or change its sign.
  response[0] = 1.0;
  CResponseFilter filter;
  filter.SetResponse(response.data(), nfft);
  CTraceTransformation transformation(&view);
  transformation.Begin();
  // The global length must follow the traces, which are all written nfft samples long below. n
  // keeps the old length and still limits how much input is read.
  parameter.i_max_samples = nfft;
  parameter.i_samples_shown = std::min(parameter.i_samples_shown, nfft);
  std::vector<double> envelope(static_cast<std::size_t>(nfft));
  const bool done = transformation.Run(ProcessedTraceCount(), [&](int i, CCommandProgress& progress) {
    progress.DrawText(platform::Format(" AGC calculation : trace = %d ", i + 1));
    float* row = g_TraceStore.ppData[i];
    // Input comes from the undo copy and output goes to the live row, so the original samples are
    // still there for the multiplication after the envelope has been worked out.
    const float* before = g_TraceStore.ppDataUndo1[i];
    const int samples = std::min(g_TraceStore.pHeadersUndo1[i].i_samples, n);
    // Samples beyond the trace count as zero.
    for (int j = 0; j < nfft; ++j) envelope[j] = j < samples ? std::fabs(before[j]) : 0.0;
    filter.Filter(envelope.data(), nfft);
    // With a critical gain of 20 dB the limit is a factor of 10: for a largest value of 50, an
    // envelope of 10 gets gain 5, while an envelope of 2 would need 25 and gets 1.
    CAgc::GainCurve(envelope.data(), dlg.m_fCriticalGain, nfft);
    // Smooths the jumps the curve makes where the gain falls back to 1 at the limit.
    filter.Filter(envelope.data(), nfft);
    float peak = 0.0f;
    for (int j = 0; j < nfft; ++j) {
      row[j] = j < samples ? static_cast<float>(envelope[j] * before[j]) : 0.0f;
      peak = std::max(peak, row[j]);
    }
    if (dlg.m_iNormalize == 1) NormalizeRow(row, nfft, peak);
    g_TraceStore.pHeaders[i].i_samples = nfft;
    return true;
  });
  if (done) transformation.Finish();
}

// Works in place on the live rows and keeps the trace lengths. Its choices are also held in the
// profile, and the gain and normalize values in g_Agc are shared with QelAgc, so a value accepted
// in one command is carried over to the other unless the profile read here replaces it.
void InstantaneousAgc(CMarlock95View& view) {
  using namespace agc_commands_detail;
  CAgcSettings& s = g_Agc;
  if (!CheckTracesForProcessing(2)) return;
  CSettingsSection settings;
  // One list of keys for reading and writing, so the two cannot drift apart. It refers to the
  // fields of g_Agc, so the later write saves whatever they hold by then.
  const auto exchange = [&](CSettingsExchange& x) {
    x.Float("agc_window", s.fWindow);
    x.Int("normalize_agc", s.iNormalize);
    x.Float("gain_agc", s.fCriticalGain);
  };
  ReadSettings(settings, exchange);
  CDlgInstantaneousAgc dlg;
  dlg.m_fWindow = s.fWindow;
  dlg.m_iNormalize = s.iNormalize;
  dlg.m_fCriticalGain = s.fCriticalGain;
  if (dlg.DoModal() != platform::IDOK) return;
  const int n = std::clamp(parameter.i_max_samples, 0, g_TraceStore.nMaxSamples);
  // Milliseconds to samples; the fraction is dropped later, so 10 ms at 0.3 ms per sample makes a
  // window of 33.
  const float w = dlg.m_fWindow / parameter.f_sampling_ms;
  // The negated test also refuses NaN, and a sampling interval of zero gives an infinite width
  // that the second test refuses.
  if (!(w >= 1.0f) || w > static_cast<float>(n)) {
    // The width is capped at 2e9 before its conversion, as a larger or infinite float does not fit
    // an int.
    platform::AfxMessageBox(platform::Format(
        Tr("The window must hold 1 to %d samples (the trace length); %g ms holds %d !",
           "ウィンドウは1から %d サンプル(トレース長)にしてください。%g ms は %d サンプルです！"),
        n, static_cast<double>(dlg.m_fWindow), static_cast<int>(std::min(w, 2e9f))));
    return;
  }
  s.fWindow = dlg.m_fWindow;
  s.iNormalize = dlg.m_iNormalize;
  s.fCriticalGain = dlg.m_fCriticalGain;
  const int window = static_cast<int>(w);
  CTraceTransformation transformation(&view);
  transformation.Begin();
  parameter.f_max_amplitude = 0.0f;
  const bool done = transformation.Run(ProcessedTraceCount(), [&](int i, CCommandProgress& progress) {
    progress.DrawText(platform::Format(" AGC calculation : trace = %d ", i));
    float* row = g_TraceStore.ppData[i];
    // A header may state more samples than the current trace length, so the smaller count is used.
    const int samples = std::min(g_TraceStore.pHeaders[i].i_samples, n);
    CAgc::ApplyInstantaneousAgc(row, window, samples, dlg.m_fCriticalGain);
    if (dlg.m_iNormalize == 1) {
      // The peak is taken after the gain has been applied, so the result is scaled to a largest
      // magnitude of 1.
      NormalizeRow(row, samples, PeakAbsolute(row, samples));
    }
    return true;
  });
  // A run that did not complete writes nothing to the profile, though g_Agc already holds the
  // accepted values.
  if (!done) return;
  WriteSettings(settings, exchange);
  transformation.Finish();
}

// Asks for the array dimensions and hands them to a batch run: agc equal to 1 selects the
// instantaneous AGC, any other value the band-pass. The two keep their dimensions under separate
// keys.
void BatchProcessing(CMarlock95View& view, int agc) {
  const CAgcSettings& s = g_Agc;
  const char* samplesKey = agc == 1 ? "batch_agc_max_sample" : "batch_bpf_max_sample";
  const char* tracesKey = agc == 1 ? "batch_agc_max_trace" : "batch_bpf_max_trace";
  CSettingsSection settings;
  CDlgSetupDimensionSize dlg;
  // The store's present capacity is the starting value, set before the profile is read so that a
  // stored value can replace it.
  dlg.m_nSamples = g_TraceStore.nMaxSamples;
  dlg.m_nTraces = g_TraceStore.nMaxTraces;
  const auto exchange = [&](CSettingsExchange& x) {
    x.Int(samplesKey, dlg.m_nSamples);
    x.Int(tracesKey, dlg.m_nTraces);
  };
  ReadSettings(settings, exchange);
  if (dlg.DoModal() != platform::IDOK) return;
  WriteSettings(settings, exchange);
  platform::ViewHost* host = CommandViewHost(&view);
  // Without a host the canvas stays null and the batch call receives a null pointer. This function
  // owns the canvas, which lives until the batch has returned.
  std::unique_ptr<platform::Canvas> dc = host ? host->GetClientCanvas() : nullptr;
  if (agc == 1)
    BatchInstantaneousAgcChosenFiles(dlg.m_nTraces, dlg.m_nSamples, dc.get(), s.fWindow, s.iNormalize,
                                     s.fCriticalGain);
  else
    BatchBandPassChosenFiles(dlg.m_nTraces, dlg.m_nSamples, dc.get());
  RepaintCommandView(&view);
}
