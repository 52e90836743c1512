/*
 * Wraps stdio streams around descriptors opened by hand, so that fstat can check what was opened
 * before a byte is read. CFile::Open and OpenStreamForReading treat reading alike: a missing path
 * falls back to the temporary file OutputRun names for it, and anything but a regular file is
 * refused. Read and Write go through Switch, which tracks the last operation in m_lastOp. Opening
 * reports failure through its result and an optional message, while Write, Seek, Flush and Close
 * throw CFileException.
 */
#include "platform/files/file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/output_gate.h"

namespace platform {

namespace {
std::string Reason(int err) { return std::strerror(err); }
}  // namespace

// A destructor must not throw, so a failing last flush goes unreported here; a writer that needs
// to know calls Close first.
CFile::~CFile() {
  if (m_fp) std::fclose(m_fp);
  m_fp = nullptr;
}

bool CFile::Open(const std::string& path, unsigned flags, std::string* error) {
  if (m_fp) Close();
  int access = (flags & modeReadWrite) ? O_RDWR : (flags & modeWrite) ? O_WRONLY : O_RDONLY;
  int oflags = access | O_CLOEXEC;
  if (flags & modeCreate) {
    oflags |= O_CREAT;
    if (!(flags & modeNoTruncate)) oflags |= O_TRUNC;
  }
  // A file opened for reading must be a regular file: a FIFO or a device
  // would block the program (at the open or at the first read). It is opened
  // without blocking and refused before anything is read.
  if (access == O_RDONLY) oflags |= O_NONBLOCK;
  int fd = ::open(path.c_str(), oflags, 0666);  // the user's umask applies
  // A file of a list not yet kept is read from its temporary file.
  if (fd < 0 && errno == ENOENT && access == O_RDONLY) {
    // The lookup may change errno, so ENOENT is put back when there is no temporary file, and the
    // message below names the real reason.
    if (const std::string pending = OutputRun::PendingTemporary(path); !pending.empty())
      fd = ::open(pending.c_str(), oflags, 0666);
    else
      errno = ENOENT;
  }
  if (fd < 0) {
    if (error) *error = path + ": " + Reason(errno);
    return false;
  }
  struct stat st;
  const bool stated = fstat(fd, &st) == 0;
  if (stated && S_ISDIR(st.st_mode)) {
    ::close(fd);
    if (error) *error = path + ": " + Reason(EISDIR);
    return false;
  }
  if (access == O_RDONLY) {
    if (!stated || !S_ISREG(st.st_mode)) {
      ::close(fd);
      if (error) *error = path + ": not a regular file";
      return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  }
  // Unlike fopen, fdopen does not truncate for "wb"; whether old contents survive was settled by
  // O_TRUNC above.
  const char* mode = access == O_RDWR ? "r+b" : access == O_WRONLY ? "wb" : "rb";
  m_fp = fdopen(fd, mode);
  if (!m_fp) {
    int err = errno;
    ::close(fd);
    if (error) *error = path + ": " + Reason(err);
    return false;
  }
  m_path = path;
  m_lastOp = LastOp::None;
  m_writable = access != O_RDONLY;
  return true;
}

void CFile::Close() {
  if (!m_fp) return;
  bool wrote = m_writable;
  // fclose writes out what is still buffered, so a full disk may show only here. The stream is
  // gone even on failure, hence m_fp is cleared before the throw and the destructor does not close
  // it twice.
  int rc = std::fclose(m_fp);
  int err = errno;
  m_fp = nullptr;
  m_lastOp = LastOp::None;
  if (rc != 0 && wrote) throw CFileException(m_path, Reason(err));
}

void CFile::Switch(LastOp op) {
  // A stream must be flushed or repositioned between reads and writes.
  if (m_lastOp != LastOp::None && m_lastOp != op) fseeko(m_fp, 0, SEEK_CUR);
  m_lastOp = op;
}

// A short count means end of file or a read error; the caller tells them apart with ferror on the
// stream.
std::size_t CFile::Read(void* buffer, std::size_t count) {
  if (!m_fp || count == 0) return 0;
  Switch(LastOp::Read);
  std::size_t n = std::fread(buffer, 1, count, m_fp);
  return n;
}

void CFile::Write(const void* buffer, std::size_t count) {
  if (!m_fp) throw CFileException(m_path, "the file is not open");
  if (count == 0) return;
  Switch(LastOp::Write);
  // Cleared so that a short write cannot report a stale errno; EIO stands in when none was set.
  errno = 0;
  std::size_t n = std::fwrite(buffer, 1, count, m_fp);
  if (n != count) {
    int err = errno ? errno : EIO;
    std::clearerr(m_fp);
    throw CFileException(m_path, Reason(err));
  }
}

std::int64_t CFile::Seek(std::int64_t offset, SeekPosition from) {
  if (!m_fp) throw CFileException(m_path, "the file is not open");
  // Flushed separately so that a failed write is reported before the position moves. After the
  // seek, either a read or a write may follow, hence LastOp::None.
  if (m_lastOp == LastOp::Write && std::fflush(m_fp) != 0) throw CFileException(m_path, Reason(errno));
  if (fseeko(m_fp, static_cast<off_t>(offset), static_cast<int>(from)) != 0) throw CFileException(m_path, Reason(errno));
  m_lastOp = LastOp::None;
  return GetPosition();
}

std::int64_t CFile::GetPosition() const {
  if (!m_fp) return 0;
  off_t pos = ftello(m_fp);
  return pos < 0 ? 0 : static_cast<std::int64_t>(pos);
}

std::int64_t CFile::GetLength() const {
  if (!m_fp) return 0;
  // fstat knows only what has reached the system, so buffered bytes are pushed out first to be
  // counted.
  if (m_lastOp == LastOp::Write) std::fflush(m_fp);
  struct stat st;
  if (fstat(fileno(m_fp), &st) != 0) return 0;
  return static_cast<std::int64_t>(st.st_size);
}

void CFile::Flush() {
  if (m_fp && std::fflush(m_fp) != 0) throw CFileException(m_path, Reason(errno));
}

std::FILE* OpenStreamForReading(const std::string& path, const char* mode, std::string* error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0 && errno == ENOENT) {
    if (const std::string pending = OutputRun::PendingTemporary(path); !pending.empty())
      fd = ::open(pending.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    else
      errno = ENOENT;
  }
  if (fd < 0) {
    if (error) *error = path + ": " + Reason(errno);
    return nullptr;
  }
  struct stat st;
  const bool stated = fstat(fd, &st) == 0;
  if (!stated || !S_ISREG(st.st_mode)) {
    ::close(fd);
    const bool folder = stated && S_ISDIR(st.st_mode);
    if (error) *error = path + ": " + (folder ? Reason(EISDIR) : std::string("not a regular file"));
    // Set after the close, which may itself change errno, so that a caller can go by errno as well
    // as by the message.
    errno = folder ? EISDIR : EINVAL;
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* fp = fdopen(fd, mode);
  if (!fp) {
    const int err = errno;
    ::close(fd);
    if (error) *error = path + ": " + Reason(err);
    errno = err;
  }
  return fp;
}

bool ReadWholeFile(const std::string& path, std::string& contents, std::string* error) {
  CFile f;
  if (!f.Open(path, CFile::modeRead, error)) return false;
  contents.clear();
  char buffer[65536];
  for (;;) {
    std::size_t n = f.Read(buffer, sizeof buffer);
    contents.append(buffer, n);
    // A file of exactly 65536 bytes takes a second read, which returns 0 and ends the loop.
    if (n < sizeof buffer) break;
  }
  if (std::ferror(f.Stream())) {
    if (error) *error = path + ": read error";
    return false;
  }
  return true;
}

}  // namespace platform
