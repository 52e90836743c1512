// Seismometer text files and laser-doppler exports.
#include <string>
#include <vector>

#include "app/test_view_env.h"
#include "formats/format_fixtures.h"
#include "formats/recorders/instruments/seismometer_file.h"
#include "formats/text/text_imports_menus.h"
#include "support/user_report.h"

using namespace viewtest;

namespace {

// The first line carries the rate as its ninth field. The samples 100, 103, 106 and so on follow,
// thirteen to a line. Asked for no samples, the text is the header line and a blank one.
std::string SeismometerText(const char* frequency, int samples) {
  std::string text = std::string("1 STN 2 3 4 5 6 7.5 ") + frequency + "\n";
  for (int k = 0; k < samples; ++k) text += std::to_string(100 + 3 * k) + ((k % 13 == 12) ? "\n" : " ");
  return text + "\n";
}

}  // namespace

// The tests for both readers share the fixture of ViewTest, which gives them File, ui, Run, Count,
// S and H.
class SeismometerTest : public ViewTest {};

// The component comes from the last letter of the extension in either case: E or L gives 1, N
// gives 2 and Z gives 3. The extension of a directory in the path must not count, so
// dir.SHZ/plain.txt is treated like plain.txt.
TEST_F(SeismometerTest, ComponentFromTheFileName) {
  struct Case {
    const char* name;
    int component;
  };
  for (const Case c : {Case{"a.SHE", 1}, {"a.shl", 1}, {"x.shn", 2}, {"y.SLN", 2}, {"b.SLZ", 3}, {"b.shz", 3},
                       {"plain.txt", 7}, {"dir.SHZ/plain.txt", 7}}) {
    const std::string path = File(c.name);
    testsupport::WriteFileBytes(path, SeismometerText("100", 30));
    CHeader h;
    // No extension yields 7, so a 7 afterwards shows that the reader left the component alone.
    h.i_component = 7;
    // The row is longer than the trace and filled with 5, so a write past the thirty samples shows
    // at row[30].
    std::vector<float> row(64, 5.0f);
    ASSERT_EQ(ReadSeismometerTextFile(path, h, row.data(), 64, UserReport()), 30) << c.name;
    EXPECT_EQ(h.i_component, c.component) << c.name;
    // The interval is in microseconds: 1000000 / 100 Hz = 10000.
    EXPECT_FLOAT_EQ(h.f_sampling, 10000.0f);
    EXPECT_EQ(h.i_samples, 30);
    // A ramp: nothing is left once mean and trend are removed.
    for (int j = 0; j < 30; ++j) EXPECT_NEAR(row[j], 0.0f, 1e-3f) << j;
    EXPECT_EQ(row[30], 5.0f);
  }
}

TEST_F(SeismometerTest, MaximumCutsTheTraceAndBadFilesChangeNothing) {
  testsupport::WriteFileBytes(File("long.shz"), SeismometerText("200", 100));
  CHeader h;
  std::vector<float> row(64, 5.0f);
  // The file holds 100 samples and the caller allows 40, so the reader stops at 40 and returns
  // that count.
  EXPECT_EQ(ReadSeismometerTextFile(File("long.shz"), h, row.data(), 40, UserReport()), 40);
  EXPECT_FLOAT_EQ(h.f_sampling, 5000.0f);

  struct Case {
    const char* what;
    std::string text;
    int result;
  };
  // A rate of 1e-40 would give an interval of 1e46, beyond the range of a float. A file with a
  // good header and no samples returns 0 instead of -1, but it too must leave the header and row
  // untouched.
  const Case cases[] = {{"rate 0", SeismometerText("0", 20), -1},
                        {"rate negative", SeismometerText("-100", 20), -1},
                        {"rate so small the interval is infinite", SeismometerText("1e-40", 20), -1},
                        {"no rate", "1 STN 2 3 4 5 6 7.5\n1 2 3\n", -1},
                        {"empty", "", -1},
                        {"no samples", SeismometerText("100", 0), 0}};
  for (const Case& c : cases) {
    testsupport::WriteFileBytes(File("bad.shz"), c.text);
    CHeader kept;
    // Values that no case would produce, so even a header written before the failure was noticed
    // is caught.
    kept.i_samples = 77;
    kept.f_sampling = 33.0f;
    std::vector<float> r(64, 5.0f);
    EXPECT_EQ(ReadSeismometerTextFile(File("bad.shz"), kept, r.data(), 64, UserReport()), c.result) << c.what;
    EXPECT_EQ(kept.i_samples, 77) << c.what;
    EXPECT_EQ(kept.f_sampling, 33.0f) << c.what;
    EXPECT_EQ(r, std::vector<float>(64, 5.0f)) << c.what;
  }
  EXPECT_EQ(ReadSeismometerTextFile(File("missing.shz"), h, row.data(), 64, UserReport()), -1);
}

TEST_F(SeismometerTest, LaserDopplerCommandInstallsInvertedChannelsFourMetresApart) {
  // Each inner list is one instant and each column one channel, so S(2, 3) is the third value of
  // the fourth row, 1, with its sign turned.
  testsupport::WriteFileBytes(File("vib.txt"), fixtures::LaserDopplerText(3, 4, {{0.5, 1, 2}, {1, 2, 3}, {0, 0, 0}, {-4, 8, 1}}));
  ui().QueueFile(File("vib.txt"));
  ASSERT_TRUE(Run(ID_READ_LASER_DOPPLER_FILE));
  ASSERT_EQ(Count(), 3);
  EXPECT_EQ(S(0, 0), -0.5f);
  EXPECT_EQ(S(2, 3), -1.0f);
  EXPECT_FLOAT_EQ(H(0).f_sampling, 10.000001f);
  EXPECT_FLOAT_EQ(H(1).f_delay, 2.5f);
  EXPECT_EQ(H(2).i_samples, 4);
  // Receivers are in centimetres: the third channel stands at 2 x 4 m = 8 m, which is 800. Channel
  // numbers start at 1.
  EXPECT_EQ(H(2).i_receiver, 800);
  EXPECT_EQ(H(2).i_channel, 3);
  EXPECT_FLOAT_EQ(parameter.f_last_receiver, 8.0f);
  EXPECT_FLOAT_EQ(parameter.plotscale, 50.0f);
  EXPECT_TRUE(MessageShown(" Number of trace = 3 "));
}

TEST_F(SeismometerTest, LaserDopplerFilesThatAreRefusedLeaveMemoryAsItWas) {
  // Twelve traces are loaded first, so that a refused import has something to damage.
  Shot shot;
  shot.Write(File("in.sg2"));
  OpenNew(File("in.sg2"));
  ASSERT_EQ(Count(), 12);
  const float s00 = S(0, 0);
  const std::string good = fixtures::LaserDopplerText(2, 3, {{1, 2}, {3, 4}, {5, 6}});
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {{"cut header", good.substr(0, 60)},
                        {"no channel", fixtures::LaserDopplerText(0, 3, {{1}, {2}, {3}})},
                        {"absurd channels", "Vib 2000000000 5\n"},
                        {"no rows", fixtures::LaserDopplerText(2, 3, {})},
                        {"unopenable", ""}};
  for (const Case& c : cases) {
    // This case is picked out by its label, and its text is never written: the queued path names a
    // file that does not exist.
    if (std::string(c.what) == "unopenable")
      ui().QueueFile(File("missing.txt"));
    else {
      testsupport::WriteFileBytes(File("bad.txt"), c.text);
      ui().QueueFile(File("bad.txt"));
    }
    Run(ID_READ_LASER_DOPPLER_FILE);
    EXPECT_EQ(Count(), 12) << c.what;
    EXPECT_EQ(S(0, 0), s00) << c.what;
  }
  // Declared sample counts beyond the rows present are cut to them.
  testsupport::WriteFileBytes(File("short.txt"), fixtures::LaserDopplerText(2, 3, {{1, 2}, {3, 4}}));
  ui().QueueFile(File("short.txt"));
  Run(ID_READ_LASER_DOPPLER_FILE);
  // This file is accepted, so its two channels replace the twelve traces that survived the
  // refusals.
  ASSERT_EQ(Count(), 2);
  EXPECT_EQ(H(0).i_samples, 2);
}
