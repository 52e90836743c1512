#pragma once
// How much memory a command may still take: what the system can give
// without swapping (MemAvailable of /proc/meminfo, or the free memory when
// the system does not say) and, under a limit of the process's address
// space, what that limit leaves. A command that knows what it needs before
// it allocates compares the two and refuses cleanly, instead of running out
// half-way (or being ended by the system).
#include <cstdint>

namespace platform {

std::uint64_t MemoryAvailableBytes();

}  // namespace platform
