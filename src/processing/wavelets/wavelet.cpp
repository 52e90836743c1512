// The wavelet generator, its smoothing, the stored wavelet and the source
// spectra. All intermediate values are doubles; each sample is stored as a
// float. Exponentials beyond their cut-offs give the sample 0.
#include "processing/wavelets/wavelet.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "processing/spectral/spectral_toolbox.h"

int g_iWavelet = kWaveletRicker;
float g_fWaveletFrequency = 20.0f;
float g_sourceWaveletFrequency = 0.0f;
int g_sourceWaveletType = kWaveletRicker;

namespace wavelet_detail {

#include "processing/wavelets/wavelet_table.inc"

constexpr double kPi = std::numbers::pi;
// Counted from the included table itself, so a table of another length needs no change here.
// Samples from this count up to kStoredWaveletLength read as zero.
constexpr int kStoredNonZero = static_cast<int>(sizeof kStoredWaveletSamples / sizeof kStoredWaveletSamples[0]);

// Accepts an index outside the table, negative ones included, and gives 0 there, so the caller
// need not know where the table ends.
double StoredSample(long long k) {
  return k >= 0 && k < kStoredNonZero ? kStoredWaveletSamples[k] : 0.0;
}

// The default shift of the types that have one (keepShift 0).
double DefaultShift(int selector, double f, double gamma, double shift) {
  // The shift shrinks as the frequency grows, so the lead before the centre keeps the same number
  // of periods. At 20 Hz the Ricker wavelet gets 1 / 20 = 0.05 s, the Hanning one 0.075 s. The
  // types without a default hand back the caller's value.
  switch (selector) {
    case kWaveletGabor:
    case kWaveletGaborDerivative: return 0.375 * gamma / f;
    case kWaveletKelly:
    case kWaveletRicker: return 1.0 / f;
    case kWaveletHanningRicker: return 1.5 / f;
    default: return shift;
  }
}

// Ricker lobe of the Hanning-windowed wavelet: (1 - 2q) e^-q, q = (w0 x / 2)^2.
double HanningLobe(double x, double w0) {
  const double q = (w0 * x / 2.0) * (w0 * x / 2.0);
  // At the cut-off e^-15 is about 3e-7, so the step down to 0 is tiny beside the peak of 1.
  return q < 15.0 ? (1.0 - 2.0 * q) * std::exp(-q) : 0.0;
}

// Sample of types 0 to 6 at time t (s).
double LobeSample(int selector, double t, double f, double phase, double gamma, double shift) {
  const double w0 = 2.0 * kPi * f;
  switch (selector) {
    case kWaveletGabor: {
      const double u = w0 * w0 * t * t / (gamma * gamma);
      // Written as a negated comparison so that a NaN also ends here as 0.
      if (!(u < 15.0)) return 0.0;
      // Both factors are rounded to float before the double product. Dropping the casts would
      // change the last digits of the samples.
      return static_cast<double>(static_cast<float>(std::exp(-u))) *
             static_cast<double>(static_cast<float>(std::cos(w0 * t + phase)));
    }
    case kWaveletGaborDerivative: {
      const double u = w0 * w0 * t * t / (gamma * gamma);
      if (!(u < 15.0)) return 0.0;
      const double a = w0 * t + phase;
      return std::exp(-u) * (w0 * std::sin(a) + (2.0 * w0 * w0 * t / (gamma * gamma)) * std::cos(a));
    }
    case kWaveletKelly: {
      const double c = 6.57462 * f * f;
      const double v = c * t * t;
      return v < 15.0 ? 1e-6 * 2.0 * c * (1.0 - 2.0 * c * v) * std::exp(-v) : 0.0;
    }
    case kWaveletTsangRader: {
      const double u = 1.58 * f * t;
      // No lower bound on u is needed, because GenerateWavelet starts this type and the next at t
      // = 0.
      return u <= 13.0 ? 1e4 * t * std::sin(w0 * t) * std::exp(-u) : 0.0;
    }
    case kWaveletChanTsan: {
      const double u = w0 / std::sqrt(3.0) * t;
      return u <= 13.0 ? 1e6 * t * t * std::sin(w0 * t) * std::exp(-u) : 0.0;
    }
    case kWaveletRicker: {
      // Cuts the tail at twice the shift after the centre. A kept shift of 0 therefore leaves a
      // single sample, the peak at out[1].
      if (t > 2.0 * shift) return 0.0;
      // At 20 Hz s is about 0.000253, so the wavelet crosses zero where w = 0.5, about 0.0113 s
      // either side of the centre.
      const double s = 4.0 / (39.47841760435743 * f * f);
      const double w = t * t / s;
      return w <= 15.0 ? (1.0 - 2.0 * w) * std::exp(-w) : 0.0;
    }
    case kWaveletHanningRicker: {
      // Half a period: 0.025 s at 20 Hz. The two half-weight lobes subtracted sit that far before
      // and after the main one.
      const double half = kPi / w0;
      return HanningLobe(t, w0) - 0.5 * HanningLobe(t + half, w0) - 0.5 * HanningLobe(t - half, w0);
    }
    default: return 0.0;
  }
}

// Type 9: a band (5 Hz, f) of 90-degree phase made in the frequency domain,
// cut, tapered and smoothed.
void WindowedWavelet(int n, float* out, double f, double dt) {
  for (int j = 0; j < n && j < 10; ++j) out[j] = 0.0f;
  if (n < 10) return;
  const int nfft = NextPowerOfTwo(n, 1);
  const double df = 1.0 / (nfft * dt);
  std::vector<double> amplitude(static_cast<std::size_t>(nfft) + 1, 0.0), phase(amplitude.size(), 0.0);
  for (int i = 0; i <= nfft / 2; ++i) {
    const double fr = i * df;
    // Both ends are excluded, so a frequency of 5 Hz or less leaves the band empty and the wavelet
    // zero.
    amplitude[i] = fr > 5.0 && fr < f ? 1.0 : 0.0;
    phase[i] = kPi / 2.0;
    // Mirrored bins get the opposite phase, which makes the transformed signal real. Bins 0 and
    // nfft / 2 have no partner and are left out.
    if (i > 0 && i < nfft / 2) {
      amplitude[nfft - i] = amplitude[i];
      phase[nfft - i] = -phase[i];
    }
  }
  PolarToRectOneBased(nfft, amplitude.data(), phase.data());
  Fft(amplitude.data(), phase.data(), nfft, 0, 1);
  const int m = n / 4;
  const int taper = n / 8;
  // Sample 0 of the transform lands in out[20]; out[10] to out[19] keep the zeros GenerateWavelet
  // wrote. With n = 1024, m is 256 and taper 128: the gain is 1 up to j = 128, 0.5 at j = 192 and
  // 1/128 at j = 255. Below n = 44 the loop does not run and the wavelet stays zero.
  for (int j = 10; j < m && j + 10 < n; ++j) {
    const double g = j > taper ? static_cast<double>(m - j) / taper : 1.0;
    out[j + 10] = static_cast<float>(amplitude[j - 10] * g);
  }
  // Also clears the up to ten samples the loop above wrote from out[m] on, so this must follow it.
  // The smoothing then softens the edge left at m.
  for (int j = m; j < n; ++j) out[j] = 0.0f;
  for (int pass = 0; pass < 4; ++pass) SmoothThreePoint(out, n);
}

}  // namespace wavelet_detail

float GenerateWavelet(int selector, int keepShift, int n, float* out, float f, float phase, float gamma, float shift,
                      float dt) {
  using namespace wavelet_detail;
  for (int k = 0; k < n; ++k) out[k] = 0.0f;
  const double fd = f, dtd = dt;
  // Relies on the numbering of the wavelet types: 0 to 6 must stay consecutive and be the ones
  // LobeSample knows.
  if (selector >= kWaveletGabor && selector <= kWaveletHanningRicker) {
    // Formulas that divide by the frequency (or by gamma) have no wavelet
    // without a positive one.
    const bool defined = fd > 0.0 && std::isfinite(fd) &&
                         !((selector == kWaveletGabor || selector == kWaveletGaborDerivative) && gamma == 0.0f);
    if (!defined) return shift;
    const double used = keepShift != 0 ? static_cast<double>(shift) : DefaultShift(selector, fd, gamma, shift);
    const bool fromZero = selector == kWaveletTsangRader || selector == kWaveletChanTsan;
    // out[k] belongs to the time (k - 1) dt, one place later than in the other types. A 20 Hz
    // Ricker wavelet at dt = 0.001 s starts at t = -0.05 s in out[1] and peaks in out[51].
    for (int k = 1; k <= n; ++k) {
      const double t = fromZero ? (k - 1) * dtd : -used + (k - 1) * dtd;
      out[k] = static_cast<float>(LobeSample(selector, t, fd, phase, gamma, used));
    }
    return static_cast<float>(used);
  }
  switch (selector) {
    case kWaveletStored: {
      // The frequency acts as a reading speed: 150 takes the table sample by sample, 75 uses each
      // sample twice, 300 skips every other one.
      const double step = fd / 150.0;
      for (int k = 0; k < n; ++k) {
        const double index = std::trunc(k * step);
        // Tested while still a double, because converting an infinite, NaN or overly large value
        // to an integer is undefined.
        out[k] = std::isfinite(index) && index < kStoredWaveletLength
                     ? static_cast<float>(StoredSample(static_cast<long long>(index)))
                     : 0.0f;
      }
      return shift;
    }
    case kWaveletDelta:
      out[0] = 1.0f;
      out[1] = 1.0f;
      return shift;
    case kWaveletWindowed:
      if (dtd > 0.0) WindowedWavelet(n, out, fd, dtd);
      return shift;
    case kWaveletSine:
      for (int k = 0; k < n; ++k) out[k] = static_cast<float>(std::sin(2.0 * kPi * fd * k * dtd));
      return shift;
    default:
      std::printf("Error: wavlet: ichoix = %d is not implemented.\n", selector);
      return shift;
  }
}

void SmoothThreePoint(float* values, int n) {
  if (n < 3) return;
  // The smoothing needs the old left neighbour, which is already overwritten in values when sample
  // j is reached.
  const std::vector<double> copy(values, values + n);
  for (int j = 1; j < n - 1; ++j)
    values[j] = static_cast<float>(0.25 * copy[j - 1] + 0.5 * copy[j] + 0.25 * copy[j + 1]);
}

void MakeSourceSpectrum(int type, int keepShift, int n, float* out, float f0, float phase, float gamma, float shift,
                        float df) {
  if (type != kWaveletRicker && type != kWaveletDelta) return;
  const double f = f0;
  // The delta spectrum does not use f0, so only the Ricker type needs a positive, finite one. The
  // division by f cubed below depends on this test.
  const bool usable = type == kWaveletDelta || (f > 0.0 && std::isfinite(f));
  for (int i = 0; i < n / 2; ++i) {
    const double fr = static_cast<double>(i) * df;
    if (type == kWaveletRicker)
      out[i] = usable ? static_cast<float>((2.0 / std::sqrt(wavelet_detail::kPi)) * (fr * fr / (f * f * f)) *
                                           std::exp(-fr * fr / (f * f)))
                      : 0.0f;
    else
      out[i] = static_cast<float>(std::exp(-static_cast<double>(0.02f) * fr));
  }
  for (int i = n / 2; i < n; ++i) out[i] = 0.0f;
}
