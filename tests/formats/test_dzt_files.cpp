// GSSI radar files (.dzt): scans as traces, spacing from the scans per
// metre, complete scans only, the capacity bound.
#include <cstring>

#include "formats/format_fixtures.h"
#include "core/read_report.h"
#include "formats/test_recorder_support.h"

using namespace rectest;

namespace {

using fixtures::DztFile;

// Each case writes a generated radar file into the test home, reads it into the shared trace store
// through OpenDztFile and checks the rows, headers and messages. Read starts from fresh headers on
// every call, while the sample rows keep their contents between calls, so the tests can see which
// rows a refused file left alone. The value returned is the index after the last trace filled, not
// the number of scans.
class DztTest : public RecorderViewTest {
 protected:
  int Read(const std::string& name, int first = 0) {
    headers.assign(viewtest::kTestMaxTraces, CHeader());
    CSeg2File seg2;
    CReadReport report;
    const int end = seg2.OpenDztFile(File(name), g_TraceStore.ppData, first, headers.data(), report);
    report.Show();
    return end;
  }
  std::vector<CHeader> headers;
};

}  // namespace

TEST_F(DztTest, ScansBecomeTracesSpacedByTheScansPerMetre) {
  struct Case {
    int samples, bits;
    float perMetre;
    int scans, extra, first;
    int expectedReceiver3;
  } cases[] = {
      {512, 16, 50.0f, 5, 0, 0, 6},   // 0.02 m apart
      {512, 16, 0.0f, 5, 0, 0, 6},    // none given: 0.02 m
      {512, 16, 0.05f, 5, 0, 0, 6},
      {100, 16, 2.0f, 4, 150, 0, 150},  // a cut-off last scan is left out
      {100, 8, 10.0f, 6, 0, 2, 50},    // appended from trace 2
  };
  for (const Case& c : cases) {
    Write("a.dzt", DztFile(c.samples, c.bits, c.perMetre, c.scans, c.extra));
    ASSERT_EQ(Read("a.dzt", c.first), c.first + c.scans) << c.samples << " " << c.bits;
    const int e = c.first + 3;
    // Positions are in centimetres and count from the trace's index in the store, not from the
    // scan's index in the file. At 10 scans per metre the traces are 10 cm apart, so scan 3
    // appended from trace 2 is trace 5, at 50 cm. A density of 0.05 falls back to 2 cm, giving 6,
    // instead of 20 m.
    EXPECT_EQ(headers[e].i_receiver, c.expectedReceiver3);
    EXPECT_EQ(headers[e].i_channel, e + 1);
    EXPECT_EQ(headers[e].i_samples, c.samples);
    EXPECT_FLOAT_EQ(headers[e].f_sampling, 1000.0f);
    EXPECT_FLOAT_EQ(S(e, 7), c.bits == 8 ? 7.0f - 3.0f : 7.0f - 3.0f);
  }
  EXPECT_TRUE(MessageShown("# of traces=6 # of samples=100 bits=8"));
}

TEST_F(DztTest, RefusedFilesLeaveTheRowsAndTheCapacityBoundsTheScans) {
  g_TraceStore.ppData[0][0] = 42.0f;
  // The last file holds 1000 bytes of data, less than the 1200 that one scan of 600 two-byte
  // samples takes.
  for (const std::string& bytes : {std::string(500, '\0'), DztFile(0, 16, 50.0f, 0), DztFile(600, 16, 50.0f, 0, 1000)}) {
    Write("bad.dzt", bytes);
    EXPECT_EQ(Read("bad.dzt"), 0);
    EXPECT_FLOAT_EQ(S(0, 0), 42.0f);
  }
  Write("big.dzt", DztFile(2000, 8, 50.0f, 70));
  EXPECT_EQ(Read("big.dzt"), viewtest::kTestMaxTraces);
  EXPECT_EQ(headers[0].i_samples, viewtest::kTestMaxSamples);
  EXPECT_TRUE(MessageShown("Number of samples is too large"));
  EXPECT_TRUE(MessageShown("Number of traces is too large"));
}
