#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/shared_memory.h"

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
  EXPECT_TRUE(SharedMemory::Exists(name));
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
  EXPECT_FALSE(SharedMemory::Exists(name));
  SharedMemory none;
  EXPECT_FALSE(none.Open(name, 0, &error));
  EXPECT_FALSE(none.Create(name, 0, &error));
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
