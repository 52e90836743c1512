/*
 * Estimates phase velocity from receivers on a circle, using the power ratio of two averages over
 * the circle: a plain one and one weighted by the receiver angle. CalculateCca handles the record
 * in memory and CalculateCcaOfFileList averages the logarithm of the ratio over a file group. Both
 * leave that logarithm in row 0, with compensation the noise estimate in row 1, and radius and
 * frequency step in the headers. TransformCcaToPhaseVelocity reads this layout, so it must run
 * after one of them, and it overwrites the rows with its image. Input traces come in order round
 * the circle, followed by the centre receiver.
 */
#include "surfacewave/cca/cca.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/header.h"
#include "core/store/trace_store.h"
#include "core/utilities.h"
#include "core/group/file_group.h"
#include "platform/paths.h"
#include "platform/files/safe_file.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/command_progress.h"
#include "processing/spectral/spectral_toolbox.h"
#include "surfacewave/passive_common.h"
#include "surfacewave/spac/spac_kernels.h"
#include "surfacewave/surface_wave_params.h"
#include "core/result_file.h"

namespace cca_detail {

constexpr double kPi = 3.141592653589793;

// Z0 and Z1 of one record and their spectra.
struct CircularSpectra {
  // The zeros matter twice: FormCircularSpectra adds into these arrays, and the part beyond the
  // record pads it to the FFT length. Each record therefore needs a fresh object.
  explicit CircularSpectra(int n) : z0Re(n, 0.0), z0Im(n, 0.0), z1Re(n, 0.0), z1Im(n, 0.0) {}
  std::vector<double> z0Re, z0Im, z1Re, z1Im;
};

// Forms Z0 and Z1 from the first `samples` samples of the circle traces,
// logs the receiver angles, and transforms both.
void FormCircularSpectra(int N, int samples, float** rows, CircularSpectra& z, std::FILE* log) {
  const int n = static_cast<int>(z.z0Re.size());
  for (int j = 0; j < N; ++j) {
    // The angle comes from the trace index alone, so the receivers must be evenly spaced and in
    // order. With N = 6, trace 2 stands at 120 degrees and gets the weights -0.5 and 0.866.
    const double theta = 2.0 * kPi * j / N;
    const double c = std::cos(theta), s = std::sin(theta);
    if (log) std::fprintf(log, "%d %f ( %f %f )\n", j, theta, c, s);
    for (int k = 0; k < samples; ++k) {
      const double x = rows[j][k] / static_cast<double>(N);
      z.z0Re[static_cast<std::size_t>(k)] += x;
      z.z1Re[static_cast<std::size_t>(k)] += x * c;
      z.z1Im[static_cast<std::size_t>(k)] += x * s;
    }
  }
  // Both transforms take the same arguments, so a scale factor of the FFT cancels in PowerRatio.
  Fft(z.z0Re.data(), z.z0Im.data(), n, 0, 0);
  Fft(z.z1Re.data(), z.z1Im.data(), n, 0, 0);
}

// G0/G1 at bin i, 0 when Z1 vanishes.
double PowerRatio(const CircularSpectra& z, int i) {
  const std::size_t k = static_cast<std::size_t>(i);
  const double z1 = z.z1Re[k] * z.z1Re[k] + z.z1Im[k] * z.z1Im[k];
  // Written as a negation so that a NaN also gives 0. The callers take a ratio of 0 as no value
  // and do not form its logarithm.
  if (!(z1 > 0.0)) return 0.0;
  return (z.z0Re[k] * z.z0Re[k] + z.z0Im[k] * z.z0Im[k]) / z1;
}

// c = pi f r sqrt(R + 2), and the noise-compensated form; 0 where the
// compensated denominator is not positive.
double ApproximateVelocity(double f, double r, double ratio) { return kPi * f * r * std::sqrt(ratio + 2.0); }
double CompensatedVelocity(double f, double r, double ratio, double e, int N) {
  // e is a base-10 logarithm. Adding eps/N to both powers of the small-x ratio and solving again
  // divides R + 2 by v = 1 - eps (R - 1) / N. With e = -1, N = 3 and R = 4, v is 0.9 and the
  // velocity rises by about 5 percent.
  const double eps = std::pow(10.0, e);
  const double v = eps / N + 1.0 - eps * ratio / N;
  return v > 0.0 ? kPi * f * r * std::sqrt((ratio + 2.0) / v) : 0.0;
}

int SmallestSampleCount(int T, const CHeader* headers) {
  // The shortest trace sets the length, so every receiver contributes to each summed sample; the
  // store's row length is the upper bound.
  int S = g_TraceStore.nMaxSamples;
  for (int t = 0; t < T; ++t) S = std::min(S, std::max(headers[t].i_samples, 0));
  return S;
}

bool CheckLayout(int T, int N, int compensation) {
  if (T < 1) return false;
  if (T < N) {
    platform::AfxMessageBox(
        platform::Format("CCA needs %d traces on the circle; %d traces are in memory.", N, T));
    return false;
  }
  // Together with CcaCircleCount this admits compensation for exactly 4 or 7 traces, since from 8
  // on every trace counts as part of the circle.
  if (compensation == 1 && T < N + 1) {
    platform::AfxMessageBox(platform::Format(
        "Noise compensation needs the centre receiver as trace %d after the %d traces on the circle.", N, N));
    return false;
  }
  return true;
}

void SetResultHeaders(CHeader* headers, int count, float radius, int n, float df) {
  for (int t = 0; t < count; ++t) {
    // TransformCcaToPhaseVelocity takes the radius and the frequency step back from the first
    // header, so the centimetres here and the factor 1000 below must match its conversions.
    headers[t].i_receiver = static_cast<int>(MetresToCm(radius + static_cast<float>(t)));
    headers[t].i_samples = n;
    headers[t].f_sampling = df * 1000.0f;
  }
}


}  // namespace cca_detail

// Four traces count as three on the circle plus the centre, seven as six plus the centre; nine are
// all on the circle.
int CcaCircleCount(int traces) { return traces <= 4 ? 3 : traces <= 7 ? 6 : traces; }

// Needs the centre receiver in row N and the spectrum of Z0 already transformed with the same n.
// For each bin it compares the circle with the centre and writes the base-10 logarithm of the
// estimated noise ratio to e.
void EstimateCcaNoise(int N, const CHeader* headers, int n, float** rows, float* e, const double* z0Re,
                      const double* z0Im) {
  std::vector<std::vector<double>> re(static_cast<std::size_t>(N) + 1), im(re.size());
  for (int j = 0; j <= N; ++j) {
    re[static_cast<std::size_t>(j)].assign(static_cast<std::size_t>(n), 0.0);
    im[static_cast<std::size_t>(j)].assign(static_cast<std::size_t>(n), 0.0);
    TraceToComplex(j, std::clamp(headers[j].i_samples, 0, n), n, rows, re[static_cast<std::size_t>(j)].data(),
                   im[static_cast<std::size_t>(j)].data());
    Fft(re[static_cast<std::size_t>(j)].data(), im[static_cast<std::size_t>(j)].data(), n, 0, 0);
  }
  const std::vector<double>& cRe = re[static_cast<std::size_t>(N)];
  const std::vector<double>& cIm = im[static_cast<std::size_t>(N)];
  for (int i = 0; i < n; ++i) {
    const double c2 = cRe[i] * cRe[i] + cIm[i] * cIm[i];
    // Mean real part of the circle-to-centre transfer functions.
    double g = 0.0;
    for (int j = 0; j < N; ++j) {
      const double xr = re[static_cast<std::size_t>(j)][i], xi = im[static_cast<std::size_t>(j)][i];
      g += QuotientRealPart(xr, xi, cRe[i], cIm[i]);
    }
    g /= N;
    const double z2 = z0Re[i] * z0Re[i] + z0Im[i] * z0Im[i];
    const double cross = z0Re[i] * cRe[i] + z0Im[i] * cIm[i];
    // The squared real part of the cross spectrum over both powers lies between 0 and 1, apart
    // from rounding, which keeps the root below real.
    const double h = z2 > 0.0 && c2 > 0.0 ? cross * cross / (z2 * c2) : 0.0;
    const double C2 = g * g;
    double E = 0.0;
    // Without a coherence or a transfer between circle and centre there is no estimate.
    if (h > 0.0 && C2 > 0.0) {
      // E is the non-negative root of C2 E^2 - D E - C2 (1/h - 1) = 0. With C2 = 1, h = 0.5 and N
      // = 3, D is -0.333 and E is 0.847, stored as -0.072.
      const double D = C2 / h - 2.0 * C2 - 1.0 / N;
      E = (D + std::sqrt(D * D + 4.0 * C2 * C2 * (1.0 / h - 1.0))) / (2.0 * C2);
    }
    e[i] = static_cast<float>(E > 0.0 ? std::log10(E) : E);
  }
}

int CalculateCca(float radius, int T, CHeader* headers, float** rows, int* circle, int compensation) {
  using namespace cca_detail;
  const int N = CcaCircleCount(T);
  if (!CheckLayout(T, N, compensation)) return -1;
  *circle = N;
  CResultFile log("", "CCA_Calculation.txt", "w", CResultFile::Kind::Log);  // among the program's logs
  const double dt = headers[0].f_sampling / 1000000.0;
  const int S = SmallestSampleCount(T, headers);
  const int n = NextPowerOfTwo(S, 1);
  const float df = FrequencyStep(n, static_cast<float>(dt));
  CircularSpectra z(n);
  FormCircularSpectra(N, S, rows, z, log.get());
  std::vector<float> e(static_cast<std::size_t>(n), 0.0f);
  if (compensation == 1) EstimateCcaNoise(N, headers, n, rows, e.data(), z.z0Re.data(), z.z0Im.data());
  const int kept = std::min(n, g_TraceStore.nMaxSamples);
  std::vector<float> ratio(static_cast<std::size_t>(n), 0.0f);
  for (int i = 1; i < n; ++i) {
    const double R = PowerRatio(z, i);
    const double logR = R > 0.0 ? std::log10(R) : 0.0;
    ratio[static_cast<std::size_t>(i)] = static_cast<float>(logR);
    const double f = static_cast<float>(i * df);
    const double c = ApproximateVelocity(f, radius, R);
    if (!log) continue;
    if (compensation == 1)
      std::fprintf(log.get(), "%d %f %f %f %f %f %f \n", i, f, R, logR, c, static_cast<double>(e[static_cast<std::size_t>(i)]),
                   CompensatedVelocity(f, radius, R, e[static_cast<std::size_t>(i)], N));
    else
      std::fprintf(log.get(), "%d %f %f %f %f \n", i, f, R, logR, c);
  }
  // Rows 0 and 1 still hold input traces up to here, so the results may be written only after the
  // spectra and the noise estimate are done.
  std::copy_n(ratio.begin(), kept, rows[0]);
  const int count = compensation == 1 ? 2 : 1;
  if (count == 2) std::copy_n(e.begin(), kept, rows[1]);
  SetResultHeaders(headers, count, radius, kept, df);
  return count;
}

int CalculateCcaOfFileList(float radius, CHeader* headers, float** rows, int* circle,
                           int compensation, CMarlock95View* view) {
  using namespace cca_detail;
  CTraceStore& s = g_TraceStore;
  std::vector<CHeader> scratch(static_cast<std::size_t>(std::max(s.nMaxTraces, 1)));
  const int T = g_FileGroup.nFiles > 0 ? g_FileGroup.ReadGroupFileHeaders(scratch.data(), 0) : 0;
  const int N = CcaCircleCount(T);
  if (!CheckLayout(T, N, compensation)) return -1;
  *circle = N;
  // The first file fixes the FFT length and the frequency step for the whole group, so that bins
  // of different files can be added. This is read before the loop refills scratch.
  const int n = NextPowerOfTwo(std::max(scratch[0].i_samples, 1), 1);
  const float df = FrequencyStep(n, static_cast<float>(scratch[0].f_sampling / 1000000.0));
  // The files are read into rows of their own; the caller's rows and headers change only after the
  // last file, so an early return leaves them as they were.
  CWorkRows work;
  if (!work.Allocate(s.nMaxTraces, s.nMaxSamples)) {
    platform::AfxMessageBox("Memory allocation error");
    return -1;
  }
  std::vector<double> logSum(static_cast<std::size_t>(n), 0.0), eSum(logSum.size(), 0.0);
  std::vector<float> e(logSum.size(), 0.0f);
  CCommandProgress progress(view, g_FileGroup.nFiles);
  for (int f = 0; f < g_FileGroup.nFiles; ++f) {
    const int count = g_FileGroup.ReadGroupFile(work.Rows(), scratch.data(), f);
    if (count != T) return -1;
    // A file longer than the first one adds only its first n samples.
    const int S = std::min(SmallestSampleCount(T, scratch.data()), n);
    CircularSpectra z(n);
    FormCircularSpectra(N, S, work.Rows(), z, nullptr);
    if (compensation == 1) {
      EstimateCcaNoise(N, scratch.data(), n, work.Rows(), e.data(), z.z0Re.data(), z.z0Im.data());
      for (int i = 0; i < n; ++i) eSum[static_cast<std::size_t>(i)] += e[static_cast<std::size_t>(i)];
    }
    for (int i = 1; i < n; ++i) {
      const double R = PowerRatio(z, i);
      if (R > 0.0) logSum[static_cast<std::size_t>(i)] += std::log10(R);
    }
    if (!progress.Step()) return -1;
  }
  const double files = std::max(g_FileGroup.nFiles, 1);
  CResultFile out(SurfaceWaveDataFolder(), "CCA_Inverted_PhaseVelocity_1.txt", "w");
  for (int i = 1; i < n && out; ++i) {
    // Averaging logarithms gives the geometric mean: ratios of 10 and 1000 in two files average to
    // 100.
    const double R = std::pow(10.0, logSum[static_cast<std::size_t>(i)] / files);
    const double f = static_cast<float>(i * df);
    const double c = ApproximateVelocity(f, radius, R);
    if (compensation == 1) {
      const double meanE = eSum[static_cast<std::size_t>(i)] / files;
      std::fprintf(out.get(), "%d %f %f %f %e %f \n", i, f, R, c, meanE, CompensatedVelocity(f, radius, R, meanE, N));
    } else {
      std::fprintf(out.get(), "%d %f %f \n", i, f, c);
    }
  }
  const int kept = std::min(n, s.nMaxSamples);
  rows[0][0] = 0.0f;
  for (int i = 1; i < kept; ++i) rows[0][i] = static_cast<float>(logSum[static_cast<std::size_t>(i)] / files);
  const int count = compensation == 1 ? 2 : 1;
  if (count == 2)
    for (int i = 0; i < kept; ++i) rows[1][i] = static_cast<float>(eSum[static_cast<std::size_t>(i)] / files);
  SetResultHeaders(headers, count, radius, kept, df);
  return count;
}

int TransformCcaToPhaseVelocity(CSurfaceWaveParams& params, CHeader* headers, float** rows, int compensation) {
  using namespace cca_detail;
  CTraceStore& s = g_TraceStore;
  const float df = headers[0].f_sampling / 1000.0f;
  params.fFrequencyStep = df;
  const float r = CmToMetres(headers[0].i_receiver);
  if (!(df > 0.0f) || !(params.PV_INTERVAL > 0.0f)) return 0;
  const int nv = static_cast<int>(std::clamp(
      FloorOfRatio(static_cast<double>(params.PV_END) - params.fVelocityStart, params.PV_INTERVAL), 0.0,
      static_cast<double>(s.nMaxSamples)));
  const int nf = std::max(static_cast<int>((params.F_END - params.fFrequencyStart) / df), 0);
  const int capacity = s.nMaxTraces;
  // Bins are thinned by doubling until the traces fit or the step reaches 64: 1000 frequencies
  // with room for 300 traces give step 4 and 250 traces.
  int step = 1;
  while (step < 64 && nf / step > capacity) step *= 2;
  // The image ends with the last frequency the ratio trace holds.
  const int ratioSamples = std::clamp(headers[0].i_samples, 0, s.nMaxSamples);
  int traces = std::min(nf / step, capacity);
  while (traces > 0 && (traces - 1) * step >= ratioSamples) --traces;
  // The image is written into the same rows, beginning with row 0, so ratio and noise must be
  // copied out first.
  const std::vector<float> ratio(rows[0], rows[0] + ratioSamples);
  std::vector<float> noise(static_cast<std::size_t>(ratioSamples), 0.0f);
  if (compensation == 1) std::copy_n(rows[1], ratioSamples, noise.begin());
  const int N = params.nCcaCount;
  CResultFile image(SurfaceWaveDataFolder(), "CCA_PhaseVelocityTransformation.txt", "w");
  CResultFile inverted(SurfaceWaveDataFolder(), "CCA_Inverted_PhaseVelocity_2.txt", "w");
  for (int i = 0; i < traces; ++i) {
    const int h = i * step;
    const double f = h * static_cast<double>(df);
    float* out = rows[i];
    std::fill(out, out + nv, 0.0f);
    CHeader& hd = headers[i];
    hd.i_samples = nv;
    hd.i_component = 1;
    hd.f_sampling = params.PV_INTERVAL * 1000000.0f;
    hd.f_receiver = static_cast<float>(f * 100.0);
    hd.i_receiver = static_cast<int>(f * 100.0 + 0.5);
    // Frequency 0 has no velocity; its trace keeps the header and the zeros.
    if (i == 0) continue;
    const double R = std::pow(10.0, ratio[static_cast<std::size_t>(h)]);
    const double eps = compensation == 1 ? std::pow(10.0, noise[static_cast<std::size_t>(h)]) : 0.0;
    const double c = ApproximateVelocity(f, r, R);
    if (inverted) {
      if (compensation == 1)
        std::fprintf(inverted.get(), "%d %d %f %f %e %f\n", i, h, f, c, static_cast<double>(noise[static_cast<std::size_t>(h)]),
                     CompensatedVelocity(f, r, R, noise[static_cast<std::size_t>(h)], std::max(N, 1)));
      else
        std::fprintf(inverted.get(), "%d %d %f %f\n", i, h, f, c);
    }
    for (int j = 0; j < nv; ++j) {
      // The velocity parameters are in km/s, while the radius and c are in metres, hence the
      // factor 1000.
      const double v = (j * static_cast<double>(params.PV_INTERVAL) + params.fVelocityStart) * 1000.0;
      if (v <= 0.0) continue;
      const double x = 2.0 * kPi * f * r / v;
      const double j0 = std::cyl_bessel_j(0.0, x), j1 = std::cyl_bessel_j(1.0, x);
      // The ratio the array would show at velocity v, with noise adding eps/N to both powers. For
      // f = 5, r = 10 and v = 314.16, x is 1 and A without noise is about 3.02.
      double A = compensation == 1 && N >= 1 ? (eps / N + j0 * j0) / (eps / N + j1 * j1) : j0 * j0 / (j1 * j1);
      // J1 first turns negative past x = 3.83; wherever it is not positive A becomes 0, which also
      // replaces a division by zero, and the sample is then R itself.
      if (j1 <= 0.0) A = 0.0;
      // The image holds a misfit, so the velocity that fits a frequency shows as a minimum along
      // its trace.
      const double sample = std::fabs(R - A);
      out[j] = static_cast<float>(sample);
      if (image)
        std::fprintf(image.get(), "%d %d r = %f k = %f %f %f %f %f %f \n", i, j, static_cast<double>(r), x, f, v, R, A,
                     sample);
    }
  }
  params.nOutputSamples = nv;
  params.nOutputTraces = traces;
  params.iMethod = 2;
  return traces;
}
