#pragma once
// Named shared-memory blocks and a named mutex, per user (names carry the
// user id), created with mode 0600. A block is created or opened at an exact
// size; an existing block of another size is refused, so nothing is ever
// written past its end. Another program may still shrink a block after it
// was mapped; touching the lost part of the mapping would kill the program,
// so accesses go through WriteAt and ReadAt, which check the block's size
// at that moment and copy through the descriptor (which cannot fault), or
// through ReadStrided, which checks once and copies out of the mapping with
// the fault of a block shrunk meanwhile caught.
#include <cstddef>
#include <string>

namespace platform {

class SharedMemory {
 public:
  SharedMemory() = default;
  ~SharedMemory();
  SharedMemory(const SharedMemory&) = delete;
  SharedMemory& operator=(const SharedMemory&) = delete;

  // Creates the block (or opens it when it exists with exactly this size).
  // False with a reason when it exists with another size or cannot be made.
  bool Create(const std::string& name, std::size_t size, std::string* error = nullptr);
  // Opens an existing block; size 0 takes whatever size it has.
  bool Open(const std::string& name, std::size_t size = 0, std::string* error = nullptr);
  void Close();      // unmaps; the name stays until its creator unlinks it
  // Removes the name of a block this object created, when done with it.
  // A block it only opened is another program's: its name stays, and the
  // result is false.
  bool Unlink();
  bool Created() const { return m_created; }

  // Copies into or out of the block at `offset`. False, with the reason and
  // nothing copied, when the range does not lie inside the block as it is
  // now (or nothing is mapped).
  bool WriteAt(std::size_t offset, const void* data, std::size_t n, std::string* error = nullptr);
  bool ReadAt(std::size_t offset, void* data, std::size_t n, std::string* error = nullptr) const;
  // Bulk copy out of the mapping itself (memory speed, for large blocks):
  // `count` pieces of n bytes, piece i from offset + i x stride to
  // out + i x outStride. The whole range is checked once against the
  // block's size; each piece is copied through CopyFromMapping, so a block
  // shrunk during the copy stops it with false, never with a crash.
  bool ReadStrided(std::size_t offset, std::size_t stride, std::size_t count, void* out, std::size_t outStride,
                   std::size_t n, std::string* error = nullptr) const;
  // The block's size now (0 when nothing is mapped or it cannot be told).
  std::size_t CurrentSize() const;

  bool IsMapped() const { return m_data != nullptr; }
  void* Data() const { return m_data; }
  std::size_t Size() const { return m_size; }
  const std::string& Name() const { return m_name; }

  // The system name of a block ("/marlock-<uid>-<name>").
  static std::string SystemName(const std::string& name);

 private:
  bool MapFd(int fd, std::size_t size, std::string* error);
  bool CheckRange(std::size_t offset, std::size_t n, std::string* error) const;
  void* m_data = nullptr;
  std::size_t m_size = 0;
  int m_fd = -1;  // kept for the size checks and the copies
  std::string m_name;
  bool m_created = false;
};

// Copies n bytes out of a shared mapping. A mapping whose file another
// program shrank faults when the lost part is touched; the fault is caught
// for the copy's source range only and the copy ends with false. The copy
// goes page by page in order, so on false every byte before the first lost
// page of the source is in dst. Faults elsewhere keep their usual action.
bool CopyFromMapping(void* dst, const void* src, std::size_t n);

// A named mutex between the programs of one user. The lock is released by
// the system when its holder ends, even by a crash, so a dead program never
// leaves it locked. Not recursive: lock it once per holder.
class NamedMutex {
 public:
  explicit NamedMutex(const std::string& name);
  ~NamedMutex();
  NamedMutex(const NamedMutex&) = delete;
  NamedMutex& operator=(const NamedMutex&) = delete;
  bool IsValid() const { return m_fd >= 0; }
  // Waits at most timeoutMs (negative: forever). True when locked.
  bool Lock(int timeoutMs = -1);
  void Unlock();

 private:
  int m_fd = -1;
};

class NamedMutexLock {
 public:
  explicit NamedMutexLock(NamedMutex& m, int timeoutMs = -1) : m_mutex(m), m_locked(m.Lock(timeoutMs)) {}
  ~NamedMutexLock() { if (m_locked) m_mutex.Unlock(); }
  bool Locked() const { return m_locked; }

 private:
  NamedMutex& m_mutex;
  bool m_locked;
};

}  // namespace platform
