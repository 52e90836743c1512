#include "processing/spectral/fft_engine.h"

#include <fftw3.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <type_traits>
#include <vector>

#include "core/parallel/parallel_for.h"
#include "processing/spectral/chirp_z.h"
#include "processing/spectral/direct_real.h"
#include "processing/spectral/fft_wisdom.h"
#include "processing/spectral/fftw_traits.h"
#include "processing/spectral/mixed_radix.h"
#include "processing/spectral/real_through_complex.h"
#include "processing/spectral/transform_routes.h"

namespace fft_engine_detail {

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
    // The calling thread's last plan: a loop transforms one size line after
    // line, and finds it without the lock and the search. A plan adopted
    // since (a new generation) is looked up again.
    struct CLast {
      PlanKey key{};
      Plan plan = nullptr;
      int generation = -1;
    };
    thread_local CLast last;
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
void Complex(T* re, T* im, int n, int sign) {
  if (n < 1 || !re || !im) return;
  switch (transform_routes::ComplexWay(n)) {
    case transform_routes::Way::kChirpZ:
      chirp_z::Of<T>(n).RunSplit(re, im, sign);
      return;
    case transform_routes::Way::kMixedRadix:
      mixed_radix::Of<T>(n).RunSplit(re, im, sign);
      return;
    case transform_routes::Way::kFftw:
    case transform_routes::Way::kHalfLength:
    case transform_routes::Way::kDirect:  // (real rows only)
      break;
  }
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
  if (transform_routes::RealThroughComplex(n, false, std::is_same_v<T, double>)) {
    real_through_complex::Forward(in, re, im, n);
    return;
  }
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
  if (transform_routes::RealThroughComplex(n, false, std::is_same_v<T, double>)) {
    real_through_complex::Inverse(re, im, out, n);
    return;
  }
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
  auto plan = Cache<T>().Get(PlanKind::kReal2DForward, rows, -1, unaligned, cols);
  // r2c plans never write their input.
  Fftw<T>::RunForward2D(plan, const_cast<T*>(in), reinterpret_cast<Cx*>(out));
}

template <typename T>
void Inverse2D(std::complex<T>* in, T* out, int rows, int cols) {
  using Cx = typename Fftw<T>::Cx;
  if (rows < 1 || cols < 1 || !in || !out) return;
  const bool unaligned = !Aligned2D<T>(in, out);
  auto plan = Cache<T>().Get(PlanKind::kReal2DInverse, rows, 1, unaligned, cols);
  Fftw<T>::RunInverse2D(plan, reinterpret_cast<Cx*>(in), out);
}

template <typename T>
void RowsForward(const T* in, std::complex<T>* out, int rows, int n) {
  using Cx = typename Fftw<T>::Cx;
  if (rows < 1 || n < 1 || !in || !out) return;
  if (transform_routes::RealThroughComplex(n, rows > 1)) {
    real_through_complex::RowsForward(in, out, rows, n);
    return;
  }
  auto plan = Cache<T>().Get(PlanKind::kRowsRealForward, rows, -1, !Aligned2D<T>(in, out), n);
  Fftw<T>::RunForward2D(plan, const_cast<T*>(in), reinterpret_cast<Cx*>(out));  // never written
}

template <typename T>
void RowsInverse(std::complex<T>* in, T* out, int rows, int n) {
  using Cx = typename Fftw<T>::Cx;
  if (rows < 1 || n < 1 || !in || !out) return;
  if (transform_routes::RealThroughComplex(n, rows > 1)) {
    real_through_complex::RowsInverse(in, out, rows, n);
    return;
  }
  auto plan = Cache<T>().Get(PlanKind::kRowsRealInverse, rows, 1, !Aligned2D<T>(in, out), n);
  Fftw<T>::RunInverse2D(plan, reinterpret_cast<Cx*>(in), out);
}

template <typename T>
void Rows(std::complex<T>* data, int count, int n, int sign) {
  using Cx = typename Fftw<T>::Cx;
  if (count < 1 || n < 1 || !data) return;
  const std::size_t distance = static_cast<std::size_t>(fft_engine::ComplexRowDistance(n));
  switch (transform_routes::ComplexWay(n)) {
    case transform_routes::Way::kChirpZ:
      chirp_z::Of<T>(n).Run(data, distance, count, sign);
      return;
    case transform_routes::Way::kMixedRadix:
      mixed_radix::Of<T>(n).Run(data, distance, count, sign);
      return;
    case transform_routes::Way::kFftw:
    case transform_routes::Way::kHalfLength:
    case transform_routes::Way::kDirect:  // (real rows only)
      break;
  }
  auto plan = Cache<T>().Get(PlanKind::kRowsComplex, n, sign < 0 ? -1 : 1, !Aligned2D<T>(data, data), count);
  Fftw<T>::RunComplexRows(plan, reinterpret_cast<Cx*>(data));
}

// The plans of `count` complex sequences of n values both ways, made ahead,
// or the chirp-z or mixed-radix transform of n made with its plans.
template <typename T>
void ComplexRowsAhead(int count, int n) {
  switch (transform_routes::ComplexWay(n)) {
    case transform_routes::Way::kChirpZ:
      chirp_z::Of<T>(n);
      return;
    case transform_routes::Way::kMixedRadix:
      mixed_radix::Of<T>(n);
      return;
    case transform_routes::Way::kFftw:
    case transform_routes::Way::kHalfLength:
    case transform_routes::Way::kDirect:  // (real rows only)
      break;
  }
  for (int sign : {-1, 1}) Cache<T>().Ahead({PlanKind::kRowsComplex, n, sign, false, count});
}

// The complex transform of n points ComplexSplit runs (the plan of split
// arrays laid out as ComplexBuffer's, or the chirp-z or mixed-radix
// transform), made ahead.
template <typename T>
void ComplexAhead(int n) {
  switch (transform_routes::ComplexWay(n)) {
    case transform_routes::Way::kChirpZ:
      chirp_z::Of<T>(n);
      return;
    case transform_routes::Way::kMixedRadix:
      mixed_radix::Of<T>(n);
      return;
    case transform_routes::Way::kFftw:
    case transform_routes::Way::kHalfLength:
    case transform_routes::Way::kDirect:  // (real rows only)
      Cache<T>().Ahead({PlanKind::kComplex, n, -1, false});
      return;
  }
}

}  // namespace fft_engine_detail

namespace fft_engine {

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

void ComplexSplit(double* re, double* im, int n, int sign) { fft_engine_detail::Complex(re, im, n, sign); }
void ComplexSplit(float* re, float* im, int n, int sign) { fft_engine_detail::Complex(re, im, n, sign); }
void RealForward(const double* in, double* re, double* im, int n) { fft_engine_detail::Forward(in, re, im, n); }
void RealForward(const float* in, float* re, float* im, int n) { fft_engine_detail::Forward(in, re, im, n); }
void RealInverse(double* re, double* im, double* out, int n) { fft_engine_detail::Inverse(re, im, out, n); }
void RealInverse(float* re, float* im, float* out, int n) { fft_engine_detail::Inverse(re, im, out, n); }

void Real2DForward(const double* in, std::complex<double>* out, int rows, int cols) {
  fft_engine_detail::Forward2D(in, out, rows, cols);
}
void Real2DInverse(std::complex<double>* in, double* out, int rows, int cols) {
  fft_engine_detail::Inverse2D(in, out, rows, cols);
}

void RealRowsForward(const float* in, std::complex<float>* out, int rows, int n) {
  fft_engine_detail::RowsForward(in, out, rows, n);
}
void RealRowsInverse(std::complex<float>* in, float* out, int rows, int n) {
  fft_engine_detail::RowsInverse(in, out, rows, n);
}
void ComplexRows(std::complex<float>* data, int count, int n, int sign) {
  fft_engine_detail::Rows(data, count, n, sign);
}
void ComplexRows(std::complex<double>* data, int count, int n, int sign) {
  fft_engine_detail::Rows(data, count, n, sign);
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
    using namespace fft_engine_detail;
    for (int n = kFirstPlannedLength; n <= kLastPlannedLength; n *= 2) {
      const int values = PartLength(n) * 3 + 64;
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
        Fftw<float>::RunForward(plan, l.a, l.b, l.c);
      if (auto plan = Cache<float>().Ahead({PlanKind::kRealInverse, n, 1, false}))
        Fftw<float>::RunInverse(plan, l.b, l.c, l.a);
    }
    if (done) done();
  });
}

void PlanRowsAhead(int rows, int n, int count, int length) {
  if (rows < 1 || n < 1 || count < 1 || length < 1) return;
  fft_wisdom::RunInBackground([rows, n, count, length] {
    using namespace fft_engine_detail;
    // The keys RowsForward, RowsInverse and Rows ask for, or the complex
    // transforms or the chirp-z transforms they run on.
    if (transform_routes::RealThroughComplex(n, rows > 1)) {
      // Pairs of rows.
      using transform_routes::Way;
      const bool eachAlone = transform_routes::RowsEachAlone(n);
      const Way paired = transform_routes::PairedWay(n);
      if (rows > 1 && !eachAlone && paired == Way::kMixedRadix) mixed_radix::Of<float>(n);
      else if (rows > 1 && !eachAlone) chirp_z::Of<float>(n);
      // Rows each alone, or a row left without a partner.
      const bool anyAlone = eachAlone || rows % 2 == 1;
      const Way alone = transform_routes::RealAloneWay(n);
      if (anyAlone && alone == Way::kMixedRadix) ComplexAhead<float>(mixed_radix::RealOf<float>(n).RowLength());
      else if (anyAlone && alone == Way::kHalfLength) ComplexAhead<float>(n / 2);
      else if (anyAlone && alone == Way::kDirect) direct_real::Of<float>(n);
      else if (anyAlone) chirp_z::HalfOf<float>(n);
    } else {
      Cache<float>().Ahead({PlanKind::kRowsRealForward, rows, -1, false, n});
      Cache<float>().Ahead({PlanKind::kRowsRealInverse, rows, 1, false, n});
    }
    ComplexRowsAhead<float>(count, length);
  });
}

void ReadyLoopThreadsAhead(std::function<void()> ready) {
  if (!ready) return;
  fft_wisdom::RunInBackground([ready = std::move(ready)] {
    try {
      OnEachPoolThread([&ready] {
        fft_engine_detail::t_readyingAhead = true;
        struct CEnd {
          ~CEnd() { fft_engine_detail::t_readyingAhead = false; }
        } end;
        ready();
      });
    } catch (const std::bad_alloc&) {
      // Memory cannot be had now: the command readies what it needs itself.
    }
  });
}

int PlanCount() { return fft_engine_detail::PlansMade().load(); }
int PlansFromWisdomCount() { return fft_engine_detail::PlansFromWisdom().load(); }
int PlansAdoptedCount() { return fft_engine_detail::PlansAdopted().load(); }

}  // namespace fft_engine
