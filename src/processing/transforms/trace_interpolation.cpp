/*
 * Doubles the trace density of a section in three ways and fits the picks to the new spacing. The
 * F-K routine transforms the whole section in two dimensions; the other two take each trace's
 * spectrum from CTimeSpectra, combine the traces bin by bin and return through
 * HalfSpectrumToSamples. CTimeSpectra already divides by N, so that inverse must stay unscaled.
 * The caller owns all rows and must supply 2n, 2n - 1 or n - 1 output rows, depending on the
 * routine.
 */
#include "processing/transforms/trace_interpolation.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <vector>

#include "processing/filters/bpf.h"
#include "processing/fft/fft_engine.h"

namespace trace_interpolation_detail {

// Doubles from least until n is reached, so the result is a power of two only if least is one:
// least 4 with n = 6 gives 8.
int PowerOfTwoFrom(int least, int n) {
  int p = least;
  while (p < n) p *= 2;
  return p;
}

// The half spectra (bins 0..N/2, scaled by 1/N) of n rows of N samples.
class CTimeSpectra {
 public:
  CTimeSpectra(const float* const* in, int n, int N) : m_half(N / 2 + 1), m_values(static_cast<std::size_t>(n) * m_half) {
    fft_engine::RealBuffer<double> work(N);
    const double scale = 1.0 / N;
    for (int i = 0; i < n; ++i) {
      std::copy(in[i], in[i] + N, work.in());
      work.Forward();
      std::complex<double>* to = Row(i);
      for (int f = 0; f < m_half; ++f) to[f] = {work.re()[f] * scale, work.im()[f] * scale};
    }
  }
  std::complex<double>* Row(int i) { return m_values.data() + static_cast<std::size_t>(i) * m_half; }
  int Half() const { return m_half; }

 private:
  // Must stay declared before m_values, whose initializer multiplies by it; members are
  // initialized in declaration order.
  int m_half;
  std::vector<std::complex<double>> m_values;
};

// Back to N time samples from a half spectrum (unscaled inverse).
void HalfSpectrumToSamples(const std::complex<double>* spectrum, int N, fft_engine::RealBuffer<double>& work,
                           float* out) {
  // The bins are copied into work, which must be made for the same N, so the inverse leaves the
  // caller's spectrum unchanged.
  for (int f = 0; f <= N / 2; ++f) {
    work.re()[f] = spectrum[f].real();
    work.im()[f] = spectrum[f].imag();
  }
  work.Inverse();
  for (int t = 0; t < N; ++t) out[t] = static_cast<float>(work.in()[t]);
}

}  // namespace trace_interpolation_detail

void InterpolateTracesFk(const float* const* in, int n, int N, float* const* out) {
  using namespace trace_interpolation_detail;
  if (n < 1 || N < 2 || !in || !out) return;
  const int nk = PowerOfTwoFrom(4, 2 * n);
  const int half = N / 2 + 1;
  fft_engine::Buffer<double> x(nk * N);
  fft_engine::Buffer<std::complex<double>> s(nk * half);
  std::memset(x.data(), 0, sizeof(double) * static_cast<std::size_t>(nk) * N);
  for (int i = 0; i < n; ++i) std::copy(in[i], in[i] + N, x.data() + static_cast<std::size_t>(i) * N);
  fft_engine::Real2DForward(x.data(), s.data(), nk, N);
  // Wavenumbers 0..nk/2-1 keep their rows, -nk/2+1..-1 move to the top of
  // 2nk rows, the Nyquist row is halved into both ends, the rest is zero.
  const int nk2 = 2 * nk;
  fft_engine::Buffer<std::complex<double>> z(nk2 * half);
  std::fill(z.data(), z.data() + static_cast<std::size_t>(nk2) * half, std::complex<double>());
  auto row = [half](std::complex<double>* base, int r) { return base + static_cast<std::size_t>(r) * half; };
  // With n = 3, nk is 8 and nk2 is 16: rows 0 to 3 stay, rows 5 to 7 go to 13 to 15, and row 4 is
  // halved into rows 4 and 12. Rows 5 to 11 keep the zeros filled in above.
  for (int k = 0; k < nk; ++k) {
    const std::complex<double>* from = row(s.data(), k);
    if (k < nk / 2) {
      std::copy(from, from + half, row(z.data(), k));
    } else if (k > nk / 2) {
      std::copy(from, from + half, row(z.data(), k + nk));
    } else {
      std::complex<double>* a = row(z.data(), k);
      std::complex<double>* b = row(z.data(), k + nk);
      for (int f = 0; f < half; ++f) a[f] = b[f] = 0.5 * from[f];
    }
  }
  fft_engine::Buffer<double> y(nk2 * N);
  fft_engine::Real2DInverse(z.data(), y.data(), nk2, N);
  // The divisor uses nk, not nk2: the padding adds only zeros to the sum, so the forward size
  // alone brings the even rows back to the input amplitude.
  const double scale = 1.0 / (static_cast<double>(nk) * N);
  for (int i = 0; i < 2 * n; ++i) {
    const double* from = y.data() + static_cast<std::size_t>(i) * N;
    for (int t = 0; t < N; ++t) out[i][t] = static_cast<float>(from[t] * scale);
  }
}

void InterpolateTracesFkResampled(const float* const* in, int n, int N, float* const* out) {
  using namespace trace_interpolation_detail;
  if (n < 1 || N < 2 || !in || !out) return;
  CTimeSpectra spectra(in, n, N);
  const int half = spectra.Half();
  const int L = PowerOfTwoFrom(256, n);
  const int count = 2 * n - 1;
  std::vector<std::complex<double>> result(static_cast<std::size_t>(count) * half);
  std::vector<double> re(2 * static_cast<std::size_t>(L)), im(re.size());
  for (int f = 0; f < half; ++f) {
    // The upsampling works in place over all 2L values, so without this clearing the previous
    // frequency's results would remain behind the n new inputs.
    std::fill(re.begin(), re.end(), 0.0);
    std::fill(im.begin(), im.end(), 0.0);
    for (int i = 0; i < n; ++i) {
      re[i] = spectra.Row(i)[f].real();
      im[i] = spectra.Row(i)[f].imag();
    }
    CBpf::UpsampleByTwo(2 * L, re.data());
    CBpf::UpsampleByTwo(2 * L, im.data());
    // The resampling gives twice the amplitude.
    for (int i = 0; i < count; ++i) result[static_cast<std::size_t>(i) * half + f] = {0.5 * re[i], 0.5 * im[i]};
  }
  fft_engine::RealBuffer<double> work(N);
  for (int i = 0; i < count; ++i) HalfSpectrumToSamples(result.data() + static_cast<std::size_t>(i) * half, N, work, out[i]);
}

void InterpolateTracesFx(const float* const* in, int n, int N, float* const* out) {
  using namespace trace_interpolation_detail;
  if (n < 2 || N < 2 || !in || !out) return;
  CTimeSpectra spectra(in, n, N);
  const int half = spectra.Half();
  std::vector<std::complex<double>> mean(static_cast<std::size_t>(half));
  fft_engine::RealBuffer<double> work(N);
  for (int k = 0; k + 1 < n; ++k) {
    const std::complex<double>* a = spectra.Row(k);
    const std::complex<double>* b = spectra.Row(k + 1);
    for (int f = 0; f < half; ++f) {
      // A zero on either side would make the quotient or its logarithm infinite or undefined, so
      // the plain mean stands in.
      if (a[f] == 0.0 || b[f] == 0.0) {
        mean[f] = 0.5 * (a[f] + b[f]);
        continue;
      }
      // log(B / A) = log|B / A| + i atan2 of the quotient (its full angle).
      mean[f] = a[f] * std::exp(std::log(b[f] / a[f]) / 2.0);
    }
    HalfSpectrumToSamples(mean.data(), N, work, out[k]);
  }
}

void InterpolatePicks(const float* p, const int* f, int n, int count, float* outPicks, int* outFlags) {
  if (n < 2 || !p || !f || !outPicks || !outFlags) return;
  for (int i = 0; i < count; ++i) {
    const int k = std::min(i / 2, n - 1);
    outFlags[i] = f[k];
    if (i % 2 == 0) {
      outPicks[i] = p[k];
      continue;
    }
    const float left = p[k];
    // For picks 10, 20, 30 and count 6, the last trace has right = 30 + 10 = 40 and gets 35, half
    // a step beyond the last pick.
    const float right = k + 1 < n ? p[k + 1] : p[n - 1] + (p[n - 1] - p[n - 2]);
    const bool picked = left >= 0.0f && (k + 1 < n ? right >= 0.0f : p[n - 2] >= 0.0f);
    // Without a pick on both sides the smaller value is negative, so it carries the no-pick mark
    // on: 12 and -1 give -1.
    outPicks[i] = picked ? 0.5f * (left + right) : std::min(left, k + 1 < n ? p[k + 1] : p[n - 2]);
  }
}
