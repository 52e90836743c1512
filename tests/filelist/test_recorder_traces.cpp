// One recorder file made into traces: headers, the sensor divisor, trend
// removal, hand-set gains, truncation; and the file opened by the document
// and as a file of a file list.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/document.h"
#include "core/globals.h"
#include "app/view_state.h"
#include "core/trace_params.h"
#include "filelist/group/file_list.h"
#include "filelist/recorders/manual_gain_table.h"
#include "filelist/recorders/oska_import_file.h"
#include "filelist/recorders/recorder_time_text.h"
#include "filelist/recorders/waveform_set.h"
#include "filelist_fixture.h"
#include "recorder_fixture.h"
#include "support/view_harness.h"

namespace {

using recorder_test::Raw;

class RecorderTracesTest : public testsupport::ViewHarness {
 protected:
  void SetUp() override {
    OpenView(16, 2048);
    // The gain table is that of a private program folder.
    g_FileList.csGainTableFolder = GainFolder();
    platform::MakeFolders(GainFolder());
  }
  void TearDown() override {
    g_FileList.csGainTableFolder = platform::ProgramFolder();
    DestroyView();
  }
  std::string GainFolder() const { return home.Path("program"); }
  // Three channels, raw X = k, Y = 1000000 + k, Z = 2000000 + k (full scale, gain 1).
  std::string ThreeChannels(int records, const std::string& id = "000042") {
    const std::string path = File("three.mtn");
    COskaFileSpec s = recorder_test::Recording(id, 10, 0, 0, records, 10, 3);
    s.latitude = "N3530.000000";
    s.longitude = "E13930.000000";
    EXPECT_TRUE(WriteOskaFile(path, s));
    return path;
  }
  void GainFile(const std::string& text) {
    testsupport::WriteFileBytes(platform::JoinPath(GainFolder(), "TarvexMTOskaManualGain.txt"), text);
  }
  struct Rows {
    explicit Rows(int samples) : data(4, std::vector<float>(static_cast<std::size_t>(samples))) {
      for (auto& d : data) rows.push_back(d.data());
    }
    std::vector<std::vector<float>> data;
    std::vector<float*> rows;
    CHeader headers[4];
  };
  recorder_test::UtcZone zone;
};

TEST_F(RecorderTracesTest, ThreeChannelFileGivesThreeTraces) {
  const std::string path = ThreeChannels(100);
  Rows r(200);
  CWaveformSet set(GainFolder());
  ASSERT_EQ(set.ReadOskaFile(path, r.rows.data(), r.headers, 1, 0, 1, 4, 200), 3);
  for (int t = 0; t < 3; ++t) {
    const CHeader& h = r.headers[t + 1];
    EXPECT_EQ(h.i_channel, t + 1);
    EXPECT_EQ(h.i_receiver, 100 * t);
    EXPECT_FLOAT_EQ(h.f_receiver, 100.0f * t);
    EXPECT_EQ(h.i_source, 0);
    EXPECT_EQ(h.i_gain, 10);
    EXPECT_EQ(h.i_component, t + 1);
    EXPECT_FLOAT_EQ(h.f_delay, 0.0f);
    EXPECT_FLOAT_EQ(h.f_sampling, 10000.0f);
    EXPECT_EQ(h.i_samples, 100);
    EXPECT_EQ(h.i_recorded_channel, 42);
    // Samples are divided by 1 / 490.
    for (int k = 0; k < 100; k += 33)
      EXPECT_EQ(Raw(r.data[static_cast<std::size_t>(t + 1)][static_cast<std::size_t>(k)] * 0.0020408160f),
                1000000LL * t + k);
  }
  EXPECT_EQ(set.nRecorders, 1);
  ASSERT_EQ(set.pLatitude.size(), 3u);
  EXPECT_DOUBLE_EQ(set.pLatitude[2], 35.5);
  EXPECT_DOUBLE_EQ(set.pLongitude[0], 139.5);
  EXPECT_EQ(parameter.t_record_start, recorder_test::Local(2024, 5, 1, 10, 0, 0));
  EXPECT_TRUE(ui().messages.empty());
}

TEST_F(RecorderTracesTest, OneChannelFileAndTrendRemoval) {
  COskaFileSpec s = recorder_test::Recording("000001", 10, 0, 0, 64, 10, 1);
  for (int k = 0; k < 64; ++k) s.raw[static_cast<std::size_t>(k)] = 500000 + 3000 * k;  // a line
  ASSERT_TRUE(WriteOskaFile(File("one.mtn"), s));
  Rows r(64);
  CWaveformSet set(GainFolder());
  ASSERT_EQ(set.ReadOskaFile(File("one.mtn"), r.rows.data(), r.headers, 0, 1, 1, 4, 64), 1);
  EXPECT_EQ(r.headers[0].i_component, 3);
  EXPECT_EQ(r.headers[0].i_receiver, 0);
  for (int k = 0; k < 64; ++k) EXPECT_NEAR(r.data[0][static_cast<std::size_t>(k)], 0.0f, 1e-6f) << k;
}

// "Gain of %d traces were manualy changed." counts every (trace, line) match.
TEST_F(RecorderTracesTest, HandSetGains) {
  const std::string path = ThreeChannels(10, "000002");
  const struct {
    std::string file;
    int message;
    float factor;
    int count;
  } cases[] = {{"2 1.5\n", 1, 1.5f, 3},
               {"2 1.5\nnot a line\n3 9\n2 2.0\n", 1, 3.0f, 6},
               {"2 1.5\n", 0, 1.5f, 0},
               {"", 1, 1.0f, 0}};
  for (const auto& c : cases) {
    ui().messages.clear();
    GainFile(c.file);
    Rows r(10);
    CWaveformSet set(GainFolder());
    ASSERT_EQ(set.ReadOskaFile(path, r.rows.data(), r.headers, 0, 0, c.message, 4, 10), 3);
    EXPECT_EQ(Raw(r.data[1][5] * 0.0020408160f / c.factor), 1000005) << c.file;
    if (c.count > 0) {
      ASSERT_EQ(ui().messages.size(), 1u) << c.file;
      EXPECT_EQ(ui().LastMessage(), platform::Format("Gain of %d traces were manualy changed.", c.count));
    } else {
      EXPECT_TRUE(ui().messages.empty()) << c.file;
    }
  }
  // The table holds at most 256 entries: one more would be a gain left
  // unapplied without a word, and refuses the table; 256 are read.
  std::string many;
  for (int i = 0; i < 256; ++i) many += platform::Format("%d 2.0\n", i);
  GainFile(many);
  CManualGainTable table = ReadManualGainTable(GainFolder());
  EXPECT_EQ(table.count, 256);
  EXPECT_EQ(table.recorders[255], 255);
  GainFile(many + "256 2.0\n");
  table = ReadManualGainTable(GainFolder());
  EXPECT_EQ(table.count, 0);
  EXPECT_NE(table.refusal.find("more than the 256 gain entries"), std::string::npos) << table.refusal;
  // A gain line whose factor is not a number refuses the table, naming the
  // line; a title line is passed over.
  GainFile("Recorder gains\n3 2.0\n4 2,5\n");
  table = ReadManualGainTable(GainFolder());
  EXPECT_EQ(table.count, 0);
  EXPECT_NE(table.refusal.find("Line 3 of TarvexMTOskaManualGain.txt: \"2,5\" is not a number"), std::string::npos)
      << table.refusal;
}

// A file longer than the trace store's rows gives exactly the maximum and
// says so; the headers are those a read would give.
TEST_F(RecorderTracesTest, TruncationAndHeadersOnly) {
  const std::string path = ThreeChannels(300);
  Rows r(256);
  CWaveformSet set(GainFolder());
  ASSERT_EQ(set.ReadOskaFile(path, r.rows.data(), r.headers, 0, 0, 1, 4, 256), 3);
  EXPECT_EQ(r.headers[0].i_samples, 256);
  EXPECT_NE(ui().LastMessage().find("Data will be truncated"), std::string::npos);
  EXPECT_EQ(Raw(r.data[2][255] * 0.0020408160f), 2000255);
  // Traces that do not fit behind `first` are refused with a message, rows untouched.
  r.data[3][0] = -7.0f;
  EXPECT_EQ(set.ReadOskaFile(path, r.rows.data(), r.headers, 2, 0, 1, 4, 256), 0);
  EXPECT_EQ(r.data[3][0], -7.0f);

  CHeader headers[3];
  headers[0].i_recorded_channel = 77;
  EXPECT_EQ(set.ReadOskaFileHeaders(path, headers), 3);  // the trace store holds 2048 samples
  EXPECT_EQ(headers[2].i_component, 3);
  EXPECT_EQ(headers[1].i_samples, 300);
  EXPECT_EQ(headers[0].i_recorded_channel, 77);
  EXPECT_EQ(set.ReadOskaFileHeaders(File("missing.mtn"), headers), 0);
}

// Opening a recorder file: its traces in Gal, the recorder's position known,
// distances in km; a damaged file leaves what is in memory.
TEST_F(RecorderTracesTest, DocumentOpensRecorderFiles) {
  const std::string path = ThreeChannels(500);
  ASSERT_TRUE(ThroughLeaveStep(*view, [&] { return doc->LoadFile(path); }));
  EXPECT_EQ(Count(), 3);
  EXPECT_EQ(parameter.cs_amplitude_unit, "Gal");
  EXPECT_EQ(parameter.i_receiver_location_known, 1);
  EXPECT_DOUBLE_EQ(parameter.d_receiver_latitude, 35.5);
  EXPECT_EQ(doc->m_bOskaRecord, 1);
  EXPECT_EQ(H(2).i_component, 3);

  testsupport::WriteFileBytes(File("damaged.mtn"), std::string("MT_OSX") + std::string(600, ' '));
  EXPECT_FALSE(doc->LoadFile(File("damaged.mtn")));
  EXPECT_EQ(Count(), 3);
  EXPECT_EQ(H(2).i_component, 3);
}

// A file list of recorder files reads each file with the document's
// trend-removal option.
TEST_F(RecorderTracesTest, FileListReadsRecorderFiles) {
  const std::string path = ThreeChannels(50);
  std::filesystem::rename(path, File("rec1.mtn"));
  CFileList& g = g_FileList;
  filelist_test::ResetGroup(g);
  g.SetCurrentFolder(platform::FolderOf(path));
  ASSERT_EQ(g.AddNumberedFile("rec1.mtn", 0.0f, 0.0f, 1.0f), 1);
  std::string read;
  std::vector<CHeader> headers(16);
  const int n = g.ReadGroupFile(g_TraceStore.ppData, headers.data(), 0, {.path = &read, .removeTrend = 0});
  EXPECT_EQ(n, 3);
  EXPECT_EQ(headers[1].i_samples, 50);
  EXPECT_EQ(Raw(g_TraceStore.ppData[1][7] * 0.0020408160f), 1000007);
  filelist_test::ResetGroup(g);
}

TEST_F(RecorderTracesTest, TimeTexts) {
  const std::int64_t t = recorder_test::Local(2024, 5, 1, 9, 8, 7);
  EXPECT_EQ(FormatTimeFields(t), "2024 5 1 9 8 7");
  EXPECT_EQ(FormatTimeText(t), "2024/05/01 09:08:07");
}

}  // namespace
