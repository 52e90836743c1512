/*
 * Checks a record's headers, coordinates and samples trace by trace and turns the first bad value
 * into a message. Problem walks the traces and stops at the first fault, RecordValueRefusal puts
 * the path and a closing sentence around its text, and AdmitRecordValues shows the result and
 * answers yes or no. An empty string means "no problem" at each step. The limit on samples is read
 * from g_TraceStore at each call.
 */
#include "core/record_values.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/globals.h"
#include "core/sample_scan.h"
#include "core/store/trace_store.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace record_values_detail {

// %g keeps six significant digits and writes values that are not finite as words, so the same
// helper serves both the range messages and the "not a finite number" ones.
std::string Value(double v) { return platform::Format("%g", v); }

std::string TracePrefix(int trace) { return platform::Format(Tr("Trace %d: ", "トレース %d: "), trace); }

std::string NotFinite(int trace, const char* english, const char* japanese, double v) {
  return TracePrefix(trace) + platform::Format(Tr("the %s is %s, not a finite number.",
                                                  "%s が %s で、有限の数ではありません。"),
                                               Tr(english, japanese), Value(v).c_str());
}

// The problem and whether it is an interval of (almost) nothing: what an
// 8-header file of the oldest layout gives when it is read as the current
// one.
std::string Problem(const CHeader* headers, const float* const* rows, int n, const CHeaderXY* coordinates,
                    bool intervalAsked, const CSampleScan* scans, bool& tinyInterval) {
  tinyInterval = false;
  // Without headers there is nothing to judge, and the record passes.
  if (!headers) return {};
  const int capacity = g_TraceStore.nMaxSamples;
  for (int i = 0; i < n; ++i) {
    const CHeader& h = headers[i];
    const int trace = i + 1;
    const bool asked = intervalAsked && h.f_sampling <= 0.0f;
    // The range is tested as a negated "inside", since a NaN fails both comparisons and is refused
    // this way. A NaN is not <= 0 either, so intervalAsked does not let it through.
    if (!asked && !(h.f_sampling >= kMinSamplingMicroseconds && h.f_sampling <= kMaxSamplingMicroseconds)) {
      // An interval of almost nothing is what an 8-header file of the
      // oldest layout gives read as the current one; none at all is a file
      // that gives none.
      tinyInterval = h.f_sampling > 0.0f && h.f_sampling < kMinSamplingMicroseconds;
      return TracePrefix(trace) +
             platform::Format(Tr("the sampling interval is %s microseconds; a sampling interval lies between %s and "
                                 "%s microseconds.",
                                 "サンプリング間隔が %s マイクロ秒です。サンプリング間隔は %s から %s マイクロ秒の間です。"),
                              Value(h.f_sampling).c_str(), Value(kMinSamplingMicroseconds).c_str(),
                              Value(kMaxSamplingMicroseconds).c_str());
    }
    // Tested before the range, so that an infinite delay is reported as not finite and not as too
    // large.
    if (!std::isfinite(h.f_delay)) return NotFinite(trace, "delay", "遅延時間", h.f_delay);
    // The limit is 1e6 s times 1e6, that is 1e12 microseconds, and a delay of exactly that size
    // passes.
    if (std::fabs(h.f_delay) > kMaxDelayMicroseconds)
      return TracePrefix(trace) +
             platform::Format(Tr("the delay is %s microseconds; a delay lies between -%s and %s microseconds.",
                                 "遅延時間が %s マイクロ秒です。遅延時間は -%s から %s マイクロ秒の間です。"),
                              Value(h.f_delay).c_str(), Value(kMaxDelayMicroseconds).c_str(),
                              Value(kMaxDelayMicroseconds).c_str());
    if (!std::isfinite(h.f_receiver)) return NotFinite(trace, "receiver position", "受振点位置", h.f_receiver);
    // Must stay ahead of the sample check below, which reads i_samples values of the row: a
    // negative or oversized count has to be refused first.
    if (h.i_samples < 0 || h.i_samples > capacity)
      return TracePrefix(trace) + platform::Format(Tr("the number of samples is %d; a trace holds 0 to %d samples.",
                                                         "サンプル数が %d です。トレースは 0 から %d サンプルです。"),
                                                      h.i_samples, capacity);
    if (coordinates) {
      const CHeaderXY& c = coordinates[i];
      if (!std::isfinite(c.f_x)) return NotFinite(trace, "x coordinate", "X 座標", c.f_x);
      if (!std::isfinite(c.f_y)) return NotFinite(trace, "y coordinate", "Y 座標", c.f_y);
      if (!std::isfinite(c.f_latitude)) return NotFinite(trace, "latitude", "緯度", c.f_latitude);
      if (!std::isfinite(c.f_longitude)) return NotFinite(trace, "longitude", "経度", c.f_longitude);
    }
    // A null row, or no rows at all, skips only the sample check; the header of that trace has
    // been judged already.
    if (rows && rows[i] && h.i_samples > 0) {
      // The scan the read made of the samples, or one pass now.
      const int k = scans ? scans[i].firstNonFinite : ScanSamples(rows[i], h.i_samples).firstNonFinite;
      // The index counts from 0 and is negative when every sample is finite. The message counts
      // from 1, so index 0 is shown as sample 1.
      if (k >= 0)
        return TracePrefix(trace) + platform::Format(Tr("sample %d is %s, not a finite number.",
                                                           "サンプル %d が %s で、有限の数ではありません。"),
                                                        k + 1, Value(rows[i][k]).c_str());
    }
  }
  return {};
}

}  // namespace record_values_detail

std::string RecordValueRefusal(const std::string& path, const CHeader* headers, const float* const* rows, int n,
                               const CHeaderXY* coordinates, bool intervalAsked, const CSampleScan* scans) {
  bool tiny = false;
  const std::string problem =
      record_values_detail::Problem(headers, rows, n, coordinates, intervalAsked, scans, tiny);
  if (problem.empty()) return {};
  std::string text;
  // The hint about the older layout goes ahead of the path and the problem, and appears only when
  // the interval that stopped the check was a tiny positive one.
  if (tiny) text = " Unknown file format ! \n\n Exit program and \n Use Option - etc. - Open 8 header file (older)\n\n";
  // An empty path leaves out the name, and the text starts with the trace.
  text += path.empty() ? problem : path + "\n\n" + problem;
  text += Tr("\n\nThe file is not read.", "\n\nファイルは読み込みません。");
  return text;
}

bool AdmitRecordValues(const std::string& path, const CHeader* headers, const float* const* rows, int n,
                       const CHeaderXY* coordinates, bool intervalAsked, const CSampleScan* scans) {
  const std::string refusal = RecordValueRefusal(path, headers, rows, n, coordinates, intervalAsked, scans);
  if (refusal.empty()) return true;
  // The box is shown here and nowhere else in these checks, so a reader that fills a report calls
  // RecordValueRefusal directly.
  platform::AfxMessageBox(refusal);
  return false;
}
