#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/heap_reserve.h"
#include "platform/files/file.h"

namespace {

constexpr std::size_t kMb = std::size_t{1} << 20;

// The process's mappings, read with no allocation between the reads (a
// mapping made meanwhile would shift the text the kernel hands on).
std::string ReadSmaps() {
  std::string smaps;
  smaps.reserve(16 << 20);
  if (!platform::ReadWholeFile("/proc/self/smaps", smaps)) return "";
  return smaps;
}

// The VmFlags line of the mapping that holds address.
std::string VmFlagsAt(const std::string& smaps, std::uintptr_t address) {
  bool inside = false;
  std::size_t at = 0;
  while (at < smaps.size()) {
    std::size_t end = smaps.find('\n', at);
    if (end == std::string::npos) end = smaps.size();
    const std::string line = smaps.substr(at, end - at);
    at = end + 1;
    unsigned long long from = 0, to = 0;
    if (std::sscanf(line.c_str(), "%llx-%llx ", &from, &to) == 2) {
      inside = from <= address && address < to;
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      return line;
    }
  }
  return "";
}

}  // namespace

// The block is faulted in whole, and its whole 2 MB pieces (not the ragged
// ends) are asked for as huge pages, so a first command's pass over arrays
// laid there neither faults nor walks a table entry per 4 KB page.
TEST(HeapReserveTest, TouchFaultsTheBlockInAndAsksHugePagesForItsWhole2MbPieces) {
  const std::size_t mapped = 8 * kMb;
  void* region = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(region, MAP_FAILED);
  const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(region);
  const std::uintptr_t firstWhole = (base + 4096 + 2 * kMb - 1) & ~(2 * kMb - 1);
  // A block that starts 4 KB before a 2 MB boundary and holds two whole
  // pieces after it.
  char* block = reinterpret_cast<char*>(firstWhole - 4096);
  const std::size_t bytes = 4096 + 4 * kMb + 4096;
  ASSERT_LE(reinterpret_cast<std::uintptr_t>(block) + bytes, base + mapped);

  heap_reserve_detail::Touch(block, bytes);

  const long page = ::sysconf(_SC_PAGESIZE);
  std::vector<unsigned char> resident(bytes / static_cast<std::size_t>(page));
  ASSERT_EQ(::mincore(block, bytes, resident.data()), 0);
  std::size_t missing = 0;
  for (unsigned char r : resident) missing += (r & 1) ? 0 : 1;
  EXPECT_EQ(missing, 0u);
#ifdef MADV_HUGEPAGE
  // Systems built without huge pages refuse the advice; the block is still
  // faulted in.
  void* probe = ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(probe, MAP_FAILED);
  const bool advised = ::madvise(probe, 4096, MADV_HUGEPAGE) == 0;
  ::munmap(probe, 4096);
  if (advised) {
    const std::string smaps = ReadSmaps();
    EXPECT_NE(VmFlagsAt(smaps, firstWhole).find(" hg"), std::string::npos) << VmFlagsAt(smaps, firstWhole);
    EXPECT_NE(VmFlagsAt(smaps, firstWhole + 4 * kMb - 1).find(" hg"), std::string::npos);
    EXPECT_EQ(VmFlagsAt(smaps, firstWhole - 4096).find(" hg"), std::string::npos) << VmFlagsAt(smaps, firstWhole - 4096);
  }
#endif
  ::munmap(region, mapped);
}
