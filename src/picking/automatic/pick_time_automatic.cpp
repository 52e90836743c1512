/*
 * Picks an onset time on each trace by fitting an autoregressive model to a noise window and
 * finding where the prediction errors change level, at a minimum of an AIC function. PickAllTraces
 * prepares each row, optionally band-passed, and PickWithSeparateWindows runs EstimateWindows and
 * then PickTrace on it. The window positions pass between those two through members, so
 * EstimateWindows must come first, on the same samples. CheckConsistency runs after all traces are
 * picked and repicks outliers near their neighbours' times. The picking routines number samples
 * from 1, unlike the incoming traces.
 */
#include "picking/automatic/pick_time_automatic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include <Eigen/Core>

#include "app/auto_pick_params.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "platform/paths.h"
#include "platform/files/safe_file.h"
#include "processing/spectral/response_filter.h"
#include "processing/spectral/spectral_toolbox.h"

namespace pick_time_automatic_detail {

// The number of past samples used for a prediction, and so also the number of samples PickTrace
// needs ahead of its analysis segment.
constexpr int kArOrder = 5;

// The dither generator: state x 214013 + 2531011, bits 16 to 30 out.
struct DitherGenerator {
  std::uint32_t state = 0;
  int Next() {
    // Unsigned arithmetic wraps modulo 2^32, which the sequence relies on. From state 0 the first
    // state is 2531011 and the first value out is 38.
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7fffu);
  }
};

// Samples of a trace as doubles, 1-based (element 0 unused).
void CopyOneBased(const float* trace, int n, std::vector<double>& out) {
  out.resize(static_cast<std::size_t>(n) + 1);
  out[0] = 0.0;
  std::copy(trace, trace + n, out.begin() + 1);
}

// Sums of |x[j+1] - x[j]| and |x[j]| over j = first .. last, in the
// processor's vector registers.
void WindowSums(const double* x, int first, int last, double& d, double& a) {
  // The differences reach x[last + 1], so the caller must keep last + 1 inside the array;
  // EstimateWindows does so by capping last at n - 1.
  const Eigen::Index length = last - first + 1;
  if (length <= 0) {
    d = a = 0.0;
    return;
  }
  const Eigen::Map<const Eigen::ArrayXd> here(x + first, length), next(x + first + 1, length);
  d = (next - here).abs().sum();
  a = here.abs().sum();
}

}  // namespace pick_time_automatic_detail

void FindAicMinima(const float* v, int c, int* best, int* second, int* third, int* quality) {
  *best = *second = *third = 0;
  *quality = 0;
  // A minimum stands at j + 1 where the slope turns from falling to rising.
  std::vector<int> minima;
  // Values are read from v[1] on. With v[3], v[4], v[5] = 5, 2, 4 the slopes at j 3 are -3 and 2,
  // and 4 is recorded as a minimum. A flat bottom has a slope of 0, which makes the product 0, and
  // is not recorded.
  for (int j = 1; j < c - 2; ++j) {
    const double d0 = static_cast<double>(v[j + 1]) - v[j];
    const double d1 = static_cast<double>(v[j + 2]) - v[j + 1];
    if (d0 * d1 < 0.0 && d1 - d0 > 0.0) minima.push_back(j + 1);
  }
  if (minima.empty()) return;
  if (minima.size() == 1) {
    *best = *second = *third = minima[0];
    *quality = 9999;
    return;
  }
  int* ranks[3] = {best, second, third};
  std::vector<bool> taken(minima.size(), false);
  // Each round takes the lowest minimum still free, the earlier one when values are equal. With
  // two minima the third round finds none and stops, and third then repeats second.
  for (int r = 0; r < 3; ++r) {
    int chosen = -1;
    for (std::size_t i = 0; i < minima.size(); ++i)
      if (!taken[i] && (chosen < 0 || v[minima[i]] < v[minima[static_cast<std::size_t>(chosen)]]))
        chosen = static_cast<int>(i);
    if (chosen < 0) break;
    taken[static_cast<std::size_t>(chosen)] = true;
    *ranks[r] = minima[static_cast<std::size_t>(chosen)];
  }
  if (*third == 0) *third = *second;
  // Quality is the gap between the two lowest minima, scaled down by the length and by the number
  // of minima: a gap of 600 with c 100 and 3 minima gives 2. A lone minimum has no rival and was
  // given 9999 above.
  const double scale = static_cast<double>(c) * static_cast<double>(minima.size());
  *quality = static_cast<int>((static_cast<double>(v[*second]) - v[*best]) / scale);
}

void CPick_time_automatic::Autocorrelation(const float* x, int length, float* r, int lags) {
  for (int tau = 0; tau <= lags; ++tau) {
    double sum = 0.0;
    // Each lag is divided by its own number of products, not by the full length, so long lags are
    // not damped. A lag as long as the series has no products and gives 0 instead of a division by
    // zero.
    const int products = length - tau;
    for (int j = 1; j <= products; ++j) sum += static_cast<double>(x[j]) * x[j + tau];
    r[tau] = products > 0 ? static_cast<float>(sum / products) : 0.0f;
  }
}

void CPick_time_automatic::FitAutoregression(const float* series, int length, int order, float* a, int* orderOut) {
  std::vector<float> x(static_cast<std::size_t>(std::max(length, 0)) + 1, 0.0f);
  double mean = 0.0;
  for (int j = 1; j <= length; ++j) mean += series[j];
  if (length > 0) mean /= length;
  // The mean is removed first, as a constant offset would otherwise dominate the correlation at
  // every lag.
  for (int j = 1; j <= length; ++j) x[static_cast<std::size_t>(j)] = static_cast<float>(series[j] - mean);
  std::vector<float> r(static_cast<std::size_t>(order) + 1, 0.0f);
  Autocorrelation(x.data(), length, r.data(), order);
  for (int i = 1; i <= order; ++i) a[i] = 0.0f;
  // An empty or constant series has no variance to model. Order -1 reports this, and PickTrace
  // then gives up on the trace.
  if (!(r[0] > 0.0f)) {
    *orderOut = -1;
    return;
  }
  // Levinson-Durbin: x[t] is predicted by sum a_i x[t - i].
  std::vector<double> c(static_cast<std::size_t>(order) + 1, 0.0), prev(c);
  double error = r[0];
  int reached = 0;
  // Correlations averaged per lag can yield a reflection beyond 1 in size, which makes the error
  // negative. The loop then ends with the coefficients reached. For r = 1, 0.5, 0.25 step 1 gives
  // c[1] 0.5 and error 0.75; step 2 has acc 0.25 - 0.5 x 0.5 = 0, so c[2] is 0 and c[1] stays.
  for (int k = 1; k <= order && error > 0.0; ++k) {
    double acc = r[static_cast<std::size_t>(k)];
    for (int i = 1; i < k; ++i) acc -= c[static_cast<std::size_t>(i)] * r[static_cast<std::size_t>(k - i)];
    const double reflection = acc / error;
    // The update pairs coefficient i with k - i, so it needs the values of the previous step;
    // updating c from itself would mix old and new ones.
    prev = c;
    c[static_cast<std::size_t>(k)] = reflection;
    for (int i = 1; i < k; ++i)
      c[static_cast<std::size_t>(i)] = prev[static_cast<std::size_t>(i)] - reflection * prev[static_cast<std::size_t>(k - i)];
    error *= 1.0 - reflection * reflection;
    reached = k;
  }
  for (int i = 1; i <= order; ++i) a[i] = static_cast<float>(c[static_cast<std::size_t>(i)]);
  *orderOut = reached;
}

bool CPick_time_automatic::EstimateWindows(const double* x, int n, float f, float dtMs) {
  m_nSamples = n;
  if (f <= 0.0f) f = 100.0f;
  // A window spans three periods of the centre frequency, but at most a tenth of the trace and at
  // least 10 samples. For f 80, 1 ms and n 1000 that is 37; m becomes 26, and dividing the trace
  // anew widens w to 38.
  int w = static_cast<int>(std::min(0.1 * n, 3.0 / f / (dtMs / 1000.0)));
  if (w < 10) w = 10;
  int m = n / w - 1;
  if (m < 1) m = 1;
  w = n / m;
  m_nWindow = w;
  const int windows = 2 * m - 2;
  m_nNoiseStart = m_nSignalStart = 1;
  // Traces of fewer than 30 samples end here: with w at least 10, m is then 1 and no window is
  // left.
  if (windows < 1 || w < 2) return false;
  // Windows advance by half their width, so neighbours overlap: with w 38 they start at 1, 20, 39.
  auto start = [&](int k) { return 1 + static_cast<int>((k - 1) * w * 0.5); };
  std::vector<double> absSum(static_cast<std::size_t>(windows) + 1, 0.0);
  double largest = -1.0, smallest = 1e20;
  int noiseK = windows, signalK = windows;
  // Runs from the end so that each new largest sum can restart the search for the quietest window;
  // the noise window thus never lies after the signal window. Difference sums 2, 1, 3, 9, 4 for k
  // 1 to 5 give signal window 4 and noise window 2.
  for (int k = windows; k >= 1; --k) {
    const int s = start(k);
    double d = 0.0, a = 0.0;
    pick_time_automatic_detail::WindowSums(x, s, std::min(s + w - 2, n - 1), d, a);
    absSum[static_cast<std::size_t>(k)] = a;
    if (d > largest) {
      largest = d;
      signalK = k;
      smallest = 1e20;
    }
    if (d < smallest) {
      smallest = d;
      noiseK = k;
    }
  }
  m_nNoiseStart = start(noiseK);
  m_nSignalStart = start(signalK);
  // The window numbers keep this first choice although the starts may still move below;
  // PickWithSeparateWindows judges the overlap by the numbers.
  m_iNoiseWindow = noiseK;
  m_iSignalWindow = signalK;
  double an = absSum[static_cast<std::size_t>(noiseK)];
  const double as = absSum[static_cast<std::size_t>(signalK)];
  // A silent noise window is counted as 1 % of the signal, which passes the contrast test below
  // and leaves a usable threshold.
  if (an == 0.0) an = 0.01 * as;
  if (as > 0.0 && an / as < 0.1) {
    // With good contrast the signal start moves forward in time to the first window that rises 30
    // % of the way from noise to signal. With an 10 and as 200 the threshold is 67, so of windows
    // summing to 20 and 80 the second is taken. If none passes, the last window before signalK
    // stays set.
    for (int k = noiseK + 1; k < signalK; ++k) {
      m_nSignalStart = start(k);
      if (absSum[static_cast<std::size_t>(k)] > an + 0.3 * (as - an)) break;
    }
    // The noise start moves later for as long as the windows are no louder than the noise, which
    // brings it closer to the arrival. The test precedes the assignment, so the first louder
    // window is not taken.
    for (int k = noiseK + 1; k < signalK; ++k) {
      if (absSum[static_cast<std::size_t>(k)] > an) break;
      m_nNoiseStart = start(k);
    }
  }
  return true;
}

bool CPick_time_automatic::PickWithSeparateWindows(const double* x, int n, float f, float dtMs, float* t1, float* t2,
                                                   float* t3) {
  if (f <= 0.0f) f = 100.0f;
  if (!EstimateWindows(x, n, f, dtMs)) return false;
  // The noise window is the signal window or overlaps it (a near trace whose
  // arrival comes within a window's length of its start): the noise model
  // would be fitted to the arrival. Shorter windows find the noise before
  // it; where even the shortest find none, or give no pick, the windows of
  // the centre frequency pick the trace.
  auto separate = [this] { return m_iSignalWindow - m_iNoiseWindow >= 2; };
  // Windows whose numbers differ by 1 share half their samples, so 2 is the smallest difference
  // without overlap. With w 38, window 3 covers 39 to 76, window 4 starts at 58 and window 5 at
  // 77.
  if (!separate()) {
    // Doubling the frequency about halves the window on each round. The break on a window that did
    // not shrink ends the loop where the trace length or the minimum width sets the size.
    for (float shorter = 2.0f * f; m_nWindow > 10; shorter *= 2.0f) {
      const int window = m_nWindow;
      if (!EstimateWindows(x, n, shorter, dtMs) || m_nWindow >= window) break;
      if (separate() && PickTrace(x, n, dtMs, t1, t2, t3)) return true;
    }
    // The attempts above overwrote the window members, so they are computed again for the centre
    // frequency before the final pick.
    EstimateWindows(x, n, f, dtMs);
  }
  return PickTrace(x, n, dtMs, t1, t2, t3);
}

bool CPick_time_automatic::PickTrace(const double* x, int n, float dtMs, float* t1, float* t2, float* t3) {
  using pick_time_automatic_detail::kArOrder;
  const int w = m_nWindow;
  if (n < 1 || w < 1) return false;
  // The noise series with a small dither, the same for every trace.
  pick_time_automatic_detail::DitherGenerator dither;
  std::vector<float> series(static_cast<std::size_t>(w) + 1, 0.0f);
  for (int j = 1; j <= w; ++j) {
    const int at = m_nNoiseStart + j - 1;
    const double sample = at >= 1 && at <= n ? x[at] : 0.0;
    // The dither gives a noise window of equal samples some variance; without it FitAutoregression
    // would refuse the series.
    series[static_cast<std::size_t>(j)] = static_cast<float>(sample + (dither.Next() - 0.5) * 0.001);
  }
  float a[kArOrder + 1] = {};
  int order = 0;
  FitAutoregression(series.data(), w, kArOrder, a, &order);
  if (order < 0) return false;
  // The analysis segment, with kArOrder samples before it (0 before the trace).
  const int first = std::max(1, static_cast<int>(m_nNoiseStart - 0.1 * w));
  // The segment ends one and a half windows after the signal start, or at the trace end. With w
  // 38, noise start 39 and signal start 77, first is 35, the end is 134 and count is 100.
  int count = std::min(n, static_cast<int>(m_nSignalStart + 1.5 * w)) - first + 1;
  count = std::min(count, n);
  if (count < 8) return false;
  // y[i - 1] for i = 1 .. count + kArOrder: sample first - kArOrder + i - 1.
  std::vector<double> y(static_cast<std::size_t>(count + kArOrder), 0.0);
  for (int i = 1; i <= count + kArOrder; ++i) {
    const int at = first - kArOrder + i - 1;
    if (at >= 1 && at <= n) y[static_cast<std::size_t>(i - 1)] = x[at];
  }
  std::vector<double> e2(static_cast<std::size_t>(count) + 1, 0.0);
  for (int k = 1; k <= count; ++k) {
    // For k 1 past[kArOrder] is sample first and past[kArOrder - 1] the one before it, so e2[k] is
    // the squared prediction error of sample first + k - 1.
    const double* past = y.data() + (k - 1);  // past[kArOrder - i] = y(k + kArOrder - i)
    double e = past[kArOrder];
    for (int i = 1; i <= kArOrder; ++i) e -= a[i] * past[kArOrder - i];
    e2[static_cast<std::size_t>(k)] = e * e;
  }
  const int m = count - 4;
  // k1 starts at 2 for any count. A count of 100 gives m 96 and k2 98, with error 1 in s1 and
  // errors 2 to 99 in s2.
  int k1 = count / 2 - m / 2, k2 = count / 2 + m / 2;
  double s1 = 0.0, s2 = 0.0;
  for (int k = 1; k <= k1 - 1; ++k) s1 += e2[static_cast<std::size_t>(k)];
  for (int k = k1; k <= k2 + 1 && k <= count; ++k) s2 += e2[static_cast<std::size_t>(k)];
  // The floor keeps both logarithms finite where the errors are zero.
  s1 = std::max(s1, 0.0001);
  s2 = std::max(s2, 0.0001);
  std::vector<float> aic(static_cast<std::size_t>(m) + 1, 0.0f);
  int next = k1;
  for (int step = 1; step <= m; ++step) {
    // Moving one error from s2 to s1 per step avoids summing both sides again for each split;
    // after a step s1 holds step + 1 errors. Rounding in the subtraction can take s2 to 0 or
    // below, so its floor is applied again each time.
    const double moved = e2[static_cast<std::size_t>(next++)];
    s1 += moved;
    s2 -= moved;
    if (s2 < 0.0001) s2 = 0.0001;
    ++k1;
    --k2;
    // The value is low where the errors on each side of the split are even in size, as at a change
    // from noise to signal. k1 + k2 stays constant, so the factor 0.0001 adds the same amount to
    // every entry and does not move the minima.
    aic[static_cast<std::size_t>(step)] =
        static_cast<float>(k1 * std::log(s1 / k1 * 0.0001) + (k2 > 0 ? k2 * std::log(s2 / k2 * 0.0001) : 0.0));
  }
  // Skips the samples ahead of the noise start. With first 35 and noise start 39, g is 5 and the
  // pointer below makes aic[5] element 1, so a minimum at 40 gives (39 + 40 - 1) x dtMs, or 39 ms
  // at 0.5 ms.
  const int g = std::max(1, m_nNoiseStart - first + 1);
  if (g > m) return false;
  int best = 0, second = 0, third = 0, quality = 0;
  FindAicMinima(aic.data() + (g - 1), m - g + 1, &best, &second, &third, &quality);
  // The outputs are written only once a minimum exists, so a failed attempt leaves the caller's
  // times unchanged for the next window size.
  if (best == 0) return false;
  *t1 = static_cast<float>((m_nNoiseStart + best - 1) * static_cast<double>(dtMs));
  *t2 = static_cast<float>((m_nNoiseStart + second - 1) * static_cast<double>(dtMs));
  *t3 = static_cast<float>((m_nNoiseStart + third - 1) * static_cast<double>(dtMs));
  return true;
}

void CPick_time_automatic::PickAllTraces(float** traces, const CHeader* headers, int count, int samplesLimit,
                                         int debug, float* picks, std::int32_t* flags,
                                         const CAutoPickParams& params) {
  if (!traces || !headers || !picks || !flags || count <= 0) return;
  auto samplesOf = [&](int i) { return std::clamp(static_cast<int>(headers[i].i_samples), 0, samplesLimit); };
  std::optional<platform::SafeStream> logFile;
  if (debug == 1) logFile.emplace(platform::LogPath("automatic.txt"));  // among the program's logs
  std::FILE* log = logFile ? logFile->get() : nullptr;
  CResponseFilter filter;
  const float dtFirst = headers[0].f_sampling / 1000.0f;
  // A centre frequency of 0 or less counts as 100 Hz for the band-pass too
  // (a high corner of 0 Hz would leave nothing to pick).
  const float frequency = params.PICKFREQENCY > 0.0f ? params.PICKFREQENCY : 100.0f;
  if (params.PICKBPF == 1 && dtFirst > 0.0f) {
    int longest = 0;
    for (int i = 0; i < count; ++i) longest = std::max(longest, samplesOf(i));
    const int nfft = NextPowerOfTwo(std::max(longest, 2), 1);
    // The response over the bins DC..Nyquist of the transform, so that each
    // bin's frequency is its own.
    std::vector<double> response(static_cast<std::size_t>(nfft / 2) + 1, 0.0);
    // One response, made for the first trace's interval and the longest row, serves all traces, so
    // it fits rows sampled at that same interval. The upper corner is five times the centre
    // frequency, 500 Hz for 100.
    MakeBandPassResponse(nfft / 2 + 1, dtFirst, 1.0f, 5.0f * frequency, 20.0f, 20.0f, response.data());
    filter.SetResponse(response.data(), nfft);
  }
  m_receivers.assign(static_cast<std::size_t>(count), 0.0f);
  std::vector<double> samples;
  for (int i = 0; i < count; ++i) {
    const int n = samplesOf(i);
    const float dt = headers[i].f_sampling / 1000.0f;
    if (filter.Length() > 0 && n > 0) {
      // Read once from the float trace into the band-pass (single
      // precision, as fine as the trace), filtered into samples[1..n].
      samples.resize(static_cast<std::size_t>(n) + 1);
      samples[0] = 0.0;
      filter.FilterSingle(traces[i], n, samples.data() + 1);
    } else {
      pick_time_automatic_detail::CopyOneBased(traces[i], n, samples);
    }
    float t1 = kNoPick, t2 = 0.0f, t3 = 0.0f;
    if (!(dt > 0.0f) || !PickWithSeparateWindows(samples.data(), n, params.PICKFREQENCY, dt, &t1, &t2, &t3))
      t1 = kNoPick;
    picks[i] = t1;
    // The flag is set for a trace left at kNoPick too, so the flag alone does not tell whether an
    // onset was found.
    flags[i] = 1;
    m_receivers[static_cast<std::size_t>(i)] = CmToMetres(headers[i].i_receiver);
    if (log) std::fprintf(log, "%d %f : %f %f %f \n", i, picks[i], t1, t2, t3);
  }
  if (params.PICKNCHECK > 0) CheckConsistency(traces, headers, count, samplesLimit, picks, params, log);
  if (log) {
    for (int i = 0; i < count; ++i) std::fprintf(log, "%d %f \n", i, picks[i]);
    logFile->Commit();
  }
}

void CPick_time_automatic::CheckConsistency(float** traces, const CHeader* headers, int count, int samplesLimit,
                                            float* picks, const CAutoPickParams& params, std::FILE* log) {
  if (count < 2) return;
  const std::vector<float>& x = m_receivers;
  std::vector<bool> good(static_cast<std::size_t>(count), false);
  std::vector<double> slowness(static_cast<std::size_t>(count), 0.0);
  std::vector<double> samples;
  // A portion below 1 counts as 1, which avoids a division by zero and bases the search on the
  // full trace length.
  const int portion = std::max(1, static_cast<int>(params.PICKPORTION));
  for (int pass = 0; pass < params.PICKNCHECK; ++pass) {
    // Apparent slowness to the neighbours; a neighbour at the same
    // receiver position tells nothing and is left out.
    double mean = 0.0;
    for (int i = 0; i < count; ++i) {
      double s = -1.0;
      // The smaller of the two slownesses counts, so one bad neighbour does not condemn a good
      // pick. Picks 10, 12 and 60 ms at 1 m spacing give 2, 2 and 48; the mean is 17.3, and only
      // the last has a ratio above 2, about 2.8.
      for (int j : {i - 1, i + 1}) {
        if (j < 0 || j >= count) continue;
        const double dx = std::fabs(static_cast<double>(x[i]) - x[j]);
        if (dx <= 0.0) continue;
        const double sj = std::fabs(static_cast<double>(picks[i]) - picks[j]) / dx;
        s = s < 0.0 ? sj : std::min(s, sj);
      }
      // A trace without a usable neighbour still has -1 here and is counted as 0, hence as
      // consistent.
      slowness[static_cast<std::size_t>(i)] = std::max(s, 0.0);
      mean += slowness[static_cast<std::size_t>(i)];
    }
    mean /= count;
    for (int i = 0; i < count; ++i) {
      const double ratio = mean > 0.0 ? slowness[static_cast<std::size_t>(i)] / mean : 0.0;
      if (log) std::fprintf(log, "%d %f %f %f \n", i, picks[i], slowness[static_cast<std::size_t>(i)], ratio);
      const double offset = std::fabs(x[static_cast<std::size_t>(i)] - CmToMetres<double>(headers[i].i_source));
      // Near the source the limit is 6 instead of 2. A trace once found good stays good in later
      // passes and is not picked again.
      if (ratio < 2.0 || (offset < params.PICKNEAROFFSETLIMIT && ratio < 6.0)) good[static_cast<std::size_t>(i)] = true;
    }
    // Only good neighbours guide a repick, and good picks do not change in this loop, so the
    // result does not depend on the order of the traces.
    for (int i = 0; i < count; ++i) {
      if (good[static_cast<std::size_t>(i)]) continue;
      double sum = 0.0;
      int neighbours = 0;
      for (int j : {i - 1, i + 1})
        if (j >= 0 && j < count && good[static_cast<std::size_t>(j)]) {
          sum += picks[j];
          ++neighbours;
        }
      const float dt = headers[i].f_sampling / 1000.0f;
      const int n = std::clamp(static_cast<int>(headers[i].i_samples), 0, samplesLimit);
      // Without a good neighbour the pick waits; a later pass may have accepted one by then.
      if (neighbours == 0 || !(dt > 0.0f)) continue;
      const int length = n / portion;
      const int centre = static_cast<int>(sum / neighbours / dt);
      // The segment starts a quarter of length before the expected time and spans three quarters
      // of it. For n 2000, portion 4 and centre 600, length is 500 and the segment runs from 475
      // up to 850.
      const int begin = std::clamp(centre - length / 4, 0, n);
      const int end = std::min(n, begin + 3 * length / 4);
      pick_time_automatic_detail::CopyOneBased(traces[i] + begin, end - begin, samples);
      float t1 = 0.0f, t2 = 0.0f, t3 = 0.0f;
      // The new time counts from the segment start, so begin x dt is added: 237.5 ms for begin 475
      // at 0.5 ms. When the attempt fails the earlier pick stays.
      if (PickWithSeparateWindows(samples.data(), end - begin, params.PICKFREQENCY, dt, &t1, &t2, &t3) && t1 > 0.0f)
        picks[i] = static_cast<float>(begin * static_cast<double>(dt) + t1);
      if (log) std::fprintf(log, "Check %d %d %f %f %f \n", pass, i, picks[i], t1, begin * dt);
    }
  }
}
