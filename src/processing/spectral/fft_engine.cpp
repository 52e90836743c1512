#include "processing/spectral/fft_engine.h"

#include <fftw3.h>

#include "core/arrays.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

namespace fft_engine_detail {

enum class PlanKind { kComplex, kRealForward, kRealInverse, kReal2DForward, kReal2DInverse, kComplex2D };

struct PlanKey {
  PlanKind kind;
  int n;
  int sign;
  bool unaligned;
  int cols = 0;  // 2-D plans: n rows of cols values
  bool operator<(const PlanKey& o) const {
    return std::tie(kind, n, sign, unaligned, cols) < std::tie(o.kind, o.n, o.sign, o.unaligned, o.cols);
  }
};

// Sizes (rows x cols) from which 2-D plans are measured, and the time a
// measurement may take: unlimited, measuring a plan of a large record takes
// seconds for a few per cent.
constexpr long kMeasure2DFrom = 1L << 16;
constexpr double kMeasure2DSeconds = 0.3;

// Lengths from which plans are measured rather than estimated: measuring a
// plan costs tens of milliseconds once, and pays back on long traces.
constexpr int kMeasureFrom = 1024;

std::mutex& PlannerMutex() {
  static std::mutex m;
  return m;
}

int& PlansMade() {
  static int count = 0;
  return count;
}

// The +1 kernel through the plan of the -1 kernel: conj(F(conj(x))). (FFTW's
// own trick, exchanging the two parts, would break the layout the plan was
// made for.)
template <typename Plan, typename T, typename Run>
void RunWithSign(Plan p, T* re, T* im, int n, int sign, Run run) {
  if (sign > 0)
    for (int k = 0; k < n; ++k) im[k] = -im[k];
  run(p, re, im);
  if (sign > 0)
    for (int k = 0; k < n; ++k) im[k] = -im[k];
}

// Precision traits over the two FFTW libraries.
template <typename T>
struct Fftw;

template <>
struct Fftw<double> {
  using Plan = fftw_plan;
  static void* Malloc(std::size_t bytes) { return fftw_malloc(bytes); }
  static void Free(void* p) { fftw_free(p); }
  static int AlignmentOf(double* p) { return fftw_alignment_of(p); }
  static Plan Complex(int n, double* re, double* im, int sign, unsigned flags) {
    fftw_iodim dim{n, 1, 1};
    return fftw_plan_guru_split_dft(1, &dim, 0, nullptr, re, im, re, im, flags);
  }
  static Plan Forward(int n, double* in, double* re, double* im, unsigned flags) {
    fftw_iodim dim{n, 1, 1};
    return fftw_plan_guru_split_dft_r2c(1, &dim, 0, nullptr, in, re, im, flags);
  }
  static Plan Inverse(int n, double* re, double* im, double* out, unsigned flags) {
    fftw_iodim dim{n, 1, 1};
    return fftw_plan_guru_split_dft_c2r(1, &dim, 0, nullptr, re, im, out, flags);
  }
  static void RunComplex(Plan p, double* re, double* im, int n, int sign) {
    RunWithSign(p, re, im, n, sign, [](Plan q, double* r, double* i) { fftw_execute_split_dft(q, r, i, r, i); });
  }
  static void RunForward(Plan p, double* in, double* re, double* im) { fftw_execute_split_dft_r2c(p, in, re, im); }
  static void RunInverse(Plan p, double* re, double* im, double* out) { fftw_execute_split_dft_c2r(p, re, im, out); }
  using Cx = fftw_complex;
  static Plan Forward2D(int rows, int cols, double* in, Cx* out, unsigned f) {
    return fftw_plan_dft_r2c_2d(rows, cols, in, out, f);
  }
  static Plan Inverse2D(int rows, int cols, Cx* in, double* out, unsigned f) {
    return fftw_plan_dft_c2r_2d(rows, cols, in, out, f);
  }
  static Plan Complex2D(int rows, int cols, Cx* data, int sign, unsigned f) {
    return fftw_plan_dft_2d(rows, cols, data, data, sign < 0 ? FFTW_FORWARD : FFTW_BACKWARD, f);
  }
  static void RunForward2D(Plan p, double* in, Cx* out) { fftw_execute_dft_r2c(p, in, out); }
  static void RunInverse2D(Plan p, Cx* in, double* out) { fftw_execute_dft_c2r(p, in, out); }
  static void RunComplex2D(Plan p, Cx* data) { fftw_execute_dft(p, data, data); }
  static void SetTimeLimit(double seconds) { fftw_set_timelimit(seconds); }
};

template <>
struct Fftw<float> {
  using Plan = fftwf_plan;
  static void* Malloc(std::size_t bytes) { return fftwf_malloc(bytes); }
  static void Free(void* p) { fftwf_free(p); }
  static int AlignmentOf(float* p) { return fftwf_alignment_of(p); }
  static Plan Complex(int n, float* re, float* im, int sign, unsigned flags) {
    fftwf_iodim dim{n, 1, 1};
    return fftwf_plan_guru_split_dft(1, &dim, 0, nullptr, re, im, re, im, flags);
  }
  static Plan Forward(int n, float* in, float* re, float* im, unsigned flags) {
    fftwf_iodim dim{n, 1, 1};
    return fftwf_plan_guru_split_dft_r2c(1, &dim, 0, nullptr, in, re, im, flags);
  }
  static Plan Inverse(int n, float* re, float* im, float* out, unsigned flags) {
    fftwf_iodim dim{n, 1, 1};
    return fftwf_plan_guru_split_dft_c2r(1, &dim, 0, nullptr, re, im, out, flags);
  }
  static void RunComplex(Plan p, float* re, float* im, int n, int sign) {
    RunWithSign(p, re, im, n, sign, [](Plan q, float* r, float* i) { fftwf_execute_split_dft(q, r, i, r, i); });
  }
  static void RunForward(Plan p, float* in, float* re, float* im) { fftwf_execute_split_dft_r2c(p, in, re, im); }
  static void RunInverse(Plan p, float* re, float* im, float* out) { fftwf_execute_split_dft_c2r(p, re, im, out); }
  using Cx = fftwf_complex;
  static Plan Forward2D(int rows, int cols, float* in, Cx* out, unsigned f) {
    return fftwf_plan_dft_r2c_2d(rows, cols, in, out, f);
  }
  static Plan Inverse2D(int rows, int cols, Cx* in, float* out, unsigned f) {
    return fftwf_plan_dft_c2r_2d(rows, cols, in, out, f);
  }
  static Plan Complex2D(int rows, int cols, Cx* data, int sign, unsigned f) {
    return fftwf_plan_dft_2d(rows, cols, data, data, sign < 0 ? FFTW_FORWARD : FFTW_BACKWARD, f);
  }
  static void RunForward2D(Plan p, float* in, Cx* out) { fftwf_execute_dft_r2c(p, in, out); }
  static void RunInverse2D(Plan p, Cx* in, float* out) { fftwf_execute_dft_c2r(p, in, out); }
  static void RunComplex2D(Plan p, Cx* data) { fftwf_execute_dft(p, data, data); }
  static void SetTimeLimit(double seconds) { fftwf_set_timelimit(seconds); }
};

// Where the arrays of a plan lie in a work block: complex a = re, b = im;
// real a = the real sequence, b = re, c = im of the half spectrum.
template <typename T>
struct Layout {
  T* a;
  T* b;
  T* c;
};

template <typename T>
Layout<T> LayoutOf(PlanKind kind, int n, T* block) {
  const int p = fft_engine::PartLength(n);
  if (kind == PlanKind::kComplex) return {block, block + p, nullptr};
  const int h = fft_engine::PartLength(n / 2 + 1);
  return {block, block + p, block + p + h};
}

// The kept plans of one precision. Plans live until the program ends.
template <typename T>
class PlanCache {
 public:
  using Plan = typename Fftw<T>::Plan;

  Plan Get(PlanKind kind, int n, int sign, bool unaligned) {
    std::lock_guard<std::mutex> lock(PlannerMutex());
    const PlanKey key{kind, n, sign, unaligned};
    auto it = m_plans.find(key);
    if (it != m_plans.end()) return it->second;
    Plan plan = Make(kind, n, sign, unaligned);
    m_plans.emplace(key, plan);
    ++PlansMade();
    return plan;
  }

  Plan Get2D(PlanKind kind, int rows, int cols, int sign, bool unaligned) {
    std::lock_guard<std::mutex> lock(PlannerMutex());
    const PlanKey key{kind, rows, sign, unaligned, cols};
    auto it = m_plans.find(key);
    if (it != m_plans.end()) return it->second;
    Plan plan = Make2D(kind, rows, cols, sign, unaligned);
    m_plans.emplace(key, plan);
    ++PlansMade();
    return plan;
  }

 private:
  // 2-D plans are made on arrays of their own (measuring writes into them).
  static Plan Make2D(PlanKind kind, int rows, int cols, int sign, bool unaligned) {
    using Cx = typename Fftw<T>::Cx;
    const std::size_t reals = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
    const std::size_t complexes = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols / 2 + 1);
    unsigned flags = static_cast<long>(rows) * cols >= kMeasure2DFrom ? FFTW_MEASURE : FFTW_ESTIMATE;
    if (unaligned) flags |= FFTW_UNALIGNED;
    Plan plan = nullptr;
    Fftw<T>::SetTimeLimit(kMeasure2DSeconds);
    if (kind == PlanKind::kComplex2D) {
      Cx* data = static_cast<Cx*>(Fftw<T>::Malloc(reals * sizeof(Cx)));
      plan = Fftw<T>::Complex2D(rows, cols, data, sign, flags);
      Fftw<T>::Free(data);
    } else {
      T* real = static_cast<T*>(Fftw<T>::Malloc(reals * sizeof(T)));
      Cx* half = static_cast<Cx*>(Fftw<T>::Malloc(complexes * sizeof(Cx)));
      if (kind == PlanKind::kReal2DForward) plan = Fftw<T>::Forward2D(rows, cols, real, half, flags);
      else plan = Fftw<T>::Inverse2D(rows, cols, half, real, flags);
      Fftw<T>::Free(half);
      Fftw<T>::Free(real);
    }
    Fftw<T>::SetTimeLimit(FFTW_NO_TIMELIMIT);
    return plan;
  }

  static Plan Make(PlanKind kind, int n, int sign, bool unaligned) {
    // Planning may write into the arrays: it works on a block of its own,
    // laid out as the work buffers are.
    const std::size_t count = static_cast<std::size_t>(fft_engine::PartLength(n)) * 3 + 64;
    T* block = static_cast<T*>(Fftw<T>::Malloc(count * sizeof(T)));
    unsigned flags = n >= kMeasureFrom ? FFTW_MEASURE : FFTW_ESTIMATE;
    if (unaligned) flags |= FFTW_UNALIGNED;
    Plan plan = nullptr;
    const Layout<T> l = LayoutOf<T>(kind, n, block);
    switch (kind) {
      case PlanKind::kComplex: plan = Fftw<T>::Complex(n, l.a, l.b, sign, flags); break;
      case PlanKind::kRealForward: plan = Fftw<T>::Forward(n, l.a, l.b, l.c, flags); break;
      case PlanKind::kRealInverse: plan = Fftw<T>::Inverse(n, l.b, l.c, l.a, flags | FFTW_DESTROY_INPUT); break;
      default: break;  // 2-D kinds: Make2D
    }
    Fftw<T>::Free(block);
    return plan;
  }

  std::map<PlanKey, Plan> m_plans;
};

// Plans are kept until the program ends (the cache is never destroyed, so
// no transform at exit finds it gone).
template <typename T>
PlanCache<T>& Cache() {
  static PlanCache<T>* cache = new PlanCache<T>;
  return *cache;
}

// (b - a) in values, for arrays that may belong to different objects.
template <typename T>
std::ptrdiff_t Distance(const T* a, const T* b) {
  return (static_cast<std::ptrdiff_t>(reinterpret_cast<std::uintptr_t>(b)) -
          static_cast<std::ptrdiff_t>(reinterpret_cast<std::uintptr_t>(a))) /
         static_cast<std::ptrdiff_t>(sizeof(T));
}

// A work block of the calling thread for arrays that do not lie as a plan's.
template <typename T>
T* ThreadBlock(int n) {
  thread_local fft_engine::Buffer<T> block;
  block.Resize(fft_engine::PartLength(n) * 3 + 64);
  return block.data();
}

template <typename T>
void Complex(T* re, T* im, int n, int sign) {
  if (n < 1 || !re || !im) return;
  // One plan serves both signs.
  const bool laidOut = Distance(re, im) == fft_engine::PartLength(n) && Fftw<T>::AlignmentOf(re) == 0;
  auto plan = Cache<T>().Get(PlanKind::kComplex, n, -1, false);
  if (laidOut) {
    Fftw<T>::RunComplex(plan, re, im, n, sign);
    return;
  }
  const Layout<T> l = LayoutOf<T>(PlanKind::kComplex, n, ThreadBlock<T>(n));
  std::copy(re, re + n, l.a);
  std::copy(im, im + n, l.b);
  Fftw<T>::RunComplex(plan, l.a, l.b, n, sign);
  std::copy(l.a, l.a + n, re);
  std::copy(l.b, l.b + n, im);
}

template <typename T>
bool LaidOutReal(const T* in, const T* re, const T* im, int n) {
  const int p = fft_engine::PartLength(n);
  const int h = fft_engine::PartLength(n / 2 + 1);
  return Distance(in, re) == p && Distance(re, im) == h && Fftw<T>::AlignmentOf(const_cast<T*>(in)) == 0;
}

template <typename T>
void Forward(const T* in, T* re, T* im, int n) {
  if (n < 1 || !in || !re || !im) return;
  auto plan = Cache<T>().Get(PlanKind::kRealForward, n, -1, false);
  if (LaidOutReal(in, re, im, n)) {
    Fftw<T>::RunForward(plan, const_cast<T*>(in), re, im);  // r2c plans never write their input
    return;
  }
  const Layout<T> l = LayoutOf<T>(PlanKind::kRealForward, n, ThreadBlock<T>(n));
  std::copy(in, in + n, l.a);
  Fftw<T>::RunForward(plan, l.a, l.b, l.c);
  std::copy(l.b, l.b + n / 2 + 1, re);
  std::copy(l.c, l.c + n / 2 + 1, im);
}

template <typename T>
void Inverse(T* re, T* im, T* out, int n) {
  if (n < 1 || !re || !im || !out) return;
  auto plan = Cache<T>().Get(PlanKind::kRealInverse, n, 1, false);
  if (LaidOutReal(out, re, im, n)) {
    Fftw<T>::RunInverse(plan, re, im, out);
    return;
  }
  const Layout<T> l = LayoutOf<T>(PlanKind::kRealInverse, n, ThreadBlock<T>(n));
  std::copy(re, re + n / 2 + 1, l.b);
  std::copy(im, im + n / 2 + 1, l.c);
  Fftw<T>::RunInverse(plan, l.b, l.c, l.a);
  std::copy(l.a, l.a + n, out);
}

template <typename T>
bool Aligned2D(const void* a, const void* b) {
  return Fftw<T>::AlignmentOf(static_cast<T*>(const_cast<void*>(a))) == 0 &&
         Fftw<T>::AlignmentOf(static_cast<T*>(const_cast<void*>(b))) == 0;
}

template <typename T>
void Forward2D(const T* in, std::complex<T>* out, int rows, int cols) {
  using Cx = typename Fftw<T>::Cx;
  if (rows < 1 || cols < 1 || !in || !out) return;
  const bool unaligned = !Aligned2D<T>(in, out);
  auto plan = Cache<T>().Get2D(PlanKind::kReal2DForward, rows, cols, -1, unaligned);
  // r2c plans never write their input.
  Fftw<T>::RunForward2D(plan, const_cast<T*>(in), reinterpret_cast<Cx*>(out));
}

template <typename T>
void Inverse2D(std::complex<T>* in, T* out, int rows, int cols) {
  using Cx = typename Fftw<T>::Cx;
  if (rows < 1 || cols < 1 || !in || !out) return;
  const bool unaligned = !Aligned2D<T>(in, out);
  auto plan = Cache<T>().Get2D(PlanKind::kReal2DInverse, rows, cols, 1, unaligned);
  Fftw<T>::RunInverse2D(plan, reinterpret_cast<Cx*>(in), out);
}

template <typename T>
void ComplexTransform2D(std::complex<T>* data, int rows, int cols, int sign) {
  using Cx = typename Fftw<T>::Cx;
  if (rows < 1 || cols < 1 || !data) return;
  const bool unaligned = !Aligned2D<T>(data, data);
  auto plan = Cache<T>().Get2D(PlanKind::kComplex2D, rows, cols, sign < 0 ? -1 : 1, unaligned);
  Fftw<T>::RunComplex2D(plan, reinterpret_cast<Cx*>(data));
}

}  // namespace fft_engine_detail

namespace fft_engine {

void* AllocateAligned(std::size_t bytes) {
  void* p = fftw_malloc(bytes);
  if (!p) ExitOutOfMemory("transform work arrays");
  return p;
}

void FreeAligned(void* p) {
  if (p) fftw_free(p);
}

void ComplexSplit(double* re, double* im, int n, int sign) { fft_engine_detail::Complex(re, im, n, sign); }
void ComplexSplit(float* re, float* im, int n, int sign) { fft_engine_detail::Complex(re, im, n, sign); }
void RealForward(const double* in, double* re, double* im, int n) { fft_engine_detail::Forward(in, re, im, n); }
void RealForward(const float* in, float* re, float* im, int n) { fft_engine_detail::Forward(in, re, im, n); }
void RealInverse(double* re, double* im, double* out, int n) { fft_engine_detail::Inverse(re, im, out, n); }
void RealInverse(float* re, float* im, float* out, int n) { fft_engine_detail::Inverse(re, im, out, n); }

void Real2DForward(const double* in, std::complex<double>* out, int rows, int cols) {
  fft_engine_detail::Forward2D(in, out, rows, cols);
}
void Real2DForward(const float* in, std::complex<float>* out, int rows, int cols) {
  fft_engine_detail::Forward2D(in, out, rows, cols);
}
void Real2DInverse(std::complex<double>* in, double* out, int rows, int cols) {
  fft_engine_detail::Inverse2D(in, out, rows, cols);
}
void Real2DInverse(std::complex<float>* in, float* out, int rows, int cols) {
  fft_engine_detail::Inverse2D(in, out, rows, cols);
}
void Complex2D(std::complex<double>* data, int rows, int cols, int sign) {
  fft_engine_detail::ComplexTransform2D(data, rows, cols, sign);
}
void Complex2D(std::complex<float>* data, int rows, int cols, int sign) {
  fft_engine_detail::ComplexTransform2D(data, rows, cols, sign);
}

int PlanCount() {
  std::lock_guard<std::mutex> lock(fft_engine_detail::PlannerMutex());
  return fft_engine_detail::PlansMade();
}

}  // namespace fft_engine
