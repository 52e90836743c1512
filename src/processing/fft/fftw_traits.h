#pragma once
// What the kept plans (fftw_plans.cpp) and the keeper of their
// wisdom (fft_wisdom.cpp) share: FFTW's two precisions behind one
// interface, the transform problems plans are made for, the arrays a plan
// is made on, and the lock around FFTW's planner, which is not thread-safe
// (running a made plan is; making, destroying and the wisdom calls are not).
#include <fftw3.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <mutex>
#include <string>

#include "processing/fft/fft_engine.h"

namespace fftw_traits {

// The most a measurement of a plan may take: FFTW stops trying plans after
// it, and a measurement that ran out of time leaves no wisdom that a later
// request can use (so none is stored). FFTW measures a complex transform of
// 50,000 to 100,000 points (the chirp-z form's convolutions, 49,152 to
// 98,304) in 1.1 to 2.6 s of one core; a limit of 1 s left all of them on
// their estimated plans, up to three times slower (49,152 single-precision
// points: 246 us estimated, 82 us measured).
constexpr double kMeasureSeconds = 4.0;

// Every call into FFTW other than running a plan holds this lock.
inline std::mutex& PlannerMutex() {
  static std::mutex m;
  return m;
}

// The 1-D kinds, then the 2-D ones on rows x cols arrays held row after
// row: whole transforms, real transforms of each row (n rows of cols
// values, cols/2 + 1 complex values each), and complex transforms of cols
// sequences of n values each, lying one after another ComplexRowDistance(n)
// values apart (in place).
enum class PlanKind {
  kComplex,
  kRealForward,
  kRealInverse,
  kReal2DForward,
  kReal2DInverse,
  kRowsRealForward,
  kRowsRealInverse,
  kRowsComplex,
};

// One transform problem: the kind, the length n (the rows of a 2-D
// problem, cols its columns), the sign of the kernel and whether the arrays
// may be unaligned.
struct PlanKey {
  PlanKind kind;
  int n;
  int sign;
  bool unaligned;
  int cols = 0;
  // Every transform looks its plan up: plain comparisons, field by field.
  bool operator<(const PlanKey& o) const {
    if (kind != o.kind) return kind < o.kind;
    if (n != o.n) return n < o.n;
    if (sign != o.sign) return sign < o.sign;
    if (unaligned != o.unaligned) return unaligned < o.unaligned;
    return cols < o.cols;
  }
  bool operator==(const PlanKey& o) const = default;
  bool TwoDimensional() const { return kind >= PlanKind::kReal2DForward; }
};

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
  using Cx = fftw_complex;
  static constexpr const char* kName = "double";
  static int AlignmentOf(double* p) { return fftw_alignment_of(p); }
  static Plan Complex(int n, double* re, double* im, unsigned flags) {
    fftw_iodim dim{n, 1, 1};
    return fftw_plan_guru_split_dft(1, &dim, 0, nullptr, re, im, re, im, flags);
  }
  static Plan Forward(int n, double* in, Cx* out, unsigned flags) { return fftw_plan_dft_r2c_1d(n, in, out, flags); }
  static Plan Inverse(int n, Cx* in, double* out, unsigned flags) { return fftw_plan_dft_c2r_1d(n, in, out, flags); }
  static Plan Forward2D(int rows, int cols, double* in, Cx* out, unsigned f) {
    return fftw_plan_dft_r2c_2d(rows, cols, in, out, f);
  }
  static Plan Inverse2D(int rows, int cols, Cx* in, double* out, unsigned f) {
    return fftw_plan_dft_c2r_2d(rows, cols, in, out, f);
  }
  static void RunComplex(Plan p, double* re, double* im, int n, int sign) {
    RunWithSign(p, re, im, n, sign, [](Plan q, double* r, double* i) { fftw_execute_split_dft(q, r, i, r, i); });
  }
  static void RunForward(Plan p, double* in, Cx* out) { fftw_execute_dft_r2c(p, in, out); }
  static void RunInverse(Plan p, Cx* in, double* out) { fftw_execute_dft_c2r(p, in, out); }
  static void RunForward2D(Plan p, double* in, Cx* out) { fftw_execute_dft_r2c(p, in, out); }
  static void RunInverse2D(Plan p, Cx* in, double* out) { fftw_execute_dft_c2r(p, in, out); }
  static void RunComplexRows(Plan p, Cx* data) { fftw_execute_dft(p, data, data); }
  static Plan RowsForward(int rows, int cols, double* in, Cx* out, unsigned f) {
    return fftw_plan_many_dft_r2c(1, &cols, rows, in, nullptr, 1, cols, out, nullptr, 1, cols / 2 + 1, f);
  }
  static Plan RowsInverse(int rows, int cols, Cx* in, double* out, unsigned f) {
    return fftw_plan_many_dft_c2r(1, &cols, rows, in, nullptr, 1, cols / 2 + 1, out, nullptr, 1, cols, f);
  }
  static Plan ComplexRows(int n, int count, Cx* data, int sign, unsigned f) {
    const int distance = fft_engine::ComplexRowDistance(n);
    return fftw_plan_many_dft(1, &n, count, data, nullptr, 1, distance, data, nullptr, 1, distance,
                              sign < 0 ? FFTW_FORWARD : FFTW_BACKWARD, f);
  }
  static void Execute(Plan p) { fftw_execute(p); }
  static void Destroy(Plan p) { fftw_destroy_plan(p); }
  static void SetTimeLimit(double seconds) { fftw_set_timelimit(seconds); }
  static std::string ExportWisdom() {
    char* text = fftw_export_wisdom_to_string();
    std::string s = text ? text : "";
    std::free(text);
    return s;
  }
  static bool ImportWisdom(const std::string& s) { return fftw_import_wisdom_from_string(s.c_str()) != 0; }
  static void ForgetWisdom() { fftw_forget_wisdom(); }
};

template <>
struct Fftw<float> {
  using Plan = fftwf_plan;
  using Cx = fftwf_complex;
  static constexpr const char* kName = "float";
  static int AlignmentOf(float* p) { return fftwf_alignment_of(p); }
  static Plan Complex(int n, float* re, float* im, unsigned flags) {
    fftwf_iodim dim{n, 1, 1};
    return fftwf_plan_guru_split_dft(1, &dim, 0, nullptr, re, im, re, im, flags);
  }
  static Plan Forward(int n, float* in, Cx* out, unsigned flags) { return fftwf_plan_dft_r2c_1d(n, in, out, flags); }
  static Plan Inverse(int n, Cx* in, float* out, unsigned flags) { return fftwf_plan_dft_c2r_1d(n, in, out, flags); }
  static Plan Forward2D(int rows, int cols, float* in, Cx* out, unsigned f) {
    return fftwf_plan_dft_r2c_2d(rows, cols, in, out, f);
  }
  static Plan Inverse2D(int rows, int cols, Cx* in, float* out, unsigned f) {
    return fftwf_plan_dft_c2r_2d(rows, cols, in, out, f);
  }
  static void RunComplex(Plan p, float* re, float* im, int n, int sign) {
    RunWithSign(p, re, im, n, sign, [](Plan q, float* r, float* i) { fftwf_execute_split_dft(q, r, i, r, i); });
  }
  static void RunForward(Plan p, float* in, Cx* out) { fftwf_execute_dft_r2c(p, in, out); }
  static void RunInverse(Plan p, Cx* in, float* out) { fftwf_execute_dft_c2r(p, in, out); }
  static void RunForward2D(Plan p, float* in, Cx* out) { fftwf_execute_dft_r2c(p, in, out); }
  static void RunInverse2D(Plan p, Cx* in, float* out) { fftwf_execute_dft_c2r(p, in, out); }
  static void RunComplexRows(Plan p, Cx* data) { fftwf_execute_dft(p, data, data); }
  static Plan RowsForward(int rows, int cols, float* in, Cx* out, unsigned f) {
    return fftwf_plan_many_dft_r2c(1, &cols, rows, in, nullptr, 1, cols, out, nullptr, 1, cols / 2 + 1, f);
  }
  static Plan RowsInverse(int rows, int cols, Cx* in, float* out, unsigned f) {
    return fftwf_plan_many_dft_c2r(1, &cols, rows, in, nullptr, 1, cols / 2 + 1, out, nullptr, 1, cols, f);
  }
  static Plan ComplexRows(int n, int count, Cx* data, int sign, unsigned f) {
    const int distance = fft_engine::ComplexRowDistance(n);
    return fftwf_plan_many_dft(1, &n, count, data, nullptr, 1, distance, data, nullptr, 1, distance,
                               sign < 0 ? FFTW_FORWARD : FFTW_BACKWARD, f);
  }
  static void Execute(Plan p) { fftwf_execute(p); }
  static void Destroy(Plan p) { fftwf_destroy_plan(p); }
  static void SetTimeLimit(double seconds) { fftwf_set_timelimit(seconds); }
  static std::string ExportWisdom() {
    char* text = fftwf_export_wisdom_to_string();
    std::string s = text ? text : "";
    std::free(text);
    return s;
  }
  static bool ImportWisdom(const std::string& s) { return fftwf_import_wisdom_from_string(s.c_str()) != 0; }
  static void ForgetWisdom() { fftwf_forget_wisdom(); }
};

// Where the arrays of a 1-D plan lie in a work block: complex a = re, b =
// im (as the work buffers of fft_engine.h lay them out); real a = the real
// sequence, b the half spectrum's n/2 + 1 complex values interleaved
// (Spectrum(), over the parts b and c of a RealBuffer). FFTW runs a real
// transform into split arrays through a copy of its own (its plans of 2,000
// points took twice the time of those into interleaved values), so the real
// plans take interleaved values and the engine splits them (fftw_plans.cpp).
template <typename T>
struct Layout {
  T* a;
  T* b;
  T* c;
  typename Fftw<T>::Cx* Spectrum() const { return reinterpret_cast<typename Fftw<T>::Cx*>(b); }
};

template <typename T>
Layout<T> LayoutOf(PlanKind kind, int n, T* block) {
  const int p = fft_engine::PartLength(n);
  if (kind == PlanKind::kComplex) return {block, block + p, nullptr};
  const int h = fft_engine::PartLength(n / 2 + 1);
  return {block, block + p, block + p + h};
}

// Arrays of FFTW's own for one problem: a plan is made on them (measuring
// writes into them) and may be run on them. They are one mapping of their
// own, whose pages cost memory only once written: a plan made with stored
// wisdom or estimated never writes them, so planning the transforms of a
// record does not double the record in memory. When the mapping, with
// room for the planner's own tables beside it, cannot be had, the arrays
// are not valid and no plan is made on them (FFTW's planner ends the
// program when its own allocations fail).
template <typename T>
class ProblemArrays {
 public:
  explicit ProblemArrays(const PlanKey& key) : m_key(key) {
    using Cx = typename Fftw<T>::Cx;
    std::size_t longest = static_cast<std::size_t>(std::max(key.n, key.cols));
    if (key.TwoDimensional()) {
      const std::size_t reals = static_cast<std::size_t>(key.n) * static_cast<std::size_t>(key.cols);
      const std::size_t halves = static_cast<std::size_t>(key.n) * static_cast<std::size_t>(key.cols / 2 + 1);
      const bool complexOnly = key.kind == PlanKind::kRowsComplex;
      m_complexCount = complexOnly ? reals : halves;
      if (key.kind == PlanKind::kRowsComplex)
        m_complexCount = static_cast<std::size_t>(fft_engine::ComplexRowDistance(key.n)) * key.cols;
      if (!complexOnly) m_realCount = reals;
    } else {
      m_realCount = static_cast<std::size_t>(fft_engine::PartLength(key.n)) * 3 + 64;
    }
    const std::size_t complexBytes = PageRounded(m_complexCount * sizeof(Cx));
    const std::size_t realBytes = PageRounded(m_realCount * sizeof(T));
    const std::size_t room = kPlannerRoom + 4 * longest * sizeof(Cx);
    void* block = ::mmap(nullptr, complexBytes + realBytes + room, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return;
    auto* bytes = static_cast<unsigned char*>(block);
    ::munmap(bytes + complexBytes + realBytes, room);
    m_block = block;
    m_blockBytes = complexBytes + realBytes;
    if (m_complexCount) m_complex = reinterpret_cast<Cx*>(bytes);
    if (m_realCount) m_real = reinterpret_cast<T*>(bytes + complexBytes);
  }
  ~ProblemArrays() {
    if (m_block) ::munmap(m_block, m_blockBytes);
  }
  ProblemArrays(const ProblemArrays&) = delete;
  ProblemArrays& operator=(const ProblemArrays&) = delete;
  bool Valid() const { return m_block != nullptr; }
  const PlanKey& Key() const { return m_key; }

  // The plan of the problem on these arrays with the planner flags (the
  // caller holds PlannerMutex); nullptr when FFTW_WISDOM_ONLY finds no
  // wisdom for it.
  typename Fftw<T>::Plan MakePlan(unsigned flags) {
    const PlanKey& k = m_key;
    if (!Valid()) return nullptr;
    if (k.unaligned) flags |= FFTW_UNALIGNED;
    switch (k.kind) {
      case PlanKind::kComplex: {
        const Layout<T> l = LayoutOf<T>(k.kind, k.n, m_real);
        return Fftw<T>::Complex(k.n, l.a, l.b, flags);
      }
      case PlanKind::kRealForward: {
        const Layout<T> l = LayoutOf<T>(k.kind, k.n, m_real);
        return Fftw<T>::Forward(k.n, l.a, l.Spectrum(), flags);
      }
      case PlanKind::kRealInverse: {
        const Layout<T> l = LayoutOf<T>(k.kind, k.n, m_real);
        return Fftw<T>::Inverse(k.n, l.Spectrum(), l.a, flags | FFTW_DESTROY_INPUT);
      }
      case PlanKind::kReal2DForward: return Fftw<T>::Forward2D(k.n, k.cols, m_real, m_complex, flags);
      case PlanKind::kReal2DInverse: return Fftw<T>::Inverse2D(k.n, k.cols, m_complex, m_real, flags);
      case PlanKind::kRowsRealForward: return Fftw<T>::RowsForward(k.n, k.cols, m_real, m_complex, flags);
      case PlanKind::kRowsRealInverse:
        return Fftw<T>::RowsInverse(k.n, k.cols, m_complex, m_real, flags | FFTW_DESTROY_INPUT);
      case PlanKind::kRowsComplex: return Fftw<T>::ComplexRows(k.n, k.cols, m_complex, k.sign, flags);
    }
    return nullptr;
  }

  // Puts the same small values into every array, so that plans run on them
  // take the same time whatever ran before (an inverse real transform
  // overwrites its input).
  void Fill() {
    if (m_real)
      for (std::size_t i = 0; i < m_realCount; ++i) m_real[i] = static_cast<T>(static_cast<int>(i % 17) - 8) / 8;
    if (m_complex)
      for (std::size_t i = 0; i < m_complexCount; ++i) {
        m_complex[i][0] = static_cast<T>(static_cast<int>(i % 13) - 6) / 8;
        m_complex[i][1] = static_cast<T>(static_cast<int>(i % 7) - 3) / 8;
      }
  }

 private:
  // Room the planner's tables (twiddle factors, its plans) may take beside
  // the arrays, on top of four complex values per point of the longer side.
  static constexpr std::size_t kPlannerRoom = std::size_t(16) << 20;
  static std::size_t PageRounded(std::size_t bytes) {
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
  }

  PlanKey m_key;
  void* m_block = nullptr;
  std::size_t m_blockBytes = 0;
  T* m_real = nullptr;
  typename Fftw<T>::Cx* m_complex = nullptr;
  std::size_t m_realCount = 0;
  std::size_t m_complexCount = 0;
};

}  // namespace fftw_traits
