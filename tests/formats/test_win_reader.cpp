// WIN reader: difference decoding of every size code, channel-selection
// modes, headers, and refusals that leave the traces in memory unchanged.
#include <gtest/gtest.h>

#include <cmath>

#include "core/header.h"
#include "core/read_report.h"
#include "core/store/trace_store.h"
#include "formats/test_win_support.h"
#include "formats/win/win_file_reader.h"
#include "support/scripted_ui.h"
#include "support/temp_home.h"

using namespace wintest;

namespace {

// Runs the WIN reader on byte strings built in memory, against a store of 8 traces by 8000 samples
// and a matching header array. Every sample starts at a marker value, so a test can tell after a
// refusal whether anything was written. The reader puts its messages in a report, and showing that
// report passes them to the scripted user interface, where the tests look for them.
class WinReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AllocateTraceStore(8, 8000));
    // Decoded samples are whole numbers, so with a multiplier of 1 no file data can produce 0.5
    // and pass for an untouched sample.
    for (int t = 0; t < 8; ++t)
      for (int j = 0; j < 8000; ++j) g_TraceStore.ppData[t][j] = 0.5f;
    headers.resize(8);
  }
  void TearDown() override { FreeTraceStore(); }

  // Here n is the number of channels wanted, with 0 leaving the count to the reader, and first is
  // the store row and header where the first trace goes. The report must be shown before
  // returning, or Shown would find no message.
  int Read(const std::string& bytes, int n, int mode, int first = 0, float multiplier = 1.0f) {
    CWinFileReader reader;
    CReadReport report;
    const int read = reader.ReadWinFromMemory(bytes.data(), bytes.size(), n, multiplier, g_TraceStore.ppData,
                                              headers.data(), first, mode, report);
    report.Show();
    return read;
  }
  // Holds only while no earlier read in the same test has succeeded, since it wants the marker in
  // every sample and a zero sample count in every header.
  bool Untouched() const {
    for (int t = 0; t < 8; ++t)
      for (int j = 0; j < 8000; ++j)
        if (g_TraceStore.ppData[t][j] != 0.5f) return false;
    for (const auto& h : headers)
      if (h.i_samples != 0) return false;
    return true;
  }
  bool Shown(const std::string& part) const {
    for (const auto& m : scripted.ui.messages)
      if (m.text.find(part) != std::string::npos) return true;
    return false;
  }

  testsupport::TempHome home;
  platform::ScopedScriptedUi scripted;
  std::vector<CHeader> headers;
};

}  // namespace

// A block is a 4-byte big-endian first sample followed by signed differences of half a byte (code
// 0) or of 1 to 4 bytes. In the first case 0x03E8 is 1000 and the half bytes 1, F, F, 1 add +1,
// -1, -1, +1, giving 1001, 1000, 999, 1000.
TEST(WinDecode, DifferencesOfEverySize) {
  struct Case {
    int code;
    std::string data;  // first sample and differences as in the file
    std::vector<std::int32_t> expect;
  } cases[] = {
      {0, testsupport::Bytes({0, 0, 0x03, 0xE8, 0x1F, 0xF1}), {1000, 1001, 1000, 999, 1000}},
      {0, testsupport::Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x7F}), {-1, 6, 5}},
      {0, testsupport::Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x3A}), {-1, 6, 5, 8}},  // padding nibble unused
      {1, testsupport::Bytes({0, 0, 0, 5, 0x80, 0x7F, 0xFF}), {5, -123, 4, 3}},
      {2, testsupport::Bytes({0, 0, 0, 10, 0xFF, 0xFF, 0x00, 0x02}), {10, 9, 11}},
      {3, testsupport::Bytes({0, 0, 0, 0, 0x80, 0x00, 0x00, 0x7F, 0xFF, 0xFF}), {0, -8388608, -1}},
      {4, testsupport::Bytes({0x80, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}), {INT32_MIN, INT32_MAX}},  // wraps, no overflow
  };
  for (const Case& c : cases) {
    const int count = static_cast<int>(c.expect.size());
    // The length is 4 bytes plus the differences, one fewer than the samples. Half bytes round up
    // to a whole byte: four samples of code 0 have three differences, which take 2 bytes, so 6 in
    // all.
    ASSERT_EQ(CWinFileReader::ChannelDataLength(c.code, count), static_cast<int>(c.data.size())) << c.code;
    // The extra element holds 77 to catch a decoder that writes one value too many, as the unused
    // padding half byte could cause.
    std::vector<std::int32_t> out(c.expect.size() + 1, 77);
    const int used = CWinFileReader::DecodeChannelBlock(reinterpret_cast<const unsigned char*>(c.data.data()),
                                                        out.data(), c.code, count);
    EXPECT_EQ(used, static_cast<int>(c.data.size())) << c.code;
    for (int i = 0; i < count; ++i) EXPECT_EQ(out[i], c.expect[i]) << "code " << c.code << " value " << i;
    EXPECT_EQ(out[count], 77) << "nothing written past the count, code " << c.code;
  }
  // An unknown size code and a count without even a first sample both give -1, so a caller must
  // check the length before moving on by it.
  EXPECT_EQ(CWinFileReader::ChannelDataLength(5, 100), -1);
  EXPECT_EQ(CWinFileReader::ChannelDataLength(1, 0), -1);
}

TEST_F(WinReaderTest, EverySizeCodeAndRateReadsBack) {
  for (int code = 0; code <= 4; ++code) {
    for (int rate : {100, 200, 250}) {
      const int got = Read(File(3, 2, rate, code), 2, 0, 0, 2.0f);
      ASSERT_EQ(got, 2) << code << " " << rate;
      for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(headers[c].i_samples, 3 * rate);
        // The header keeps the interval in microseconds: 250 Hz gives 4000.
        EXPECT_FLOAT_EQ(headers[c].f_sampling, 1000000.0f / rate);
        for (int i = 0; i < 3 * rate; ++i)
          ASSERT_EQ(g_TraceStore.ppData[c][i], 2.0f * Wave(c, i)) << code << " " << rate << " " << c << " " << i;
      }
    }
  }
}

TEST_F(WinReaderTest, ChannelSelectionModesAndHeaders) {
  struct Case {
    int channels, n, mode;
    // Mode 0 takes all channels, 1 the first three and 2 the last three, so four channels in mode
    // 2 give 1, 2, 3. Components are numbered 1 to 3 when exactly three traces result, whatever
    // the mode; otherwise each trace gets 1.
    std::vector<int> fromChannel;  // file channel of each trace
    std::vector<int> components;
  } cases[] = {
      {6, 6, 2, {3, 4, 5}, {1, 2, 3}}, {6, 6, 1, {0, 1, 2}, {1, 2, 3}}, {6, 6, 0, {0, 1, 2, 3, 4, 5}, {1, 1, 1, 1, 1, 1}},
      {4, 4, 2, {1, 2, 3}, {1, 2, 3}}, {3, 3, 0, {0, 1, 2}, {1, 2, 3}},       {3, 3, 2, {0, 1, 2}, {1, 2, 3}},
      {2, 2, 0, {0, 1}, {1, 1}},
  };
  for (const Case& c : cases) {
    const int got = Read(File(2, c.channels, 100, 1), c.n, c.mode);
    ASSERT_EQ(got, static_cast<int>(c.fromChannel.size())) << c.channels << " " << c.mode;
    for (int t = 0; t < got; ++t) {
      EXPECT_EQ(headers[t].i_channel, t);
      EXPECT_EQ(headers[t].i_receiver, 100 * t);
      EXPECT_EQ(headers[t].i_source, 0);
      EXPECT_EQ(headers[t].i_gain, 10);
      EXPECT_EQ(headers[t].i_component, c.components[t]);
      EXPECT_EQ(g_TraceStore.ppData[t][5], Wave(c.fromChannel[t], 5)) << c.channels << " " << c.mode << " " << t;
    }
  }
}

TEST_F(WinReaderTest, MinuteAt100HzAndSamplesBeyondTheCapacity) {
  EXPECT_EQ(Read(File(60, 3, 100, 0), 3, 0), 3);
  EXPECT_EQ(headers[0].i_samples, 6000);
  EXPECT_FLOAT_EQ(headers[0].f_sampling, 10000.0f);
  EXPECT_EQ(Read(File(90, 1, 100, 1), 1, 0), 1);  // 9000 samples, room for 8000
  // The trace is cut at the row length and still counts as read; the header must give the 8000
  // samples stored, not the 9000 in the file.
  EXPECT_EQ(headers[0].i_samples, 8000);
  EXPECT_EQ(g_TraceStore.ppData[0][7999], Wave(0, 7999));
}

TEST_F(WinReaderTest, RefusalsLeaveMemoryAsItWas) {
  std::string damaged = File(2, 2, 100, 1);
  // A second opens with 10 bytes of length and time, then each block has a 2-byte channel number.
  // The next byte holds the size code in its upper half and the top bits of the rate in its lower
  // half, which is kept so that only the code is wrong.
  damaged[10 + 2] = static_cast<char>(0x50 | (damaged[10 + 2] & 0x0F));  // size code 5 in the first block
  struct Case {
    std::string bytes;
    int n;
    int result;
    const char* message;
  } cases[] = {
      {File(3, 2, 500, 1), 2, CWinFileReader::kRateRefused, "Sampling rate = 500 Hz."},
      {File(3, 2, 100, 1) + File(1, 2, 50, 1), 2, CWinFileReader::kRateRefused, "Sampling rate = 50 Hz."},
      {damaged, 2, CWinFileReader::kDamaged, "sample size code 5"},
      {File(1, 2, 100, 1).substr(0, 150), 2, 0, "no complete one-second block"},
      {std::string(), 3, 0, "no complete one-second block"},
  };
  // In the second case three good seconds come before the one at 50 Hz, so the whole file has to
  // be checked before the first sample is stored. The file cut to 150 bytes ends inside its only
  // second, which needs 10 + 2 * 107 = 224.
  for (const Case& c : cases) {
    scripted.ui.messages.clear();
    EXPECT_EQ(Read(c.bytes, c.n, 0), c.result) << c.message;
    EXPECT_TRUE(Shown(c.message)) << c.message << " / " << scripted.ui.LastMessage();
    EXPECT_TRUE(Untouched()) << c.message;
  }
}

TEST_F(WinReaderTest, SecondsAreWalkedByTheirLengthAndTheChannelsCounted) {
  for (int channels : {1, 2, 3, 5, 6}) {
    const std::string bytes = File(3, channels, 250, 3);
    EXPECT_EQ(CWinFileReader::CountChannels(bytes.data(), bytes.size()), channels);
    // Without a count the reader takes the first second's.
    ASSERT_EQ(Read(bytes, 0, 0), channels);
    for (int t = 0; t < channels; ++t) {
      EXPECT_EQ(headers[t].i_samples, 750);
      EXPECT_EQ(g_TraceStore.ppData[t][749], Wave(t, 749)) << channels << " " << t;
    }
  }
  // Fewer channels than the file holds: the first ones, second after second.
  ASSERT_EQ(Read(File(4, 6, 100, 1), 3, 0), 3);
  EXPECT_EQ(headers[2].i_samples, 400);
  EXPECT_EQ(g_TraceStore.ppData[2][399], Wave(2, 399));
  // A first second whose blocks do not fill its length cannot be counted.
  std::string bad = File(2, 2, 100, 1);
  // This is the low byte of the big-endian length, so the second now claims one byte more than its
  // blocks fill.
  bad[3] = static_cast<char>(bad[3] + 1);
  EXPECT_EQ(CWinFileReader::CountChannels(bad.data(), bad.size()), 0);
  // Six bytes end inside the header of the second, so there is no block to count.
  EXPECT_EQ(CWinFileReader::CountChannels(bad.data(), 6), 0);
  scripted.ui.messages.clear();
  // The reads above filled the rows and headers, so both are renewed with the marker before
  // Untouched can be used again.
  FreeTraceStore();
  ASSERT_TRUE(AllocateTraceStore(8, 8000));
  for (int t = 0; t < 8; ++t)
    for (int j = 0; j < 8000; ++j) g_TraceStore.ppData[t][j] = 0.5f;
  headers.assign(8, CHeader());
  EXPECT_EQ(Read(bad, 0, 0), CWinFileReader::kDamaged);
  EXPECT_TRUE(Shown("cannot read this file"));
  EXPECT_TRUE(Untouched());
}

TEST_F(WinReaderTest, IncompleteLastSecondIsLeftOut) {
  const std::string whole = File(3, 3, 100, 2);
  // The cut falls in the last channel's block of the third second. The other two blocks of that
  // second are whole, but the second is dropped for every channel, so all traces keep the same 200
  // samples.
  EXPECT_EQ(Read(whole.substr(0, whole.size() - 7), 3, 0), 3);
  EXPECT_EQ(headers[0].i_samples, 200);
  EXPECT_EQ(headers[2].i_samples, 200);
}

TEST_F(WinReaderTest, TracesBeyondTheCapacityAreNotRead) {
  // Starting at row 5 of 8 leaves rows 5, 6 and 7, so three of the six channels are read. The
  // channel number in the header counts from the file's first channel, not from the store row: row
  // 7 holds channel 2.
  EXPECT_EQ(Read(File(1, 6, 100, 1), 6, 0, 5), 3);
  EXPECT_TRUE(Shown("Only 3 of the 6 traces fit"));
  EXPECT_EQ(headers[7].i_channel, 2);
  scripted.ui.messages.clear();
  // A start one past the last row, or below zero, reads nothing and gives 0 instead of touching
  // memory outside the store.
  EXPECT_EQ(Read(File(1, 3, 100, 1), 3, 0, 8), 0);
  EXPECT_EQ(Read(File(1, 3, 100, 1), 3, 0, -1), 0);
}

TEST_F(WinReaderTest, NamedFileOpenCountAndTrendRemoval) {
  const std::string path = home.Path("24031510.20");
  testsupport::WriteFileBytes(path, File(4, 3, 100, 1));
  CWinFileReader reader;
  CReadReport report;
  EXPECT_EQ(reader.OpenWinFile(path, 3, 1.0f, g_TraceStore.ppData, headers.data(), 0, 1, report), 3);
  double sum = 0.0;
  for (int i = 0; i < 400; ++i) sum += g_TraceStore.ppData[1][i];
  // Unlike the plain read, which returns the decoded values exactly, opening by name also takes
  // out the mean.
  EXPECT_NEAR(sum / 400.0, 0.0, 1e-3);

  // A separate header array, so that the counts checked below cannot be left over from the open
  // above. Counting fills headers only and is given no rows.
  std::vector<CHeader> counted(3);
  EXPECT_EQ(reader.CountWinSamples(path, 3, counted.data()), 3);
  EXPECT_EQ(counted[2].i_samples, 400);
  EXPECT_EQ(counted[2].i_component, 3);

  scripted.ui.messages.clear();
  // A file that cannot be opened gives -1, which keeps it apart from the 0 of a file without a
  // complete second.
  EXPECT_EQ(reader.ReadWinFile(home.Path("missing.win"), 3, 1.0f, g_TraceStore.ppData, headers.data(), 0, 0, report), -1);
  report.Show();
  EXPECT_TRUE(Shown("file open error"));
  EXPECT_EQ(reader.CountWinSamples(home.Path("missing.win"), 3, counted.data()), -1);
}

// The two digits before the dot are the hour and the two after it the minute, joined as hour * 100
// + minute: 10 and 20 give 1020. A stem of seven digits, letters in place of the hour or an empty
// name give -1, which no valid time can equal.
TEST(WinNames, TimeDigits) {
  struct Case {
    const char* name;
    int value;
  } cases[] = {{"24031510.20", 1020}, {"99123123.59", 2359}, {"2403151.20", -1}, {"240315ab.20", -1}, {"", -1}};
  for (const Case& c : cases) EXPECT_EQ(ParseWinTimeDigits(c.name), c.value) << c.name;
}
