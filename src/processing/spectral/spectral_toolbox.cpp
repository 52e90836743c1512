/*
 * Gathers the spectral helpers that work on plain arrays: transforms, copies between traces and
 * split complex arrays, magnitudes, band-pass gains and phase shifts. The forward spectra made
 * here carry the factor 1/n, so the way back through Fft or FftFloat with dir 1 is unscaled.
 * BandPassTrace joins several parts: it pads to a power of two, has MakeBandPassResponse fill the
 * gains from DC to Nyquist and hands them to a CResponseFilter, which it keeps per thread for
 * later traces with the same settings.
 */
#include "processing/spectral/spectral_toolbox.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "core/header.h"
#include "processing/spectral/complex.h"
#include "processing/fft/fft_engine.h"
#include "processing/spectral/response_filter.h"

namespace spectral_toolbox_detail {

// The settings of a band-pass filter.
struct CBandPassKey {
  int nfft = 0;
  float dtMs = 0.0f, lowCut = 0.0f, highCut = 0.0f, lowSlopeDb = 0.0f, highSlopeDb = 0.0f;
  // Floats are compared exactly, so the slightest change of a setting makes a new filter, and a
  // key holding NaN equals nothing, not even itself.
  bool operator==(const CBandPassKey&) const = default;
};

struct CKeptBandPass {
  bool made = false;
  CBandPassKey key;
  CResponseFilter filter;
};

constexpr int kKeptBandPasses = 4;

// log2 of n counted as the number of halvings of n/2 before reaching 0.
int DeriveLog2(int n) {
  int log2n = 0;
  for (int m = n / 2; m > 0; m /= 2) ++log2n;
  return log2n;
}

// True when n >= 2 and n = 2^log2n (log2n derived when not positive).
bool IsTransformLength(int n, int& log2n) {
  if (n < 2) return false;
  // The derived value goes back to the caller through the reference. For n = 1000 it is 9, and 512
  // differs from 1000, so the length is refused.
  if (log2n <= 0) log2n = DeriveLog2(n);
  // The bound keeps the shift within int. A positive log2n from the caller is not derived again,
  // so one that does not fit n refuses the length.
  return log2n < 31 && n == (1 << log2n);
}

template <typename T>
void RadixTwoFft(T* re, T* im, int n, int log2n, int dir) {
  // A length that is not a power of two leaves the arrays unchanged, without any report.
  if (!IsTransformLength(n, log2n)) return;
  // dir 0 takes sign -1 and the factor 1/n, dir 1 takes sign +1 and no factor, so one after the
  // other restores the input.
  fft_engine::ComplexSplit(re, im, n, dir == 0 ? -1 : 1, dir == 1 ? T(1) : T(1) / static_cast<T>(n));
}

}  // namespace spectral_toolbox_detail

void Fft(double* re, double* im, int n, int log2n, int dir) {
  spectral_toolbox_detail::RadixTwoFft(re, im, n, log2n, dir);
}

void FftFloat(float* re, float* im, int n, int log2n, int dir) {
  spectral_toolbox_detail::RadixTwoFft(re, im, n, log2n, dir);
}

int NextPowerOfTwo(int n, int k) {
  // 5 gives 8, 1000 gives 1024 and 1024 stays; k multiplies afterwards, so 1000 with k = 2 gives
  // 2048.
  long long p = 8;
  while (p < n && p < (1LL << 28)) p *= 2;
  // Any count above 2^28 gets 2^29, even a longer one, so code that copies samples into such a
  // length has to clamp their number.
  if (p < n) p = 1LL << 29;
  return static_cast<int>(p * k);
}

void SamplesToComplex(int count, int n, const float* samples, double* re, double* im) {
  // Samples beyond n are cut off and missing ones become zeros; a negative count or n copies
  // nothing.
  const int m = std::clamp(count, 0, std::max(n, 0));
  for (int j = 0; j < m; ++j) {
    re[j] = samples[j];
    im[j] = 0.0;
  }
  for (int j = m; j < n; ++j) re[j] = im[j] = 0.0;
}

void TraceToComplex(int index, int count, int n, float** traces, double* re, double* im) {
  SamplesToComplex(count, n, traces[index], re, im);
}

void TraceToComplexScaled(int index, int count, int n, float** traces, double* re, double* im) {
  TraceToComplex(index, count, n, traces, re, im);
  float peak = -1e9f;
  // The peak is the largest signed value, not the largest magnitude: 3 and -6 become 1 and -2.
  for (int j = 0; j < std::min(count, n); ++j) peak = std::max(peak, traces[index][j]);
  // A peak of zero cannot be divided by, so the trace then stays unscaled.
  if (peak == 0.0f || count <= 0) return;
  for (int j = 0; j < n; ++j) re[j] /= peak;
}

void ComplexRealToSamples(int count, float* out, const double* re) {
  for (int j = 0; j < count; ++j) out[j] = static_cast<float>(re[j]);
}

void SamplesToTrace(int index, int count, float** traces, const float* src) {
  std::copy(src, src + std::max(count, 0), traces[index]);
}

void RectToPolar(int n, double* re, double* im) {
  for (int k = 0; k < n; ++k) {
    // Both parts are read before either is overwritten, since amplitude and phase (radians, -pi to
    // pi) replace them in place.
    const double a = re[k];
    const double b = im[k];
    re[k] = std::sqrt(a * a + b * b);
    im[k] = std::atan2(b, a);
  }
}

void PolarToRectOneBased(int n, double* amp, double* phase) {
  // Index 0 is neither read nor written, so both arrays need n + 1 elements.
  for (int k = 1; k <= n; ++k) {
    const double a = amp[k];
    const double p = phase[k];
    amp[k] = a * std::cos(p);
    phase[k] = a * std::sin(p);
  }
}

// The interval is in milliseconds and the result in Hz: 1000 values at 2 ms give 0.5 Hz.
float FrequencyStepMs(int n, float dtMs) { return 1000.0f / (static_cast<float>(n) * dtMs); }

float FrequencyStep(int n, float dt) { return 1.0f / (static_cast<float>(n) * dt); }

float AmplitudeSpectrum(float* out, int outLen, const float* samples, int count, float dt, int* nfftOut) {
  // The returned step belongs to the padded length, not to count: 1000 samples at 0.002 are padded
  // to 1024 and give about 0.488.
  const int nfft = NextPowerOfTwo(count, 1);
  if (nfftOut) *nfftOut = nfft;
  const int half = nfft / 2;
  fft_engine::RealBuffer<double> work(nfft);
  double* in = work.in();
  const int m = std::clamp(count, 0, nfft);
  for (int j = 0; j < m; ++j) in[j] = samples[j];
  std::fill(in + m, in + nfft, 0.0);
  work.Forward();
  const double* re = work.re();
  const double* im = work.im();
  const double scale = 1.0 / nfft;
  // outLen may ask for more than half the spectrum: with nfft = 8, out[6] repeats bin 2. Places
  // from nfft on are set to zero.
  const int shown = std::min(nfft, std::max(outLen, 0));
  for (int i = 0; i < shown; ++i) {
    const int k = i <= half ? i : nfft - i;  // bins above nfft/2 mirror the lower ones
    out[i] = static_cast<float>(std::sqrt(re[k] * re[k] + im[k] * im[k]) * scale);
  }
  for (int i = shown; i < outLen; ++i) out[i] = 0.0f;
  return FrequencyStep(nfft, dt);
}

namespace spectral_magnitudes_detail {

// Amplitudes single precision measures as well as double: their squares
// neither overflow nor fall among the denormals where they would matter
// beside the spectrum's peak.
constexpr float kLargestPeak = 1e18f;
// The squares at these limits are 1e36 and 1e-30, inside the normal float range of about 1.2e-38
// to 3.4e38.
constexpr float kSmallestPeak = 1e-15f;

// out[k] = sqrt(a^2 + b^2) of the scaled parts of bins[k] in single
// precision, four bins a round where SSE2 is there; returns the largest
// (infinity when a square overflowed).
float SingleMagnitudes(const std::complex<float>* bins, int count, float scale, float* out) {
  // The standard lays out a std::complex<float> as two adjacent floats, so v[2k] is the real and
  // v[2k + 1] the imaginary part of bin k.
  const float* v = reinterpret_cast<const float*>(bins);
  float peak = 0.0f;
  int k = 0;
#if defined(__SSE2__)
  const __m128 s = _mm_set1_ps(scale);
  __m128 top = _mm_setzero_ps();
  for (; k + 4 <= count; k += 4) {
    const __m128 lo = _mm_mul_ps(_mm_loadu_ps(v + 2 * k), s);  // re0 im0 re1 im1
    const __m128 hi = _mm_mul_ps(_mm_loadu_ps(v + 2 * k + 4), s);
    const __m128 lo2 = _mm_mul_ps(lo, lo);
    const __m128 hi2 = _mm_mul_ps(hi, hi);
    // The first shuffle collects the four squared real parts and the second the four squared
    // imaginary parts, both in bin order, so that one addition serves four bins.
    const __m128 sum = _mm_add_ps(_mm_shuffle_ps(lo2, hi2, _MM_SHUFFLE(2, 0, 2, 0)),
                                  _mm_shuffle_ps(lo2, hi2, _MM_SHUFFLE(3, 1, 3, 1)));
    const __m128 m = _mm_sqrt_ps(sum);
    _mm_storeu_ps(out + k, m);
    top = _mm_max_ps(top, m);
  }
  alignas(16) float lanes[4];
  _mm_store_ps(lanes, top);
  peak = std::max(std::max(lanes[0], lanes[1]), std::max(lanes[2], lanes[3]));
#endif
  for (; k < count; ++k) {
    const float a = v[2 * k] * scale;
    const float b = v[2 * k + 1] * scale;
    out[k] = std::sqrt(a * a + b * b);
    peak = std::max(peak, out[k]);
  }
  return peak;
}

}  // namespace spectral_magnitudes_detail

float ScaledMagnitudes(const std::complex<float>* bins, int count, float scale, float* out) {
  using namespace spectral_magnitudes_detail;
  if (count <= 0 || !bins || !out) return 0.0f;
  const float peak = SingleMagnitudes(bins, count, scale, out);
  if (peak == 0.0f || (peak >= kSmallestPeak && peak <= kLargestPeak)) return peak;
  float top = 0.0f;
  bool finite = true;
  // The second pass overwrites out from the bins in double precision, where the square of any
  // finite float fits; only the narrowing to float can still overflow.
  for (int k = 0; k < count; ++k) {
    const double a = bins[k].real(), b = bins[k].imag();
    out[k] = static_cast<float>(std::sqrt(a * a + b * b) * scale);
    finite = finite && std::isfinite(out[k]);
    top = std::max(top, out[k]);
  }
  // A transform that overflowed gives bins that are not finite.
  return finite ? top : std::numeric_limits<float>::infinity();
}

void SamplesSpectrum(const float* samples, int count, int n, float* re, float* im) {
  if (n < 1) return;
  fft_engine::RealBuffer<double> work(n);
  double* in = work.in();
  const int m = std::clamp(count, 0, n);
  for (int j = 0; j < m; ++j) in[j] = samples[j];
  std::fill(in + m, in + n, 0.0);
  work.Forward();
  const double scale = 1.0 / n;
  for (int k = 0; k < n; ++k) {
    // A real signal's bins above n/2 are the conjugates of those below.
    const int b = k <= n / 2 ? k : n - k;
    // With n = 8, k = 6 reads bin 2 and turns the sign of its imaginary part.
    re[k] = static_cast<float>(work.re()[b] * scale);
    im[k] = static_cast<float>((k <= n / 2 ? work.im()[b] : -work.im()[b]) * scale);
  }
}

void MakeBandPassResponse(int bins, float dtMs, float lowCut, float highCut, float lowSlopeDb, float highSlopeDb,
                          double* out) {
  if (bins <= 0 || !out) return;
  const int last = bins - 1;
  if (last == 0) {
    out[0] = 1.0;
    return;
  }
  // 500 / dtMs is the Nyquist frequency in Hz, which falls on the last bin: 4 ms and 513 bins give
  // 125 / 512, about 0.244 Hz per bin.
  const float df = (500.0f / dtMs) / static_cast<float>(last);
  // Bin indices of the cut frequencies, kept inside the array.
  const auto binOf = [&](float f) {
    // Adding 0.5 rounds to the nearest bin: at 0.244 Hz per bin, 10 Hz gives 41.46 and so bin 41.
    // The negated test sends NaN to bin 0, and the upper limit is checked before the cast because
    // a float too large for int must not be converted.
    const float x = f / df + 0.5f;
    if (!(x > 0.0f)) return 0;
    return x >= static_cast<float>(last) ? last : static_cast<int>(x);
  };
  const int iL = binOf(lowCut);
  int iH = binOf(highCut);
  const float log2 = std::log10(2.0f);
  // DC passes only when the low cut falls on bin 0; otherwise it is zero, as its distance from the
  // cut in octaves would be infinite.
  out[0] = iL == 0 ? 1.0 : 0.0;
  if (iL > 0) {
    const float aL = std::pow(10.0f, -0.05f * lowSlopeDb);
    for (int j = 1; j <= iL; ++j) {
      // e counts the octaves below the cut, so the slope is in dB per octave: with a 10 Hz cut and
      // 24 dB, 5 Hz has e = 1 and a gain of about 0.063. At bin iL the gain is close to 1.
      const float e = std::log10(lowCut / (static_cast<float>(j) * df)) / log2;
      out[j] = static_cast<float>(std::pow(static_cast<double>(aL), static_cast<double>(e)));
    }
  }
  iH = std::min(iH, last);
  for (int j = iL + 1; j <= iH; ++j) out[j] = 1.0;
  // A high cut on the last bin leaves no upper flank. When the high cut lies below the low one,
  // this flank overwrites the lower flank from iH + 1 on.
  if (iH <= bins - 2) {
    const float aH = std::pow(10.0f, -0.05f * highSlopeDb);
    for (int j = iH + 1; j <= last; ++j) {
      const float e = std::log10((static_cast<float>(j) * df) / highCut) / log2;
      out[j] = static_cast<float>(std::pow(static_cast<double>(aH), static_cast<double>(e)));
    }
  }
}

namespace spectral_toolbox_detail {

template <typename T>
void ShiftPhase(int n, T* re, T* im, float df, float shiftMs) {
  CComplex c;
  for (int i = 0; i < n; ++i) {
    // The phase is 2 pi f t with t in seconds: 25 Hz and 10 ms give pi/2. Index i counts as the
    // frequency i * df throughout, so mirrored bins above Nyquist get no conjugate treatment.
    const float phi = shiftMs * (df * static_cast<float>(i) * 2.0f * 3.1415927f) / 1000.0f;
    const CComplex::Pair e = c.Exp(0.0f, phi);
    // The product is formed in single precision even for double arrays.
    const CComplex::Pair r = c.Multiply(static_cast<float>(re[i]), static_cast<float>(im[i]), e.re, e.im);
    re[i] = r.re;
    im[i] = r.im;
  }
}

}  // namespace spectral_toolbox_detail

void ShiftSpectrumPhase(int n, double* re, double* im, float df, float shiftMs) {
  spectral_toolbox_detail::ShiftPhase(n, re, im, df, shiftMs);
}

void ShiftSpectrumPhase(int n, float* re, float* im, float df, float shiftMs) {
  spectral_toolbox_detail::ShiftPhase(n, re, im, df, shiftMs);
}

int BandPassTrace(float* samples, CHeader header, float, float, float lowSlopeDb, float highSlopeDb, float lowCut,
                  float highCut) {
  using namespace spectral_toolbox_detail;
  const int count = header.i_samples;
  const float dtMs = header.f_sampling / 1000.0f;
  // A return of 0 means that the samples were left as they were. The negated comparison also
  // catches a NaN interval.
  if (!samples || count <= 0 || !(dtMs > 0.0f) || !std::isfinite(dtMs)) return 0;
  const int nfft = NextPowerOfTwo(count, 1);
  // The filters of the last few settings of this thread, each with its
  // response and its work buffers: a run over many traces builds them once.
  thread_local CKeptBandPass kept[kKeptBandPasses];
  thread_local int next = 0;
  const CBandPassKey key{nfft, dtMs, lowCut, highCut, lowSlopeDb, highSlopeDb};
  CKeptBandPass* filter = nullptr;
  // A filter is built only when no key matches, so the kept keys differ and at most one slot is
  // found.
  for (CKeptBandPass& k : kept)
    if (k.made && k.key == key) filter = &k;
  if (!filter) {
    // Slots are replaced in the order they were filled, not by last use: a fifth setting takes the
    // place of the first. Being thread_local, they need no lock.
    filter = &kept[next];
    next = (next + 1) % kKeptBandPasses;
    std::vector<double> response(static_cast<std::size_t>(nfft / 2 + 1));
    MakeBandPassResponse(nfft / 2 + 1, dtMs, lowCut, highCut, lowSlopeDb, highSlopeDb, response.data());
    filter->filter.SetResponse(response.data(), nfft);
    filter->key = key;
    filter->made = true;
  }
  // In single precision, as the band-pass command filters.
  filter->filter.FilterSingle(samples, count, count);
  return 1;
}
