#pragma once
// Many small reads at known places of one open file, given to the system
// together where it takes them so (a ring shared with the kernel): a reader
// that looks at every trace descriptor of a large record makes one call to
// the system for them instead of one each. Where the ring is not there (an
// older system, or one that forbids it) the reads are made one by one, with
// the same result.
#include <cstddef>
#include <cstdint>

namespace platform {

struct PositionedRead {
  std::uint64_t offset = 0;
  void* buffer = nullptr;
  std::size_t n = 0;
  bool done = false;  // set when all n bytes were read
};

// Reads n bytes at offset of the descriptor fd, all of them (a read the
// system cuts short goes on); false when they are not all there or the file
// cannot be read.
bool ReadWholeAt(int fd, std::uint64_t offset, void* buffer, std::size_t n);

// Reads each of reads[0 .. count - 1] from the descriptor fd; a read that
// does not come back whole (past the end of the file, an error) keeps
// done false.
void ReadEachAt(int fd, PositionedRead* reads, std::size_t count);

}  // namespace platform
