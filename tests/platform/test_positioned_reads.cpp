// Many reads at their own places of one file, given to the system together:
// every read comes back with the bytes a read one by one gives, across more
// reads than go at once, and a read that reaches past the end stays undone.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <vector>

#include "platform/files/positioned_reads.h"
#include "support/temp_home.h"

namespace {

TEST(PositionedReads, EachReadAsAlone) {
  testsupport::TempHome home;
  std::vector<unsigned char> bytes(300000);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>((i * 7919) >> 3);
  const std::string path = home.Path("bytes.bin");
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  const int fd = ::open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  // 150 reads of sizes 0 .. 2,999 bytes spread over the file, then one that
  // runs past the end and one that begins past it.
  std::vector<platform::PositionedRead> reads(152);
  std::vector<std::vector<unsigned char>> buffers(reads.size());
  for (std::size_t i = 0; i < reads.size(); ++i) {
    const std::size_t n = i < 150 ? (i * 131) % 3000 : 100;
    buffers[i].assign(n + 1, 0xEE);
    reads[i].offset = i < 150 ? (i * 1999) % (bytes.size() - 3000) : bytes.size() - 50 + (i - 150) * 100;
    reads[i].buffer = buffers[i].data();
    reads[i].n = n;
  }
  platform::ReadEachAt(fd, reads.data(), reads.size());
  ::close(fd);
  for (std::size_t i = 0; i < 150; ++i) {
    ASSERT_TRUE(reads[i].done) << i;
    EXPECT_TRUE(std::equal(buffers[i].begin(), buffers[i].end() - 1, bytes.begin() + reads[i].offset)) << i;
    EXPECT_EQ(buffers[i].back(), 0xEE) << i;  // nothing written past the read
  }
  EXPECT_FALSE(reads[150].done);
  EXPECT_FALSE(reads[151].done);
}

}  // namespace
