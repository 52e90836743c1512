#include "processing/fft/fftw_plans.h"

#include <fftw3.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <new>
#include <type_traits>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "processing/fft/fft_wisdom.h"

namespace fftw_plans_detail {

using fftw_traits::Fftw;
using fftw_traits::Layout;
using fftw_traits::LayoutOf;
using fftw_traits::PlanKey;
using fftw_traits::PlanKind;
using fftw_traits::PlannerMutex;

std::atomic<int>& PlansMade() {
  static std::atomic<int> count{0};
  return count;
}

std::atomic<int>& PlansFromWisdom() {
  static std::atomic<int> count{0};
  return count;
}

std::atomic<int>& PlansAdopted() {
  static std::atomic<int> count{0};
  return count;
}

// The kept plans of one precision. Plans live until the program ends. A
// problem with kept wisdom of its own gets its measured plan; any other an
// estimated one at once (a measurement would be a wait of tenths of a
// second), and is measured later off this thread (fft_wisdom.h): a measured
// plan that was kept then takes the estimated one's place for the rest of
// the run.
// Set on a loop thread while it readies itself ahead of a command
// (ReadyLoopThreadsAhead): its transforms are no command's use of their
// plans, which stay as made ahead (not measured on that account).
thread_local bool t_readyingAhead = false;

template <typename T>
class PlanCache {
 public:
  using Plan = typename Fftw<T>::Plan;

  Plan Get(PlanKind kind, int n, int sign, bool unaligned, int cols = 0) {
    if (t_readyingAhead) {
      Plan plan = Make({kind, n, sign, unaligned, cols}, true);
      if (!plan) throw std::bad_alloc();
      return plan;
    }
    fft_wisdom::NoteTransform();
    // The calling thread's last plan of each kind: a loop transforms one
    // size line after line (a row forward and back), and finds it without
    // the lock and the search. A plan adopted since (a new generation) is
    // looked up again.
    struct CLast {
      PlanKey key{};
      Plan plan = nullptr;
      int generation = -1;
    };
    thread_local CLast lastOfKind[static_cast<int>(PlanKind::kRowsComplex) + 1];
    CLast& last = lastOfKind[static_cast<int>(kind)];
    const int generation = m_generation.load(std::memory_order_acquire);
    if (last.plan && last.generation == generation && last.key.kind == kind && last.key.n == n &&
        last.key.sign == sign && last.key.unaligned == unaligned && last.key.cols == cols)
      return last.plan;
    const PlanKey key{kind, n, sign, unaligned, cols};
    Plan plan = Make(key, false);
    last = CLast{key, plan, generation};
    return plan;
  }

  // The plan of a problem a command is likely to ask for, made before it
  // does. An estimated plan made so is measured only once a command uses
  // it, so problems nobody transforms are never measured.
  Plan Ahead(const PlanKey& key) { return Make(key, true); }

 private:
  struct CEntry {
    Plan plan = nullptr;
    bool measureWhenUsed = false;  // estimated ahead of use, not yet measured
  };

  // A plan made ahead that memory cannot be had for is not made (nullptr):
  // the command that asks for it later makes it then. A plan a transform
  // asks for now that memory cannot be had for is a std::bad_alloc, as an
  // allocation of the command's would be.
  Plan Make(const PlanKey& key, bool ahead) {
    if (Plan plan = Find(key, ahead)) return plan;
    // Making a plan waits for FFTW's planner, which a measurement off this
    // thread may hold; finding a made one never does.
    std::lock_guard<std::mutex> planner(PlannerMutex());
    if (Plan plan = Find(key, ahead)) return plan;
    fft_wisdom::LoadStoredWisdom<T>();
    fftw_traits::ProblemArrays<T> arrays(key);
    if (!arrays.Valid()) {
      if (ahead) return nullptr;
      throw std::bad_alloc();
    }
    CEntry entry;
    entry.plan = fft_wisdom::PlanFromKeptWisdom(arrays);
    if (entry.plan) {
      ++PlansFromWisdom();
    } else {
      entry.plan = arrays.MakePlan(FFTW_ESTIMATE);
      if (entry.plan && ahead) entry.measureWhenUsed = true;
      else if (entry.plan) MeasureLater(key);
    }
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_plans.emplace(key, entry);
    }
    ++PlansMade();
    return entry.plan;
  }

  Plan Find(const PlanKey& key, bool ahead) {
    bool measure = false;
    Plan plan = nullptr;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      auto it = m_plans.find(key);
      if (it == m_plans.end()) return nullptr;
      plan = it->second.plan;
      if (!ahead && it->second.measureWhenUsed) {
        it->second.measureWhenUsed = false;
        measure = true;
      }
    }
    if (measure) MeasureLater(key);
    return plan;
  }

  void MeasureLater(const PlanKey& key) {
    fft_wisdom::MeasureLater(std::is_same_v<T, float>, key, [this, key] { Adopt(key); });
  }

  // The plan the problem's kept wisdom gives it now takes its place; the
  // plan it replaces stays valid (another thread may be running it).
  void Adopt(const PlanKey& key) {
    Plan plan = nullptr;
    {
      std::lock_guard<std::mutex> planner(PlannerMutex());
      fftw_traits::ProblemArrays<T> arrays(key);
      plan = fft_wisdom::PlanFromKeptWisdom(arrays);
    }
    if (!plan) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_plans.find(key);
    if (it == m_plans.end()) {
      m_plans.emplace(key, CEntry{plan, false});
      return;
    }
    m_replaced.push_back(it->second.plan);
    it->second.plan = plan;
    it->second.measureWhenUsed = false;
    m_generation.fetch_add(1, std::memory_order_release);
    ++PlansAdopted();
  }

  std::atomic<int> m_generation{0};  // plans adopted so far
  std::mutex m_mutex;  // guards m_plans and m_replaced
  std::map<PlanKey, CEntry> m_plans;
  std::vector<Plan> m_replaced;  // estimated plans measured ones replaced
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
bool AlignedAsPlans(const T* p) {
  return Fftw<T>::AlignmentOf(const_cast<T*>(p)) == 0;
}

template <typename T>
bool Aligned2D(const void* a, const void* b) {
  return Fftw<T>::AlignmentOf(static_cast<T*>(const_cast<void*>(a))) == 0 &&
         Fftw<T>::AlignmentOf(static_cast<T*>(const_cast<void*>(b))) == 0;
}

// count complex values interleaved (re, im, re, ...) into split arrays;
// the float ones four at a time in SSE2 registers.
template <typename T>
void Split(const T* values, T* re, T* im, int count) {
  int k = 0;
#if defined(__SSE2__)
  if constexpr (std::is_same_v<T, float>)
    for (; k + 4 <= count; k += 4) {
      const __m128 a = _mm_loadu_ps(values + 2 * k), b = _mm_loadu_ps(values + 2 * k + 4);
      _mm_storeu_ps(re + k, _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
      _mm_storeu_ps(im + k, _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
    }
#endif
  for (; k < count; ++k) {
    re[k] = values[2 * k];
    im[k] = values[2 * k + 1];
  }
}

// The reverse: split arrays into count interleaved complex values.
template <typename T>
void Interleave(const T* re, const T* im, T* values, int count) {
  int k = 0;
#if defined(__SSE2__)
  if constexpr (std::is_same_v<T, float>)
    for (; k + 4 <= count; k += 4) {
      const __m128 r = _mm_loadu_ps(re + k), i = _mm_loadu_ps(im + k);
      _mm_storeu_ps(values + 2 * k, _mm_unpacklo_ps(r, i));
      _mm_storeu_ps(values + 2 * k + 4, _mm_unpackhi_ps(r, i));
    }
#endif
  for (; k < count; ++k) {
    values[2 * k] = re[k];
    values[2 * k + 1] = im[k];
  }
}

}  // namespace fftw_plans_detail

namespace fftw_plans {

using namespace fftw_plans_detail;

template <typename T>
void Complex(T* re, T* im, int n, int sign) {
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

// The real plans run on a real row and the half spectrum's values
// interleaved in the calling thread's block (fftw_traits::Layout), which
// the engine's split arrays are copied out of and into.
template <typename T>
void RealForward(const T* in, T* re, T* im, int n) {
  auto plan = Cache<T>().Get(PlanKind::kRealForward, n, -1, false);
  const Layout<T> l = LayoutOf<T>(PlanKind::kRealForward, n, ThreadBlock<T>(n));
  T* row = const_cast<T*>(in);  // r2c plans never write their input
  if (!AlignedAsPlans(in)) {
    std::copy(in, in + n, l.a);
    row = l.a;
  }
  Fftw<T>::RunForward(plan, row, l.Spectrum());
  Split(l.b, re, im, n / 2 + 1);
}

template <typename T>
void RealInverse(T* re, T* im, T* out, int n) {
  auto plan = Cache<T>().Get(PlanKind::kRealInverse, n, 1, false);
  const Layout<T> l = LayoutOf<T>(PlanKind::kRealInverse, n, ThreadBlock<T>(n));
  Interleave(re, im, l.b, n / 2 + 1);
  if (AlignedAsPlans(out)) {
    Fftw<T>::RunInverse(plan, l.Spectrum(), out);
    return;
  }
  Fftw<T>::RunInverse(plan, l.Spectrum(), l.a);
  std::copy(l.a, l.a + n, out);
}

template <typename T>
void RealRowsForward(const T* in, std::complex<T>* out, int rows, int n) {
  using Cx = typename Fftw<T>::Cx;
  auto plan = Cache<T>().Get(PlanKind::kRowsRealForward, rows, -1, !Aligned2D<T>(in, out), n);
  Fftw<T>::RunForward2D(plan, const_cast<T*>(in), reinterpret_cast<Cx*>(out));  // never written
}

template <typename T>
void RealRowsInverse(std::complex<T>* in, T* out, int rows, int n) {
  using Cx = typename Fftw<T>::Cx;
  auto plan = Cache<T>().Get(PlanKind::kRowsRealInverse, rows, 1, !Aligned2D<T>(in, out), n);
  Fftw<T>::RunInverse2D(plan, reinterpret_cast<Cx*>(in), out);
}

template <typename T>
void ComplexRows(std::complex<T>* data, int count, int n, int sign) {
  using Cx = typename Fftw<T>::Cx;
  auto plan = Cache<T>().Get(PlanKind::kRowsComplex, n, sign < 0 ? -1 : 1, !Aligned2D<T>(data, data), count);
  Fftw<T>::RunComplexRows(plan, reinterpret_cast<Cx*>(data));
}

void Real2DForward(const double* in, std::complex<double>* out, int rows, int cols) {
  using Cx = Fftw<double>::Cx;
  auto plan = Cache<double>().Get(PlanKind::kReal2DForward, rows, -1, !Aligned2D<double>(in, out), cols);
  Fftw<double>::RunForward2D(plan, const_cast<double*>(in), reinterpret_cast<Cx*>(out));  // never written
}

void Real2DInverse(std::complex<double>* in, double* out, int rows, int cols) {
  using Cx = Fftw<double>::Cx;
  auto plan = Cache<double>().Get(PlanKind::kReal2DInverse, rows, 1, !Aligned2D<double>(in, out), cols);
  Fftw<double>::RunInverse2D(plan, reinterpret_cast<Cx*>(in), out);
}

template <typename T>
bool Ahead(const PlanKey& key) {
  return Cache<T>().Ahead(key) != nullptr;
}

void PrepareUsualLengths() {
  for (int n = fft_engine::kFirstPlannedLength; n <= fft_engine::kLastPlannedLength; n *= 2) {
    const int values = fft_engine::PartLength(n) * 3 + 64;
    if (auto plan = Cache<double>().Ahead({PlanKind::kComplex, n, -1, false})) {
      double* block = ThreadBlock<double>(n);
      std::fill(block, block + values, 0.0);
      const Layout<double> l = LayoutOf<double>(PlanKind::kComplex, n, block);
      Fftw<double>::RunComplex(plan, l.a, l.b, n, -1);
    }
    float* block = ThreadBlock<float>(n);
    std::fill(block, block + values, 0.0f);
    const Layout<float> l = LayoutOf<float>(PlanKind::kRealForward, n, block);
    if (auto plan = Cache<float>().Ahead({PlanKind::kRealForward, n, -1, false}))
      Fftw<float>::RunForward(plan, l.a, l.Spectrum());
    if (auto plan = Cache<float>().Ahead({PlanKind::kRealInverse, n, 1, false}))
      Fftw<float>::RunInverse(plan, l.Spectrum(), l.a);
  }
}

CReadyingAhead::CReadyingAhead() { t_readyingAhead = true; }
CReadyingAhead::~CReadyingAhead() { t_readyingAhead = false; }

#define FFTW_PLANS_INSTANCES(T)                                                   \
  template void Complex<T>(T*, T*, int, int);                                     \
  template void RealForward<T>(const T*, T*, T*, int);                            \
  template void RealInverse<T>(T*, T*, T*, int);                                  \
  template void RealRowsForward<T>(const T*, std::complex<T>*, int, int);         \
  template void RealRowsInverse<T>(std::complex<T>*, T*, int, int);               \
  template void ComplexRows<T>(std::complex<T>*, int, int, int);                  \
  template bool Ahead<T>(const PlanKey&);
FFTW_PLANS_INSTANCES(float)
FFTW_PLANS_INSTANCES(double)
#undef FFTW_PLANS_INSTANCES

}  // namespace fftw_plans

namespace fft_engine {

int PlanCount() { return fftw_plans_detail::PlansMade().load(); }
int PlansFromWisdomCount() { return fftw_plans_detail::PlansFromWisdom().load(); }
int PlansAdoptedCount() { return fftw_plans_detail::PlansAdopted().load(); }

}  // namespace fft_engine
