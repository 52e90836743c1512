/*
 * Pins the binary and text forms of a trace header: headers are written to files in a temporary
 * folder and the raw content is compared with an expectation built word by word. Because that
 * expectation doesn't come from the header class, a change of field order, width or byte order
 * fails here. The read tests open the same files again and check which members are filled and
 * which are left alone. The XY tests run the same helpers on the derived header to show that its
 * coordinates stay out of both forms.
 */
#include "core/header.h"

#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

#include "core_test_env.h"
#include "platform/files/file.h"

namespace {

using coretest::ReadAll;
using coretest::TempFolder;

// The float values written to the file are exact in binary, so tests can compare them with ==. The
// receiver is -1250 as an integer but -1250.4 as a float, so mixing up the two members would show.
CHeader SampleHeader() {
  CHeader h;
  h.i_channel = 7;
  h.i_receiver = -1250;
  h.i_source = 300;
  h.i_gain = 24;
  h.i_component = 3;
  h.f_delay = -1500.5f;
  h.f_sampling = 125.0f;
  h.i_samples = 4096;
  h.f_receiver = -1250.4f;
  h.i_recorded_channel = 19;
  return h;
}

// Shifting puts the low byte first whatever the byte order of the host: 300 is 0x12C and becomes
// 2C 01 00 00.
std::string LittleEndianWords(std::initializer_list<std::uint32_t> words) {
  std::string out;
  for (std::uint32_t w : words)
    for (int b = 0; b < 4; ++b) out.push_back(static_cast<char>((w >> (8 * b)) & 0xFF));
  return out;
}

// Copies the bit pattern; a cast would convert the value instead, turning 125.0f into the integer
// 125.
std::uint32_t FloatBits(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

// The checks are EXPECT because ASSERT can't be used in a function that returns a value.
std::string WriteToFile(CHeader& h, const std::string& path) {
  platform::CFile file;
  EXPECT_TRUE(file.Open(path, platform::CFile::modeCreate | platform::CFile::modeWrite));
  EXPECT_EQ(h.Write(file), 1);
  file.Close();
  return ReadAll(path);
}

// The stream is closed before the file is read, since text still in its buffer would be missing
// from the result.
std::string PrintToText(CHeader& h, const std::string& path) {
  std::FILE* fp = std::fopen(path.c_str(), "w");
  EXPECT_NE(fp, nullptr);
  EXPECT_EQ(h.Print(fp), 1);
  std::fclose(fp);
  return ReadAll(path);
}

TEST(TraceHeader, DefaultHeaderBinaryAndTextForms) {
  TempFolder tmp;
  CHeader h;
  EXPECT_EQ(WriteToFile(h, tmp.File("h.bin")), LittleEndianWords({0, 0, 0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(PrintToText(h, tmp.File("h.txt")), "0 0 0 0 1 0.000000 0.000000 0 \n");
}

TEST(TraceHeader, BinaryFormIsEightLittleEndianWords) {
  TempFolder tmp;
  CHeader h = SampleHeader();
  const std::string bytes = WriteToFile(h, tmp.File("h.bin"));
  ASSERT_EQ(bytes.size(), 32u);
  // The cast wraps modulo 2^32, so -1250 is expected as 0xFFFFFB1E. The float receiver and the
  // recorded channel have no word here.
  EXPECT_EQ(bytes, LittleEndianWords({7, static_cast<std::uint32_t>(-1250), 300, 24, 3, FloatBits(-1500.5f),
                                      FloatBits(125.0f), 4096}));
  EXPECT_EQ(PrintToText(h, tmp.File("h.txt")), "7 -1250 300 24 3 -1500.500000 125.000000 4096 \n");
}

TEST(TraceHeader, ReadRestoresTheEightMembersOnly) {
  TempFolder tmp;
  CHeader h = SampleHeader();
  WriteToFile(h, tmp.File("h.bin"));
  CHeader back;
  // These two differ from the sample's -1250.4 and 19, so a Read that touched them would be
  // noticed.
  back.f_receiver = 5.0f;
  back.i_recorded_channel = 2;
  platform::CFile file;
  ASSERT_TRUE(file.Open(tmp.File("h.bin"), platform::CFile::modeRead));
  EXPECT_EQ(back.Read(file), 32);
  EXPECT_EQ(back.i_channel, 7);
  EXPECT_EQ(back.i_receiver, -1250);
  EXPECT_EQ(back.i_source, 300);
  EXPECT_EQ(back.i_gain, 24);
  EXPECT_EQ(back.i_component, 3);
  EXPECT_EQ(back.f_delay, -1500.5f);
  EXPECT_EQ(back.f_sampling, 125.0f);
  EXPECT_EQ(back.i_samples, 4096);
  EXPECT_EQ(back.f_receiver, 5.0f);
  EXPECT_EQ(back.i_recorded_channel, 2);
}

TEST(TraceHeader, ShortReadReturnsTheBytesDelivered) {
  TempFolder tmp;
  CHeader h = SampleHeader();
  const std::string bytes = WriteToFile(h, tmp.File("h.bin"));
  {
    std::FILE* fp = std::fopen(tmp.File("short.bin").c_str(), "wb");
    // 20 bytes are five whole words, so the cut falls right after i_component and before f_delay.
    std::fwrite(bytes.data(), 1, 20, fp);
    std::fclose(fp);
  }
  CHeader back;
  platform::CFile file;
  ASSERT_TRUE(file.Open(tmp.File("short.bin"), platform::CFile::modeRead));
  EXPECT_EQ(back.Read(file), 20);
  EXPECT_EQ(back.i_component, 3);
  EXPECT_EQ(back.f_delay, 0.0f);  // not delivered: unchanged
  EXPECT_EQ(back.i_samples, 0);
}

TEST(TraceHeaderXY, WritesAndReadsOnlyTheHeaderPart) {
  TempFolder tmp;
  CHeaderXY xy;
  // Assigning through the base reference copies the CHeader part only; the coordinates are set
  // separately below.
  static_cast<CHeader&>(xy) = SampleHeader();
  xy.f_x = 11.0f;
  xy.f_y = 12.0f;
  xy.f_latitude = 35.0f;
  xy.f_longitude = 139.0f;
  CHeader plain = SampleHeader();
  EXPECT_EQ(WriteToFile(xy, tmp.File("xy.bin")), WriteToFile(plain, tmp.File("h.bin")));
  EXPECT_EQ(PrintToText(xy, tmp.File("xy.txt")), PrintToText(plain, tmp.File("h.txt")));

  CHeaderXY back;
  back.f_x = 1.0f;
  platform::CFile file;
  ASSERT_TRUE(file.Open(tmp.File("xy.bin"), platform::CFile::modeRead));
  EXPECT_EQ(back.Read(file), 32);
  EXPECT_EQ(back.i_samples, 4096);
  EXPECT_EQ(back.f_x, 1.0f);
  EXPECT_EQ(back.f_y, 0.0f);
  EXPECT_EQ(back.f_latitude, kNoGeographicPosition);
  EXPECT_EQ(back.f_longitude, kNoGeographicPosition);
}

TEST(TraceHeaderXY, CopyingKeepsTheKindAndCopiesDataMembers) {
  CHeaderXY xy;  // at x = y = 0
  CHeaderXY other;
  other.f_x = 3.0f;
  other.f_y = 4.0f;
  other.f_latitude = 10.0f;
  CHeaderXY copy;
  // Assigned after construction on purpose: this exercises operator=, not the copy constructor.
  copy = other;
  EXPECT_EQ(copy.f_latitude, 10.0f);
  // A 3-4-5 triangle in x and y; the latitude set on one side only doesn't enter the result.
  EXPECT_FLOAT_EQ(xy.DistanceTo(other), 5.0f);

  // Assigning the CHeader part leaves the coordinates alone.
  CHeaderXY target;
  target.f_x = 8.0f;
  static_cast<CHeader&>(target) = SampleHeader();
  EXPECT_EQ(target.i_channel, 7);
  EXPECT_EQ(target.f_x, 8.0f);
  EXPECT_EQ(target.f_latitude, kNoGeographicPosition);

  CHeader h;
  h = SampleHeader();
  EXPECT_EQ(h.i_recorded_channel, 19);
}

}  // namespace
