// Data-logger .cdm files: reading both column layouts, the written files
// and their names.
#include <cmath>
#include <filesystem>

#include "core/read_report.h"
#include "platform/files/output_gate.h"
#include "formats/test_recorder_support.h"
#include "platform/paths.h"
#include "platform/text.h"

using namespace rectest;

namespace {

class CdmTest : public RecorderViewTest {
 protected:
  int Read(const std::string& name, CHeader& h, int maxLines = viewtest::kTestMaxSamples) {
    CSeg2File seg2;
    CReadReport report;
    const int n = seg2.ReadCdmFile(File(name), h, g_TraceStore.ppData[0], maxLines, report);
    report.Show();
    return n;
  }
};

// A line of the first layout: time in columns 20-25, value in 26-33.
std::string FirstLayoutLine(double time, double value) {
  std::string line(20, ' ');
  line += platform::Format("%6.3f%8.3f", time, value);
  return line + "\n";
}

}  // namespace

TEST_F(CdmTest, FirstLayoutGivesSamplesAndTheInterval) {
  std::string text = "header 1\nheader 2\n";
  for (int i = 0; i < 1000; ++i) text += FirstLayoutLine(i * 0.002, i % 10 - 5);
  Write("a.cdm", text);
  CHeader h;
  h.i_component = 3;
  ASSERT_EQ(Read("a.cdm", h), 1);
  EXPECT_EQ(h.i_samples, 1000);
  EXPECT_NEAR(h.f_sampling, 2000.0f, 0.01f);
  EXPECT_EQ(h.i_gain, 10);
  EXPECT_EQ(h.i_channel, 1);
  EXPECT_EQ(h.i_component, 3);  // not changed
  EXPECT_FLOAT_EQ(S(0, 7), 2.0f);
  // The maximum number of lines bounds the samples read.
  ASSERT_EQ(Read("a.cdm", h, 10), 1);
  EXPECT_EQ(h.i_samples, 10);
  // Times further apart than the program samples at refuse the file,
  // leaving the trace as it was.
  const std::string times = std::string(20, ' ') + " 0.000   1.000\n" + std::string(20, ' ') + "1e+200   2.000\n";
  Write("far.cdm", "header 1\nheader 2\n" + times);
  g_TraceStore.ppData[0][0] = 42.0f;
  EXPECT_EQ(Read("far.cdm", h), 0);
  EXPECT_EQ(h.i_samples, 10);
  EXPECT_FLOAT_EQ(S(0, 0), 42.0f);
  EXPECT_NE(ui().LastMessage().find("far.cdm: its first two times are 1e+200 s apart"), std::string::npos)
      << ui().LastMessage();
}

TEST_F(CdmTest, EmptyLineSwitchesToTheSecondLayoutAndNothingReadChangesNothing) {
  Write("b.cdm",
        "h1\nh2\n\n       0 00:00:00.000   1.500000\n       1 00:00:00.004  -2.250000\n");
  CHeader h;
  ASSERT_EQ(Read("b.cdm", h), 1);
  EXPECT_EQ(h.i_samples, 2);
  EXPECT_NEAR(h.f_sampling, 4000.0f, 0.01f);
  EXPECT_FLOAT_EQ(S(0, 1), -2.25f);

  g_TraceStore.ppData[0][0] = 42.0f;
  CHeader untouched;
  untouched.i_samples = 7;
  Write("c.cdm", "h1\nh2\n\n\n");
  for (const char* name : {"c.cdm", "missing.cdm"}) {
    EXPECT_EQ(Read(name, untouched), 0) << name;
    EXPECT_EQ(untouched.i_samples, 7);
    EXPECT_FLOAT_EQ(S(0, 0), 42.0f);
  }
}

TEST_F(CdmTest, WrittenFilesAreNamedByTheTitleAndReadBackAsWritten) {
  LoadShot();
  platform::SetCurrentFolder(home.Home());
  CSeg2File seg2;
  // Intervals of a millisecond and more keep the usual three decimals;
  // finer ones (a quarter millisecond, 31.25 microseconds) are written with
  // as many as they need. Every value reads back as it was in memory.
  for (float interval : {2000.0f, 250.0f, 31.25f}) {
    for (int i = 0; i < 12; ++i) g_TraceStore.pHeaders[i].f_sampling = interval;
    g_TraceStore.ppData[2][5] = 1.0e-7f;  // a value "%10.6f" cannot carry
    for (const auto& e : std::filesystem::directory_iterator(home.Home()))
      if (e.path().extension() == ".cdm") std::filesystem::remove(e.path());
    platform::OutputRun run;
    EXPECT_EQ(seg2.WriteCdmFiles(run, home.Home(), "rlxy1234.sg2", g_TraceStore.pHeaders, g_TraceStore.ppData), 12);
    ASSERT_TRUE(run.Commit()) << run.Error();
    EXPECT_TRUE(platform::FileExists(File("xy123401.cdm")));
    EXPECT_TRUE(platform::FileExists(File("xy123412.cdm")));
    const std::string text = testsupport::ReadFileBytes(File("xy123401.cdm"));
    EXPECT_EQ(text.rfind(" File=rlxy1234.sg2    ch. 1\n                        unit\n\n", 0), 0u);
    if (interval == 2000.0f) { EXPECT_NE(text.find("\n       1 00:00:00.002 "), std::string::npos) << text.substr(0, 200); }

    CHeader h;
    std::vector<float> row(viewtest::kTestMaxSamples);
    CReadReport report;
    ASSERT_EQ(seg2.ReadCdmFile(File("xy123403.cdm"), h, row.data(), viewtest::kTestMaxSamples, report), 1);
    EXPECT_EQ(h.i_samples, H(2).i_samples);
    EXPECT_EQ(h.f_sampling, interval);
    for (int j = 0; j < h.i_samples; ++j) ASSERT_EQ(row[j], S(2, j)) << interval << " " << j;
  }

  std::vector<std::int32_t> flags(viewtest::kTestMaxTraces, 0);
  flags[0] = flags[4] = 1;
  platform::OutputRun run;
  EXPECT_EQ(seg2.WriteSelectedCdmFiles(run, home.Home(), "data.sg2", g_TraceStore.pHeaders, g_TraceStore.ppData,
                                       flags.data()),
            2);
  ASSERT_TRUE(run.Commit()) << run.Error();
  EXPECT_TRUE(platform::FileExists(File("data-01.cdm")));
  EXPECT_TRUE(platform::FileExists(File("data-05.cdm")));
  EXPECT_FALSE(platform::FileExists(File("data-02.cdm")));
}
