/*
 * Gives exact-length reads at stated offsets, from an open file or a block of memory, checking
 * each request against the size known since construction. The file input reads on the descriptor
 * when the file has a stream, and otherwise falls back to seek and read. The scattered and batched
 * reads of the base class are loops over the virtual ReadAt, so the memory input uses them as they
 * are and the file input returns to them when it has no stream.
 */
#include "formats/seg2/seg2_input.h"

#include <sys/uio.h>
#include <unistd.h>

#include <climits>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <algorithm>

#include "platform/files/file.h"

// The length is taken once, and every later bounds check relies on it. A file that is not open
// leaves m_ok false, and then even an empty read is refused. The file is held by reference and
// must outlive this object.
CSeg2FileInput::CSeg2FileInput(platform::CFile& file) : m_file(file) {
  try {
    std::int64_t length = file.IsOpen() ? file.GetLength() : -1;
    if (length >= 0) {
      m_size = static_cast<std::uint64_t>(length);
      m_ok = true;
    }
  } catch (const platform::CFileException&) {
    m_ok = false;
  }
}

bool CSeg2FileInput::ReadAt(std::uint64_t offset, void* buffer, std::size_t n) {
  // Comparing n with the bytes left avoids offset + n, which could wrap. With 100 bytes, offset 90
  // and n 10 pass, while n 11 is refused.
  if (!m_ok || offset > m_size || n > m_size - offset) return false;
  if (n == 0) return true;
  // Positioned reads on the descriptor: one system call per read, no
  // seeking of the stream.
  if (std::FILE* fp = m_file.Stream()) return platform::ReadWholeAt(::fileno(fp), offset, buffer, n);
  try {
    m_file.Seek(static_cast<std::int64_t>(offset), platform::CFile::begin);
    return m_file.Read(buffer, n) == n;
  } catch (const platform::CFileException&) {
    return false;
  }
}

bool CSeg2MemoryInput::ReadAt(std::uint64_t offset, void* buffer, std::size_t n) {
  if (offset > m_size || n > m_size - offset) return false;
  if (n) std::memcpy(buffer, m_data + offset, n);
  return true;
}

bool CSeg2Input::ReadScattered(std::uint64_t offset, const std::vector<Piece>& pieces) {
  for (const Piece& p : pieces) {
    if (!ReadAt(offset, p.buffer, p.n)) return false;
    offset += p.n;
  }
  return true;
}

bool CSeg2FileInput::ReadScattered(std::uint64_t offset, const std::vector<Piece>& pieces) {
  std::FILE* fp = m_file.Stream();
  if (!fp) return CSeg2Input::ReadScattered(offset, pieces);
  std::uint64_t total = 0;
  for (const Piece& p : pieces) total += p.n;
  if (!m_ok || offset > m_size || total > m_size - offset) return false;
  const int fd = ::fileno(fp);
  std::vector<iovec> io;
  io.reserve(pieces.size());
  // Empty pieces are dropped because a batch of nothing else would return 0, which is taken below
  // as the end of the file.
  for (const Piece& p : pieces)
    if (p.n) io.push_back({p.buffer, p.n});
  std::size_t first = 0;
  while (first < io.size()) {
    // preadv refuses more than IOV_MAX buffers in one call.
    int batch = static_cast<int>(std::min<std::size_t>(io.size() - first, IOV_MAX));
    ssize_t r = ::preadv(fd, io.data() + first, batch, static_cast<off_t>(offset));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    offset += static_cast<std::uint64_t>(r);
    // Skip the pieces that are complete; shorten the one read in part.
    std::size_t done = static_cast<std::size_t>(r);
    // With pieces of 100 and 50 bytes and r = 120, the first is complete and the second goes on at
    // byte 20 with 30 left.
    while (first < io.size() && done >= io[first].iov_len) {
      done -= io[first].iov_len;
      ++first;
    }
    if (done > 0) {
      io[first].iov_base = static_cast<unsigned char*>(io[first].iov_base) + done;
      io[first].iov_len -= done;
    }
  }
  return true;
}

void CSeg2Input::ReadEach(platform::PositionedRead* reads, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) reads[i].done = ReadAt(reads[i].offset, reads[i].buffer, reads[i].n);
}

void CSeg2FileInput::ReadEach(platform::PositionedRead* reads, std::size_t count) {
  std::FILE* fp = m_file.Stream();
  if (!fp || !m_ok) return CSeg2Input::ReadEach(reads, count);
  // Reads that reach past the end are refused as ReadAt refuses them; the
  // others go to the system together.
  std::vector<platform::PositionedRead> inside;
  std::vector<std::size_t> from;
  inside.reserve(count);
  from.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    reads[i].done = false;
    if (reads[i].offset <= m_size && reads[i].n <= m_size - reads[i].offset) {
      // These are copies, so their done flags must be carried back through from. If the second of
      // three reads is refused, from holds 0 and 2.
      inside.push_back(reads[i]);
      from.push_back(i);
    }
  }
  platform::ReadEachAt(::fileno(fp), inside.data(), inside.size());
  for (std::size_t k = 0; k < inside.size(); ++k) reads[from[k]].done = inside[k].done;
}

std::string CSeg2FileInput::Name() const { return m_file.GetFilePath(); }
