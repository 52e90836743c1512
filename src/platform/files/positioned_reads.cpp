#include "platform/files/positioned_reads.h"

#include <unistd.h>

#include <cerrno>

#if defined(MARLOCK_HAVE_LIBURING)
#include <liburing.h>
#endif

namespace platform {

bool ReadWholeAt(int fd, std::uint64_t offset, void* buffer, std::size_t n) {
  auto* p = static_cast<unsigned char*>(buffer);
  while (n > 0) {
    const ssize_t r = ::pread(fd, p, n, static_cast<off_t>(offset));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    p += r;
    n -= static_cast<std::size_t>(r);
    offset += static_cast<std::uint64_t>(r);
  }
  return true;
}

namespace {

#if defined(MARLOCK_HAVE_LIBURING)
// Reads in flight at once.
constexpr unsigned kRingEntries = 64;

// The ring of this thread, made at its first use and kept: making one
// costs about as much as the reads it saves. Null when the system has
// none, or when it once failed (the reads then go one by one).
struct Ring {
  io_uring ring{};
  bool ok = false;
  Ring() { ok = io_uring_queue_init(kRingEntries, &ring, 0) == 0; }
  ~Ring() {
    if (ok) io_uring_queue_exit(&ring);
  }
};

Ring& ThreadRing() {
  thread_local Ring ring;
  return ring;
}

// Submits reads[0 .. count - 1] (count at most the ring's size), waits for
// every one of them and marks those that came back whole. False when the
// ring failed (it is then given up, with nothing of it left in flight).
bool ReadBatch(io_uring* ring, int fd, PositionedRead* reads, unsigned count) {
  for (unsigned i = 0; i < count; ++i) {
    io_uring_sqe* sqe = io_uring_get_sqe(ring);
    if (!sqe) return false;
    io_uring_prep_read(sqe, fd, reads[i].buffer, static_cast<unsigned>(reads[i].n), reads[i].offset);
    io_uring_sqe_set_data64(sqe, i);
  }
  int submitted = io_uring_submit(ring);
  while (submitted == -EINTR) submitted = io_uring_submit(ring);
  if (submitted < 0) return false;
  bool whole = static_cast<unsigned>(submitted) == count;
  for (int seen = 0; seen < submitted; ++seen) {
    io_uring_cqe* cqe = nullptr;
    int r = io_uring_wait_cqe(ring, &cqe);
    while (r == -EINTR) r = io_uring_wait_cqe(ring, &cqe);
    if (r < 0 || !cqe) return false;
    const std::uint64_t i = io_uring_cqe_get_data64(cqe);
    if (i < count && cqe->res >= 0 && static_cast<std::size_t>(cqe->res) == reads[i].n) reads[i].done = true;
    io_uring_cqe_seen(ring, cqe);
  }
  return whole;
}
#endif

}  // namespace

void ReadEachAt(int fd, PositionedRead* reads, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) reads[i].done = reads[i].n == 0;
#if defined(MARLOCK_HAVE_LIBURING)
  // Reads of more than the ring takes in one request go one by one below.
  Ring& ring = ThreadRing();
  for (std::size_t at = 0; ring.ok && at < count;) {
    unsigned m = 0;
    while (at + m < count && m < kRingEntries && reads[at + m].n <= (1u << 30)) ++m;
    if (m == 0) {
      ++at;
      continue;
    }
    if (!ReadBatch(&ring.ring, fd, reads + at, m)) {
      io_uring_queue_exit(&ring.ring);
      ring.ok = false;
    }
    at += m;
  }
#endif
  // What the ring did not read whole (a short read, no ring) is read here.
  for (std::size_t i = 0; i < count; ++i)
    if (!reads[i].done) reads[i].done = ReadWholeAt(fd, reads[i].offset, reads[i].buffer, reads[i].n);
}

}  // namespace platform
