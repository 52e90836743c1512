// Block-interleaved .mtd files: header fields, block groups, capacity and
// refused files.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/header.h"
#include "formats/format_fixtures.h"
#include "formats/recorders/data_loggers/mtd_file.h"
#include "platform/files/file.h"
#include "support/scripted_ui.h"
#include "support/temp_home.h"
#include "support/user_report.h"

namespace {

using fixtures::MtdFile;

// Makes both indices readable in the result: after the division by 1000, channel 1 at sample 129
// is 2129. A swapped channel or a block put in the wrong place thus shows up as a wrong number.
std::int32_t Ramp(int c, int k) { return (c + 1) * 1000000 + k * 1000; }
// 12345 becomes 12.345, which shows that the division keeps the fraction.
std::int32_t Fixed(int, int) { return 12345; }

// Rows and headers as a caller hands them to the reader, filled with marks beforehand. What still
// shows a mark afterwards was not written: -7 in a sample, -3 in i_samples, 555 in i_source and 9
// in i_gain.
struct Store {
  Store(int traces, int samples) : data(traces, std::vector<float>(samples, -7.0f)), headers(traces) {
    // The pointers stay valid because data keeps its size after construction.
    for (auto& r : data) rows.push_back(r.data());
    for (auto& h : headers) {
      h.i_source = 555;
      h.i_gain = 9;
      h.i_samples = -3;
    }
  }
  std::vector<std::vector<float>> data;
  std::vector<float*> rows;
  std::vector<CHeader> headers;
  // The file's bytes read as the document reads an .mtd file, its report
  // shown as the document shows it.
  int Read(const std::string& bytes) {
    testsupport::TempHome home;
    const std::string path = home.Path("rec.mtd");
    testsupport::WriteFileBytes(path, bytes);
    platform::CFile file;
    // -1 keeps a file that could not be opened apart from 0, the answer for a refused one.
    if (!file.Open(path, platform::CFile::modeRead)) return -1;
    return ReadMtdFile(file, rows.data(), headers.data(), static_cast<int>(rows.size()),
                       static_cast<int>(data[0].size()), UserReport());
  }
};

class MtdTest : public ::testing::Test {
 protected:
  platform::ScopedScriptedUi scripted;
};

TEST_F(MtdTest, ThreeBlockGroupsGiveEveryChannelTheirSamplesDividedByAThousand) {
  Store store(4, 1024);
  ASSERT_EQ(store.Read(MtdFile(2, "    300", "  200", 3, Ramp)), 2);
  for (int c = 0; c < 2; ++c) {
    const CHeader& h = store.headers[c];
    EXPECT_EQ(h.i_channel, c + 1);
    EXPECT_EQ(h.i_receiver, c * 100);
    EXPECT_FLOAT_EQ(h.f_receiver, c * 100.0f);
    EXPECT_EQ(h.i_component, 1);
    EXPECT_EQ(h.f_delay, 0.0f);
    EXPECT_FLOAT_EQ(h.f_sampling, 5000.0f);
    // Three groups of 128 samples give 384; the 300 in the header does not shorten the traces.
    EXPECT_EQ(h.i_samples, 384);
    EXPECT_EQ(h.i_source, 555);  // left as it was
    EXPECT_EQ(h.i_gain, 9);
    // Samples 127 and 128 lie on either side of a block boundary, 300 is the first beyond the
    // header's count, and 383 is the last.
    for (int k : {0, 127, 128, 300, 383}) EXPECT_FLOAT_EQ(store.data[c][k], Ramp(c, k) / 1000.0f) << c << " " << k;
  }
  EXPECT_EQ(store.data[0][384], -7.0f);
  EXPECT_EQ(store.headers[2].i_samples, -3);
}

TEST_F(MtdTest, RateFieldAndStoredValue) {
  struct Case {
    const char* rate;
    float samplingUs;
  };
  // A blank field means 100 Hz, or 10000 us, while 0 and negative rates give 100000 us, or 10 Hz.
  // An interval of 0 in this table marks a rate that must be refused.
  for (const Case c : {Case{"     ", 10000.0f}, Case{"    0", 100000.0f}, Case{"   -5", 100000.0f},
                       Case{"  500", 2000.0f}, Case{"  abc", 0.0f}, Case{" 1e39", 0.0f}, Case{"12abc", 0.0f}}) {
    Store store(2, 256);
    // A rate field that holds text other than a whole number refuses the
    // file, naming the field.
    if (c.samplingUs == 0.0f) {
      EXPECT_EQ(store.Read(MtdFile(1, "    128", c.rate, 1, Fixed)), 0) << c.rate;
      continue;
    }
    ASSERT_EQ(store.Read(MtdFile(1, "    128", c.rate, 1, Fixed)), 1) << c.rate;
    EXPECT_FLOAT_EQ(store.headers[0].f_sampling, c.samplingUs) << "rate '" << c.rate << "'";
    EXPECT_FLOAT_EQ(store.data[0][5], 12.345f);
  }
}

TEST_F(MtdTest, ShortFinalBlockAddsTheWholeWordsOfTheLastChannel) {
  Store store(4, 1024);
  // One complete group of two channels, then the second group holds the
  // first channel's block and 10 bytes (two words) of the second channel's.
  ASSERT_EQ(store.Read(MtdFile(2, "    256", "  100", 1, Ramp, 512 + 10)), 2);
  // A block holds 128 words of 4 bytes. The last channel has 128 + 10 / 4 = 130 whole words, and
  // the 2 bytes left over are dropped. Every trace gets this count, although the first channel has
  // 256 samples in the file.
  EXPECT_EQ(store.headers[0].i_samples, 130);
  EXPECT_FLOAT_EQ(store.data[1][129], Ramp(1, 129) / 1000.0f);
  EXPECT_EQ(store.data[1][130], -7.0f);
}

TEST_F(MtdTest, CapacityCutsChannelsAndSamplesWithAMessage) {
  Store store(2, 200);
  ASSERT_EQ(store.Read(MtdFile(3, "    512", "  100", 4, Ramp)), 2);
  EXPECT_EQ(store.headers[0].i_samples, 200);
  EXPECT_FLOAT_EQ(store.data[1][199], Ramp(1, 199) / 1000.0f);
  // One message for the third channel and one for the samples beyond 200.
  EXPECT_EQ(scripted.ui.messages.size(), 2u);
}

TEST_F(MtdTest, RefusedFilesLeaveRowsAndHeadersAsTheyWere) {
  const std::string good = MtdFile(2, "    128", "  100", 1, Ramp);
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string noChannel = good;
  // The channel count is a field of two characters at byte 28.
  fixtures::PutAt(noChannel, 28, " 0");
  std::string negative = good;
  fixtures::PutAt(negative, 28, "-3");
  // The last case keeps the 512-byte header, the whole block of the first channel and 3 bytes of
  // the second, which is less than one word, so the channels have no sample in common.
  const Case cases[] = {{"empty", ""},
                        {"short header", good.substr(0, 300)},
                        {"no channel", noChannel},
                        {"negative channels", negative},
                        {"header only", good.substr(0, 512)},
                        {"less than a word", good.substr(0, 512 + 512 + 3)}};
  for (const Case& c : cases) {
    Store store(4, 256);
    const auto before = store.data;
    EXPECT_EQ(store.Read(c.bytes), 0) << c.what;
    EXPECT_EQ(store.data, before) << c.what;
    EXPECT_EQ(store.headers[0].i_samples, -3) << c.what;
  }
}

TEST_F(MtdTest, NamedFileAndHeadersOnly) {
  testsupport::TempHome home;
  const std::string path = home.Path("rec.mtd");
  testsupport::WriteFileBytes(path, MtdFile(3, "   1000", "  250", 8, Ramp));
  std::vector<CHeader> headers(8);
  platform::CFile file;
  ASSERT_TRUE(file.Open(path, platform::CFile::modeRead));
  ASSERT_EQ(ReadMtdHeaders(file, headers.data(), 8, 4096, UserReport()), 3);
  // The header scan reports the count written in the header, 1000, whereas reading the data below
  // gives the 8 x 128 = 1024 samples actually held.
  EXPECT_EQ(headers[2].i_samples, 1000);
  EXPECT_FLOAT_EQ(headers[2].f_sampling, 4000.0f);

  Store store(4, 2048);
  // The same open file is used again with no seek in between: a header scan may be followed
  // directly by the reading.
  ASSERT_EQ(ReadMtdFile(file, store.rows.data(), store.headers.data(), 4, 2048, UserReport()), 3);
  EXPECT_EQ(store.headers[0].i_samples, 1024);
  EXPECT_FLOAT_EQ(store.data[2][1000], Ramp(2, 1000) / 1000.0f);
  EXPECT_EQ(OpenMtdHeaders(home.Path("missing.mtd"), headers.data(), UserReport()), 0);
}

}  // namespace
