// Offset-indexed float and double matrices and 3-D arrays.
#include "core/arrays.h"

#include <cstdint>
#include <cstdio>
#include <cstddef>
#include <cstdlib>
#include <limits>

void ExitOutOfMemory(const char* what) {
  std::fprintf(stderr, "Marlock: out of memory (%s); the program ends.\n", what);
  std::fflush(stderr);
  std::exit(kOutOfMemoryExitCode);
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

void* MustCalloc(std::size_t bytes, const char* what) {
  void* p = std::calloc(bytes ? bytes : 1, 1);
  if (!p) ExitOutOfMemory(what);
  return p;
}

template <typename T>
T** AllocMatrix(int r0, int r1, int c0, int c1, const char* what) {
  const std::int64_t rows = Extent(r0, r1);
  const std::int64_t cols = Extent(c0, c1);
  if (rows == 0 || cols == 0) return nullptr;
  // Sizes are checked before anything is allocated.
  const std::size_t dataBytes = Bytes(rows * cols, sizeof(T), what);
  const std::size_t rowBytes = Bytes(rows, sizeof(T*), what);
  auto** rowPtrs = static_cast<T**>(MustMalloc(rowBytes, what));
  // calloc: the block is zero-filled (lazily, page by page, for large blocks).
  auto* data = static_cast<T*>(MustCalloc(dataBytes, what));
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
  std::free(data);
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
double** AllocDoubleMatrix(int r0, int r1, int c0, int c1) {
  return AllocMatrix<double>(r0, r1, c0, c1, "double matrix");
}
void FreeFloatMatrix(float** m, int r0, int, int c0, int) { FreeMatrix(m, r0, c0); }
void FreeDoubleMatrix(double** m, int r0, int, int c0, int) { FreeMatrix(m, r0, c0); }

float*** AllocFloat3DArray(int r0, int r1, int c0, int c1, int d0, int d1, int& error) {
  error = 0;
  return Alloc3D<float>(r0, r1, c0, c1, d0, d1, "float 3-D array");
}
double*** AllocDouble3DArray(int r0, int r1, int c0, int c1, int d0, int d1, int& error) {
  error = 0;
  return Alloc3D<double>(r0, r1, c0, c1, d0, d1, "double 3-D array");
}
float*** AllocFloat3DArray(int r0, int r1, int c0, int c1, int d0, int d1, int* error) {
  int e = 0;
  float*** t = AllocFloat3DArray(r0, r1, c0, c1, d0, d1, e);
  if (error) *error = e;
  return t;
}
double*** AllocDouble3DArray(int r0, int r1, int c0, int c1, int d0, int d1, int* error) {
  int e = 0;
  double*** t = AllocDouble3DArray(r0, r1, c0, c1, d0, d1, e);
  if (error) *error = e;
  return t;
}
void FreeFloat3DArray(float*** t, int r0, int, int c0, int, int d0, int) { Free3D(t, r0, c0, d0); }
void FreeDouble3DArray(double*** t, int r0, int, int c0, int, int d0, int) { Free3D(t, r0, c0, d0); }
