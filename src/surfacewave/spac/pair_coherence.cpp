#include "surfacewave/spac/pair_coherence.h"

#include <algorithm>
#include <cmath>

#include "core/parallel/parallel_for.h"
#include "processing/fft/fft_engine.h"

namespace pair_coherence_detail {

// Bins per chunk of the frequency split.
constexpr int kBinsPerChunk = 1024;
constexpr double kThird = 1.0 / 3.0;

// The sums of one chunk: per class and bin, the real and imaginary parts of
// the pairs with a spectrum in that bin, and the count of pairs without.
struct ChunkSums {
  int first = 0;  // lowest bin held
  int length = 0;
  std::vector<double> re, im;
  std::vector<int> zeros;
  double& Re(int c, int b) { return re[static_cast<std::size_t>(c) * length + (b - first)]; }
  double& Im(int c, int b) { return im[static_cast<std::size_t>(c) * length + (b - first)]; }
  int& Zeros(int c, int b) { return zeros[static_cast<std::size_t>(c) * length + (b - first)]; }
};

// Scratch of one thread for one chunk of bins, kept between chunks and
// loops: allocating it per chunk would map and unmap fresh pages every
// time, which costs far more than the sums once several threads fault at
// the same time.
struct ThreadScratch {
  ChunkSums sums;
  std::vector<int> zeroBins;
  std::vector<double> meanRe, lowIm, upIm;
};
ThreadScratch& Scratch() {
  thread_local ThreadScratch scratch;
  return scratch;
}

// The union of the zero bins of two spectra within [lo, hi).
void ZeroBinsBetween(const std::vector<int>& a, const std::vector<int>& b, int lo, int hi, std::vector<int>& out) {
  out.clear();
  auto ia = std::lower_bound(a.begin(), a.end(), lo);
  auto ib = std::lower_bound(b.begin(), b.end(), lo);
  while ((ia != a.end() && *ia < hi) || (ib != b.end() && *ib < hi)) {
    const int va = ia != a.end() && *ia < hi ? *ia : hi;
    const int vb = ib != b.end() && *ib < hi ? *ib : hi;
    const int v = std::min(va, vb);
    out.push_back(v);
    if (va == v) ++ia;
    if (vb == v) ++ib;
  }
}

}  // namespace pair_coherence_detail

CUnitSpectra::CUnitSpectra(const std::vector<const float*>& rows, int nSamples, int N, int threads)
    : m_N(N), m_stride(static_cast<std::size_t>(N / 2 + 1)) {
  const int count = static_cast<int>(rows.size());
  m_re.assign(m_stride * static_cast<std::size_t>(count), 0.0);
  m_im.assign(m_re.size(), 0.0);
  m_zeroBins.assign(static_cast<std::size_t>(count), {});
  const int copied = std::clamp(nSamples, 0, N);
  ParallelFor(count, 1, [&](int begin, int end) {
    fft_engine::RealBuffer<double> buffer(N);
    for (int i = begin; i < end; ++i) {
      if (!rows[static_cast<std::size_t>(i)]) continue;
      double* in = buffer.in();
      const float* row = rows[static_cast<std::size_t>(i)];
      for (int j = 0; j < copied; ++j) in[j] = row[j];
      std::fill(in + copied, in + N, 0.0);
      buffer.Forward();
      double* re = m_re.data() + static_cast<std::size_t>(i) * m_stride;
      double* im = m_im.data() + static_cast<std::size_t>(i) * m_stride;
      std::vector<int>& zeros = m_zeroBins[static_cast<std::size_t>(i)];
      for (int b = 0; b <= N / 2; ++b) {
        const double x = buffer.re()[b], y = buffer.im()[b];
        const double m = std::sqrt(x * x + y * y);
        if (m == 0.0) {
          re[b] = im[b] = 0.0;
          zeros.push_back(b);
        } else {
          re[b] = x / m;
          im[b] = y / m;
        }
      }
    }
  }, threads);
}

std::vector<int> SumPairCoherences(const CUnitSpectra& spectra, const CPairCoherenceJob& job) {
  using namespace pair_coherence_detail;
  const int N = spectra.Length(), H = spectra.Half();
  const int n = std::min(job.nBins, N);
  const int nc = job.nClasses;
  std::vector<int> counts(static_cast<std::size_t>(std::max(nc, 0)), 0);
  for (const CSpacPair& p : job.pairs)
    if (p.cls >= 0 && p.cls < nc) ++counts[static_cast<std::size_t>(p.cls)];

  // Chunks of kBinsPerChunk bins, on one core too, so that the scratch of a
  // thread stays small.
  auto chunk = [&](int b0, int b1) {
    // Sums over one bin more on either side for the running mean.
    ThreadScratch& scratch = Scratch();
    ChunkSums& sums = scratch.sums;
    sums.first = std::max(b0 - 1, 0);
    const int last = std::min(b1 + 1, H + 1);
    sums.length = last - sums.first;
    const std::size_t cells = static_cast<std::size_t>(std::max(nc, 0)) * static_cast<std::size_t>(sums.length);
    sums.re.assign(cells, 0.0);
    sums.im.assign(cells, 0.0);
    sums.zeros.assign(cells, 0);
    std::vector<int>& zeroBins = scratch.zeroBins;
    const int e0 = sums.first;
    for (const CSpacPair& p : job.pairs) {
      const double* r1 = spectra.Re(p.first);
      const double* i1 = spectra.Im(p.first);
      const double* r2 = spectra.Re(p.second);
      const double* i2 = spectra.Im(p.second);
      const bool toClass = p.cls >= 0 && p.cls < nc;
      if (toClass) {
        double* sre = &sums.Re(p.cls, e0);
        double* sim = &sums.Im(p.cls, e0);
        for (int b = e0; b < last; ++b) {
          sre[b - e0] += r1[b] * r2[b] + i1[b] * i2[b];
          sim[b - e0] += i1[b] * r2[b] - r1[b] * i2[b];
        }
      }
      ZeroBinsBetween(spectra.ZeroBins(p.first), spectra.ZeroBins(p.second), e0, last, zeroBins);
      if (toClass)
        for (int b : zeroBins) ++sums.Zeros(p.cls, b);
      if (job.pairRe && p.index >= 0) {
        float* pr = job.pairRe[p.index];
        float* pi = job.pairIm[p.index];
        for (int b = b0; b < std::min(b1, n); ++b) {
          pr[b] += static_cast<float>(r1[b] * r2[b] + i1[b] * i2[b]);
          pi[b] += static_cast<float>(i1[b] * r2[b] - r1[b] * i2[b]);
        }
        for (int b = b0; b < b1; ++b) {
          const int u = N - b;
          if (u <= H || u >= n) continue;
          pr[u] += static_cast<float>(r1[b] * r2[b] + i1[b] * i2[b]);
          pi[u] -= static_cast<float>(i1[b] * r2[b] - r1[b] * i2[b]);
        }
        for (int b : zeroBins) {
          if (b < b0 || b >= b1) continue;
          if (b < n) pr[b] += 1.0f, pi[b] += 1.0f;
          const int u = N - b;
          if (u > H && u < n) pr[u] += 1.0f, pi[u] += 1.0f;
        }
      }
    }

    // Class means over the chunk's bins; bin N-b of the whole spectrum is
    // the conjugate of bin b, except for the 1 + 1i of bins without a spectrum.
    std::vector<double>& meanRe = scratch.meanRe;
    std::vector<double>& lowIm = scratch.lowIm;
    std::vector<double>& upIm = scratch.upIm;
    meanRe.resize(static_cast<std::size_t>(sums.length));
    lowIm.resize(meanRe.size());
    upIm.resize(meanRe.size());
    for (int c = 0; c < nc; ++c) {
      float* outRe = job.classRe[c];
      float* outIm = job.classIm[c];
      const int count = counts[static_cast<std::size_t>(c)];
      if (count == 0) {
        for (int b = b0; b < std::min(b1, n); ++b) outRe[b] = outIm[b] = 0.0f;
        for (int b = b0; b < b1; ++b)
          if (N - b > H && N - b < n) outRe[N - b] = outIm[N - b] = 0.0f;
        continue;
      }
      const double* sre = &sums.Re(c, e0);
      const double* sim = &sums.Im(c, e0);
      const int* zeros = &sums.Zeros(c, e0);
      const double scale = 1.0 / count;
      for (int k = 0; k < sums.length; ++k) {
        meanRe[static_cast<std::size_t>(k)] = (sre[k] + zeros[k]) * scale;
        lowIm[static_cast<std::size_t>(k)] = (sim[k] + zeros[k]) * scale;
        upIm[static_cast<std::size_t>(k)] = (zeros[k] - sim[k]) * scale;
      }
      // Bin u of the whole spectrum (u within the chunk's reach).
      auto value = [&](int u, double& re, double& im) {
        const bool lower = u <= H;
        const std::size_t k = static_cast<std::size_t>((lower ? u : N - u) - e0);
        re = meanRe[k];
        im = lower ? lowIm[k] : upIm[k];
      };
      auto write = [&](int u) {
        double re = 0.0, im = 0.0;
        value(u, re, im);
        if (job.smooth && u >= 1 && u <= n - 2) {
          double r0 = 0.0, i0 = 0.0, r2 = 0.0, i2 = 0.0;
          value(u - 1, r0, i0);
          value(u + 1, r2, i2);
          re = (r0 + re + r2) * kThird;
          im = (i0 + im + i2) * kThird;
        }
        outRe[u] = static_cast<float>(re);
        outIm[u] = static_cast<float>(im);
      };
      for (int b = b0; b < std::min(b1, n); ++b) write(b);
      for (int b = b0; b < b1; ++b) {
        const int u = N - b;
        if (u > H && u < n) write(u);
      }
    }
  };
  const int chunks = H / kBinsPerChunk + 1;
  ParallelFor(chunks, 1, [&](int c0, int c1) {
    for (int c = c0; c < c1; ++c) chunk(c * kBinsPerChunk, std::min((c + 1) * kBinsPerChunk, H + 1));
  }, job.threads);
  return counts;
}
