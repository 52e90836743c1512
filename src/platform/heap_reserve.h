#pragma once
// Memory the program's first commands find ready. On a virtual machine the
// first touch of a page costs several microseconds, so a command's first run
// in a process spends milliseconds faulting in the memory its later runs
// reuse. At its start the program keeps freed memory for reuse (blocks below
// 32 MB come from the heap and go back to it; the heap is given back to the
// system only beyond 128 MB unused) and has a block of the heap touched off
// the interface thread and freed, where the first commands' arrays find it.
// The block is laid in huge pages where the system gives them on request:
// the first pass over an array in cold 4 KB pages walks the page tables for
// each page, which cost a first Ctrl+D a third more than a later one.
#include <cstddef>
#include <thread>

namespace heap_reserve_detail {
// Faults the pages of [block, block + bytes) in, its whole 2 MB pieces asked
// for as huge pages.
void Touch(void* block, std::size_t bytes);
}  // namespace heap_reserve_detail

namespace platform {

class CHeapReserve {
 public:
  // Takes the block on the calling thread (its heap is the one the
  // commands allocate from) and touches it on a thread of its own.
  explicit CHeapReserve(std::size_t bytes);
  // Waits for the touching to end.
  ~CHeapReserve();
  CHeapReserve(const CHeapReserve&) = delete;
  CHeapReserve& operator=(const CHeapReserve&) = delete;

 private:
  std::thread m_thread;
};

}  // namespace platform
