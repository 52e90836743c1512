/*
 * Shares memory blocks between one user's programs through POSIX shared memory, and provides a
 * lock built on flock. Create or Open yields a descriptor and a mapping, which the object holds
 * until Close. ReadAt and WriteAt check the range and copy through the descriptor, while
 * ReadStrided copies from the mapping under a SIGBUS handler. That handler is installed once per
 * process and finds the running copy through a thread-local record. Removing a block's name is a
 * separate step, Unlink, which works only for the object that created it.
 */
#include "platform/ipc/shared_memory.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csetjmp>
#include <csignal>
#include <cstdint>
#include <chrono>
#include <mutex>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "platform/text.h"

namespace platform {

namespace {

// A slash inside the name is not portable for shm_open, and a zero byte would end the C string
// early, so "a/b" becomes "a_b". The cut at 200 leaves room for the prefix and the ".lock" ending
// within the usual 255-byte limit on file names.
std::string SafeName(const std::string& name) {
  std::string out;
  for (char c : name) out.push_back(c == '/' || c == '\\' || c == '\0' ? '_' : c);
  if (out.size() > 200) out.resize(200);
  return out;
}

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

}  // namespace

std::string SharedMemory::SystemName(const std::string& name) {
  return Format("/marlock-%u-%s", static_cast<unsigned>(getuid()), SafeName(name).c_str());
}

// Only unmaps and closes; a creator that wants the name gone has to call Unlink itself.
SharedMemory::~SharedMemory() { Close(); }

// Takes over fd only on success. On failure the caller still owns it and must close it.
bool SharedMemory::MapFd(int fd, std::size_t size, std::string* error) {
  void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (p == MAP_FAILED) {
    SetError(error, "cannot map shared block " + m_name + ": " + std::strerror(errno));
    return false;
  }
  m_data = p;
  m_size = size;
  m_fd = fd;
  return true;
}

std::size_t SharedMemory::CurrentSize() const {
  struct stat st {};
  if (m_fd < 0 || fstat(m_fd, &st) != 0 || st.st_size < 0) return 0;
  return static_cast<std::size_t>(st.st_size);
}

bool SharedMemory::CheckRange(std::size_t offset, std::size_t n, std::string* error) const {
  if (m_fd < 0 || !m_data) {
    SetError(error, "shared block " + m_name + " is not mapped");
    return false;
  }
  const std::size_t now = CurrentSize();
  // A block that has grown is still mapped only up to m_size, and one that has shrunk ends
  // earlier, so the smaller size counts.
  const std::size_t limit = std::min(now, m_size);
  // Written as a subtraction so that offset + n cannot overflow and slip through. With a limit of
  // 4096 and offset 4000, n = 96 passes and n = 97 is refused.
  if (offset > limit || n > limit - offset) {
    SetError(error, Format("shared block %s has %zu bytes (another program changed it); bytes %zu to %zu are outside",
                           m_name.c_str(), now, offset, offset + n));
    return false;
  }
  return true;
}

bool SharedMemory::WriteAt(std::size_t offset, const void* data, std::size_t n, std::string* error) {
  if (!CheckRange(offset, n, error)) return false;
  const char* p = static_cast<const char*>(data);
  // pwrite may take fewer bytes than asked, so the loop carries on from where it stopped. A
  // failure in a later round leaves the earlier bytes written.
  while (n > 0) {
    ssize_t w = pwrite(m_fd, p, n, static_cast<off_t>(offset));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      SetError(error, "cannot write shared block " + m_name + ": " + std::strerror(w < 0 ? errno : EIO));
      return false;
    }
    p += w;
    offset += static_cast<std::size_t>(w);
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

bool SharedMemory::ReadAt(std::size_t offset, void* data, std::size_t n, std::string* error) const {
  if (!CheckRange(offset, n, error)) return false;
  char* p = static_cast<char*>(data);
  while (n > 0) {
    ssize_t r = pread(m_fd, p, n, static_cast<off_t>(offset));
    if (r < 0 && errno == EINTR) continue;
    // pread returns 0 at the end of the block, which after the range check means that the block
    // became shorter.
    if (r <= 0) {
      // Shrunk between the check and the copy.
      SetError(error, "shared block " + m_name + " was shrunk by another program");
      return false;
    }
    p += r;
    offset += static_cast<std::size_t>(r);
    n -= static_cast<std::size_t>(r);
  }
  return true;
}

// ---- Copies out of the mapping with the bus fault caught ----------------------

namespace shared_memory_guard {

// The copy running on this thread: the source range and where to return.
struct BusGuard {
  // Null while no guarded copy runs on this thread; OnBusFault tests it before it trusts the
  // range.
  sigjmp_buf* jump = nullptr;
  const char* begin = nullptr;
  const char* end = nullptr;
};
// A SIGBUS raised by a memory access is delivered to the thread that made it, so the handler sees
// that thread's own record.
thread_local BusGuard t_busGuard;
struct sigaction g_previousBusAction {};
std::once_flag g_busHandlerOnce;

void OnBusFault(int sig, siginfo_t* info, void* context) {
  const BusGuard& g = t_busGuard;
  const char* addr = info ? static_cast<const char*>(info->si_addr) : nullptr;
  // Jumps back into RunGuarded, where sigsetjmp then returns 1. The range is half open: a fault at
  // end itself does not belong to the copy.
  if (g.jump && addr >= g.begin && addr < g.end) siglongjmp(*g.jump, 1);
  // Not a guarded copy: the action that was there before.
  const struct sigaction& prev = g_previousBusAction;
  if ((prev.sa_flags & SA_SIGINFO) && prev.sa_sigaction) {
    prev.sa_sigaction(sig, info, context);
  } else if (prev.sa_handler != SIG_DFL && prev.sa_handler != SIG_IGN && prev.sa_handler) {
    prev.sa_handler(sig);
  } else {
    // The faulting access runs again and now meets the default action.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGBUS, &dfl, nullptr);
  }
}

void InstallBusHandler() {
  // Installing a second time would store OnBusFault as its own previous action, and an unguarded
  // fault would then call itself without end.
  std::call_once(g_busHandlerOnce, [] {
    struct sigaction sa {};
    sa.sa_sigaction = OnBusFault;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGBUS, &sa, &g_previousBusAction);
  });
}

// Runs copy() with bus faults inside [src, src + n) turned into false.
template <class Copy>
bool RunGuarded(const void* src, std::size_t n, Copy&& copy) {
  InstallBusHandler();
  sigjmp_buf jump;
  BusGuard& g = t_busGuard;
  // The second argument saves the signal mask. SIGBUS is blocked while its handler runs, and
  // jumping out without restoring the mask would leave it blocked for the next fault. The jump
  // also skips destructors, so copy() must not hold objects that need them.
  if (sigsetjmp(jump, 1) != 0) {
    g.jump = nullptr;
    return false;
  }
  g.begin = static_cast<const char*>(src);
  g.end = g.begin + n;
  // Set last, since a non-null jump arms the handler and the range must be complete by then. The
  // fences keep the compiler from moving these stores past the copy.
  g.jump = &jump;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  copy();
  std::atomic_signal_fence(std::memory_order_seq_cst);
  g.jump = nullptr;
  return true;
}

}  // namespace shared_memory_guard

bool CopyFromMapping(void* dst, const void* src, std::size_t n) {
  if (n == 0) return true;
  // One page of the source at a time: memcpy may copy in any order, and a
  // fault must leave everything before the lost page in dst.
  static const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const char* from = static_cast<const char*>(src);
  char* to = static_cast<char*>(dst);
  return shared_memory_guard::RunGuarded(src, n, [&] {
    std::size_t done = 0;
    while (done < n) {
      const std::size_t intoPage = reinterpret_cast<std::uintptr_t>(from + done) % page;
      // The first piece ends at a page boundary of the source. With 4096-byte pages, a start 4000
      // bytes into a page and n = 5000, the pieces are 96, 4096 and 808 bytes.
      const std::size_t piece = std::min(n - done, page - intoPage);
      std::memcpy(to + done, from + done, piece);
      done += piece;
    }
  });
}

bool SharedMemory::ReadStrided(std::size_t offset, std::size_t stride, std::size_t count, void* out,
                               std::size_t outStride, std::size_t n, std::string* error) const {
  if (count == 0 || n == 0) return true;
  // The span from the first piece's start to the last piece's end, checked once.
  if (stride != 0 && count - 1 > (SIZE_MAX - n) / stride) {
    SetError(error, "shared block " + m_name + ": range too large");
    return false;
  }
  // The last piece needs only n bytes, not a full stride: 3 pieces of 40 bytes at stride 100 span
  // 240 bytes.
  const std::size_t span = (count - 1) * stride + n;
  if (!CheckRange(offset, span, error)) return false;
  const char* src = static_cast<const char*>(m_data) + offset;
  char* dst = static_cast<char*>(out);
  for (std::size_t i = 0; i < count; ++i) {
    // Pieces copied before a failure stay in out.
    if (!CopyFromMapping(dst + i * outStride, src + i * stride, n)) {
      SetError(error, "shared block " + m_name + " was shrunk by another program");
      return false;
    }
  }
  return true;
}

bool SharedMemory::Create(const std::string& name, std::size_t size, std::string* error) {
  Close();
  m_created = false;
  if (size == 0) {
    SetError(error, "shared block " + name + ": size 0");
    return false;
  }
  m_name = name;
  std::string sys = SystemName(name);
  // O_EXCL lets exactly one program make the block. Only that one sizes it and becomes its
  // creator; the others get EEXIST and go on to Open.
  int fd = shm_open(sys.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) {
    if (ftruncate(fd, static_cast<off_t>(size)) != 0) {
      SetError(error, "cannot size shared block " + name + ": " + std::strerror(errno));
      close(fd);
      // Without this the name would remain with an empty block, which Open refuses and later
      // Create calls would run into.
      shm_unlink(sys.c_str());
      return false;
    }
    if (!MapFd(fd, size, error)) {
      close(fd);
      shm_unlink(sys.c_str());
      return false;
    }
    m_created = true;
    return true;
  }
  if (errno != EEXIST) {
    SetError(error, "cannot create shared block " + name + ": " + std::strerror(errno));
    return false;
  }
  return Open(name, size, error);
}

bool SharedMemory::Open(const std::string& name, std::size_t size, std::string* error) {
  Close();
  m_created = false;
  m_name = name;
  int fd = shm_open(SystemName(name).c_str(), O_RDWR | O_CLOEXEC, 0);
  if (fd < 0) {
    SetError(error, "cannot open shared block " + name + ": " + std::strerror(errno));
    return false;
  }
  struct stat st {};
  // A creator sizes the block right after making it: wait for that briefly.
  for (int i = 0; i < 50; ++i) {
    // Size 0 means that the creator has not reached ftruncate yet. The wait ends after 50 rounds
    // of 2 ms, about 100 ms.
    if (fstat(fd, &st) != 0 || st.st_size != 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (fstat(fd, &st) != 0) {
    SetError(error, "cannot inspect shared block " + name + ": " + std::strerror(errno));
    close(fd);
    return false;
  }
  if (st.st_uid != getuid()) {
    SetError(error, "shared block " + name + " belongs to another user");
    close(fd);
    return false;
  }
  std::size_t actual = static_cast<std::size_t>(st.st_size);
  // A block still empty after the wait is refused even when the caller accepts any size.
  if (actual == 0 || (size != 0 && actual != size)) {
    SetError(error, Format("shared block %s has %zu bytes, %zu expected", name.c_str(), actual, size));
    close(fd);
    return false;
  }
  if (!MapFd(fd, actual, error)) {
    close(fd);
    return false;
  }
  return true;
}

// Resets the fields so that a repeated call does nothing. m_name and m_created are kept, so Unlink
// still works after Close.
void SharedMemory::Close() {
  if (m_data) munmap(m_data, m_size);
  if (m_fd >= 0) close(m_fd);
  m_fd = -1;
  m_data = nullptr;
  m_size = 0;
}

bool SharedMemory::Unlink() {
  if (!m_created || m_name.empty()) return false;
  shm_unlink(SystemName(m_name).c_str());
  m_created = false;
  return true;
}

// The mutex is an exclusive lock on a per-user file beside the shared blocks.
NamedMutex::NamedMutex(const std::string& name) {
  const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  std::string path = Format("%s/marlock-%u-%s.lock", folder, static_cast<unsigned>(getuid()), SafeName(name).c_str());
  // O_CLOEXEC matters for the lock: a started program that inherited the descriptor would keep the
  // lock held after this one ended.
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  struct stat st {};
  if (fstat(fd, &st) != 0 || st.st_uid != getuid() || !S_ISREG(st.st_mode)) {
    close(fd);
    return;
  }
  // Set only after the checks pass; otherwise it stays -1, IsValid is false and Lock fails at
  // once.
  m_fd = fd;
}

NamedMutex::~NamedMutex() {
  // Closing drops a held lock. The file itself stays, because deleting it could leave two programs
  // holding locks on different files of the same name.
  if (m_fd >= 0) close(m_fd);
}

bool NamedMutex::Lock(int timeoutMs) {
  if (m_fd < 0) return false;
  if (timeoutMs < 0) {
    while (flock(m_fd, LOCK_EX) != 0)
      if (errno != EINTR) return false;
    return true;
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // flock has no timeout, so the lock is tried about every millisecond. The try comes before the
    // deadline test, so a timeout of 0 still makes one attempt.
    if (flock(m_fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void NamedMutex::Unlock() {
  if (m_fd >= 0) flock(m_fd, LOCK_UN);
}

}  // namespace platform
