/*
 * Exercises file access and binary archive output on real files, comparing the bytes left on disk
 * with expected values. The file tests drive CFile directly through its open modes, seeks, short
 * reads and write errors. The archive tests go through Store, which opens a file, hands an archive
 * on it to a callback, closes the file and returns its contents. Closing comes before reading back
 * because buffered output need not be on disk earlier.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/files/archive.h"
#include "platform/files/file.h"
#include "support/temp_home.h"

using namespace platform;
using testsupport::Bytes;
using testsupport::Hex;

class FileArchive : public testsupport::TempHomeTest {
 protected:
  std::string Store(const std::function<void(CArchive&)>& body) {
    std::string path = home.Path("ar.bin");
    CFile f;
    EXPECT_TRUE(f.Open(path, CFile::modeCreate | CFile::modeWrite));
    CArchive ar(&f, CArchive::store);
    body(ar);
    f.Close();
    return testsupport::ReadFileBytes(path);
  }
};

TEST_F(FileArchive, ReadReturnsShortCountsAndSeekIs64Bit) {
  std::string path = home.Path("f.bin");
  testsupport::WriteFileBytes(path, "0123456789");
  CFile f;
  ASSERT_TRUE(f.Open(path, CFile::modeRead));
  char buf[8];
  // The file holds ten bytes and the buffer eight, so the reads give 8, 2 and then 0: the end of
  // the file is a count, not an exception.
  EXPECT_EQ(f.Read(buf, 8), 8u);
  EXPECT_EQ(f.Read(buf, 8), 2u);
  EXPECT_EQ(f.Read(buf, 8), 0u);
  EXPECT_EQ(f.GetLength(), 10);
  EXPECT_EQ(f.Seek(-3, CFile::end), 7);
  EXPECT_EQ(f.Read(buf, 8), 3u);
  EXPECT_THROW(f.Seek(-100, CFile::begin), CFileException);
  EXPECT_EQ(f.GetFilePath(), path);

  CFile big;
  ASSERT_TRUE(big.Open(home.Path("sparse.bin"), CFile::modeCreate | CFile::modeReadWrite));
  // This is 5368709123; cut to 32 bits it would become 1073741827, so the length check below would
  // show a truncated offset.
  const std::int64_t far = (5LL << 30) + 3;  // past 4 GiB, sparse
  EXPECT_EQ(big.Seek(far, CFile::begin), far);
  big.Write("x", 1);
  EXPECT_EQ(big.GetLength(), far + 1);
}

TEST_F(FileArchive, OpenModesTruncateOnlyWhenAsked) {
  std::string path = home.Path("m.bin");
  std::string error;
  CFile f;
  EXPECT_FALSE(f.Open(path, CFile::modeRead, &error));
  EXPECT_NE(error.find(path), std::string::npos);
  EXPECT_FALSE(f.Open(home.Home(), CFile::modeRead, &error));  // a folder

  testsupport::WriteFileBytes(path, "abcdef");
  ASSERT_TRUE(f.Open(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite));
  f.Seek(0, CFile::end);
  f.Write("gh", 2);
  f.Seek(0, CFile::begin);
  char c;
  EXPECT_EQ(f.Read(&c, 1), 1u);  // read after write works on the same stream
  EXPECT_EQ(c, 'a');
  // One byte has been read since the seek to 0, so the write lands at offset 1 and replaces the
  // 'b'.
  f.Write("Z", 1);
  f.Close();
  EXPECT_EQ(testsupport::ReadFileBytes(path), "aZcdefgh");

  ASSERT_TRUE(f.Open(path, CFile::modeCreate | CFile::modeWrite));
  f.Close();
  EXPECT_EQ(testsupport::ReadFileBytes(path), "");

  // A requested mode of 0666 less 027 leaves 0640. The mask belongs to the whole process, so it is
  // put back right after the file is made.
  mode_t old = umask(027);
  ASSERT_TRUE(f.Open(home.Path("umask.bin"), CFile::modeCreate | CFile::modeWrite));
  f.Close();
  umask(old);
  struct stat st;
  ASSERT_EQ(stat(home.Path("umask.bin").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(FileArchive, WriteFailureThrowsWithPathAndReason) {
  CFile f;
  // On Linux each write to this device fails for lack of space. The error may surface in Write or
  // only in Flush, depending on buffering, so both stand in the try block.
  ASSERT_TRUE(f.Open("/dev/full", CFile::modeWrite));
  std::string block(1 << 20, 'x');
  try {
    f.Write(block.data(), block.size());
    f.Flush();
    FAIL() << "no exception";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.m_strFileName, "/dev/full");
    EXPECT_NE(e.m_strReason.find("space"), std::string::npos) << e.m_strReason;
  }
  // A small buffered write fails at the latest when the file is closed.
  CFile g;
  ASSERT_TRUE(g.Open("/dev/full", CFile::modeWrite));
  g.Write("x", 1);
  EXPECT_THROW(g.Close(), CFileException);
}

TEST_F(FileArchive, ReadWholeFile) {
  std::string contents, error;
  testsupport::WriteFileBytes(home.Path("w.bin"), std::string("a\0b", 3));
  ASSERT_TRUE(ReadWholeFile(home.Path("w.bin"), contents));
  EXPECT_EQ(contents, std::string("a\0b", 3));
  EXPECT_FALSE(ReadWholeFile(home.Path("none"), contents, &error));
  EXPECT_FALSE(error.empty());
}

TEST_F(FileArchive, NumbersAreLittleEndian) {
  std::string bytes = Store([](CArchive& ar) {
    // The casts fix the width of each value: 2 + 4 + 8 + 4 + 8 + 1 makes 27 bytes, with no padding
    // between them.
    ar << std::int16_t(-2) << std::uint32_t(0x01020304) << std::int64_t(-1) << 1.0f << 2.0 << std::uint8_t(7);
  });
  EXPECT_EQ(Hex(bytes), Hex(Bytes({0xfe, 0xff, 0x04, 0x03, 0x02, 0x01, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                                   0x00, 0x00, 0x80, 0x3f, 0, 0, 0, 0, 0, 0, 0, 0x40, 7})));
}

TEST_F(FileArchive, StringLengthPrefixes) {
  // Lengths below 255 take one byte. From 255 to 65533, 0xff comes before a 16-bit length; from
  // 65534 on, three 0xff bytes come before a 32-bit one. For example, 70000 is 0x00011170, stored
  // as 70 11 01 00.
  struct { std::size_t length; std::string prefix; } cases[] = {
      {0, Bytes({0x00})},
      {254, Bytes({0xfe})},
      {255, Bytes({0xff, 0xff, 0x00})},
      {65533, Bytes({0xff, 0xfd, 0xff})},
      {65534, Bytes({0xff, 0xff, 0xff, 0xfe, 0xff, 0x00, 0x00})},
      {65535, Bytes({0xff, 0xff, 0xff, 0xff, 0xff, 0x00, 0x00})},
      {70000, Bytes({0xff, 0xff, 0xff, 0x70, 0x11, 0x01, 0x00})},
  };
  for (const auto& c : cases) {
    std::string text(c.length, 'q');
    std::string bytes = Store([&](CArchive& ar) { ar << text; });
    EXPECT_EQ(Hex(bytes.substr(0, c.prefix.size())), Hex(c.prefix)) << c.length;
    EXPECT_EQ(bytes.substr(c.prefix.size()), text) << c.length;
  }
}
