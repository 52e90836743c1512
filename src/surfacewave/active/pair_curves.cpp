/*
 * Turns neighbouring trace pairs of one record into a velocity per frequency bin, from the phase
 * lag between the two traces. Both public functions start from the same grid, which picks the
 * pairs and fixes the transform length, bin width and spacing. One then averages the phases of the
 * pairs, the other stacks their correlations and takes a single phase at the end. With no usable
 * pair the curve returns empty with pairs at 0, which callers test.
 */
#include "surfacewave/active/pair_curves.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "core/arrays.h"
#include "core/header.h"
#include "processing/correlation/correlation_routines.h"
#include "processing/fft/fft_engine.h"
#include "processing/spectral/spectral_toolbox.h"

namespace pair_curves_detail {

constexpr double kPi = 3.1415927;

// The neighbouring pairs taken: both receivers beyond the minimum offset on
// one side of the source; the nearer trace first.
std::vector<std::pair<int, int>> TakenPairs(const CHeader* headers, int n, float minOffset) {
  std::vector<std::pair<int, int>> pairs;
  for (int i = 0; i + 1 < n; ++i) {
    const float oi = CmToMetres(headers[i].i_receiver - headers[i].i_source);
    const float oj = CmToMetres(headers[i + 1].i_receiver - headers[i + 1].i_source);
    if (!(std::fabs(oi) > minOffset && std::fabs(oj) > minOffset && oi * oj > 0.0f)) continue;
    // Nearer first keeps the sign of the phase lag alike on both sides of the source: offsets -3
    // and -2 m give (i + 1, i), 2 and 3 m give (i, i + 1).
    pairs.emplace_back(std::fabs(oi) < std::fabs(oj) ? i : i + 1, std::fabs(oi) < std::fabs(oj) ? i + 1 : i);
  }
  return pairs;
}

// The transform grid of a record and its pairs (none for an unusable record).
struct PairGrid {
  int samples = 0, N = 0;
  // df is in Hz, d in metres.
  double df = 0.0, d = 0.0;
  std::vector<std::pair<int, int>> pairs;
};
PairGrid MakePairGrid(const CHeader* headers, int n, const CPairCurveSettings& s, CPairCurve& curve) {
  PairGrid g;
  if (n < 2 || !(headers[0].f_sampling > 0.0f)) return g;
  g.samples = headers[0].i_samples;
  g.N = NextPowerOfTwo(g.samples, 1);
  // f_sampling / 1000 is in ms, so N = 1024 at 1 ms gives 1000 / 1024 = 0.977 Hz.
  g.df = 1000.0 / (g.N * (headers[0].f_sampling / 1000.0));
  // The spacing of the first two traces stands for every pair, so the velocities presume an evenly
  // spaced spread.
  g.d = CmToMetres<double>(std::fabs(headers[1].i_receiver - headers[0].i_receiver));
  g.pairs = TakenPairs(headers, n, s.minOffset);
  curve.pairs = static_cast<int>(g.pairs.size());
  return g;
}

}  // namespace pair_curves_detail

CPairCurve CurveFromPhaseDifference(float** rows, const CHeader* headers, int n, const CPairCurveSettings& s) {
  using namespace pair_curves_detail;
  CPairCurve curve;
  const PairGrid g = MakePairGrid(headers, n, s, curve);
  if (g.pairs.empty()) return curve;
  const int samples = g.samples, N = g.N, K = g.N / 8;
  const double df = g.df, d = g.d;
  const auto& pairs = g.pairs;
  std::vector<double> sum(static_cast<std::size_t>(K), 0.0), phase(static_cast<std::size_t>(N));
  for (const auto& [a, b] : pairs) {
    CrossSpectrumPhase(samples, rows, a, b, phase.data());
    for (int k = 0; k < K; ++k) sum[static_cast<std::size_t>(k)] += phase[static_cast<std::size_t>(k)];
  }
  for (int k = 1; k < K; ++k) {
    const double f = k * df;
    const double mean = sum[static_cast<std::size_t>(k)] / static_cast<double>(pairs.size());
    // Bins outside the limits are still stored, with velocity 0, so the frequencies stay evenly
    // spaced for lookups by position.
    const bool inside = f > s.minFrequency && f < s.maxFrequency && mean != 0.0;
    curve.frequency.push_back(static_cast<float>(f));
    // With d = 2 m, f = 10 Hz and a mean of pi / 2 this gives 80 m/s; a negative mean gives a
    // negative velocity.
    curve.velocity.push_back(inside ? static_cast<float>(d * 2.0 * kPi * f / mean) : 0.0f);
    curve.phase.push_back(static_cast<float>(mean));
  }
  return curve;
}

CPairCurve CurveFromCrossCorrelation(float** rows, const CHeader* headers, int n, const CPairCurveSettings& s) {
  using namespace pair_curves_detail;
  CPairCurve curve;
  const PairGrid g = MakePairGrid(headers, n, s, curve);
  if (g.pairs.empty()) return curve;
  const int samples = g.samples, N = g.N, K = std::min(g.N / 8, 256);
  const double df = g.df, d = g.d;
  const auto& pairs = g.pairs;
  std::vector<double> stack(static_cast<std::size_t>(N), 0.0);
  fft_engine::RealBuffer<double> wa(N), wb(N);
  for (const auto& [a, b] : pairs) {
    // The buffers still hold the previous pair, and the inverse transform writes into wa, so both
    // are cleared; this also zero-pads short traces.
    std::fill(wa.in(), wa.in() + N, 0.0);
    std::fill(wb.in(), wb.in() + N, 0.0);
    std::copy(rows[a], rows[a] + std::min(samples, N), wa.in());
    std::copy(rows[b], rows[b] + std::min(samples, N), wb.in());
    wa.Forward();
    wb.Forward();
    for (int k = 0; k <= N / 2; ++k) {
      const std::complex<double> z = CrossSpectrumBin({wb.re()[k], wb.im()[k]}, {wa.re()[k], wa.im()[k]});
      wa.re()[k] = z.real();
      wa.im()[k] = z.imag();
    }
    wa.Inverse();
    const double peak = PeakAbsolute(wa.in(), N);
    // Dividing by the peak gives strong and weak pairs equal weight; a pair with a zero
    // correlation adds nothing.
    if (peak > 0.0)
      for (int j = 0; j < N; ++j) stack[static_cast<std::size_t>(j)] += wa.in()[j] / peak;
  }
  std::copy(stack.begin(), stack.end(), wa.in());
  wa.Forward();
  for (int k = 1; k < K; ++k) {
    const double f = k * df;
    const double phase = std::atan2(wa.im()[k], wa.re()[k]);
    curve.frequency.push_back(static_cast<float>(f));
    // atan2 stays within pi, so no velocity falls below 2 x f x d: 40 m/s at 20 Hz and 1 m.
    curve.velocity.push_back(phase != 0.0 ? static_cast<float>(std::fabs(2.0 * kPi * f * d / phase)) : 0.0f);
    curve.phase.push_back(static_cast<float>(phase));
  }
  return curve;
}
