// Text and binary waveform imports: text data files, Arlo Venn's,
// Nagoya univ's, binary waveform, Ostby's and Dornay Fennick's files.
#include <filesystem>
#include <string>

#include "app/test_view_env.h"
#include "formats/text/text_imports.h"
#include "formats/text/text_imports_menus.h"
#include "platform/paths.h"

using namespace viewtest;
using platform::DialogResponse;
using platform::IDCANCEL;
using platform::IDOK;

namespace {

// Builds the scripted answer to dialog 156: edit field 1092 takes the samples per trace and 1093
// the interval in milliseconds. The text goes in as typed, and IDCANCEL as the last argument turns
// the answer into a refusal.
DialogResponse TextIn(const char* samples, const char* ms, int button = IDOK) {
  return DialogResponse{156, {{1092, samples}, {1093, ms}}, {}, nullptr, button};
}

// n time-value pairs 10 ms apart.
std::string Pairs(int n) {
  std::string t;
  for (int k = 0; k < n; ++k) t += std::to_string(k * 0.01) + " " + std::to_string(k) + "\n";
  return t;
}

// Seven values go on a line, so lines and traces do not end together: with 1000 samples per trace
// the second trace starts at the last value of a line. An import that took each line for a record
// would fail here.
std::string Values(int count, float scale = 1.0f) {
  std::string t;
  for (int k = 0; k < count; ++k) t += std::to_string(k * scale) + (k % 7 == 6 ? "\n" : " ");
  return t;
}

}  // namespace

class TextImportTest : public ViewTest {
 protected:
  // Writes the file and queues its path as the next file dialog answer. The command must be run
  // afterwards, and any settings dialog it asks needs its own queued answer.
  void Give(const std::string& name, const std::string& text) {
    testsupport::WriteFileBytes(File(name), text);
    ui().QueueFile(File(name));
  }
  // The ASSERT leaves only this helper when it fails, not the test that called it.
  void LoadShot() {
    Shot shot;
    shot.Write(File("in.sg2"));
    OpenNew(File("in.sg2"));
    ASSERT_EQ(Count(), 12);
  }
};

TEST_F(TextImportTest, ValuesFileCountsCompleteTracesOnly) {
  Give("v.txt", Values(2500));
  ui().QueueDialog(TextIn("1000", "0.5"));
  Run(ID_OPEN_TEXT_DATA_FILE);
  ASSERT_EQ(Count(), 2);
  EXPECT_EQ(parameter.i_max_samples, 1000);
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 0.5f);
  // Each value equals its position in the file, so sample 999 of trace 1 is 1 * 1000 + 999 = 1999.
  // The 500 values after the second trace are dropped.
  EXPECT_EQ(S(1, 999), 1999.0f);
  EXPECT_EQ(H(1).i_channel, 2);
  EXPECT_EQ(H(1).f_delay, 1.0f);
  EXPECT_TRUE(MessageShown(" Number of trace = 2 "));
}

// Times are in seconds and the interval in milliseconds: 0.002 - 0.000 gives 2 ms. The four pairs
// set the sample count, so no dialog is queued.
TEST_F(TextImportTest, TimeValuePairsGiveOneTraceAndTheIntervalOfTheFirstTwoTimes) {
  Give("a.txt", "0.000 1.5\n0.002 -2\n0.004 3\n0.006 4\n");
  Run(ID_READ_ARLO_VENN_FILE);
  ASSERT_EQ(Count(), 1);
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 2.0f);
  EXPECT_EQ(parameter.i_max_samples, 4);
  EXPECT_EQ(S(0, 1), -2.0f);
}

TEST_F(TextImportTest, DornayFennickFileWrittenAndReadBackIsInverted) {
  LoadShot();
  std::vector<std::vector<float>> before;
  // The rows are copied because reading the file back replaces the traces they are compared with.
  for (int i = 0; i < 12; ++i) before.emplace_back(g_TraceStore.ppData[i], g_TraceStore.ppData[i] + 200);
  ui().QueueFile(File("df.txt"));
  Run(ID_WRITE_DORNAY_FENNICK_FILE);
  const std::string text = testsupport::ReadFileBytes(File("df.txt"));
  // The file starts with the trace count and the samples per trace, which the reader needs before
  // the values.
  ASSERT_EQ(text.substr(0, 12), " 12 200 0 \n ");
  ui().QueueFile(File("df.txt"));
  ui().QueueDialog(TextIn("200", "0.25"));
  Run(ID_READ_DORNAY_FENNICK_FILE);
  ASSERT_EQ(Count(), 12);
  // The sign changes once over the round trip, so each sample is compared with its negative. The
  // tolerance leaves room for rounding in the text.
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 200; ++j) ASSERT_NEAR(S(i, j), -before[i][j], 1e-6f) << i << " " << j;
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 0.25f);
}

TEST_F(TextImportTest, OstbyFileWithThreeVoltageColumns) {
  std::string text = "title\nData file\nx\ny\nz\nTime V1 V2 V3\n";
  // The times start at 0.5 s, so the interval must come from differences and not from the last
  // time alone. The V2 column holds the row number, which makes the last sample of trace 1 equal
  // 4.
  for (int r = 0; r < 5; ++r) text += std::to_string(0.5 + r * 0.001) + " 1 " + std::to_string(r) + " -3\n";
  Give("o.txt", text);
  Run(ID_READ_OSTBY_FENNICK_FILE);
  ASSERT_EQ(Count(), 3);
  EXPECT_TRUE(MessageShown("Number of traces=3"));
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(H(k).i_gain, 10);
    EXPECT_EQ(H(k).i_samples, 5);
    EXPECT_EQ(H(k).i_receiver, k * 100);
    // Five rows a millisecond apart: four intervals.
    EXPECT_NEAR(H(k).f_sampling, 1000.0f, 1e-2f);
  }
  EXPECT_EQ(S(1, 4), 4.0f);
}

TEST_F(TextImportTest, BinaryWordsAreLittleEndianIntegers) {
  std::string bytes = testsupport::Bytes({1, 2, 3, 4, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x80, 7, 0, 0, 0});
  // The 6 extra bytes make 22 in all: five whole words and two bytes over. At two samples per
  // trace the fifth word fills no trace, so two traces remain.
  Give("w.bin", bytes + bytes.substr(0, 6));
  ui().QueueDialog(TextIn("2", "1"));
  Run(ID_OPEN_BINARY_WAVEFORM_FILE);
  EXPECT_TRUE(MessageShown("22 5"));
  ASSERT_EQ(Count(), 2);
  EXPECT_EQ(S(0, 0), static_cast<float>(0x04030201));
  EXPECT_EQ(S(0, 1), -1.0f);
  EXPECT_EQ(S(1, 0), -2147483648.0f);
  EXPECT_EQ(S(1, 1), 7.0f);
  // The first word is 67305985, but a float near that size holds only multiples of 8, so the log
  // shows 67305984.
  EXPECT_EQ(testsupport::ReadFileBytes(platform::LogPath("open_binary_file.txt")).substr(0, 22), "67305984.000000\n-1.000");
}

TEST_F(TextImportTest, NagoyaFileWritesEachTraceAsAnEightHeaderFile) {
  // The 10 pairs after the second full trace of 1024 are dropped without a refusal, while a file
  // that ends inside its first trace is refused below.
  Give("nag.txt", Pairs(2 * 1024 + 10));
  ui().QueueDialog(DialogResponse{146, {{1311, "12.5"}}, {}, nullptr, IDOK});
  Run(ID_READ_NAGOYA_TEXT_FILE);
  ASSERT_EQ(Count(), 2);
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 10.0f);
  EXPECT_EQ(S(1, 0), 1024.0f);
  EXPECT_EQ(H(1).i_receiver, 200);  // the traces in memory get the text-style receivers
  for (const char* name : {"mam0_nag.txt.8hd", "mam1_nag.txt.8hd"}) {
    const std::string eight = testsupport::ReadFileBytes(File(name));
    ASSERT_EQ(eight.size(), 32u + 4 * 1024) << name;
    // The 12.5 typed in the dialog is stored times 100 as a 16-bit word, low byte first: 1250 is
    // 0xE2, 0x04. Without the unsigned casts 0xE2 could extend its sign and spoil the result.
    EXPECT_EQ(static_cast<unsigned char>(eight[4]) | (static_cast<unsigned char>(eight[5]) << 8), 1250) << name;
  }
}

TEST_F(TextImportTest, RefusedImportsLeaveMemoryAsItWas) {
  LoadShot();
  const float s00 = S(0, 0);
  const DialogResponse Receiver{146, {{1311, "12.5"}}, {}, nullptr, IDOK};
  struct Case {
    const char* what;
    int id;
    std::string text;
    std::vector<DialogResponse> dialogs;
    const char* message;  // a part of the message the command shows ("" for none)
  };
  // Each case fails at a different point, some only after a full trace has been parsed: the
  // damaged Nagoya file has 1024 good pairs before the "x". The seven bytes of the binary case
  // hold one whole word where a trace needs two.
  const Case cases[] = {
      {"values: too many samples", ID_OPEN_TEXT_DATA_FILE, Values(3000), {TextIn("2000", "1")}, "2000 samples per trace"},
      {"values: no complete trace", ID_OPEN_TEXT_DATA_FILE, Values(50), {TextIn("100", "1")}, "no complete trace of 100"},
      {"values: cancelled", ID_OPEN_TEXT_DATA_FILE, Values(500), {TextIn("100", "1", IDCANCEL)}, ""},
      {"pairs: one pair", ID_READ_ARLO_VENN_FILE, "0.0 1.0\n", {}, "fewer than two time-value pairs"},
      {"Ostby: one row", ID_READ_OSTBY_FENNICK_FILE, "a\nData\nb\nc\nd\nT V1\n0.0 1\n", {}, "fewer than two rows"},
      {"Ostby: no column", ID_READ_OSTBY_FENNICK_FILE, "a\nData\nb\nc\nd\nTime\n0.0 1\n1.0 2\n", {}, "no trace column"},
      {"Dornay: no counts", ID_READ_DORNAY_FENNICK_FILE, "abc\n1\n2\n", {}, "abc"},
      {"Dornay: samples above capacity", ID_READ_DORNAY_FENNICK_FILE, " 2 5000 0 \n 1 \n", {TextIn("5000", "1")},
       "5000 samples per trace"},
      {"binary: no complete trace", ID_OPEN_BINARY_WAVEFORM_FILE, "abcdefg", {TextIn("2", "1")}, "no complete trace of 2"},
      // A value that is no number after a complete trace: no trace kept alone either.
      {"Nagoya: damaged", ID_READ_NAGOYA_TEXT_FILE, Pairs(1024) + "10.24 x\n", {Receiver}, "\"x\""},
      {"Nagoya: cut", ID_READ_NAGOYA_TEXT_FILE, Pairs(1000), {Receiver}, "ends within trace 1 (1000 of its 1024"},
  };
  for (const Case& c : cases) {
    // Messages pile up over the cases, so an old one could satisfy the check for this case.
    ui().messages.clear();
    for (const auto& d : c.dialogs) ui().QueueDialog(d);
    Give("bad.txt", c.text);
    Run(c.id);
    if (*c.message) {
      EXPECT_TRUE(MessageShown(c.message)) << c.what;
    }
    EXPECT_EQ(Count(), 12) << c.what;
    EXPECT_EQ(S(0, 0), s00) << c.what;
    // An answer left in the queue would mean the command gave up before asking its dialog, and it
    // would then answer the next case.
    EXPECT_EQ(ui().PendingDialogs(), 0u) << c.what;
    // A refused Nagoya import must not leave trace files behind either; rfind with position 0
    // returns 0 only for names that begin with "mam".
    for (const auto& entry : std::filesystem::directory_iterator(platform::FolderOf(File("bad.txt"))))
      EXPECT_NE(entry.path().filename().string().rfind("mam", 0), 0u) << c.what << ": " << entry.path();
  }
  ui().QueueFile(File("missing.txt"));
  Run(ID_OPEN_TEXT_DATA_FILE);
  EXPECT_TRUE(MessageShown("error in opening file"));
  EXPECT_EQ(Count(), 12);
}
