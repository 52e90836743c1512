#include "core/store/store_work.h"

#include <cstdint>
#include <cstdlib>

#include "core/store/trace_store.h"

namespace store_work_detail {

constexpr std::size_t kAlignment = 64;

struct CKeptWork {
  void* block = nullptr;
  std::size_t bytes = 0;
  StoreWorkSizer sizer = nullptr;
};

// Constant-initialised and trivially destroyed: the store, freed when the
// program ends, may give the block back after any other static object.
constinit CKeptWork g_kept;

CKeptWork& Kept() { return g_kept; }

// One level of the store's trace rows.
std::size_t Bound() {
  const CTraceStore& s = g_TraceStore;
  if (s.nMaxTraces < 1 || s.nMaxSamples < 1) return 0;
  return static_cast<std::size_t>(s.nMaxTraces) * static_cast<std::size_t>(s.nMaxSamples) * sizeof(float);
}

void Release() {
  CKeptWork& k = Kept();
  if (!k.block) return;
  // The background readying may hold a piece of it.
  CancelBackgroundPopulate();
  std::free(k.block);
  k.block = nullptr;
  k.bytes = 0;
}

}  // namespace store_work_detail

void SetStoreWorkSizer(StoreWorkSizer sizer) { store_work_detail::Kept().sizer = sizer; }

void* StoreWork(std::size_t bytes) {
  using namespace store_work_detail;
  CKeptWork& k = Kept();
  if (k.block && k.bytes == bytes) return k.block;
  Release();
  if (bytes == 0 || bytes > Bound()) return nullptr;
  const std::size_t rounded = (bytes + kAlignment - 1) / kAlignment * kAlignment;
  k.block = std::aligned_alloc(kAlignment, rounded);
  if (k.block) k.bytes = bytes;
  return k.block;
}

std::size_t StoreWorkBytes() { return store_work_detail::Kept().bytes; }

CMemoryStretch SizeStoreWorkForRecord(int traces, int samples) {
  using namespace store_work_detail;
  const CKeptWork& k = Kept();
  const std::size_t bytes = k.sizer && traces > 0 && samples > 0 ? k.sizer(traces, samples) : 0;
  void* block = StoreWork(bytes);
  if (!block) return {};
  return {reinterpret_cast<std::uintptr_t>(block), bytes};
}

void FreeStoreWork() { store_work_detail::Release(); }
