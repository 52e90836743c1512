// Event detection and Q estimation commands of the view.
#include <algorithm>
#include <cmath>
#include <memory>

#include "core/result_folder.h"
#include "core/globals.h"
#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "app/view.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "display/display_hooks.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "processing/analysis/event_detection.h"
#include "processing/analysis/q_estimation.h"
#include "processing/core/integer_list.h"
#include "processing/core/trace_checks.h"
#include "processing/core/trace_transformation.h"

// The detector takes the dialog's values only after the channel list and both windows have passed
// their checks. A cancelled or refused dialog therefore leaves it with the settings just loaded
// and the events of the previous run.
void CMarlock95View::OnDetectEvents() {
  if (!CheckTracesForProcessing(2)) return;
  if (!m_pEventDetection) {
    m_pEventDetection = std::make_shared<CEventDetection>(g_TraceStore.nMaxTraces);
    std::weak_ptr<CEventDetection> detector = m_pEventDetection;
    // The hooks stay installed after this command returns, so they hold the detector weakly: they
    // neither keep it alive nor read it once it is gone. A failed lock or an index out of range
    // returns false and leaves seconds untouched.
    g_DisplayHooks.eventTime = [detector](int trace, int index, float& seconds) {
      auto d = detector.lock();
      if (!d || trace < 0 || trace >= d->m_nCapacity) return false;
      const auto& times = d->m_ppfChannelTimes[static_cast<std::size_t>(trace)];
      if (index < 0 || index >= static_cast<int>(times.size())) return false;
      seconds = times[static_cast<std::size_t>(index)];
      return true;
    };
    g_DisplayHooks.commonEventTime = [detector](int index, float& seconds) {
      auto d = detector.lock();
      if (!d || index < 0 || index >= d->m_nEvents) return false;
      seconds = d->m_pfEventTime[static_cast<std::size_t>(index)];
      return true;
    };
  }
  CEventDetection& detector = *m_pEventDetection;
  detector.LoadSettings();
  CDlgEventDetectionParameters dlg;
  // A stored method other than 1 counts as OR, as it does in ChannelList(), so the radio index is
  // 0 or 1.
  dlg.m_iMethod = detector.m_iMethod == 1 ? 1 : 0;
  dlg.m_csOr = detector.m_csChannelOr;
  dlg.m_csAnd = detector.m_csChannelAnd;
  dlg.m_nMinimum = detector.m_nMinimumChannels;
  dlg.m_fWindow1 = detector.m_fWindow1;
  dlg.m_fWindow2 = detector.m_fWindow2;
  dlg.m_fRatio = detector.m_fRatio;
  if (dlg.DoModal() != platform::IDOK) return;
  const std::string& list = dlg.m_iMethod == 1 ? dlg.m_csAnd : dlg.m_csOr;
  // Channels beyond the traces are ignored; only the form of the list is checked.
  const std::string problem = CheckIntegerList(list, 2147483647);
  if (!problem.empty()) {
    platform::AfxMessageBox(problem);
    return;
  }
  const float dt = g_TraceStore.pHeaders[0].f_sampling;
  const int n = g_TraceStore.pHeaders[0].i_samples;
  // Milliseconds become microseconds and are divided by the sampling interval: 1000 ms at 2000 us
  // gives 500 samples. Window1Samples and Window2Samples repeat this formula for the scan, so the
  // three places must change together.
  const int w1 = dt > 0.0f ? static_cast<int>(dlg.m_fWindow1 * 1000.0f / dt) : 0;
  const int w2 = dt > 0.0f ? static_cast<int>(dlg.m_fWindow2 * 1000.0f / dt) : 0;
  // The negated comparisons also refuse a window that is NaN. The sum is formed in long long
  // because two large int lengths could overflow.
  if (!(w1 >= 1) || !(w2 >= 1) || !(dlg.m_fWindow1 < 1e9f) || !(dlg.m_fWindow2 < 1e9f) ||
      static_cast<long long>(w1) + w2 > n) {
    platform::AfxMessageBox(platform::Format(
        Tr("Each time window must hold at least one sample and both together at most the %d samples of the "
           "traces !",
           "時間ウィンドウはそれぞれ1サンプル以上、合わせてトレースの %d サンプル以下にしてください！"),
        n));
    return;
  }
  detector.m_iMethod = dlg.m_iMethod;
  detector.m_csChannelOr = dlg.m_csOr;
  detector.m_csChannelAnd = dlg.m_csAnd;
  // SelectChannels parses the list of the current method and writes it back normalised. It must
  // follow the three assignments above and come before SaveSettings, which stores the normalised
  // list.
  detector.SelectChannels();
  detector.m_nMinimumChannels = dlg.m_nMinimum;
  detector.m_fWindow1 = dlg.m_fWindow1;
  detector.m_fWindow2 = dlg.m_fWindow2;
  detector.m_fRatio = dlg.m_fRatio;
  detector.SaveSettings();
  const int events = detector.Detect(ProcessedTraceCount(), g_TraceStore.pHeaders, g_TraceStore.ppData,
                                     ResultFolderOfShownFile(), "EventDetection.txt", parameter.cs_data_title, m_nParallelThreads);
  platform::AfxMessageBox(platform::Format("%d events are detected", events));
  m_bShowEvents = 1;
  Invalidate();
}

void CMarlock95View::OnShowDetectedEvents() {
  m_bShowEvents = m_bShowEvents == 1 ? 0 : 1;
  Invalidate();
}

// The traces are taken as amplitude spectra here: f_sampling / 1000 is the frequency step in Hz,
// not a time interval.
void CMarlock95View::OnCalculateQ() {
  if (!CheckTracesForProcessing(2)) return;
  const CHeader& first = g_TraceStore.pHeaders[0];
  // For example, 512 samples with f_sampling 500 are 0.5 Hz apart and give 256 Hz.
  const float lastFrequency = static_cast<float>(first.i_samples) * first.f_sampling / 1000.0f;
  float maxFrequency = lastFrequency, velocity = 500.0f;
  CSettingsSection settings;
  // One lambda serves reading and writing. It captures both variables by reference, so the write
  // stores whatever they hold at that moment.
  const auto exchange = [&](CSettingsExchange& x) {
    x.Float("fMax_in_CalculateQValue", maxFrequency);
    x.Float("Velocity_in_CalculateQValue", velocity);
  };
  ReadSettings(settings, exchange);
  // A maximum kept from a longer spectrum is lowered to this one: 400 Hz stored and 256 Hz
  // available offers 256.
  maxFrequency = std::min(maxFrequency, lastFrequency);
  CDlgQCalculation dlg;
  dlg.m_fMaxFrequency = maxFrequency;
  dlg.m_fVelocity = velocity;
  if (dlg.DoModal() != platform::IDOK) return;
  // Q is divided by the velocity, so zero cannot be used. The test precedes WriteSettings, so a
  // refused value is not stored.
  if (!(dlg.m_fVelocity > 0.0f) || !std::isfinite(dlg.m_fVelocity)) {
    platform::AfxMessageBox(Tr("The velocity must be above 0 !", "速度は0より大きくしてください！"));
    return;
  }
  maxFrequency = dlg.m_fMaxFrequency;
  velocity = dlg.m_fVelocity;
  WriteSettings(settings, exchange);
  CQFiles files;
  CalculateQ(ProcessedTraceCount(), g_TraceStore.pHeaders, g_TraceStore.ppData, dlg.m_fMaxFrequency, dlg.m_fVelocity,
             &files);
  if (files.written)
    platform::AfxMessageBox(WrittenResultsText(
        {Tr("Q value has been saved into %s", "Q値を %s に保存しました"),
         Tr("Amplitude (natural log) has been saved into %s", "振幅（自然対数）を %s に保存しました")},
        files.asked, {files.qPath, files.amplitudePath}));
}
