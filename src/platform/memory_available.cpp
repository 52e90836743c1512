/*
 * Narrows one figure step by step: the kernel's estimate, else the free memory from sysinfo, else
 * the largest value, and then the smaller of that and what an address space limit leaves. The
 * helpers read /proc text through ReadNumber and give 0 on failure, which MemoryAvailableBytes
 * takes as not known.
 */
#include "platform/memory_available.h"

#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>

#include "platform/files/file.h"
#include "platform/number_reader.h"

namespace memory_available_detail {

// The value of a "Name:   1234 kB" line of /proc/meminfo in bytes, 0 when
// the file or the line is not there.
std::uint64_t MeminfoBytes(std::string_view name) {
  std::string text;
  if (!platform::ReadWholeFile("/proc/meminfo", text)) return 0;
  const std::size_t at = text.find(std::string(name) + ":");
  if (at == std::string::npos) return 0;
  // With "MemAvailable:   1234 kB" at offset 0 the digits run from 16 to 20, and the result is
  // 1234 * 1024 = 1263616.
  const std::size_t begin = text.find_first_not_of(' ', at + name.size() + 1);
  const std::size_t end = text.find(' ', begin);
  if (begin == std::string::npos || end == std::string::npos) return 0;
  long long kilobytes = 0;
  if (!platform::ReadNumber(std::string_view(text).substr(begin, end - begin), kilobytes, 0LL)) return 0;
  return static_cast<std::uint64_t>(kilobytes) * 1024u;
}

// The address space the process holds now (the first field of statm, in pages).
std::uint64_t AddressSpaceHeld() {
  std::string text;
  if (!platform::ReadWholeFile("/proc/self/statm", text)) return 0;
  long long pages = 0;
  if (!platform::ReadNumber(std::string_view(text).substr(0, text.find(' ')), pages, 0LL)) return 0;
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

}  // namespace memory_available_detail

namespace platform {

std::uint64_t MemoryAvailableBytes() {
  namespace d = memory_available_detail;
  std::uint64_t available = d::MeminfoBytes("MemAvailable");
  if (available == 0) {
    struct sysinfo info {};
    if (::sysinfo(&info) == 0) available = static_cast<std::uint64_t>(info.freeram) * info.mem_unit;
  }
  // With no figure at all, the maximum leaves std::min below to pick the limit.
  if (available == 0) available = std::numeric_limits<std::uint64_t>::max();
  rlimit limit{};
  if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    const std::uint64_t held = d::AddressSpaceHeld();
    // The subtraction is unsigned and would wrap when more is held than the limit allows, so that
    // case gives 0.
    const std::uint64_t left = limit.rlim_cur > held ? limit.rlim_cur - held : 0;
    available = std::min(available, left);
  }
  return available;
}

}  // namespace platform
