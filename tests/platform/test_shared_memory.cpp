#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <vector>

#include "platform/ipc/shared_memory.h"

using namespace platform;

namespace {
std::string UniqueName(const char* what) { return std::string("test-") + what + "-" + std::to_string(getpid()); }
}  // namespace

TEST(SharedMemory, CreateOpenShareBytesAndRefuseAnotherSize) {
  std::string name = UniqueName("block/with/slashes");
  EXPECT_EQ(SharedMemory::SystemName(name).find('/', 1), std::string::npos);
  SharedMemory a;
  std::string error;
  ASSERT_TRUE(a.Create(name, 4096, &error)) << error;
  std::memcpy(a.Data(), "hello", 6);

  SharedMemory b;
  ASSERT_TRUE(b.Open(name, 0, &error)) << error;
  EXPECT_EQ(b.Size(), 4096u);
  EXPECT_STREQ(static_cast<const char*>(b.Data()), "hello");
  SharedMemory c;
  ASSERT_TRUE(c.Create(name, 4096, &error)) << error;  // exists at this size: opened

  SharedMemory wrong;
  EXPECT_FALSE(wrong.Open(name, 8192, &error));
  EXPECT_NE(error.find("4096"), std::string::npos) << error;
  EXPECT_FALSE(wrong.IsMapped());
  EXPECT_FALSE(wrong.Create(name, 100, &error));

  struct stat st;
  std::string devPath = "/dev/shm" + SharedMemory::SystemName(name);
  if (stat(devPath.c_str(), &st) == 0) {
    EXPECT_EQ(st.st_mode & 0777, 0600u);
  }

  // Copies check the block's size at that moment: a block another program
  // shrank refuses what lies outside, with no fault.
  char out[6] = {};
  EXPECT_TRUE(b.ReadAt(0, out, 6, &error));
  EXPECT_STREQ(out, "hello");
  EXPECT_TRUE(b.WriteAt(4090, "world", 6, &error));
  EXPECT_STREQ(static_cast<const char*>(a.Data()) + 4090, "world");
  EXPECT_FALSE(b.WriteAt(4091, "world", 6, &error));
  EXPECT_FALSE(b.ReadAt(SIZE_MAX, out, 2, &error));
  int fd = shm_open(SharedMemory::SystemName(name).c_str(), O_RDWR, 0);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, 100), 0);
  close(fd);
  EXPECT_EQ(b.CurrentSize(), 100u);
  EXPECT_FALSE(b.WriteAt(4090, "world", 6, &error));
  EXPECT_NE(error.find("100 bytes"), std::string::npos) << error;
  EXPECT_FALSE(b.ReadAt(96, out, 6, &error));
  EXPECT_TRUE(b.WriteAt(94, "inside", 6, &error)) << error;
  EXPECT_TRUE(b.ReadAt(94, out, 6, &error));
  EXPECT_EQ(std::string(out, 6), "inside");

  a.Unlink();
  SharedMemory none;
  EXPECT_FALSE(none.Open(name, 0, &error));
  EXPECT_FALSE(none.Create(name, 0, &error));
}

// Only the program that made a block removes its name: one that opened it
// (or found it when creating) leaves it to its creator.
TEST(SharedMemory, OnlyTheCreatorRemovesTheName) {
  const std::string name = UniqueName("creator");
  SharedMemory creator;
  ASSERT_TRUE(creator.Create(name, 4096));
  EXPECT_TRUE(creator.Created());
  SharedMemory opener, latecomer;
  ASSERT_TRUE(opener.Open(name, 4096));
  ASSERT_TRUE(latecomer.Create(name, 4096));  // it exists: opened
  EXPECT_FALSE(opener.Created());
  EXPECT_FALSE(latecomer.Created());
  EXPECT_FALSE(opener.Unlink());
  EXPECT_FALSE(latecomer.Unlink());
  latecomer.Close();
  SharedMemory probe;
  EXPECT_TRUE(probe.Open(name, 4096)) << "the creator's block is still there";
  EXPECT_TRUE(creator.Unlink());
  EXPECT_FALSE(probe.Open(name, 4096));
}

// Bulk copies out of the mapping: pieces by stride, one check of the whole
// range, and a block shrunk under the copy ends it with false, not a fault.
TEST(SharedMemory, StridedCopyAndShrinkDuringTheCopy) {
  const long page = sysconf(_SC_PAGESIZE);
  std::string name = UniqueName("strided");
  SharedMemory a;
  std::string error;
  ASSERT_TRUE(a.Create(name, static_cast<std::size_t>(4 * page), &error)) << error;
  auto* bytes = static_cast<unsigned char*>(a.Data());
  for (long i = 0; i < 4 * page; ++i) bytes[i] = static_cast<unsigned char>(i % 251);
  struct Case {
    std::size_t offset, stride, count, n;
    bool ok;
  } cases[] = {
      {8, 100, 5, 40, true},
      {0, 0, 3, 16, true},                                              // the same piece again
      {static_cast<std::size_t>(4 * page) - 40, 100, 1, 40, true},      // up to the end
      {static_cast<std::size_t>(4 * page) - 140, 100, 2, 41, false},    // one byte past it
      {16, SIZE_MAX / 2, 3, 8, false},                                  // a span that overflows
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> out(c.count * 64, 0xEE);
    EXPECT_EQ(a.ReadStrided(c.offset, c.stride, c.count, out.data(), 64, c.n, &error), c.ok) << c.offset;
    if (!c.ok) {
      EXPECT_EQ(out, std::vector<unsigned char>(c.count * 64, 0xEE)) << "nothing copied";
      continue;
    }
    for (std::size_t i = 0; i < c.count; ++i)
      for (std::size_t k = 0; k < c.n; ++k)
        ASSERT_EQ(out[i * 64 + k], bytes[c.offset + i * c.stride + k]) << i << " " << k;
  }

  // Another program takes the last two pages away.
  int fd = shm_open(SharedMemory::SystemName(name).c_str(), O_RDWR, 0);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, 2 * page), 0);
  close(fd);
  std::vector<char> out(static_cast<std::size_t>(4 * page));
  EXPECT_FALSE(a.ReadStrided(0, static_cast<std::size_t>(page), 4, out.data(), static_cast<std::size_t>(page),
                             static_cast<std::size_t>(page), &error));
  EXPECT_TRUE(a.ReadStrided(0, static_cast<std::size_t>(page), 2, out.data(), static_cast<std::size_t>(page),
                            static_cast<std::size_t>(page), &error)) << error;
  // A copy already under way when the block shrinks (the check passed
  // before): the fault in the lost pages is caught, the copy says false,
  // and later copies and faults behave as before.
  // The copy goes page by page in order, whatever order memcpy uses, so the
  // part before the lost page is in the destination; also from a source that
  // does not start on a page.
  for (const long start : {page, page + 100, 2 * page - 1}) {
    std::fill(out.begin(), out.end(), 0);
    const std::size_t before = static_cast<std::size_t>(2 * page - start);
    EXPECT_FALSE(CopyFromMapping(out.data(), bytes + start, static_cast<std::size_t>(2 * page)));
    EXPECT_EQ(std::memcmp(out.data(), bytes + start, before), 0) << "the part before the loss, from " << start;
  }
  EXPECT_TRUE(CopyFromMapping(out.data(), bytes, static_cast<std::size_t>(2 * page)));
  EXPECT_DEATH(
      {
        volatile char c = bytes[3 * page];
        (void)c;
      },
      "");
  a.Unlink();
}

TEST(NamedMutex, ExcludesOthersAndIsFreedWhenItsHolderDies) {
  std::string name = UniqueName("mutex");
  NamedMutex m1(name), m2(name);
  ASSERT_TRUE(m1.IsValid());
  ASSERT_TRUE(m1.Lock(0));
  EXPECT_FALSE(m2.Lock(30));
  m1.Unlock();
  EXPECT_TRUE(m2.Lock(30));
  m2.Unlock();

  // A child takes the lock and dies without unlocking.
  int pipefd[2];
  ASSERT_EQ(pipe(pipefd), 0);
  pid_t pid = fork();
  if (pid == 0) {
    NamedMutex child(name);
    char c = child.Lock(1000) ? 'y' : 'n';
    (void)!write(pipefd[1], &c, 1);
    pause();
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(pipefd[0], &c, 1), 1);
  EXPECT_EQ(c, 'y');
  EXPECT_FALSE(m1.Lock(20));
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  EXPECT_TRUE(m1.Lock(1000));
  {
    NamedMutexLock scoped(m2, 10);
    EXPECT_FALSE(scoped.Locked());
  }
  m1.Unlock();
  close(pipefd[0]);
  close(pipefd[1]);
}
