// Pemry's binary files: layout, interval, capacity and refusals.
#include <cstring>
#include <string>
#include <vector>

#include "app/test_view_env.h"
#include "formats/format_fixtures.h"
#include "formats/recorders/instruments/pemry_file.h"
#include "formats/text/text_imports_menus.h"
#include "support/user_report.h"

using namespace viewtest;

using fixtures::PemryFile;

class PemryTest : public ViewTest {};

TEST_F(PemryTest, CommandReadsTheFloatsAtOneMillisecondInRecorderStyle) {
  testsupport::WriteFileBytes(File("p.bin"), PemryFile(12, 300, 12));
  ui().QueueFile(File("p.bin"));
  ASSERT_TRUE(Run(ID_READ_PEMRY_FILE));
  ASSERT_EQ(Count(), 12);
  EXPECT_EQ(parameter.i_max_samples, 300);
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 1.0f);
  EXPECT_EQ(S(11, 299), 11000.0f + 149.5f);
  EXPECT_EQ(H(5).i_channel, 1);
  EXPECT_EQ(H(5).i_receiver, 600);
  EXPECT_FLOAT_EQ(H(5).f_sampling, 1000.0f);
  EXPECT_FLOAT_EQ(parameter.plotscale, 50.0f);
  EXPECT_FLOAT_EQ(parameter.hscale, 25.0f);
}

TEST_F(PemryTest, CapacityAndIncompleteTraces) {
  struct Case {
    int n, m, present;
    int traces, samples;
  };
  for (const Case c : {Case{70, 10, 70, kTestMaxTraces, 10}, Case{2, 2048, 2, 2, kTestMaxSamples},
                       Case{10, 20, 4, 4, 20}}) {
    const std::string bytes = PemryFile(c.n, c.m, c.present);
    std::vector<std::vector<float>> data(kTestMaxTraces, std::vector<float>(kTestMaxSamples));
    std::vector<float*> rows;
    for (auto& r : data) rows.push_back(r.data());
    int m = 0, n = 0;
    float interval = 0.0f;
    ASSERT_EQ(ReadPemryBytes(bytes.data(), bytes.size(), m, interval, n, rows.data(), kTestMaxTraces, kTestMaxSamples,
                             UserReport()),
              1);
    EXPECT_EQ(n, c.traces);
    EXPECT_EQ(m, c.samples);
    EXPECT_EQ(data[n - 1][m - 1], (n - 1) * 1000.0f + (m - 1) * 0.5f);
  }
}

TEST_F(PemryTest, RefusedFilesLeaveMemoryAsItWas) {
  Shot shot;
  shot.Write(File("in.sg2"));
  OpenNew(File("in.sg2"));
  const float s00 = S(0, 0);
  const std::string good = PemryFile(3, 10, 3);
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {{"short header", good.substr(0, 100)},
                        {"no trace", PemryFile(0, 10, 0)},
                        {"negative samples", PemryFile(3, -5, 0)},
                        {"first trace cut", good.substr(0, 156 + 20 + 12)}};
  for (const Case& c : cases) {
    testsupport::WriteFileBytes(File("bad.bin"), c.bytes);
    ui().QueueFile(File("bad.bin"));
    Run(ID_READ_PEMRY_FILE);
    EXPECT_EQ(Count(), 12) << c.what;
    EXPECT_EQ(S(0, 0), s00) << c.what;
  }
  ui().QueueFile(File("missing.bin"));
  Run(ID_READ_PEMRY_FILE);
  EXPECT_TRUE(MessageShown("ﾃﾞｰﾀﾌｧｲﾙをｵｰﾌﾟﾝできません"));
  EXPECT_EQ(Count(), 12);
}
