/*
 * Computes on plain arrays and keeps no state of its own. Apart from the octave bands, the work
 * goes through TwoSidedSpectrum, which pads or cuts the samples to N; its 1/N scale stays in the
 * components and the convolution and cancels in the coherence. Inputs are transformed before
 * output is written, so an output row may overlap an input.
 */
#include "processing/spectral/frequency_domain.h"

#include <algorithm>
#include <cmath>

#include "processing/fft/fft_engine.h"
#include "processing/spectral/spectral_toolbox.h"

std::vector<COctaveBand> OctaveBands(float f0, int oneThird) {
  std::vector<COctaveBand> bands;
  const double l = std::log2(static_cast<double>(f0));
  if (oneThird == 1) {
    for (int i = 0; i < 30; ++i) {
      // With f0 = 1, i = 3 gives a centre of 2 Hz and edges of 1.78 and 2.24 Hz; the upper edge is
      // the lower edge of the next band.
      const double h = i + 3.0 * l;
      bands.push_back({static_cast<float>(std::exp2(h / 3.0)), static_cast<float>(std::exp2((h - 0.5) / 3.0)),
                       static_cast<float>(std::exp2((h + 0.5) / 3.0))});
    }
  } else {
    for (int i = 0; i < 7; ++i) {
      const double c = std::exp2(i + l);
      bands.push_back({static_cast<float>(c), static_cast<float>(c / std::sqrt(2.0)),
                       static_cast<float>(c * std::sqrt(2.0))});
    }
  }
  return bands;
}

std::vector<std::complex<double>> TwoSidedSpectrum(const float* samples, int count, int N) {
  fft_engine::RealBuffer<double> work(N);
  const int m = std::clamp(count, 0, N);
  std::copy(samples, samples + m, work.in());
  std::fill(work.in() + m, work.in() + N, 0.0);
  work.Forward();
  std::vector<std::complex<double>> x(static_cast<std::size_t>(N));
  const double scale = 1.0 / N;
  for (int k = 0; k <= N / 2; ++k) x[k] = {work.re()[k] * scale, work.im()[k] * scale};
  // A real input has X[N - k] = conj(X[k]): for N = 8, bin 5 is the conjugate of bin 3.
  for (int k = N / 2 + 1; k < N; ++k) x[k] = std::conj(x[N - k]);
  return x;
}

void FourierComponents(const float* samples, int n, int count, float* const* out) {
  const int N = NextPowerOfTwo(n, 1);
  const std::vector<std::complex<double>> x = TwoSidedSpectrum(samples, n, N);
  const double twoPi = 6.283185307179586;
  for (int k = 0; k < std::min(count, N / 2); ++k) {
    const double a = (k == 0 ? 1.0 : 2.0) * std::abs(x[k]);
    const double phi = std::arg(x[k]);
    // Multiplying from the left keeps k * j in double, so long traces cannot overflow an int.
    for (int j = 0; j < n; ++j) out[k][j] = static_cast<float>(a * std::cos(twoPi * k * j / N + phi));
  }
}

void CoherenceWithReference(const std::vector<std::complex<double>>& reference, const float* x, int count, int N,
                            float* re, float* im) {
  const std::vector<std::complex<double>> spectrum = TwoSidedSpectrum(x, count, N);
  for (int i = 0; i < N; ++i) {
    const double d = std::abs(reference[i]) * std::abs(spectrum[i]);
    // The moduli are divided out and the phase difference is left; a trace against itself gives 1
    // + 0i.
    const std::complex<double> c = d > 0.0 ? reference[i] * std::conj(spectrum[i]) / d : std::complex<double>(1.0, 1.0);
    re[i] = static_cast<float>(c.real());
    im[i] = static_cast<float>(c.imag());
  }
}

void ConvolveByFft(const float* a, int aCount, const float* b, int bCount, int N, float* out, int outCount) {
  const std::vector<std::complex<double>> x = TwoSidedSpectrum(a, aCount, N);
  const std::vector<std::complex<double>> y = TwoSidedSpectrum(b, bCount, N);
  fft_engine::RealBuffer<double> work(N);
  for (int k = 0; k <= N / 2; ++k) {
    const std::complex<double> p = x[k] * y[k];
    work.re()[k] = p.real();
    work.im()[k] = p.imag();
  }
  work.Inverse();
  for (int t = 0; t < std::min(outCount, N); ++t) out[t] = static_cast<float>(work.in()[t]);
}
