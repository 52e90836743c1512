// The microtremor recorder file: header fields and scaled samples against
// the files and values of the numpy script (tests/fixtures/recorders), and
// the reader's record walk over files built here.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "filelist/recorders/oska_header.h"
#include "filelist/recorders/oska_import_file.h"
#include "platform/files/file.h"
#include "recorder_fixture.h"
#include "support/temp_home.h"

namespace {

using recorder_test::Fixture;

struct Expected {
  int recorder = 0, format = 0, samples = 0;
  float intervalUs = 0;
  int start[6] = {};
  double latitude = 0, longitude = 0;
};

Expected ReadExpected(const std::string& name) {
  Expected e;
  std::ifstream in(Fixture(name + ".txt"));
  std::string key;
  while (in >> key) {
    if (key == "recorder")
      in >> e.recorder;
    else if (key == "format")
      in >> e.format;
    else if (key == "samples")
      in >> e.samples;
    else if (key == "interval_us")
      in >> e.intervalUs;
    else if (key == "start")
      for (int& v : e.start) in >> v;
    else if (key == "latitude")
      in >> e.latitude;
    else if (key == "longitude")
      in >> e.longitude;
  }
  return e;
}

class RecorderFileTest : public ::testing::Test {
 protected:
  recorder_test::UtcZone zone;
  testsupport::TempHome home;
  CMTOskaInportFile reader;
};

// Every fixture file: header fields and the three channels as the script
// computed them (float32 of raw x s / g).
TEST_F(RecorderFileTest, FixtureFilesReadAsTheScriptComputed) {
  for (const std::string name : {"three_channel", "one_channel", "format_two"}) {
    SCOPED_TRACE(name);
    const Expected e = ReadExpected(name);
    COskaInfoHeaderEx h;
    ASSERT_EQ(reader.ReadHeader(Fixture(name + ".mtn"), h), e.samples);
    EXPECT_EQ(h.m_iDataFormat, e.format);
    EXPECT_EQ(OskaRecorderNumber(h), e.recorder);
    EXPECT_FLOAT_EQ(GetSamplingTimeUs(h), e.intervalUs);
    EXPECT_EQ(h.m_tStartTime,
              recorder_test::Local(e.start[0], e.start[1], e.start[2], e.start[3], e.start[4], e.start[5]));
    EXPECT_NEAR(h.m_dLatitude, e.latitude, 1e-9);
    EXPECT_NEAR(h.m_dLongitude, e.longitude, 1e-9);
    EXPECT_EQ(h.m_iStartMilliseconds, 0);
    EXPECT_EQ(h.m_iADGain, 0);

    std::vector<float> x(static_cast<std::size_t>(e.samples) + 5, -1.0f), y = x, z = x;
    COskaInfoHeader hx, hy, hz;
    int format = -1;
    ASSERT_EQ(reader.ReadFileAsChannels(Fixture(name + ".mtn"), hx, x.data(), hy, y.data(), hz, z.data(), 1000, 0, 0,
                                        &format),
              e.samples);
    EXPECT_EQ(format, e.format);
    const std::vector<float> ex = recorder_test::ReadF32(Fixture(name + ".x.f32"));
    const std::vector<float> ey = recorder_test::ReadF32(Fixture(name + ".y.f32"));
    const std::vector<float> ez = recorder_test::ReadF32(Fixture(name + ".z.f32"));
    ASSERT_EQ(static_cast<int>(ex.size()), e.samples);
    for (int k = 0; k < e.samples; ++k) {
      EXPECT_FLOAT_EQ(x[k], ex[k]) << k;
      EXPECT_FLOAT_EQ(y[k], ey[k]) << k;
      EXPECT_FLOAT_EQ(z[k], ez[k]) << k;
    }
    EXPECT_EQ(x[e.samples], -1.0f);  // nothing written past the samples
    // The channel records carry the channel's gain (the Z gain throughout a one-channel file).
    EXPECT_EQ(hz.m_iADGain, h.m_iGainZ);
    EXPECT_EQ(hx.m_iADGain, e.format == 1 ? h.m_iGainZ : h.m_iGainX);
    EXPECT_EQ(hx.m_tStartTime, h.m_tStartTime);
  }
}

// The fields that serve no computation, and the defaults of odd values.
TEST_F(RecorderFileTest, HeaderDefaults) {
  COskaInfoHeaderEx three, one, two;
  reader.ReadHeader(Fixture("three_channel.mtn"), three);
  reader.ReadHeader(Fixture("one_channel.mtn"), one);
  reader.ReadHeader(Fixture("format_two.mtn"), two);
  EXPECT_EQ(std::string(three.m_szDeviceName), "000123");
  EXPECT_DOUBLE_EQ(three.m_dAmpReciprocal, 0.25);
  EXPECT_EQ(three.m_iBits, 24);
  EXPECT_EQ(three.m_iHeaderNumber, 100);
  EXPECT_EQ(one.m_iFullScaleFlag, 1);
  EXPECT_EQ(one.m_iBits, 16);
  EXPECT_DOUBLE_EQ(two.m_dAmpReciprocal, 0.125);  // a blank amplifier counts as 8
  EXPECT_EQ(two.m_iBits, 32);                     // 12 bits is stored as 32
  EXPECT_EQ(two.m_iHeaderNumber, 5000);           // not positive
  EXPECT_EQ(two.m_iDataFormat, 3);                // digit 2 reads as three channels
}

TEST_F(RecorderFileTest, SamplingIntervalCodes) {
  const struct {
    int code;
    float us;
  } cases[] = {{101, 250.0f}, {102, 500.0f}, {4, 4000.0f}, {10, 10000.0f}, {0, 0.0f}};
  for (const auto& c : cases) {
    COskaInfoHeader h;
    h.m_iSamplingCode = c.code;
    EXPECT_FLOAT_EQ(GetSamplingTimeUs(h), c.us) << c.code;
  }
}

// Whole records only; a 10 ms file of fewer than 7000 records holds one minute.
TEST_F(RecorderFileTest, SampleCountFromTheFileLength) {
  const struct {
    int code, records, format;
    std::string tail;
    int samples;
  } cases[] = {{10, 6500, 1, "", 6000}, {10, 7200, 1, "", 7200}, {10, 6999, 3, "", 6000},
               {10, 5000, 1, "", 5000}, {4, 6500, 1, "", 6500},  {10, 20, 3, "abcdefghijklmno", 20},
               {10, 0, 3, "abc", 0}};
  for (const auto& c : cases) {
    COskaFileSpec s = recorder_test::Recording("000001", 10, 0, 0, c.records, c.code, c.format);
    s.tail = c.tail;
    const std::string path = home.Path("count.mtn");
    ASSERT_TRUE(WriteOskaFile(path, s));
    COskaInfoHeaderEx h;
    EXPECT_EQ(reader.ReadHeader(path, h), c.samples) << c.code << " " << c.records;
    EXPECT_EQ(h.m_nDataLength, c.samples);
  }
}

// Files that are not recorder files give nothing, without a message.
TEST_F(RecorderFileTest, NotARecorderFile) {
  const std::string good = OskaFileBytes(recorder_test::Recording("000001", 10, 0, 0, 10));
  std::string wrongMagic = good;
  wrongMagic[5] = 'X';
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {{"magic.mtn", wrongMagic}, {"short.mtn", good.substr(0, 511)}, {"empty.mtn", ""}};
  for (const auto& c : cases) {
    const std::string path = home.Path(c.name);
    testsupport::WriteFileBytes(path, c.bytes);
    COskaInfoHeaderEx h;
    EXPECT_EQ(reader.ReadHeader(path, h), 0) << c.name;
    float x[16], y[16], z[16];
    COskaInfoHeader hx, hy, hz;
    int format = -1;
    EXPECT_EQ(reader.ReadFileAsChannels(path, hx, x, hy, y, hz, z, 16, 0, 0, &format), 0) << c.name;
    EXPECT_EQ(format, 0) << c.name;
    COskaInfoHeaderEx out;
    EXPECT_EQ(reader.ReadPath3(path, out, x, y, z, 16, 0, 0), 0) << c.name;
  }
  int format = -1;
  float x[4];
  COskaInfoHeader hx, hy, hz;
  EXPECT_EQ(reader.ReadFileAsChannels(home.Path("missing.mtn"), hx, x, hy, x, hz, x, 4, 0, 0, &format), 0);
  EXPECT_EQ(format, -1);  // not touched when the file cannot be opened
}

TEST_F(RecorderFileTest, CoordinateFields) {
  double v = 7.0;
  EXPECT_EQ(ParseCoordinate("S3530.000000", &v), 1);
  EXPECT_DOUBLE_EQ(v, -35.5);
  EXPECT_EQ(ParseCoordinate("E13945.000000", &v), 1);
  EXPECT_DOUBLE_EQ(v, 139.75);
  EXPECT_EQ(ParseCoordinate("W00030.000000", &v), 1);
  EXPECT_DOUBLE_EQ(v, -0.5);
  v = 7.0;
  EXPECT_EQ(ParseCoordinate(" 3530.000000", &v), 0);
  EXPECT_EQ(ParseCoordinate("n3530.000000", &v), 0);
  EXPECT_DOUBLE_EQ(v, 7.0);
  EXPECT_EQ(ParseCoordinate("N35", &v), 1);  // a short field ends where its text ends
  EXPECT_DOUBLE_EQ(v, 35.0);
  // Minutes beyond 60 (here beyond a float: 1e300 / 60) are none.
  for (const char* field : {"N351e300", "N3560.5"}) {
    EXPECT_EQ(ParseCoordinate(field, &v), 1) << field;
    EXPECT_DOUBLE_EQ(v, 35.0) << field;
  }
}

// Skip counts walk whole records across the reader's 8096-byte blocks; the
// start record and the maximum bound the read; each component has its gain.
class RecordWalkTest : public RecorderFileTest {
 protected:
  void SetUp() override {
    COskaFileSpec s = recorder_test::Recording("000001", 10, 0, 0, kRecords, 10, 3);
    s.fullScale = 1;
    s.gainX = 2;
    s.gainY = 4;
    s.gainZ = 0;
    ASSERT_TRUE(WriteOskaFile(path, s));
  }
  static constexpr int kRecords = 40000;  // 2.4 of the reader's blocks
  const std::string path = home.Path("walk.mtn");
};

TEST_F(RecordWalkTest, SkipCountsAcrossBlocks) {
  const struct {
    int start, skip, max, stored, firstRaw, step;
  } cases[] = {{0, 0, 50000, 40000, 0, 1}, {100, 0, 20000, 20000, 100, 1},    {0, 1, 50000, 20000, 0, 2},
               {1, 1, 50000, 20000, 1, 2}, {10, 2, 100, 100, 10, 3},          {39999, 0, 10, 1, 39999, 1},
               {40000, 0, 10, 0, 0, 1},    {16383, 4, 50000, 4724, 16383, 5}, {0, 0, 0, 0, 0, 1}};
  for (const auto& c : cases) {
    std::vector<float> x(50001, -9.0f), y = x, z = x;
    platform::CFile file;
    ASSERT_TRUE(file.Open(path, platform::CFile::modeRead));
    COskaInfoHeaderEx h;
    ASSERT_EQ(reader.ReadOskaHeader(file, h), kRecords);
    const int n = reader.ReadSamples3(file, h, x.data(), y.data(), z.data(), c.max, c.start, c.skip);
    ASSERT_EQ(n, c.stored) << c.start << " " << c.skip;
    for (int k = 0; k < n; ++k) {
      const long long raw = c.firstRaw + static_cast<long long>(k) * c.step;
      ASSERT_EQ(recorder_test::Raw(x[k] * 2.0f), raw) << k;
      ASSERT_EQ(recorder_test::Raw(y[k] * 4.0f), raw + 1000000) << k;
      ASSERT_EQ(recorder_test::Raw(z[k]), raw + 2000000) << k;
    }
    EXPECT_EQ(x[n], -9.0f);
  }
}

TEST_F(RecordWalkTest, OneComponent) {
  const struct {
    int component;
    float gain;
    long long offset;
  } cases[] = {{1, 2.0f, 0}, {2, 4.0f, 1000000}, {3, 1.0f, 2000000}, {7, 1.0f, 0}};
  for (const auto& c : cases) {
    std::vector<float> out(20);
    COskaInfoHeaderEx h;
    ASSERT_EQ(reader.ReadPath1(path, c.component, h, out.data(), 20, 100, 0), 20);
    EXPECT_EQ(h.m_nDataLength, kRecords);
    for (int k = 0; k < 20; ++k) ASSERT_EQ(recorder_test::Raw(out[k] * c.gain), 100 + k + c.offset) << c.component;
  }
}

// A one-channel file gives its channel in all three arrays and for every
// component, always with the Z gain.
TEST_F(RecorderFileTest, OneChannelFileInEveryArray) {
  COskaFileSpec s = recorder_test::Recording("000001", 10, 0, 0, 30, 10, 1);
  s.gainX = 5;
  s.gainZ = 2;
  const std::string path = home.Path("one.mtn");
  ASSERT_TRUE(WriteOskaFile(path, s));
  float x[30], y[30], z[30], c1[30];
  COskaInfoHeaderEx h;
  ASSERT_EQ(reader.ReadPath3(path, h, x, y, z, 30, 0, 0), 30);
  ASSERT_EQ(reader.ReadPath1(path, 1, h, c1, 30, 0, 0), 30);
  for (int k = 0; k < 30; ++k) {
    EXPECT_EQ(recorder_test::Raw(z[k] * 2.0f), k);
    EXPECT_EQ(x[k], z[k]);
    EXPECT_EQ(y[k], z[k]);
    EXPECT_EQ(c1[k], z[k]);
  }
}

// From record 3 on, every other record: the 24 records left of the 60 asked
// for; a file cut inside its header gives nothing.
TEST_F(RecorderFileTest, StartRecordAndSkipAndACutHeader) {
  std::vector<float> a(60), b(60), c(60);
  COskaInfoHeaderEx h;
  EXPECT_EQ(reader.ReadPath3(Fixture("three_channel.mtn"), h, a.data(), b.data(), c.data(), 60, 3, 1), 24);
  std::ifstream in(Fixture("three_channel.mtn"), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string cut = home.Path("cut.mtn");
  testsupport::WriteFileBytes(cut, bytes.substr(0, 100));
  EXPECT_EQ(reader.ReadPath3(cut, h, a.data(), b.data(), c.data(), 60, 0, 0), 0);
}

}  // namespace
