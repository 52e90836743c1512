#include "modelling/migration/claerbout_migration.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "core/parallel/parallel_for.h"
#include "modelling/migration/section_spectrum.h"
#include "processing/fft/fft_engine.h"
#include "processing/spectral/spectral_toolbox.h"

namespace claerbout_migration_detail {

using Complex = std::complex<double>;
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

// Frequencies whose largest amplitude over the traces stays below this
// fraction of the strongest frequency's add nothing a float image can hold.
constexpr double kNegligibleBin = 1e-9;

// Depths continued between two hand-overs to the workers.
constexpr int kDepthBlock = 16;

// The cosine transform of the mirrored edges: out[k] = v[0] + (-1)^k v[n-1]
// + 2 sum over 0 < x < n-1 of v[x] cos(pi k x / (n-1)), the real transform
// of the n values mirrored about the edge traces (2 (n-1) points). Applied
// twice it gives the values times 2 (n-1). One trace is its own transform.
void MirroredCosine(const double* v, double* out, int n) {
  if (n < 2) {
    out[0] = v[0];
    return;
  }
  const int m = 2 * (n - 1);
  fft_engine::RealBuffer<double>& buffer = fft_engine::ThreadRealBuffer<double>(m);
  double* in = buffer.in();
  std::copy_n(v, n, in);
  for (int x = 1; x < n - 1; ++x) in[m - x] = v[x];
  buffer.Forward();
  std::copy_n(buffer.re(), n, out);
}

// What MirroredCosine applied twice multiplies by.
double MirroredCosineGain(int n) { return n < 2 ? 1.0 : 2.0 * (n - 1); }

// The implicit step of one frequency: (I + (1/6 - i g) D) p' =
// (I + (1/6 + i g) D) p, D the second difference across the nx traces with
// mirrored edges. D is diagonal in the cosine basis of MirroredCosine (the
// section mirrored about its edge traces is periodic), with the value
// 2 cos(pi k / (nx-1)) - 2 for the cosine k: there the step multiplies by a
// number of modulus 1. Its angle for the cosine k of nx.
double StepAngle(int k, int nx, double g) {
  if (nx < 2) return 0.0;
  const double d = 2.0 * std::cos(kPi * k / (nx - 1)) - 2.0;
  const Complex a(1.0 / 6.0, -g), b(1.0 / 6.0, g);
  return std::arg((1.0 + b * d) / (1.0 + a * d));
}

// The continued field of every frequency worth continuing, as cosines
// across the traces: z = 2 e^{i 2 pi j depth / L} (the frequency's turn at
// the retarded time of the depth) times the continued cosine coefficient.
// Row k holds cosine k of the nb frequencies; every depth multiplies a
// value by its turn (cos, sin).
struct CContinuedField {
  int nb = 0, nx = 0;
  std::vector<double> zr, zi, tr, ti;
  double* Value(std::vector<double>& part, int k, int b) { return part.data() + static_cast<std::size_t>(k) * nb + b; }
  // sums[k] = the real part of the sum over the frequencies of cosine k,
  // for `count` depths (sums + n nx for the n-th), each followed by a step.
  void Continue(int count, double* sums, int begin, int end) {
    for (int k = begin; k < end; ++k) {
      double* re = Value(zr, k, 0);
      double* im = Value(zi, k, 0);
      const double* cr = Value(tr, k, 0);
      const double* ci = Value(ti, k, 0);
      for (int n = 0; n < count; ++n) sums[static_cast<std::size_t>(n) * nx + k] = Step(re, im, cr, ci, nb);
    }
  }

 private:
  // Four frequencies at once (the release build does not vectorise this
  // loop by itself), where they lie.
  typedef double CLanes __attribute__((vector_size(32)));
  typedef double CLanesAt __attribute__((vector_size(32), aligned(8), may_alias));

  // The sum of re[0..nb-1] (four running sums, then the rest in order);
  // then every value turned by its (cr, ci).
  static double Step(double* __restrict re, double* __restrict im, const double* __restrict cr,
                     const double* __restrict ci, int nb) {
    CLanes lanes = {0.0, 0.0, 0.0, 0.0};
    int b = 0;
    for (; b + 4 <= nb; b += 4) {
      CLanesAt* r = reinterpret_cast<CLanesAt*>(re + b);
      CLanesAt* i = reinterpret_cast<CLanesAt*>(im + b);
      const CLanes a = *r, c = *i;
      const CLanes u = *reinterpret_cast<const CLanesAt*>(cr + b), v = *reinterpret_cast<const CLanesAt*>(ci + b);
      lanes += a;
      *r = a * u - c * v;
      *i = a * v + c * u;
    }
    double sum = (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
    for (; b < nb; ++b) {
      const double a = re[b], c = im[b], u = cr[b], v = ci[b];
      sum += a;
      re[b] = a * u - c * v;
      im[b] = a * v + c * u;
    }
    return sum;
  }
};

}  // namespace claerbout_migration_detail

bool ClaerboutMigrate(float* const* rows, int nx, int nt, double dtS, double dxM, double vhMS,
                      const std::function<bool()>& proceed) {
  using namespace claerbout_migration_detail;
  if (!rows || nx < 1 || nt < 1 || !(dtS > 0.0) || !(dxM > 0.0) || !(vhMS > 0.0)) return true;
  // Time transform of twice the record (zero-padded), so that the events
  // the continuation moves earlier do not wrap into the image.
  const int L = 2 * NextPowerOfTwo(nt, 1);
  const int H = L / 2 + 1;
  CSectionSpectrum s(nx, H);
  TransformTracesInTime(s, rows, nx, nt, L);
  // The frequencies worth continuing (Nyquist does not diffract), each a
  // column over the traces.
  std::vector<double> peak(static_cast<std::size_t>(H), 0.0);
  for (int k = 0; k < nx; ++k)
    for (int j = 0; j < H; ++j) peak[j] = std::max(peak[j], std::hypot(s.Re(k)[j], s.Im(k)[j]));
  const double strongest = *std::max_element(peak.begin(), peak.end());
  const double negligible = kNegligibleBin * strongest;
  std::vector<int> bins;
  for (int j = 1; j < H - 1; ++j)
    if (peak[j] > negligible) bins.push_back(j);
  CContinuedField field;
  field.nb = static_cast<int>(bins.size());
  field.nx = nx;
  const std::size_t cells = static_cast<std::size_t>(field.nb) * nx;
  field.zr.resize(cells);
  field.zi.resize(cells);
  field.tr.resize(cells);
  field.ti.resize(cells);
  const double dz = vhMS * dtS;
  std::vector<double> column(static_cast<std::size_t>(nx));
  // The cosines of the column j of part (over the traces).
  auto toCosines = [&](int j, const auto& part, double* out) {
    for (int k = 0; k < nx; ++k) column[k] = part(k)[j];
    MirroredCosine(column.data(), out, nx);
  };
  std::vector<double> cosinesRe(static_cast<std::size_t>(nx)), cosinesIm(static_cast<std::size_t>(nx));
  for (int b = 0; b < field.nb; ++b) {
    const int j = bins[b];
    toCosines(j, [&](int k) { return s.Re(k); }, cosinesRe.data());
    toCosines(j, [&](int k) { return s.Im(k); }, cosinesIm.data());
    const double w = kTwoPi * j / (L * dtS);
    const double g = vhMS * dz / (4.0 * w * dxM * dxM);
    const double turn = kTwoPi * j / L;
    for (int k = 0; k < nx; ++k) {
      *field.Value(field.zr, k, b) = 2.0 * cosinesRe[k];
      *field.Value(field.zi, k, b) = 2.0 * cosinesIm[k];
      const double angle = turn + StepAngle(k, nx, g);
      *field.Value(field.tr, k, b) = std::cos(angle);
      *field.Value(field.ti, k, b) = std::sin(angle);
    }
  }
  // Zero frequency and Nyquist do not diffract: the surface values.
  std::vector<double> dc(static_cast<std::size_t>(nx)), nyquist(static_cast<std::size_t>(nx), 0.0);
  toCosines(0, [&](int k) { return s.Re(k); }, dc.data());
  if (peak[H - 1] > negligible) toCosines(H - 1, [&](int k) { return s.Re(k); }, nyquist.data());
  // The image at a depth is the continued field at the retarded time of
  // the vertical travel to it, one sample a step: the inverse transform's
  // sample `depth`, back from the cosines.
  std::vector<float> image(static_cast<std::size_t>(nx) * nt);
  std::vector<double> sums(static_cast<std::size_t>(kDepthBlock) * nx), traces(static_cast<std::size_t>(nx));
  const double scale = 1.0 / (L * MirroredCosineGain(nx));
  for (int first = 0; first < nt; first += kDepthBlock) {
    const int count = std::min(kDepthBlock, nt - first);
    ParallelFor(nx, 8, [&](int begin, int end) { field.Continue(count, sums.data(), begin, end); });
    for (int n = 0; n < count; ++n) {
      const int depth = first + n;
      const double sign = depth % 2 == 0 ? 1.0 : -1.0;
      double* sum = sums.data() + static_cast<std::size_t>(n) * nx;
      for (int k = 0; k < nx; ++k) sum[k] += dc[k] + sign * nyquist[k];
      MirroredCosine(sum, traces.data(), nx);
      for (int k = 0; k < nx; ++k) image[static_cast<std::size_t>(k) * nt + depth] = static_cast<float>(traces[k] * scale);
      if (depth > 0 && proceed && !proceed()) return false;
    }
  }
  for (int k = 0; k < nx; ++k) std::copy_n(image.data() + static_cast<std::size_t>(k) * nt, nt, rows[k]);
  return true;
}
