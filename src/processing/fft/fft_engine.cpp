#include "processing/fft/fft_engine.h"

#include <fftw3.h>

#include <algorithm>
#include <map>
#include <memory>
#include <new>
#include <vector>

#include "core/parallel/parallel_for.h"
#include "processing/fft/chirp_z.h"
#include "processing/fft/fft_wisdom.h"
#include "processing/fft/fftw_plans.h"
#include "processing/fft/row_guard.h"

namespace fft_engine_detail {

using row_guard::CGuard;

// Work of the calling thread, kept: one complex row (a real row's way
// through the chirp-z form) and the rows a guarded forward transform reads.
template <typename T>
std::complex<T>* ThreadComplexRow(int n) {
  thread_local fft_engine::Buffer<std::complex<T>> row;
  row.Resize(n);
  return row.data();
}

template <typename T>
T* ThreadGuardedRows(std::size_t count) {
  thread_local fft_engine::Buffer<T> rows;
  rows.Resize(static_cast<int>(count));
  return rows.data();
}

// The guards of `count` rows of `values` values each, `distance` apart,
// into guards; true when every row runs as it is.
template <typename T>
bool GuardRows(const T* data, std::size_t distance, int count, std::size_t values, T scale,
               std::vector<CGuard<T>>& guards, bool levelled = false) {
  guards.resize(static_cast<std::size_t>(count));
  bool direct = true;
  for (int r = 0; r < count; ++r) {
    const T* row = data + r * distance;
    guards[r] = row_guard::Of(row_guard::PeakOf(row, values), scale, levelled);
    // The peak passes NaN over: a row of zeros is one of zeros alone.
    guards[r].silent = guards[r].silent && std::all_of(row, row + values, [](T v) { return v == T(0); });
    direct = direct && guards[r].direct;
  }
  return direct;
}

template <typename T>
std::vector<CGuard<T>>& ThreadGuards() {
  thread_local std::vector<CGuard<T>> guards;
  return guards;
}

// A real row of even length n through the chirp-z transform of h = n/2
// points of z_m = x_{2m} + i x_{2m+1}: with Z that transform,
// E_k = (Z_k + conj Z_{h-k}) / 2 and O_k = (Z_k - conj Z_{h-k}) / 2i are
// the transforms of the even and of the odd values, and
// X_k = E_k + e^{-i 2 pi k/n} O_k (k <= h, Z_h read as Z_0). Into out[0..h].
template <typename T>
void ChirpZHalfForward(const T* in, int n, const CGuard<T>& g, std::complex<T>* out) {
  const int h = n / 2;
  std::complex<T>* z = out + h + 1;
  for (int m = 0; m < h; ++m)
    z[m] = g.direct ? std::complex<T>(in[2 * m], in[2 * m + 1])
                    : std::complex<T>(static_cast<T>(in[2 * m] * g.in), static_cast<T>(in[2 * m + 1] * g.in));
  const chirp_z::CChirpZ<T>& half = chirp_z::Of<T>(h);
  half.Run(z, static_cast<std::size_t>(h), 1, -1);
  const std::complex<T>* t = half.HalfTwiddles();
  for (int k = 0; k <= h; ++k) {
    const std::complex<T> p = z[k == h ? 0 : k], q = std::conj(z[k == 0 ? 0 : h - k]);
    const T er = T(0.5) * (p.real() + q.real()), ei = T(0.5) * (p.imag() + q.imag());
    const T orr = T(0.5) * (p.imag() - q.imag()), oi = T(0.5) * (q.real() - p.real());
    const T tr = k == h ? T(-1) : t[k].real(), ti = k == h ? T(0) : t[k].imag();
    out[k] = {er + (tr * orr - ti * oi), ei + (tr * oi + ti * orr)};
  }
}

// The reverse: bins X_k = re[k * step] + i im[k * step], k <= h (the
// imaginary parts of X_0 and X_h taken as zero) -> out[0..n-1], n even:
// the even values are the inverse of X_k + conj X_{h-k}, the odd ones of
// (X_k - conj X_{h-k}) e^{+i 2 pi k/n}, both as one complex row of h points.
template <typename T>
void ChirpZHalfInverse(int n, const T* re, const T* im, int step, T* out) {
  const int h = n / 2;
  std::complex<T>* x = ThreadComplexRow<T>(n + 1);
  std::complex<T>* z = x + h + 1;
  for (int k = 0; k <= h; ++k) x[k] = {re[k * step], im[k * step]};
  x[0].imag(T(0));
  x[h].imag(T(0));
  const chirp_z::CChirpZ<T>& half = chirp_z::Of<T>(h);
  const std::complex<T>* t = half.HalfTwiddles();
  for (int k = 0; k < h; ++k) {
    const std::complex<T> p = x[k], q = std::conj(x[h - k]);
    const T dr = p.real() - q.real(), di = p.imag() - q.imag();
    // (d times conj t) is the odd part; z = even + i odd.
    const T orr = dr * t[k].real() + di * t[k].imag(), oi = di * t[k].real() - dr * t[k].imag();
    z[k] = {(p.real() + q.real()) - oi, (p.imag() + q.imag()) + orr};
  }
  half.Run(z, static_cast<std::size_t>(h), 1, 1);
  for (int m = 0; m < h; ++m) {
    out[2 * m] = z[m].real();
    out[2 * m + 1] = z[m].imag();
  }
}

// A real row through the chirp-z form: in[0..n-1] (times g.in) -> its
// transform, as a complex row of the calling thread whose bins 0..n/2 are
// the non-negative frequencies: an even row as the complex row of its even
// and odd values, an odd one in the real row's own form.
template <typename T>
const std::complex<T>* ChirpZRealForward(const T* in, int n, const CGuard<T>& g) {
  std::complex<T>* z = ThreadComplexRow<T>(n + 1);
  if (n % 2 == 0)
    ChirpZHalfForward(in, n, g, z);
  else
    chirp_z::RealOf<T>(n).Forward(in, g.direct ? 1.0 : g.in, z);
  return z;
}

// The reverse: the Hermitian half spectrum re[k * step] + i im[k * step],
// k <= n/2 (the imaginary parts of bin 0 and of an even n's bin n/2 taken
// as zero) -> out[0..n-1].
template <typename T>
void ChirpZRealInverse(int n, const T* re, const T* im, int step, T* out) {
  if (n % 2 == 0)
    ChirpZHalfInverse<T>(n, re, im, step, out);
  else
    chirp_z::RealOf<T>(n).Inverse(re, im, step, out);
}

// Two real rows a and b (times their guards) through one chirp-z transform
// of a + i b, into the non-negative frequencies of each: with Z that
// transform, A_k = (Z_k + conj Z_{n-k}) / 2 and B_k = (Z_k - conj Z_{n-k}) / 2i.
template <typename T>
void ChirpZRealPairForward(const T* a, const T* b, int n, const CGuard<T>& ga, const CGuard<T>& gb,
                           std::complex<T>* outA, std::complex<T>* outB) {
  std::complex<T>* z = ThreadComplexRow<T>(n);
  for (int k = 0; k < n; ++k) z[k] = {static_cast<T>(a[k] * ga.in), static_cast<T>(b[k] * gb.in)};
  chirp_z::Of<T>(n).Run(z, static_cast<std::size_t>(n), 1, -1);
  for (int k = 0; k <= n / 2; ++k) {
    const std::complex<T> p = z[k], q = z[k == 0 ? 0 : n - k];
    outA[k] = {T(0.5) * (p.real() + q.real()), T(0.5) * (p.imag() - q.imag())};
    outB[k] = {T(0.5) * (p.imag() + q.imag()), T(0.5) * (q.real() - p.real())};
  }
}

// The reverse: two Hermitian half spectra A and B (bins 0 .. n/2, the
// imaginary parts of bin 0 and of an even n's bin n/2 zero) as the one
// spectrum A + i B, whose inverse is a + i b.
template <typename T>
void ChirpZRealPairInverse(const std::complex<T>* A, const std::complex<T>* B, int n, T* outA, T* outB) {
  std::complex<T>* z = ThreadComplexRow<T>(n);
  for (int k = 0; k <= n / 2; ++k) z[k] = {A[k].real() - B[k].imag(), A[k].imag() + B[k].real()};
  for (int k = n / 2 + 1; k < n; ++k) {
    const std::complex<T> a = A[n - k], b = B[n - k];
    z[k] = {a.real() + b.imag(), b.real() - a.imag()};
  }
  chirp_z::Of<T>(n).Run(z, static_cast<std::size_t>(n), 1, 1);
  for (int j = 0; j < n; ++j) {
    outA[j] = z[j].real();
    outB[j] = z[j].imag();
  }
}

// Rows of the chirp-z form in turn: a row of zeros alone (silent: its
// result is zeros, and no partner's rounding reaches it), the others two at
// a time (pair), the last one left over alone (one).
template <typename T, typename Silent, typename One, typename Pair>
void InPairs(const std::vector<CGuard<T>>& guards, Silent silent, One one, Pair pair) {
  int waiting = -1;
  for (int r = 0; r < static_cast<int>(guards.size()); ++r) {
    if (guards[r].silent) {
      silent(r);
    } else if (waiting < 0) {
      waiting = r;
    } else {
      pair(waiting, r);
      waiting = -1;
    }
  }
  if (waiting >= 0) one(waiting);
}

template <typename T>
void Complex(T* re, T* im, int n, int sign, T scale) {
  if (n < 1 || !re || !im) return;
  const CGuard<T> g = row_guard::Of(std::max(row_guard::PeakOf(re, n), row_guard::PeakOf(im, n)), scale);
  row_guard::Enter(re, n, g);
  row_guard::Enter(im, n, g);
  if (fft_engine::RunsChirpZ(n))
    chirp_z::Of<T>(n).RunSplit(re, im, sign);
  else
    fftw_plans::Complex(re, im, n, sign);
  row_guard::Leave(re, n, g);
  row_guard::Leave(im, n, g);
}

template <typename T>
void Forward(const T* in, T* re, T* im, int n, T scale) {
  if (n < 1 || !in || !re || !im) return;
  const int half = n / 2 + 1;
  const CGuard<T> g = row_guard::Of(row_guard::PeakOf(in, n), scale);
  if (fft_engine::RunsChirpZ(n)) {
    const std::complex<T>* z = ChirpZRealForward(in, n, g);
    for (int k = 0; k < half; ++k) {
      re[k] = z[k].real();
      im[k] = z[k].imag();
    }
  } else if (g.direct) {
    fftw_plans::RealForward(in, re, im, n);
  } else {
    T* entered = ThreadGuardedRows<T>(static_cast<std::size_t>(n));
    row_guard::EnterCopy(in, entered, n, g);
    fftw_plans::RealForward(entered, re, im, n);
  }
  row_guard::Leave(re, half, g);
  row_guard::Leave(im, half, g);
}

template <typename T>
void Inverse(T* re, T* im, T* out, int n, T scale) {
  if (n < 1 || !re || !im || !out) return;
  const int half = n / 2 + 1;
  im[0] = T(0);  // as FFTW's real inverse takes them
  if (n % 2 == 0) im[n / 2] = T(0);
  const CGuard<T> g = row_guard::Of(std::max(row_guard::PeakOf(re, half), row_guard::PeakOf(im, half)), scale);
  row_guard::Enter(re, half, g);
  row_guard::Enter(im, half, g);
  if (fft_engine::RunsChirpZ(n))
    ChirpZRealInverse<T>(n, re, im, 1, out);
  else
    fftw_plans::RealInverse(re, im, out, n);
  row_guard::Leave(out, n, g);
}

template <typename T>
void RowsForward(const T* in, std::complex<T>* out, int rows, int n, T scale) {
  if (rows < 1 || n < 1 || !in || !out) return;
  const std::size_t width = static_cast<std::size_t>(n), half = width / 2 + 1;
  std::vector<CGuard<T>>& guards = ThreadGuards<T>();
  // Rows in the chirp-z form run two at a time, each at its own power of two.
  const bool chirpZ = fft_engine::RunsChirpZ(n);
  const bool direct = GuardRows(in, width, rows, width, scale, guards, chirpZ && rows > 1);
  if (chirpZ) {
    InPairs(guards, [&](int r) { std::fill(out + r * half, out + (r + 1) * half, std::complex<T>()); },
            [&](int r) {
              const std::complex<T>* z = ChirpZRealForward(in + r * width, n, guards[r]);
              std::copy(z, z + half, out + r * half);
            },
            [&](int a, int b) {
              ChirpZRealPairForward(in + a * width, in + b * width, n, guards[a], guards[b], out + a * half,
                                    out + b * half);
            });
  } else if (direct) {
    fftw_plans::RealRowsForward(in, out, rows, n);
  } else {
    T* entered = ThreadGuardedRows<T>(rows * width);
    for (int r = 0; r < rows; ++r) row_guard::EnterCopy(in + r * width, entered + r * width, width, guards[r]);
    fftw_plans::RealRowsForward(entered, out, rows, n);
  }
  for (int r = 0; r < rows; ++r) row_guard::Leave(reinterpret_cast<T*>(out + r * half), 2 * half, guards[r]);
}

template <typename T>
void RowsInverse(std::complex<T>* in, T* out, int rows, int n, T scale) {
  if (rows < 1 || n < 1 || !in || !out) return;
  const std::size_t width = static_cast<std::size_t>(n), half = width / 2 + 1;
  for (int r = 0; r < rows; ++r) {  // as FFTW's real inverse takes them
    in[r * half].imag(T(0));
    if (n % 2 == 0) in[r * half + half - 1].imag(T(0));
  }
  T* values = reinterpret_cast<T*>(in);
  std::vector<CGuard<T>>& guards = ThreadGuards<T>();
  const bool chirpZ = fft_engine::RunsChirpZ(n);
  GuardRows<T>(values, 2 * half, rows, 2 * half, scale, guards, chirpZ && rows > 1);
  for (int r = 0; r < rows; ++r) row_guard::Enter(values + r * 2 * half, 2 * half, guards[r]);
  if (chirpZ) {
    InPairs(guards, [&](int r) { std::fill(out + r * width, out + (r + 1) * width, T(0)); },
            [&](int r) {
              const T* bins = reinterpret_cast<const T*>(in + r * half);
              ChirpZRealInverse<T>(n, bins, bins + 1, 2, out + r * width);
            },
            [&](int a, int b) {
              ChirpZRealPairInverse<T>(in + a * half, in + b * half, n, out + a * width, out + b * width);
            });
  } else {
    fftw_plans::RealRowsInverse(in, out, rows, n);
  }
  for (int r = 0; r < rows; ++r) row_guard::Leave(out + r * width, width, guards[r]);
}

template <typename T>
void Rows(std::complex<T>* data, int count, int n, int sign, T scale) {
  if (count < 1 || n < 1 || !data) return;
  const std::size_t distance = static_cast<std::size_t>(fft_engine::ComplexRowDistance(n));
  T* values = reinterpret_cast<T*>(data);
  std::vector<CGuard<T>>& guards = ThreadGuards<T>();
  const std::size_t length = 2 * static_cast<std::size_t>(n);
  GuardRows<T>(values, 2 * distance, count, length, scale, guards);
  for (int s = 0; s < count; ++s) row_guard::Enter(values + s * 2 * distance, length, guards[s]);
  if (fft_engine::RunsChirpZ(n))
    chirp_z::Of<T>(n).Run(data, distance, count, sign);
  else
    fftw_plans::ComplexRows(data, count, n, sign);
  for (int s = 0; s < count; ++s) row_guard::Leave(values + s * 2 * distance, length, guards[s]);
}

// The plans of `count` complex sequences of n values both ways made ahead,
// or the chirp-z transform of n made with its plans.
template <typename T>
void ComplexRowsAhead(int count, int n) {
  if (fft_engine::RunsChirpZ(n)) {
    chirp_z::Of<T>(n);
    return;
  }
  for (int sign : {-1, 1}) fftw_plans::Ahead<T>({fftw_traits::PlanKind::kRowsComplex, n, sign, false, count});
}

}  // namespace fft_engine_detail

namespace fft_engine {

int LargestPrimeFactor(int n) {
  int largest = 1;
  for (int p = 2; static_cast<long long>(p) * p <= n; ++p)
    for (; n % p == 0; n /= p) largest = p;
  return std::max(largest, n);
}

bool RunsChirpZ(int n) {
  // The calling thread's last length first: every transform asks.
  thread_local int last = 1;
  thread_local bool lastRuns = false;
  if (n != last) {
    lastRuns = LargestPrimeFactor(n) > kLargestFftwPrime;
    last = n;
  }
  return lastRuns;
}

template <typename T>
RealBuffer<T>& ThreadRealBuffer(int n) {
  thread_local std::map<int, std::unique_ptr<RealBuffer<T>>> buffers;
  std::unique_ptr<RealBuffer<T>>& b = buffers[n];
  if (!b) b = std::make_unique<RealBuffer<T>>(n);
  return *b;
}
template RealBuffer<float>& ThreadRealBuffer<float>(int n);
template RealBuffer<double>& ThreadRealBuffer<double>(int n);

template <typename T>
T* ThreadWork(std::size_t count, int slot) {
  thread_local Buffer<T> buffers[2];
  buffers[slot].Resize(static_cast<int>(count));
  return buffers[slot].data();
}
template float* ThreadWork<float>(std::size_t count, int slot);
template std::complex<float>* ThreadWork<std::complex<float>>(std::size_t count, int slot);

void* AllocateAligned(std::size_t bytes) {
  void* p = fftw_malloc(bytes);
  if (!p) throw std::bad_alloc();
  return p;
}

void FreeAligned(void* p) {
  if (p) fftw_free(p);
}

void ComplexSplit(double* re, double* im, int n, int sign, double scale) {
  fft_engine_detail::Complex(re, im, n, sign, scale);
}
void ComplexSplit(float* re, float* im, int n, int sign, float scale) {
  fft_engine_detail::Complex(re, im, n, sign, scale);
}
void RealForward(const double* in, double* re, double* im, int n, double scale) {
  fft_engine_detail::Forward(in, re, im, n, scale);
}
void RealForward(const float* in, float* re, float* im, int n, float scale) {
  fft_engine_detail::Forward(in, re, im, n, scale);
}
void RealInverse(double* re, double* im, double* out, int n, double scale) {
  fft_engine_detail::Inverse(re, im, out, n, scale);
}
void RealInverse(float* re, float* im, float* out, int n, float scale) {
  fft_engine_detail::Inverse(re, im, out, n, scale);
}

void Real2DForward(const double* in, std::complex<double>* out, int rows, int cols) {
  if (rows < 1 || cols < 1 || !in || !out) return;
  fftw_plans::Real2DForward(in, out, rows, cols);
}
void Real2DInverse(std::complex<double>* in, double* out, int rows, int cols) {
  if (rows < 1 || cols < 1 || !in || !out) return;
  fftw_plans::Real2DInverse(in, out, rows, cols);
}

void RealRowsForward(const float* in, std::complex<float>* out, int rows, int n, float scale) {
  fft_engine_detail::RowsForward(in, out, rows, n, scale);
}
void RealRowsInverse(std::complex<float>* in, float* out, int rows, int n, float scale) {
  fft_engine_detail::RowsInverse(in, out, rows, n, scale);
}
void ComplexRows(std::complex<float>* data, int count, int n, int sign, float scale) {
  fft_engine_detail::Rows(data, count, n, sign, scale);
}
void ColumnsToRows(const std::complex<float>* matrix, std::size_t stride, int rows, int width,
                   std::complex<float>* block, int n, int count) {
  const std::size_t distance = static_cast<std::size_t>(ComplexRowDistance(n));
  // Row by row: each row's values go to the same value of width sequences,
  // whose few cache lines stay in the cache from one row to the next.
  for (int r = 0; r < rows; ++r) {
    const std::complex<float>* from = matrix + static_cast<std::size_t>(r) * stride;
    std::complex<float>* to = block + r;
    for (int j = 0; j < width; ++j) to[j * distance] = from[j];
  }
  for (int j = 0; j < width; ++j) std::fill(block + j * distance + rows, block + j * distance + n, std::complex<float>());
  std::fill(block + static_cast<std::size_t>(std::max(width, 0)) * distance, block + static_cast<std::size_t>(count) * distance,
            std::complex<float>());
}
void RowsToColumns(const std::complex<float>* block, int n, int rows, int width, std::complex<float>* matrix,
                   std::size_t stride) {
  const std::size_t distance = static_cast<std::size_t>(ComplexRowDistance(n));
  for (int r = 0; r < rows; ++r) {
    const std::complex<float>* from = block + r;
    std::complex<float>* to = matrix + static_cast<std::size_t>(r) * stride;
    for (int j = 0; j < width; ++j) to[j] = from[j * distance];
  }
}

void PrepareInBackground(std::function<void()> done) {
  fft_wisdom::PrepareInBackground([done = std::move(done)] {
    fftw_plans::PrepareUsualLengths();
    if (done) done();
  });
}

void PlanRowsAhead(int rows, int n, int count, int length) {
  if (rows < 1 || n < 1 || count < 1 || length < 1) return;
  fft_wisdom::RunInBackground([rows, n, count, length] {
    using fftw_traits::PlanKind;
    // The keys RealRowsForward, RealRowsInverse and ComplexRows ask for, or
    // the chirp-z transforms they run on.
    if (RunsChirpZ(n)) {
      chirp_z::Of<float>(n);
      if (n % 2 == 1) chirp_z::RealOf<float>(n);  // an odd count's last row
    } else {
      fftw_plans::Ahead<float>({PlanKind::kRowsRealForward, rows, -1, false, n});
      fftw_plans::Ahead<float>({PlanKind::kRowsRealInverse, rows, 1, false, n});
    }
    fft_engine_detail::ComplexRowsAhead<float>(count, length);
  });
}

void ReadyLoopThreadsAhead(std::function<void()> ready) {
  if (!ready) return;
  fft_wisdom::RunInBackground([ready = std::move(ready)] {
    try {
      OnEachPoolThread([&ready] {
        const fftw_plans::CReadyingAhead readying;
        ready();
      });
    } catch (const std::bad_alloc&) {
      // Memory cannot be had now: the command readies what it needs itself.
    }
  });
}

}  // namespace fft_engine
