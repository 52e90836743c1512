#include "modelling/migration/claerbout_migration.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "core/parallel_for.h"
#include "modelling/migration/section_spectrum.h"
#include "processing/spectral/spectral_toolbox.h"

namespace claerbout_migration_detail {

using Complex = std::complex<double>;
constexpr double kTwoPi = 6.283185307179586;

// Frequencies whose largest amplitude over the traces stays below this
// fraction of the strongest frequency's add nothing a float image can hold.
constexpr double kNegligibleBin = 1e-9;

// The implicit step of one frequency: (I + (1/6 - i g) D) p' =
// (I + (1/6 + i g) D) p, D the second difference across the nx traces with
// mirrored edges. The tridiagonal matrix is the same at every depth: its
// elimination factors are kept. Split real and imaginary parts.
class CColumnStep {
 public:
  void Prepare(int nx, double g) {
    m_nx = nx;
    m_g = g;
    m_cr.assign(static_cast<std::size_t>(nx), 0.0);
    m_ci.assign(static_cast<std::size_t>(nx), 0.0);
    m_ir.assign(static_cast<std::size_t>(nx), 0.0);
    m_ii.assign(static_cast<std::size_t>(nx), 0.0);
    if (nx < 2) return;
    // Sub-diagonal a (2a in the last row), diagonal 1 - 2a, super-diagonal
    // a (2a in the first row).
    const Complex a(1.0 / 6.0, -g), diag = 1.0 - 2.0 * a;
    Complex inverse = 1.0 / diag, c = 2.0 * a * inverse;
    Put(0, c, inverse);
    for (int x = 1; x < nx; ++x) {
      const Complex lower = x + 1 < nx ? a : 2.0 * a;
      inverse = 1.0 / (diag - lower * c);
      c = a * inverse;
      Put(x, c, inverse);
    }
  }
  // One depth step of pr + i pi [0..nx-1]; dr, di are work columns.
  void Apply(double* pr, double* pi, double* dr, double* di) const {
    const int nx = m_nx;
    if (nx < 2) return;
    const double br = 1.0 / 6.0, bi = m_g;
    for (int x = 0; x < nx; ++x) {
      const int l = x > 0 ? x - 1 : 1, r = x + 1 < nx ? x + 1 : nx - 2;
      const double lr = pr[l] - 2.0 * pr[x] + pr[r], li = pi[l] - 2.0 * pi[x] + pi[r];
      dr[x] = pr[x] + br * lr - bi * li;
      di[x] = pi[x] + br * li + bi * lr;
    }
    const double ar = 1.0 / 6.0, ai = -m_g;
    for (int x = 0; x < nx; ++x) {
      double tr = dr[x], ti = di[x];
      if (x > 0) {
        const double f = x + 1 < nx ? 1.0 : 2.0;
        tr -= f * (ar * dr[x - 1] - ai * di[x - 1]);
        ti -= f * (ar * di[x - 1] + ai * dr[x - 1]);
      }
      dr[x] = tr * m_ir[x] - ti * m_ii[x];
      di[x] = tr * m_ii[x] + ti * m_ir[x];
    }
    pr[nx - 1] = dr[nx - 1];
    pi[nx - 1] = di[nx - 1];
    for (int x = nx - 2; x >= 0; --x) {
      pr[x] = dr[x] - (m_cr[x] * pr[x + 1] - m_ci[x] * pi[x + 1]);
      pi[x] = di[x] - (m_cr[x] * pi[x + 1] + m_ci[x] * pr[x + 1]);
    }
  }

 private:
  void Put(int x, Complex c, Complex inverse) {
    m_cr[x] = c.real();
    m_ci[x] = c.imag();
    m_ir[x] = inverse.real();
    m_ii[x] = inverse.imag();
  }
  int m_nx = 0;
  double m_g = 0.0;
  std::vector<double> m_cr, m_ci, m_ir, m_ii;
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
  const int nb = static_cast<int>(bins.size());
  const std::size_t cells = static_cast<std::size_t>(nb) * nx;
  std::vector<double> fr(cells), fi(cells);
  std::vector<CColumnStep> steps(static_cast<std::size_t>(nb));
  const double dz = vhMS * dtS;
  for (int b = 0; b < nb; ++b) {
    const int j = bins[b];
    for (int k = 0; k < nx; ++k) {
      fr[static_cast<std::size_t>(b) * nx + k] = s.Re(k)[j];
      fi[static_cast<std::size_t>(b) * nx + k] = s.Im(k)[j];
    }
    const double w = kTwoPi * j / (L * dtS);
    steps[b].Prepare(nx, vhMS * dz / (4.0 * w * dxM * dxM));
  }
  // Zero frequency and Nyquist do not diffract: the surface values.
  std::vector<double> dc(static_cast<std::size_t>(nx)), nyquist(static_cast<std::size_t>(nx));
  const bool keepNyquist = peak[H - 1] > negligible;
  for (int k = 0; k < nx; ++k) {
    dc[k] = s.Re(k)[0];
    nyquist[k] = keepNyquist ? s.Re(k)[H - 1] : 0.0;
  }
  // The image at a depth is the continued field at the retarded time of
  // the vertical travel to it, one sample a step: the inverse transform's
  // sample `depth`.
  std::vector<float> image(static_cast<std::size_t>(nx) * nt);
  std::vector<double> turnR(static_cast<std::size_t>(nb)), turnI(static_cast<std::size_t>(nb));
  std::vector<double> sum(static_cast<std::size_t>(nx));
  auto takeImage = [&](int depth) {
    for (int b = 0; b < nb; ++b) {
      const long long phase = (static_cast<long long>(bins[b]) * depth) % L;
      const double angle = kTwoPi * static_cast<double>(phase) / L;
      turnR[b] = 2.0 * std::cos(angle);
      turnI[b] = 2.0 * std::sin(angle);
    }
    const double sign = depth % 2 == 0 ? 1.0 : -1.0;
    for (int k = 0; k < nx; ++k) sum[k] = dc[k] + sign * nyquist[k];
    for (int b = 0; b < nb; ++b) {
      const double* re = fr.data() + static_cast<std::size_t>(b) * nx;
      const double* im = fi.data() + static_cast<std::size_t>(b) * nx;
      const double tr = turnR[b], ti = turnI[b];
      for (int k = 0; k < nx; ++k) sum[k] += re[k] * tr - im[k] * ti;
    }
    for (int k = 0; k < nx; ++k) image[static_cast<std::size_t>(k) * nt + depth] = static_cast<float>(sum[k] / L);
  };
  takeImage(0);
  for (int depth = 1; depth < nt; ++depth) {
    ParallelFor(nb, 4, [&](int begin, int end) {
      std::vector<double> dr(static_cast<std::size_t>(nx)), di(static_cast<std::size_t>(nx));
      for (int b = begin; b < end; ++b)
        steps[b].Apply(fr.data() + static_cast<std::size_t>(b) * nx, fi.data() + static_cast<std::size_t>(b) * nx,
                       dr.data(), di.data());
    });
    takeImage(depth);
    if (proceed && !proceed()) return false;
  }
  for (int k = 0; k < nx; ++k) std::copy_n(image.data() + static_cast<std::size_t>(k) * nt, nt, rows[k]);
  return true;
}
