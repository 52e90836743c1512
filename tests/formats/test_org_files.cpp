// 417-series .ORG recordings: the file object's reader and writer (the
// document's type 1), the header scan, and the "QEL Tarvex series" commands.
#include <cmath>

#include "app/command_ids.h"
#include "core/read_report.h"
#include "formats/recorders/tarvex/org_tarvex_read.h"
#include "formats/recorders/recorder_command_ids.h"
#include "formats/recorders/recorder_fields.h"
#include "formats/test_recorder_support.h"
#include "platform/files/file.h"
#include "platform/paths.h"
#include "support/user_report.h"

using namespace rectest;
using platform::IDCANCEL;
using platform::IDOK;

namespace {

// Works at two levels: ReadOrg calls the file reader directly, while the command tests go through
// Run and the queued dialogs. Both write to the rows of g_TraceStore, so S and Memory::Take show
// the result of either. ReadOrg puts its headers in the fixture's own vector, so after it H still
// shows the store's headers and not those of the file.
class OrgTest : public RecorderViewTest {
 protected:
  int ReadOrg(const std::string& name, int first = 0) {
    // Fresh headers for each call, so nothing from an earlier file can satisfy a check.
    headers.assign(viewtest::kTestMaxTraces, CHeader());
    CSeg2File seg2;
    CReadReport report;
    const int n = seg2.OpenOrgFile(File(name), g_TraceStore.ppData, headers.data(), first, report);
    // The messages must be shown before the method returns, since MessageShown looks for them in
    // the scripted user interface.
    report.Show();
    return n;
  }
  std::vector<CHeader> headers;
};

}  // namespace

TEST_F(OrgTest, DocumentReaderTakesWidthFromTagAndDividesByGain) {
  // The gain is in decibels and the divisor is 10^(gain / 20): "10" gives 3.162 and "20" gives 10.
  // The count in the header is not the limit, as the first case declares 24 traces and reads 26.
  struct Case {
    const char* tag;
    int sampleBytes;
    int declared, held;
    const char* gain;
    int expected;
    double divisor;
  } cases[] = {
      {"001Tx417FP", 4, 24, 26, "10", 26, std::pow(10.0, 0.5)},  // up to two traces beyond the count
      {"001Tx417FP", 4, 3, 3, "20", 3, 10.0},
      {"001Tx417 P", 2, 3, 4, "20", 4, 10.0},                     // another Tx tag: 16-bit
      {"001AB417FP", 4, 2, 2, "00", 2, 1.0},                      // no Tx tag: 32-bit
  };
  for (const Case& c : cases) {
    OrgFile f;
    f.tag = c.tag;
    f.sampleBytes = c.sampleBytes;
    f.traces = std::to_string(c.declared);
    f.gains.assign(c.declared, c.gain);
    f.data = RampCounts(c.held, 4);
    Write("a.ORG", f.Bytes());
    ASSERT_EQ(ReadOrg("a.ORG"), c.expected) << c.tag;
    for (int i = 0; i < c.expected; ++i) {
      // Gains exist only for the declared traces, so the ones beyond the count are not divided.
      const double d = i < c.declared ? c.divisor : 1.0;
      // The sign is reversed on reading. Sample 3 of the first trace is 103 in the file, and with
      // a gain of 20 it becomes -10.3.
      EXPECT_NEAR(S(i, 3), -((i + 1) * 100 + 3) / d, 1e-3) << c.tag << " " << i;
      EXPECT_EQ(headers[i].i_receiver, (i + 1) * 100);
      EXPECT_EQ(headers[i].i_samples, 4);
      EXPECT_FLOAT_EQ(headers[i].f_sampling, 125.0f);
    }
  }
}

TEST_F(OrgTest, HeaderScanCountsOneMoreFor32BitAndOneLessForIfpNames) {
  OrgFile f;
  f.data = RampCounts(3, 4);
  Write("a.ORG", f.Bytes());
  Write("ifp1.ORG", f.Bytes());
  f.tag = "001Tx417 P";
  Write("b.ORG", f.Bytes());
  std::vector<CHeader> h(viewtest::kTestMaxTraces);
  CSeg2File seg2;
  EXPECT_EQ(seg2.OpenOrgHeaders(File("a.ORG"), h.data()), 4);
  // The bytes are the same as in a.ORG; the name alone lowers the count from 4 to 3.
  EXPECT_EQ(seg2.OpenOrgHeaders(File("ifp1.ORG"), h.data()), 3);
  EXPECT_EQ(seg2.OpenOrgHeaders(File("b.ORG"), h.data()), 3);
  // A file that cannot be opened gives -1, which no count can be.
  EXPECT_EQ(seg2.OpenOrgHeaders(File("none.ORG"), h.data()), -1);
}

TEST_F(OrgTest, DamagedFilesAreRefusedWithTheRowsUntouched) {
  LoadShot();
  const Memory before = Memory::Take();
  OrgFile good;
  good.data = RampCounts(3, 4);
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Builds each damaged file from a copy of the good one with a single change, so a refusal can
  // only be due to that change.
  auto with = [&](auto change) {
    OrgFile f = good;
    change(f);
    return f.Bytes();
  };
  // The samples start at byte 6144, so the last case is a complete header with nothing behind it.
  // In the case before it the only trace has 2 of its 4 samples.
  const Case cases[] = {
      {"short header", good.Bytes().substr(0, 2000)},
      {"no trace count", with([](OrgFile& f) { f.traces = ""; })},
      {"negative count", with([](OrgFile& f) { f.traces = "-1"; })},
      {"zero samples", with([](OrgFile& f) { f.samples = "0"; })},
      {"zero interval", with([](OrgFile& f) { f.interval = "0"; })},
      {"interval beyond a float", with([](OrgFile& f) { f.interval = "1e300"; })},
      {"delay beyond a float", with([](OrgFile& f) { f.delay = "-1e300"; })},
      {"no complete trace", with([](OrgFile& f) { f.data = RampCounts(1, 2); })},
      {"samples missing", good.Bytes().substr(0, 6144)},
  };
  for (const Case& c : cases) {
    Write("bad.ORG", c.bytes);
    ui().messages.clear();
    EXPECT_EQ(ReadOrg("bad.ORG"), 0) << c.what;
    EXPECT_FALSE(ui().messages.empty()) << c.what;
    // The reader is given the rows of the store itself, so it has to find the damage before it
    // writes the first sample.
    EXPECT_TRUE(Memory::Take() == before) << c.what;
  }
}

TEST_F(OrgTest, AFileShorterThanItsHeaderSaysHowManyTracesWereRead) {
  OrgFile f;
  f.traces = "12";
  f.gains.assign(12, "10");
  f.data = RampCounts(12, 4);
  const std::string whole = f.Bytes();
  Write("cut.ORG", whole.substr(0, 6144 + (whole.size() - 6144) / 6));  // two of the twelve traces
  ASSERT_EQ(ReadOrg("cut.ORG"), 2);
  EXPECT_TRUE(MessageShown("2 complete traces of the 12")) << ui().LastMessage();
  // A whole file, and a read that stops at the capacity, say nothing of the kind.
  ui().messages.clear();
  Write("whole.ORG", whole);
  ASSERT_EQ(ReadOrg("whole.ORG"), 12);
  // Only five rows are free here. The file is complete, so the shorter result must not be reported
  // as a cut file.
  ASSERT_EQ(ReadOrg("whole.ORG", viewtest::kTestMaxTraces - 5), 5);
  EXPECT_FALSE(MessageShown("complete traces of the"));
}

TEST_F(OrgTest, ReadingStopsAtTheCapacity) {
  OrgFile f;
  f.traces = "40";
  f.data = RampCounts(42, 4);
  Write("a.ORG", f.Bytes());
  // The result is the number of rows left behind the first 30, not the 42 traces that the file
  // holds.
  EXPECT_EQ(ReadOrg("a.ORG", 30), viewtest::kTestMaxTraces - 30);
  EXPECT_TRUE(MessageShown("Number of traces is too large"));
}

TEST_F(OrgTest, WriteAndReadGiveTheTracesBack) {
  LoadShot();
  const Memory before = Memory::Take();
  CSeg2File seg2;
  ASSERT_EQ(seg2.WriteOrgFile(File("out.ORG"), g_TraceStore.ppData, g_TraceStore.pHeaders, 12, UserReport()), 1);
  EXPECT_TRUE(Memory::Take() == before);  // saving leaves the traces as they were
  ASSERT_EQ(CSeg2File::IsOrgFile(File("out.ORG")), 1);
  ASSERT_EQ(ReadOrg("out.ORG"), 12);
  // Compared with the copy, because ReadOrg has meanwhile overwritten the rows of the store.
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(headers[i].i_samples, before.headers[i].i_samples);
    EXPECT_FLOAT_EQ(headers[i].f_sampling, before.headers[i].f_sampling);
    for (int j = 0; j < headers[i].i_samples; ++j) ASSERT_NEAR(S(i, j), before.rows[i][j], 0.16f) << i << " " << j;
  }
}

TEST_F(OrgTest, WriterRefusesWhatTheFieldsCannotHoldAndKeepsTheOldFile) {
  LoadShot();
  // Only a writer that makes its checks before it opens the file for writing leaves these bytes in
  // place.
  testsupport::WriteFileBytes(File("old.ORG"), "precious");
  struct Case {
    const char* what;
    int count, samples;
    float samplingUs;
  } cases[] = {{"100 traces", 100, 200, 250.0f},
               {"10000 samples", 12, 10000, 250.0f},
               {"interval of 100 s", 12, 200, 1.0e8f},
               {"interval below the field", 12, 200, 0.1f}};
  for (const Case& c : cases) {
    // The limits are tried on the first header alone; the others keep the values of the shot.
    std::vector<CHeader> h(100, g_TraceStore.pHeaders[0]);
    h[0].i_samples = c.samples;
    h[0].f_sampling = c.samplingUs;
    // Every row really has 10000 samples, so even the largest count in the table stays within
    // memory.
    std::vector<std::vector<float>> data(100, std::vector<float>(10000, 1.0f));
    std::vector<float*> rows;
    for (auto& r : data) rows.push_back(r.data());
    CSeg2File seg2;
    ui().messages.clear();
    EXPECT_EQ(seg2.WriteOrgFile(File("old.ORG"), rows.data(), h.data(), c.count, UserReport()), 0) << c.what;
    EXPECT_FALSE(ui().messages.empty()) << c.what;
    EXPECT_EQ(testsupport::ReadFileBytes(File("old.ORG")), "precious") << c.what;
  }
}

TEST_F(OrgTest, Open417CommandsInstallStyleATracesAndUndoBringsTheShotBack) {
  LoadShot();
  const Memory shot = Memory::Take();
  OrgFile f;
  f.tag = "001Tx417 P";
  // Has to agree with the tag, from which the reader takes the width: this one means 16-bit
  // samples.
  f.sampleBytes = 2;
  f.gains = {"20", "00", "00"};
  f.data = RampCounts(3, 4);
  Write("TX0001.ORG", f.Bytes());
  ui().QueueFile(File("TX0001.ORG"));
  Run(ID_OPEN_QEL_417_FILE);
  ASSERT_EQ(Count(), 3);
  EXPECT_FLOAT_EQ(S(0, 1), -101.0f / 10.0f);  // gain 20 dB divides by 10
  EXPECT_FLOAT_EQ(S(1, 1), -201.0f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(H(i).i_channel, 1);
    EXPECT_EQ(H(i).i_receiver, (i + 1) * 100);
  }
  // Receiver positions are in centimetres and the axis is in metres: 100 to 300 gives 1 to 3.
  EXPECT_FLOAT_EQ(parameter.f_first_receiver, 1.0f);
  EXPECT_FLOAT_EQ(parameter.f_last_receiver, 3.0f);
  EXPECT_FLOAT_EQ(parameter.plotscale, 50.0f);
  EXPECT_FLOAT_EQ(parameter.hscale, 25.0f);
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 0.125f);
  view->m_commands.Execute(ID_EDIT_UNDO_TRACES);
  EXPECT_TRUE(Memory::Take() == shot);

  OrgFile rl;
  rl.traces = "24";
  rl.data = RampCounts(25, 4);
  Write("TX0002_RL.ORG", rl.Bytes());
  ui().QueueFile(File("TX0002_RL.ORG"));
  Run(ID_OPEN_QEL_417F_RL_FILE);
  ASSERT_EQ(Count(), 25);  // one complete trace beyond the declared count
  // Trace 25 starts at 25 x 100 = 2500 in the file; the sign is reversed here as well, and nothing
  // is divided.
  EXPECT_FLOAT_EQ(S(24, 0), -2500.0f);
}

TEST_F(OrgTest, OpenCommandsThatReadNothingLeaveTheShot) {
  LoadShot();
  const Memory shot = Memory::Take();
  // 3000 bytes do not even fill the 6144-byte header.
  Write("bad.ORG", std::string(3000, 'x'));
  for (int id : {ID_OPEN_QEL_417_FILE, ID_OPEN_QEL_417F_RL_FILE}) {
    Run(id);  // cancelled file dialog
    EXPECT_EQ(ui().LastMessage(), recorder::kCannotOpenDataFile);
    ui().QueueFile(File("bad.ORG"));
    Run(id);
    EXPECT_TRUE(Memory::Take() == shot);
  }
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 1);  // only the load of the shot
}

TEST_F(OrgTest, Save417fNormalisesACopyAndReadsBackWithItsSign) {
  LoadShot();
  const Memory shot = Memory::Take();
  // Cancel: nothing written.
  ui().QueueDialog(CDlgSave417f::IDD, IDCANCEL);
  Run(ID_SAVE_417F_RL_FILE);
  EXPECT_FALSE(platform::FileExists(File("TX_RL.ORG")));

  struct Case {
    int choice;  // -1: no button selected
    bool perTrace;
  } cases[] = {{0, false}, {1, true}, {-1, true}};
  for (const Case& c : cases) {
    platform::DialogResponse r;
    r.templateId = CDlgSave417f::IDD;
    // With a choice of -1 no button is set, and the table expects the same result as for
    // normalising each trace.
    if (c.choice >= 0) r.values[c.choice == 0 ? CDlgSave417f::IDC_NORMALIZE_FILE : CDlgSave417f::IDC_NORMALIZE_TRACE] = 1;
    ui().QueueDialog(r);
    ui().QueueFile(File("TX_RL.ORG"));
    Run(ID_SAVE_417F_RL_FILE);
    // The scaling must work on a copy: saving three times in a row has to start from the same
    // traces each time.
    EXPECT_TRUE(Memory::Take() == shot);
    std::vector<CHeader> h(viewtest::kTestMaxTraces);
    std::vector<std::vector<float>> back(viewtest::kTestMaxTraces, std::vector<float>(viewtest::kTestMaxSamples));
    std::vector<float*> rows;
    for (auto& row : back) rows.push_back(row.data());
    CTarvexRead reader;
    int m = 0, n = 0;
    float interval = 0.0f;
    // The first queued name was used by the save command, and the reader asks for a file again.
    ui().QueueFile(File("TX_RL.ORG"));
    CReadReport report;
    ASSERT_EQ(reader.Read417fRLFile(m, interval, n, rows.data(), report), 1);
    ASSERT_EQ(n, 12);
    EXPECT_EQ(m, 200);
    EXPECT_FLOAT_EQ(interval, 0.25f);
    // The largest absolute value over all twelve traces, the common divisor when the file is
    // normalised as a whole.
    float setPeak = 0.0f;
    for (int i = 0; i < 12; ++i) setPeak = std::max(setPeak, MaxAbs(i));
    for (int i = 0; i < 12; ++i) {
      // The peak is scaled to 32768 and the rest in proportion: with a peak of 2, a sample of 0.5
      // becomes 8192. The product is formed in double, narrowed to float and then cut towards
      // zero; the comparison is exact, so another order of these steps could differ by one. Unlike
      // the reader above, this one keeps the sign.
      const double d = c.perTrace ? MaxAbs(i) : setPeak;
      for (int j = 0; j < 200; ++j)
        ASSERT_EQ(back[i][j], std::trunc(static_cast<float>(S(i, j) * (32768.0 / d)))) << c.choice << " " << i;
    }
  }
}
