#include "platform/heap_reserve.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace heap_reserve_detail {

#ifndef MADV_POPULATE_WRITE
constexpr int MADV_POPULATE_WRITE = 23;  // Linux 5.14
#endif

constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;

// Faults the pages of [block, block + bytes) in: in one call where the
// kernel can, else by writing a byte of each page. The whole 2 MB pieces of
// the block are asked for as huge pages first (where the system gives huge
// pages on request): a command's first pass over arrays laid in them walks
// one page table entry per 2 MB instead of one per 4 KB.
void Touch(void* block, std::size_t bytes) {
  const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(block) + page - 1) & ~(page - 1);
  const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(block) + bytes) & ~(page - 1);
  if (end <= begin) return;
#ifdef MADV_HUGEPAGE
  const std::uintptr_t hugeBegin = (begin + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t hugeEnd = end & ~(kHugePage - 1);
  if (hugeEnd > hugeBegin) ::madvise(reinterpret_cast<void*>(hugeBegin), hugeEnd - hugeBegin, MADV_HUGEPAGE);
#endif
  if (::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE) == 0) return;
  volatile char* p = static_cast<volatile char*>(block);
  for (std::size_t i = 0; i < bytes; i += page) p[i] = 0;
}

}  // namespace heap_reserve_detail

namespace platform {

CHeapReserve::CHeapReserve(std::size_t bytes) {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
  void* block = std::malloc(bytes);
  if (!block) return;
  m_thread = std::thread([block, bytes] {
    heap_reserve_detail::Touch(block, bytes);
    std::free(block);
  });
}

CHeapReserve::~CHeapReserve() {
  if (m_thread.joinable()) m_thread.join();
}

}  // namespace platform
