/*
 * Guards that commands call before they change traces, plus a helper for the smallest sampling
 * interval. The trace check reads the global store and parameters and goes from the general to the
 * particular: memory first, then each header, then the samples that header describes. The
 * band-pass and receiver checks work on the values passed in. Each check stops at its first
 * problem, shows one message and returns false.
 */
#include "processing/core/trace_checks.h"

#include <algorithm>
#include <cmath>

#include "core/globals.h"
#include "core/header.h"
#include "core/sample_scan.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "platform/text.h"
#include "platform/ui.h"

bool CheckTracesForProcessing(int minSamples) {
  const CTraceStore& s = g_TraceStore;
  const int count = parameter.i_number_of_traces;
  // A count above the store's capacity is refused rather than reduced, because the loop below
  // indexes the headers with it.
  if (count <= 0 || !s.ppData || !s.pHeaders || count > s.nMaxTraces) {
    platform::AfxMessageBox(Tr("No waveform data in memory !", "波形データがありません！"));
    return false;
  }
  for (int i = 0; i < count; ++i) {
    const CHeader& h = s.pHeaders[i];
    if (h.i_samples < minSamples) {
      platform::AfxMessageBox(platform::Format(
          Tr("Trace %d has %d samples: at least %d are needed !", "トレース %d のサンプル数 %d が足りません(%d 以上必要)！"),
          i + 1, h.i_samples, minSamples));
      return false;
    }
    // Has to come before the scan further down, which reads i_samples values from the row.
    if (h.i_samples > s.nMaxSamples) {
      platform::AfxMessageBox(platform::Format(
          Tr("Trace %d claims %d samples, more than a trace can hold (%d) !",
             "トレース %d のサンプル数 %d がトレースの容量 %d を超えています！"),
          i + 1, h.i_samples, s.nMaxSamples));
      return false;
    }
    // The negated comparison also catches NaN, which is not greater than 0; infinity needs the
    // second test.
    if (!(h.f_sampling > 0.0f) || !std::isfinite(h.f_sampling)) {
      platform::AfxMessageBox(platform::Format(
          Tr("Trace %d has no valid sampling interval !", "トレース %d のサンプリング間隔が不正です！"), i + 1));
      return false;
    }
    // One vectorised pass over the row; the first bad sample is named.
    const int bad = ScanSamples(s.ppData[i], h.i_samples).firstNonFinite;
    if (bad >= 0) {
      platform::AfxMessageBox(platform::Format(
          Tr("Trace %d holds a sample that is not a number (sample %d) !",
             "トレース %d に数値でないサンプルがあります(サンプル %d)！"),
          i + 1, bad + 1));
      return false;
    }
  }
  return true;
}

bool CheckBandPassParameters(float lowCut, float highCut, float lowSlope, float highSlope, float dtMs,
                             bool slopesUsed) {
  // Half the sampling rate in Hz, from an interval in milliseconds: 2 ms gives 250 Hz. dtMs must
  // be above 0.
  const float nyquist = 500.0f / dtMs;
  const char* problem = nullptr;
  // Finiteness is tested first because comparisons with NaN are false, and a NaN would slip
  // through the tests that follow.
  if (!std::isfinite(lowCut) || !std::isfinite(highCut) || !std::isfinite(lowSlope) || !std::isfinite(highSlope))
    problem = Tr("Filter parameters must be numbers !", "フィルタのパラメータは数値でなければなりません！");
  else if (lowCut < 0.0f)
    problem = Tr("The low-cut frequency must not be negative !", "低域遮断周波数が負です！");
  else if (highCut <= lowCut)
    problem = Tr("The high-cut frequency must be above the low-cut frequency !",
                 "高域遮断周波数は低域遮断周波数より大きくしてください！");
  else if (lowCut >= nyquist)
    problem = Tr("The low-cut frequency must be below the Nyquist frequency !",
                 "低域遮断周波数はナイキスト周波数より小さくしてください！");
  else if (slopesUsed && (lowSlope <= 0.0f || highSlope <= 0.0f))
    problem = Tr("Filter slopes must be above 0 dB/octave !", "フィルタの傾きは 0 dB/oct より大きくしてください！");
  if (!problem) return true;
  platform::AfxMessageBox(platform::Format("%s\n\n(Nyquist frequency: %g Hz)", problem, nyquist));
  return false;
}


bool CheckReceiverInterval(const CHeader* headers, int count, float* dx) {
  if (count < 2 || !headers) {
    platform::AfxMessageBox(Tr("At least two traces are needed !", "トレースが2本以上必要です！"));
    return false;
  }
  // Only the end receivers are looked at; uneven spacing between them goes unnoticed.
  const long span = static_cast<long>(headers[count - 1].i_receiver) - headers[0].i_receiver;
  if (span == 0) {
    platform::AfxMessageBox(Tr("The first and the last trace have the same receiver position: the traces need "
                               "receivers along a line !",
                               "最初と最後のトレースの受振点位置が同じです。受振点は測線に沿って並んでいなければなりません！"));
    return false;
  }
  // There is one interval fewer than there are traces: five traces spanning 800 cm give 200 cm,
  // stored as 2 m.
  if (dx) *dx = static_cast<float>(CmToMetres<double>(static_cast<double>(span) / (count - 1)));
  return true;
}

// The headers must exist, as they are read without a test. Header intervals are divided by 1000,
// so 2000 becomes 2 ms; a count of 0 gives 0.
float SmallestSamplingMs(int count) {
  float dt = 0.0f;
  for (int i = 0; i < count; ++i) {
    const float d = g_TraceStore.pHeaders[i].f_sampling / 1000.0f;
    // The first trace sets the starting value, since the initial 0 would otherwise beat every
    // positive interval.
    if (i == 0 || d < dt) dt = d;
  }
  return dt;
}
