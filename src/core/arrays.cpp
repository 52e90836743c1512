// Offset-indexed float and double matrices and 3-D arrays.
#include "core/arrays.h"

#include "core/parallel/parallel_for.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstddef>
#include <cstdlib>
#include <algorithm>
#include <atomic>
#include <exception>
#include <new>
#include <limits>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void ExitOutOfMemory(const char* what) {
  std::fprintf(stderr, "Marlock: out of memory (%s); the program ends.\n", what);
  std::fflush(stderr);
  // The process ends here, from whichever thread ran out: the destructors
  // of the program's objects are not run, since they stop and join the
  // threads of loops and background work, this one perhaps among them (a
  // thread that joins itself aborts the program).
  std::_Exit(kOutOfMemoryExitCode);
}

namespace {

std::terminate_handler g_terminateBefore = nullptr;

[[noreturn]] void EndProgram() {
  if (const std::exception_ptr uncaught = std::current_exception()) {
    try {
      std::rethrow_exception(uncaught);
    } catch (const std::bad_alloc&) {
      ExitOutOfMemory("memory a command asked for");
    } catch (...) {
    }
  }
  if (g_terminateBefore) g_terminateBefore();
  std::abort();
}

}  // namespace

void EndUncaughtOutOfMemoryCleanly() {
  const std::terminate_handler before = std::set_terminate(EndProgram);
  if (before != EndProgram) g_terminateBefore = before;
}

namespace {

// Number of elements in [lo, hi], or 0 for an empty range.
std::int64_t Extent(int lo, int hi) { return hi < lo ? 0 : std::int64_t(hi) - std::int64_t(lo) + 1; }

// Bytes for `count` elements of `size` bytes; ends the program when no block
// of that size can exist (more than PTRDIFF_MAX bytes).
std::size_t Bytes(std::int64_t count, std::size_t size, const char* what) {
  constexpr auto kMaxBlock = static_cast<std::uint64_t>(std::numeric_limits<std::ptrdiff_t>::max());
  if (count < 0 || static_cast<std::uint64_t>(count) > kMaxBlock / size) ExitOutOfMemory(what);
  return static_cast<std::size_t>(count) * size;
}

void* MustMalloc(std::size_t bytes, const char* what) {
  void* p = std::malloc(bytes ? bytes : 1);
  if (!p) ExitOutOfMemory(what);
  return p;
}

// The data blocks of matrices. A large block is a mapping of its own: its
// pages are zero until written and not in memory until then, and they go
// back to the system when the block is freed (a heap block could come back
// from earlier use and would have to be cleared page by page). A small
// block comes from the heap. Either way a header in front of the data
// tells how the block was made.
// A mapped block's data begin on a 2 MB boundary, so that whole rows can
// lie in large pages (see PrepareRowsForFilling); the mapping is that
// much larger, which costs address space only.
constexpr std::size_t kBlockHeader = 64;
constexpr std::size_t kMappedBlockBytes = std::size_t(1) << 20;
constexpr std::size_t kLargePageBytes = std::size_t(2) << 20;
constexpr std::uint64_t kMappedBlock = 0x4d41505045444d58ull;  // "MAPPEDMX"
constexpr std::uint64_t kHeapBlock = 0x48454150424c4f43ull;    // "HEAPBLOC"

void* NewZeroBlock(std::size_t bytes) {
  if (bytes > std::numeric_limits<std::size_t>::max() - kBlockHeader - kLargePageBytes) return nullptr;
  if (bytes + kBlockHeader >= kMappedBlockBytes) {
    const std::size_t total = bytes + kBlockHeader + kLargePageBytes;
    void* p = ::mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t data = (start + kBlockHeader + kLargePageBytes - 1) & ~std::uintptr_t(kLargePageBytes - 1);
    auto* head = reinterpret_cast<std::uint64_t*>(data - kBlockHeader);
    head[0] = kMappedBlock;
    head[1] = total;
    head[2] = start;
    return reinterpret_cast<void*>(data);
  }
  auto* head = static_cast<std::uint64_t*>(std::calloc(bytes + kBlockHeader, 1));
  if (!head) return nullptr;
  head[0] = kHeapBlock;
  return reinterpret_cast<unsigned char*>(head) + kBlockHeader;
}

void FreeZeroBlock(void* data) {
  if (!data) return;
  auto* head = reinterpret_cast<std::uint64_t*>(static_cast<unsigned char*>(data) - kBlockHeader);
  if (head[0] == kMappedBlock)
    ::munmap(reinterpret_cast<void*>(static_cast<std::uintptr_t>(head[2])), static_cast<std::size_t>(head[1]));
  else
    std::free(head);
}

// With `orNull`, a failed allocation gives nullptr instead of ending the
// program.
template <typename T>
T** AllocMatrix(int r0, int r1, int c0, int c1, const char* what, bool orNull = false) {
  const std::int64_t rows = Extent(r0, r1);
  const std::int64_t cols = Extent(c0, c1);
  if (rows == 0 || cols == 0) return nullptr;
  constexpr auto kMaxBlock = static_cast<std::uint64_t>(std::numeric_limits<std::ptrdiff_t>::max());
  if (orNull && static_cast<std::uint64_t>(rows) > kMaxBlock / sizeof(T) / static_cast<std::uint64_t>(cols))
    return nullptr;
  // Sizes are checked before anything is allocated.
  const std::size_t dataBytes = Bytes(rows * cols, sizeof(T), what);
  const std::size_t rowBytes = Bytes(rows, sizeof(T*), what);
  T** rowPtrs;
  T* data;
  rowPtrs = static_cast<T**>(orNull ? std::malloc(rowBytes) : MustMalloc(rowBytes, what));
  data = rowPtrs ? static_cast<T*>(NewZeroBlock(dataBytes)) : nullptr;
  if (!data) {
    std::free(rowPtrs);
    if (orNull) return nullptr;
    ExitOutOfMemory(what);
  }
  // Index arithmetic on integers so that row pointers may point before the
  // block when c0 > 0 without forming out-of-range pointers from the block.
  const std::intptr_t base = reinterpret_cast<std::intptr_t>(data);
  for (std::int64_t i = 0; i < rows; ++i)
    rowPtrs[i] = reinterpret_cast<T*>(base + static_cast<std::intptr_t>((i * cols - c0) * std::int64_t(sizeof(T))));
  return reinterpret_cast<T**>(reinterpret_cast<std::intptr_t>(rowPtrs) -
                               static_cast<std::intptr_t>(std::int64_t(r0) * std::int64_t(sizeof(T*))));
}

template <typename T>
void FreeMatrix(T** m, int r0, int c0) {
  if (!m) return;
  T** rowPtrs = reinterpret_cast<T**>(reinterpret_cast<std::intptr_t>(m) +
                                      static_cast<std::intptr_t>(std::int64_t(r0) * std::int64_t(sizeof(T*))));
  T* data = reinterpret_cast<T*>(reinterpret_cast<std::intptr_t>(rowPtrs[0]) +
                                 static_cast<std::intptr_t>(std::int64_t(c0) * std::int64_t(sizeof(T))));
  FreeZeroBlock(data);
  std::free(rowPtrs);
}

template <typename T>
T*** Alloc3D(int r0, int r1, int c0, int c1, int d0, int d1, const char* what) {
  const std::int64_t rows = Extent(r0, r1);
  const std::int64_t cols = Extent(c0, c1);
  const std::int64_t depth = Extent(d0, d1);
  if (rows == 0 || cols == 0 || depth == 0) return nullptr;
  if (rows * cols > std::numeric_limits<std::int64_t>::max() / depth) ExitOutOfMemory(what);
  const std::size_t dataBytes = Bytes(rows * cols * depth, sizeof(T), what);
  const std::size_t colBytes = Bytes(rows * cols, sizeof(T*), what);
  const std::size_t rowBytes = Bytes(rows, sizeof(T**), what);
  auto*** rowPtrs = static_cast<T***>(MustMalloc(rowBytes, what));
  auto** colPtrs = static_cast<T**>(MustMalloc(colBytes, what));
  auto* data = static_cast<T*>(MustMalloc(dataBytes, what));
  const std::intptr_t colBase = reinterpret_cast<std::intptr_t>(colPtrs);
  const std::intptr_t dataBase = reinterpret_cast<std::intptr_t>(data);
  for (std::int64_t i = 0; i < rows; ++i) {
    rowPtrs[i] = reinterpret_cast<T**>(colBase + static_cast<std::intptr_t>((i * cols - c0) * std::int64_t(sizeof(T*))));
    for (std::int64_t j = 0; j < cols; ++j)
      colPtrs[i * cols + j] =
          reinterpret_cast<T*>(dataBase + static_cast<std::intptr_t>(((i * cols + j) * depth - d0) * std::int64_t(sizeof(T))));
  }
  return reinterpret_cast<T***>(reinterpret_cast<std::intptr_t>(rowPtrs) -
                                static_cast<std::intptr_t>(std::int64_t(r0) * std::int64_t(sizeof(T**))));
}

template <typename T>
void Free3D(T*** t, int r0, int c0, int d0) {
  if (!t) return;
  T*** rowPtrs = reinterpret_cast<T***>(reinterpret_cast<std::intptr_t>(t) +
                                        static_cast<std::intptr_t>(std::int64_t(r0) * std::int64_t(sizeof(T**))));
  T** colPtrs = reinterpret_cast<T**>(reinterpret_cast<std::intptr_t>(rowPtrs[0]) +
                                      static_cast<std::intptr_t>(std::int64_t(c0) * std::int64_t(sizeof(T*))));
  T* data = reinterpret_cast<T*>(reinterpret_cast<std::intptr_t>(colPtrs[0]) +
                                 static_cast<std::intptr_t>(std::int64_t(d0) * std::int64_t(sizeof(T))));
  std::free(data);
  std::free(colPtrs);
  std::free(rowPtrs);
}

}  // namespace

float** AllocFloatMatrix(int r0, int r1, int c0, int c1) { return AllocMatrix<float>(r0, r1, c0, c1, "float matrix"); }
float** TryAllocFloatMatrix(int r0, int r1, int c0, int c1) {
  return AllocMatrix<float>(r0, r1, c0, c1, "float matrix", true);
}
void FreeFloatMatrix(float** m, int r0, int, int c0, int) { FreeMatrix(m, r0, c0); }

float*** AllocFloat3DArray(int r0, int r1, int c0, int c1, int d0, int d1, int& error) {
  error = 0;
  return Alloc3D<float>(r0, r1, c0, c1, d0, d1, "float 3-D array");
}
void FreeFloat3DArray(float*** t, int r0, int, int c0, int, int d0, int) { Free3D(t, r0, c0, d0); }

namespace arrays_peak_detail {

// The peak of values[0 .. count - 1], copied to `to` on the way when
// Copy is set.
template <bool Copy>
float Peak(float* to, const float* values, int count) {
  if (!values || count <= 0) return 0.0f;
  int i = 0;
  float peak = 0.0f;
#if defined(__SSE2__)
  // Four running maxima of four lanes each; max(v, m) keeps m when v is NaN,
  // as the comparison of the plain loop does.
  const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
  __m128 m0 = _mm_setzero_ps(), m1 = m0, m2 = m0, m3 = m0;
  for (; i + 16 <= count; i += 16) {
    const __m128 v0 = _mm_loadu_ps(values + i), v1 = _mm_loadu_ps(values + i + 4);
    const __m128 v2 = _mm_loadu_ps(values + i + 8), v3 = _mm_loadu_ps(values + i + 12);
    if constexpr (Copy) {
      _mm_storeu_ps(to + i, v0);
      _mm_storeu_ps(to + i + 4, v1);
      _mm_storeu_ps(to + i + 8, v2);
      _mm_storeu_ps(to + i + 12, v3);
    }
    m0 = _mm_max_ps(_mm_and_ps(v0, magnitude), m0);
    m1 = _mm_max_ps(_mm_and_ps(v1, magnitude), m1);
    m2 = _mm_max_ps(_mm_and_ps(v2, magnitude), m2);
    m3 = _mm_max_ps(_mm_and_ps(v3, magnitude), m3);
  }
  for (; i + 4 <= count; i += 4) {
    const __m128 v = _mm_loadu_ps(values + i);
    if constexpr (Copy) _mm_storeu_ps(to + i, v);
    m0 = _mm_max_ps(_mm_and_ps(v, magnitude), m0);
  }
  const __m128 m = _mm_max_ps(_mm_max_ps(m0, m1), _mm_max_ps(m2, m3));
  alignas(16) float lanes[4];
  _mm_store_ps(lanes, m);
  for (float lane : lanes) peak = lane > peak ? lane : peak;
#endif
  for (; i < count; ++i) {
    if constexpr (Copy) to[i] = values[i];
    const float v = std::fabs(values[i]);
    if (v > peak) peak = v;
  }
  return peak;
}

}  // namespace arrays_peak_detail

float PeakAbsolute(const float* values, int count) { return arrays_peak_detail::Peak<false>(nullptr, values, count); }

double PeakAbsolute(const double* values, int count) {
  double peak = 0.0;
  if (!values) return peak;
  for (int i = 0; i < count; ++i) peak = std::max(peak, std::fabs(values[i]));
  return peak;
}

float CopyWithPeakAbsolute(float* to, const float* values, int count) {
  if (!to) return 0.0f;
  return arrays_peak_detail::Peak<true>(to, values, count);
}

float NormalizeByPeakAbsolute(float* values, int count) {
  if (!values || count <= 0) return 0.0f;
  const float peak = PeakAbsolute(values, count);
  if (!(peak > 0.0f)) return 0.0f;
  for (int j = 0; j < count; ++j) values[j] /= peak;
  return peak;
}

namespace arrays_rows_detail {

// Rows that lie one after another and are filled nearly whole go into
// large pages where the system offers them.
void AdviseLargePages(float* const* rows, int first, int count, int rowLength, std::int64_t filled) {
#if defined(MADV_HUGEPAGE)
  const std::int64_t capacity = std::int64_t(count) * rowLength;
  // At least seven eighths of the rows' room is written.
  if (filled < capacity - capacity / 8) return;
  const auto begin = reinterpret_cast<std::uintptr_t>(rows[first]);
  const std::uintptr_t bytes = static_cast<std::uintptr_t>(capacity) * sizeof(float);
  if (reinterpret_cast<std::uintptr_t>(rows[first + count - 1]) != begin + (bytes - rowLength * sizeof(float)))
    return;  // not one block
  constexpr std::uintptr_t kLargePage = kLargePageBytes;
  const std::uintptr_t from = (begin + kLargePage - 1) & ~(kLargePage - 1);
  const std::uintptr_t to = (begin + bytes) & ~(kLargePage - 1);
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
  (void)rows, (void)first, (void)count, (void)rowLength, (void)filled;
#endif
}

// The system requests the row preparation made so far (residency queries
// and requests to make pages present).
std::atomic<long>& Requests() {
  static std::atomic<long> count{0};
  return count;
}

// A page-aligned stretch [from, to) of memory values are about to go to.
struct CStretch {
  std::uintptr_t from, to;
};

// Stretches further apart than this are looked at by separate queries: the
// gap may hold no memory of the program's (rows of different blocks).
constexpr std::uintptr_t kLargestGap = std::uintptr_t(4) << 20;
// The most pages one residency query looks at.
constexpr std::uintptr_t kLargestQueryPages = std::uintptr_t(1) << 18;

// The counts of the pages of the stretches and of those not in memory.
struct CPageCounts {
  std::int64_t pages = 0, missing = 0;
};

// Gathers into `requests` the pages of the stretches (sorted, apart from
// each other) that are not in memory, given the residency of [base, ...)
// page by page. One request covers several stretches when the pages
// between them are all in memory already (a request for them changes
// nothing), so rows whose gaps hold memory come in with one request; a gap
// not in memory is never made present.
void GatherMissing(const std::vector<CStretch>& stretches, std::uintptr_t base, std::uintptr_t page,
                   const std::vector<unsigned char>& residency, CPageCounts& counts, std::vector<CStretch>& requests) {
  const auto in = [&](std::uintptr_t p) { return (residency[(p - base) / page] & 1) != 0; };
  std::uintptr_t from = 0, to = 0;  // the request gathered so far (to: after its last missing page)
  const auto request = [&] {
    if (to <= from) return;
    requests.push_back({from, to});
    from = to = 0;
  };
  std::uintptr_t previousEnd = 0;
  for (const CStretch& s : stretches) {
    // A page of the gap before this stretch that is not in memory ends the
    // request.
    if (to > from)
      for (std::uintptr_t p = previousEnd; p < s.from; p += page)
        if (!in(p)) {
          request();
          break;
        }
    for (std::uintptr_t p = s.from; p < s.to; p += page) {
      ++counts.pages;
      if (in(p)) continue;
      ++counts.missing;
      if (to <= from) from = p;
      to = p + page;
    }
    previousEnd = s.to;
  }
  request();
}

// Requests together at least this large are made present by the loop
// threads together: on a virtual machine whose host takes back the memory
// the guest frees, a page new to the program costs about a millisecond a
// MB to make present (the host's fault and the page's clearing), and two
// threads do it in about half to two thirds of the time of one (different
// pages' faults run side by side). Smaller ones stay on the calling thread.
constexpr std::uintptr_t kSharedRequestBytes = std::uintptr_t(32) << 20;
// The pieces the threads take: whole large pages, so that two threads
// never fault the same large page.
constexpr std::uintptr_t kRequestPiece = std::uintptr_t(8) << 20;

// Makes the gathered requests present (each counted once in Requests()).
void MakePresent(const std::vector<CStretch>& requests) {
#if defined(MADV_POPULATE_WRITE)
  // The pages are made present and writable as a write would make them;
  // their contents do not change. A system without the request faults
  // them in one by one as before.
  const auto populate = [](std::uintptr_t from, std::uintptr_t to) {
    if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
  };
  std::uintptr_t total = 0;
  for (const CStretch& r : requests) total += r.to - r.from;
  Requests() += static_cast<long>(requests.size());
  if (total < kSharedRequestBytes || ParallelThreads() < 2) {
    for (const CStretch& r : requests) populate(r.from, r.to);
    return;
  }
  // Pieces of kRequestPiece bytes from its start, cut at the large pages'
  // starts.
  std::vector<CStretch> pieces;
  for (const CStretch& r : requests)
    for (std::uintptr_t from = r.from; from < r.to;) {
      const std::uintptr_t to = std::min<std::uintptr_t>(r.to, (from + kRequestPiece) & ~(kLargePageBytes - 1));
      pieces.push_back({from, to});
      from = to;
    }
  ParallelFor(static_cast<int>(pieces.size()), 1, [&](int begin, int end) {
    for (int i = begin; i < end; ++i) {
      const CStretch& piece = pieces[static_cast<std::size_t>(i)];
      populate(piece.from, piece.to);
    }
  });
#else
  (void)requests;
#endif
}

// The stretches [first, last) of the sorted list, one query of their
// residency and the requests that make their missing pages present
// (gathered into `requests`).
void PrepareGroup(const std::vector<CStretch>& all, std::size_t first, std::size_t last, std::uintptr_t page,
                  std::vector<unsigned char>& residency, CPageCounts& counts, std::vector<CStretch>& requests) {
  const std::vector<CStretch> group(all.begin() + static_cast<std::ptrdiff_t>(first),
                                    all.begin() + static_cast<std::ptrdiff_t>(last));
  const std::uintptr_t base = group.front().from, end = group.back().to;
  residency.resize(static_cast<std::size_t>((end - base) / page));
  ++Requests();
  if (::mincore(reinterpret_cast<void*>(base), end - base, residency.data()) == 0) {
    GatherMissing(group, base, page, residency, counts, requests);
    return;
  }
  // Part of the span is no memory of the program's (the stretches lie in
  // different mappings): each stretch is looked at alone, and one that is
  // not the program's own memory is left alone.
  if (group.size() == 1) return;
  for (std::size_t i = first; i < last; ++i) PrepareGroup(all, i, i + 1, page, residency, counts, requests);
}

}  // namespace arrays_rows_detail

long RowPreparationRequests() { return arrays_rows_detail::Requests().load(); }

bool PrepareRowsForFilling(float* const* rows, int first, int count, int rowLength, const int* filled) {
  using namespace arrays_rows_detail;
  if (!rows || !filled || first < 0 || count < 1 || rowLength < 1) return false;
  std::int64_t total = 0;
  for (int i = 0; i < count; ++i) total += std::clamp(filled[i], 0, rowLength);
  AdviseLargePages(rows, first, count, rowLength, total);
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  if (page == 0 || (page & (page - 1)) != 0) return false;
  // The pages each row's values go to, in the order of memory (rows may
  // have been reordered), overlapping ones joined.
  std::vector<CStretch> stretches;
  stretches.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const int n = std::clamp(filled[i], 0, rowLength);
    if (n == 0 || !rows[first + i]) continue;
    const auto begin = reinterpret_cast<std::uintptr_t>(rows[first + i]);
    stretches.push_back({begin & ~(page - 1), (begin + std::uintptr_t(n) * sizeof(float) + page - 1) & ~(page - 1)});
  }
  if (stretches.empty()) return false;
  std::sort(stretches.begin(), stretches.end(), [](const CStretch& a, const CStretch& b) { return a.from < b.from; });
  std::size_t kept = 0;
  for (std::size_t i = 1; i < stretches.size(); ++i) {
    if (stretches[i].from <= stretches[kept].to)
      stretches[kept].to = std::max(stretches[kept].to, stretches[i].to);
    else
      stretches[++kept] = stretches[i];
  }
  stretches.resize(kept + 1);
  // Stretches near each other (the rows of one block) are looked at by one
  // query and made present by as few requests as the memory between them
  // allows, instead of a query and a request per row.
  CPageCounts counts;
  std::vector<unsigned char> residency;
  std::vector<CStretch> requests;
  std::size_t groupStart = 0;
  for (std::size_t i = 1; i <= stretches.size(); ++i) {
    const bool ends = i == stretches.size() || stretches[i].from - stretches[i - 1].to > kLargestGap ||
                      (stretches[i].to - stretches[groupStart].from) / page > kLargestQueryPages;
    if (!ends) continue;
    PrepareGroup(stretches, groupStart, i, page, residency, counts, requests);
    groupStart = i;
  }
  MakePresent(requests);
  return counts.pages > 0 && 2 * counts.missing > counts.pages;
}
