// 8-header files: the current layout read and written, sample skipping,
// damaged files, the older layouts read natively, conversion and joining,
// and the File commands.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/command_ids.h"
#include "assembly/menus.h"

#include "formats/seg2/seg2_commands.h"
#include "formats/common/view_exchange_commands.h"
#include "picking/pick_data_set.h"
#include "picking/picking_command_ids.h"
#include "platform/files/file.h"
#include "platform/paths.h"
#include "test_eight_header_env.h"
#include "support/user_report.h"

using namespace exchtest;
using platform::IDCANCEL;
using platform::IDOK;

namespace {

// Files assembled byte by byte from Record values are read, written, converted and joined, and the
// results are compared with those same records. The StoreTest cases call CSeg2File directly on
// rows filled with a marker value, so a sample written where none belongs shows up. The command
// tests run the File commands in a view, with file names and dialog answers queued beforehand in
// the order the command asks for them. The three traces made here have 10, 17 and 24 samples and
// differ in nearly every header value, so a reader that loses its place or mixes up records is
// noticed.
std::vector<Record> ThreeTraces() {
  std::vector<Record> r(3);
  for (int i = 0; i < 3; ++i) {
    r[i].channel = i + 1;
    r[i].receiver = 250 * i - 100;
    r[i].source = -300;
    r[i].gain = 12;
    r[i].component = 1 + i;
    r[i].delay = 1.5f * i;
    r[i].sampling = 125.0f;
    r[i].samples = Ramp(10 + 7 * i, 0.5f, static_cast<float>(i));
  }
  return r;
}

}  // namespace

TEST_F(StoreTest, ReadsRecordsOfDifferentLengthsWithEveryStoredMember) {
  const auto records = ThreeTraces();
  testsupport::WriteFileBytes(File("a.8hd"), EightHeaderBytes(records));
  CSeg2File f;
  // The last two numbers are the first trace index to fill and the sample step; 0 and 1 read the
  // whole file from the start of the store.
  ASSERT_EQ(f.Open8hdFile(File("a.8hd"), rows.data(), headers.data(), 0, 1, UserReport()), 3);
  for (int i = 0; i < 3; ++i) {
    const Record& r = records[i];
    EXPECT_EQ(headers[i].i_channel, r.channel);
    EXPECT_EQ(headers[i].i_receiver, r.receiver);
    EXPECT_EQ(headers[i].i_source, r.source);
    EXPECT_EQ(headers[i].i_gain, r.gain);
    EXPECT_EQ(headers[i].i_component, r.component);
    EXPECT_EQ(headers[i].f_delay, r.delay);
    EXPECT_EQ(headers[i].f_sampling, r.sampling);
    ASSERT_EQ(headers[i].i_samples, static_cast<int>(r.samples.size()));
    for (std::size_t k = 0; k < r.samples.size(); ++k) EXPECT_EQ(data[i][k], r.samples[k]);
  }
  EXPECT_TRUE(ui().messages.empty());
}

TEST_F(StoreTest, WriteThenReadGivesTheSameTraces) {
  const auto records = ThreeTraces();
  testsupport::WriteFileBytes(File("a.8hd"), EightHeaderBytes(records));
  CSeg2File f;
  ASSERT_EQ(f.Open8hdFile(File("a.8hd"), rows.data(), headers.data(), 0, 1, UserReport()), 3);
  ASSERT_EQ(f.Write8hdFile(File("b.8hd"), rows.data(), headers.data(), 3, UserReport()), 1);
  // Comparing bytes rather than values also covers the header layout and the absence of padding
  // between records of different length.
  EXPECT_EQ(testsupport::ReadFileBytes(File("b.8hd")), EightHeaderBytes(records));
}

TEST_F(StoreTest, SampleSkipKeepsEveryStepthSampleAndScalesTheInterval) {
  Record r;
  r.samples = Ramp(1000);
  testsupport::WriteFileBytes(File("a.8hd"), EightHeaderBytes({r}));
  CSeg2File f;
  ASSERT_EQ(f.Open8hdFile(File("a.8hd"), rows.data(), headers.data(), 2, 3, UserReport()), 1);
  // Steps of three give the samples 0, 3, up to 996. Sample 999 exists but starts an incomplete
  // group and is left out: 1000 / 3 is 333. The interval grows from 250 to 750 so that the times
  // stay right.
  EXPECT_EQ(headers[2].i_samples, 333);
  EXPECT_EQ(headers[2].f_sampling, 750.0f);
  for (int k = 0; k < 333; ++k) ASSERT_EQ(data[2][k], r.samples[3 * k]);
  // The marker just behind the last kept sample shows that the row was not written further than
  // the count in the header says.
  EXPECT_EQ(data[2][333], kMark);
  EXPECT_EQ(headers[0].i_samples, -7);  // before the first index: untouched
}

// Damaged and edge files: traces read, whether memory stays, a part of what
// the reader says. The reader shows nothing itself: its report holds it.
struct DamageCase {
  const char* name;
  int traces;  // records written
  int cutAt;   // bytes kept (-1 all)
  int negativeAt;  // record with a negative count (-1 none)
  int expected;
  const char* message;
};

// One body runs for each row of the table below, with the store of StoreTest set up afresh for
// every row.
class EightHeaderDamage : public StoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(EightHeaderDamage, ReadsTheCompleteTracesAndSaysWhy) {
  const DamageCase& c = GetParam();
  std::vector<Record> records(static_cast<std::size_t>(c.traces));
  for (int i = 0; i < c.traces; ++i) {
    records[i].samples = Ramp(20, 1.0f, float(i));
    // The count in the header is replaced while the 20 samples stay in the file, so the header
    // contradicts its data.
    if (i == c.negativeAt) records[i].declared = -5;
  }
  std::string bytes = EightHeaderBytes(records);
  if (c.cutAt >= 0) bytes.resize(static_cast<std::size_t>(c.cutAt));
  testsupport::WriteFileBytes(File("d.8hd"), bytes);
  CSeg2File f;
  CReadReport report;
  EXPECT_EQ(f.Open8hdFile(File("d.8hd"), rows.data(), headers.data(), 0, 1, report), c.expected) << c.name;
  EXPECT_TRUE(ui().messages.empty()) << c.name;
  // A file that yields no trace must leave both rows and headers as they were. Where some traces
  // were read this cannot be asked.
  if (c.expected == 0) { EXPECT_TRUE(Untouched()) << c.name; }
  if (*c.message) { EXPECT_NE(report.Text().find(c.message), std::string::npos) << c.name << ": " << report.Text(); }
  // An empty message in the table is a demand of its own: the reader must have reported nothing.
  if (!*c.message) { EXPECT_TRUE(report.Empty()) << c.name << ": " << report.Text(); }
}

// A record here takes 112 bytes, 32 of header and 80 for 20 samples. Cut at 2 * 112 + 20, the
// third header is incomplete and two traces remain. Cut at 112 + 32 + 40, the second trace still
// counts, with 10 of its samples. A negative count ends the reading, so traces before it are kept:
// one when it is in the second record, none when it is in the first. The store holds 8 traces, and
// exactly 8 must not raise the message about the maximum.
INSTANTIATE_TEST_SUITE_P(
    Table, EightHeaderDamage,
    ::testing::Values(DamageCase{"empty", 0, -1, -1, 0, "fewer than the 32 bytes of a trace header"},
                      DamageCase{"record cut after 20 bytes", 3, 2 * 112 + 20, -1, 2, ""},
                      DamageCase{"samples cut short", 2, 112 + 32 + 40, -1, 2, ""},
                      DamageCase{"negative count first", 2, -1, 0, 0, "negative"},
                      DamageCase{"negative count later", 3, -1, 1, 1, "negative"},
                      DamageCase{"more traces than the store", 10, -1, -1, 8, "Maximum trace number is  8"},
                      DamageCase{"exactly full", 8, -1, -1, 8, ""}),
    [](const auto& info) {
      // GoogleTest accepts just letters, digits and underscores in the name of a case, so blanks
      // are replaced. The cast matters because isalnum is undefined for negative char values.
      std::string n = info.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(StoreTest, CutTraceKeepsTheSamplesPresentAndLongTraceIsTruncatedToTheRows) {
  Capacity(4, 16);
  Record longTrace;
  longTrace.samples = Ramp(40);
  Record cut;
  cut.samples = Ramp(20, 2.0f);
  std::string bytes = EightHeaderBytes({longTrace, cut});
  bytes.resize(bytes.size() - 4 * 12);  // the second trace keeps 8 samples
  testsupport::WriteFileBytes(File("c.8hd"), bytes);
  CSeg2File f;
  ASSERT_EQ(f.Open8hdFile(File("c.8hd"), rows.data(), headers.data(), 0, 1, UserReport()), 2);
  // The row takes 16 of the 40 samples, but the reader must still pass over the other 24 in the
  // file. Otherwise it would take them for the header of the second trace.
  EXPECT_EQ(headers[0].i_samples, 16);
  // The header gets the number of samples found, 8, and not the 20 the file declares, so later
  // code does not run into the marker values.
  EXPECT_EQ(headers[1].i_samples, 8);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(data[1][k], cut.samples[k]);
  EXPECT_EQ(data[1][8], kMark);
  EXPECT_TRUE(MessageShown("Maximum sample number is 16"));
}

TEST_F(StoreTest, AMissingFileIsMinusOneAndChangesNothing) {
  CSeg2File f;
  // A file that cannot be opened gives -1, which callers can tell from 0, a file that was opened
  // but gave no trace.
  EXPECT_EQ(f.Open8hdFile(File("none.8hd"), rows.data(), headers.data(), 0, 1, UserReport()), -1);
  EXPECT_EQ(f.Open8hdHeaders(File("none.8hd"), headers.data()), -1);
  EXPECT_TRUE(Untouched());
}

TEST_F(StoreTest, HeaderScanSkipsTheSamples) {
  testsupport::WriteFileBytes(File("a.8hd"), EightHeaderBytes(ThreeTraces()));
  CSeg2File f;
  ASSERT_EQ(f.Open8hdHeaders(File("a.8hd"), headers.data()), 3);
  // The third receiver is 250 * 2 - 100 = 400. Reaching it means that the scan skipped 10 and then
  // 17 samples by the counts in the headers.
  EXPECT_EQ(headers[2].i_receiver, 400);
  EXPECT_EQ(headers[2].i_samples, 24);
  EXPECT_EQ(data[0][0], kMark);
}

TEST_F(StoreTest, WriterRefusesATraceLongerThanItsRowAndLeavesTheFile) {
  const auto records = ThreeTraces();
  testsupport::WriteFileBytes(File("a.8hd"), EightHeaderBytes(records));
  CSeg2File f;
  ASSERT_EQ(f.Open8hdFile(File("a.8hd"), rows.data(), headers.data(), 0, 1, UserReport()), 3);
  headers[1].i_samples = 5000;  // beyond the 4096-sample rows
  // The target is the very file the traces came from. The refusal has to come before anything in
  // it is replaced, or the user would lose the original.
  EXPECT_EQ(f.Write8hdFile(File("a.8hd"), rows.data(), headers.data(), 3, UserReport()), 0);
  EXPECT_EQ(testsupport::ReadFileBytes(File("a.8hd")), EightHeaderBytes(records));
  platform::CFile out;
  ASSERT_TRUE(out.Open(File("open.8hd"), platform::CFile::modeWrite | platform::CFile::modeCreate));
  // The lower-level writer works on a file that is already open and has no report to fill, so it
  // signals the same refusal by an exception.
  EXPECT_THROW(f.Write8hd(out, rows.data(), headers.data(), 3), platform::CFileException);
}

TEST_F(StoreTest, OldestLayoutHasIntegerDelayAndInterval) {
  Record r;
  // This flag makes the helper store delay and interval as integers. Read as floats, the same four
  // bytes would give quite different numbers, hence the separate layout.
  r.intTimes = true;
  r.delay = 500;
  r.sampling = 250;
  r.samples = Ramp(12);
  testsupport::WriteFileBytes(File("old"), EightHeaderBytes({r, r}));
  // Detection answers 1 for this binary layout and 2 for the text form, and it needs nothing but
  // the file.
  EXPECT_EQ(CSeg2File::Detect8hdLayout(File("old")), 1);
  CSeg2File f;
  ASSERT_EQ(f.ReadOldest8hdFile(File("old"), rows.data(), headers.data(), 0, UserReport()), 2);
  EXPECT_EQ(headers[1].f_delay, 500.0f);
  EXPECT_EQ(headers[1].f_sampling, 250.0f);
  EXPECT_EQ(data[1][11], r.samples[11]);
}

TEST_F(StoreTest, TextFormReadsBlocksOfTheirOwnLength) {
  // Each block has eight header numbers, the last being the sample count, followed by that many
  // values. Line ends mean nothing: the second header shares its line with the first two of its
  // five samples. The last block stops after four header numbers.
  const std::string text =
      "1 100 0 10 1 0.0 500.0 3\n1.5 -2 3\n"
      "2 200 0 10 1 0.0 500.0 5 4 5\n-6 7 8.25\n"
      "3 300 0 10";  // a header cut short: not a trace
  testsupport::WriteFileBytes(File("fd.txt"), text);
  EXPECT_EQ(CSeg2File::Detect8hdLayout(File("fd.txt")), 2);
  CSeg2File f;
  ASSERT_EQ(f.Read8hdTextFile(File("fd.txt"), rows.data(), headers.data(), 0, UserReport()), 2);
  EXPECT_EQ(headers[0].i_samples, 3);
  EXPECT_EQ(headers[1].i_samples, 5);
  EXPECT_EQ(headers[1].i_receiver, 200);
  EXPECT_EQ(headers[1].f_sampling, 500.0f);
  EXPECT_EQ(data[0][1], -2.0f);
  EXPECT_EQ(data[1][4], 8.25f);
}

TEST_F(StoreTest, OldFilesConvertIntoTheCurrentLayout) {
  Record r;
  r.intTimes = true;
  r.delay = 0;
  r.sampling = 1000;
  r.samples = Ramp(6);
  testsupport::WriteFileBytes(File("a.8hd"), EightHeaderBytes({r}));
  ASSERT_EQ(CSeg2File::ConvertOld8hdFile(File("a.8hd"), File("a_new.8hd")), 1);
  Record current = r;
  // Delay and interval change their type and nothing else, so the expected file is the same record
  // written with the flag off.
  current.intTimes = false;
  EXPECT_EQ(testsupport::ReadFileBytes(File("a_new.8hd")), EightHeaderBytes({current}));
  // The text file describes the same trace, so both old forms must convert to identical bytes. The
  // six decimals written by to_string are enough for these sample values.
  testsupport::WriteFileBytes(File("fd.txt"), "1 0 0 1 1 0 1000 6\n" + [&] {
    std::string s;
    for (float v : r.samples) s += std::to_string(v) + "\n";
    return s;
  }());
  ASSERT_EQ(CSeg2File::ConvertOld8hdFile(File("fd.txt"), File("fd_new.8hd")), 1);
  EXPECT_EQ(testsupport::ReadFileBytes(File("fd_new.8hd")), EightHeaderBytes({current}));
  EXPECT_EQ(CSeg2File::ConvertOld8hdFile(File("none"), File("x.8hd")), -1);
  // A source that cannot be opened must not leave an empty target behind.
  EXPECT_FALSE(platform::FileExists(File("x.8hd")));
}

TEST_F(StoreTest, JoiningTwoFilesPutsFileOnesSamplesFirst) {
  Record a, b;
  a.receiver = 700;
  a.samples = Ramp(1000);
  b.receiver = 900;
  b.samples = Ramp(500, -1.0f);
  // File one has two traces and file two has one. Traces are joined in pairs, so the second trace
  // of file one has no partner and the result holds a single trace.
  testsupport::WriteFileBytes(File("1.8hd"), EightHeaderBytes({a, a}));
  testsupport::WriteFileBytes(File("2.8hd"), EightHeaderBytes({b}));
  ASSERT_EQ(CSeg2File::Connect8hdFiles(File("1.8hd"), File("2.8hd"), File("j.8hd")), 1);
  // The header comes from file one, with receiver 700 rather than 900, and the count becomes 1000
  // + 500.
  Record joined = a;
  joined.samples.insert(joined.samples.end(), b.samples.begin(), b.samples.end());
  EXPECT_EQ(testsupport::ReadFileBytes(File("j.8hd")), EightHeaderBytes({joined}));
}

// ---- The File commands ----

class EightHeaderCommandTest : public ExchangeViewTest {
 protected:
  // Receivers are 1 m apart from the given start, all for one source at 15 m. The interval is in
  // microseconds, and every trace has 64 samples that begin at its own index.
  void WriteShot(const std::string& name, int traces, float sampling = 250.0f, int component = 1,
                 int firstReceiverCm = 0) {
    std::vector<Record> r(static_cast<std::size_t>(traces));
    for (int i = 0; i < traces; ++i) {
      r[i].channel = i + 1;
      r[i].receiver = firstReceiverCm + 100 * i;
      r[i].source = 1500;
      r[i].component = component;
      r[i].sampling = sampling;
      r[i].samples = Ramp(64, 1.0f, static_cast<float>(i));
    }
    testsupport::WriteFileBytes(File(name), EightHeaderBytes(r));
  }
};

TEST_F(EightHeaderCommandTest, SyntheticOpenInstallsTheTraces) {
  WriteShot("s.8hd", 24, 10.0f, 1000);
  ui().QueueFile(File("s.8hd"));
  Run(ID_FILE_OPEN_SYNTHETIC_8HD);
  ASSERT_EQ(Count(), 24);
  // The file gives 10 microseconds and the parameter is in milliseconds. The receivers change unit
  // as well: the last one, 2300 cm, is 23 m.
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 0.01f);
  EXPECT_EQ(parameter.i_max_samples, 64);
  EXPECT_FLOAT_EQ(parameter.f_last_receiver, 23.0f);
  EXPECT_FLOAT_EQ(parameter.plotscale, 100.0f);
  EXPECT_EQ(g_bNanoseconds, 1);
  EXPECT_EQ(g_nLoadCount, 1);
}

TEST_F(EightHeaderCommandTest, SyntheticOpenOfAFileWithoutIntervalSaysSoAndKeepsNothing) {
  WriteShot("s.8hd", 4, 0.0f);
  // A kind other than the one a fresh program has is set first, so that a command which resets it
  // before judging the file would be caught.
  parameter.i_data_kind = kDataSpectrum;
  ui().QueueFile(File("s.8hd"));
  Run(ID_FILE_OPEN_SYNTHETIC_8HD);
  EXPECT_TRUE(MessageShown("In appropriate file format"));
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(parameter.i_data_kind, kDataSpectrum);
  EXPECT_EQ(g_nLoadCount, 0);
}

TEST_F(EightHeaderCommandTest, SyntheticOpenShowsWhyTheReaderRefusedTheFile) {
  testsupport::WriteFileBytes(File("e.8hd"), std::string());
  ui().QueueFile(File("e.8hd"));
  Run(ID_FILE_OPEN_SYNTHETIC_8HD);
  // The reader itself shows nothing and fills a report; the command has to put that text before
  // the user.
  EXPECT_TRUE(MessageShown("fewer than the 32 bytes of a trace header"));
  EXPECT_EQ(Count(), 0);
}

TEST_F(EightHeaderCommandTest, SkipOpenAppendsOrReplaces) {
  WriteShot("a.8hd", 48);
  WriteShot("b.8hd", 24);
  // The skip dialog comes before the file dialog. With no traces loaded there is no question about
  // appending, so no answer is queued for it here, unlike for the two opens that follow.
  ui().QueueDialog({CDlgSkip::IDD, {{CDlgSkip::IDC_SKIP, "1"}}, {}, nullptr, IDOK});
  ui().QueueFile(File("a.8hd"));
  Run(ID_FILE_OPEN_8HD_SKIP);
  ASSERT_EQ(Count(), 48);
  ui().QueueDialog({CDlgSkip::IDD, {{CDlgSkip::IDC_SKIP, "1"}}, {}, nullptr, IDOK});
  ui().QueueFile(File("b.8hd"));
  ui().QueueDialog({CDlgOpenStatus::IDD, {}, {{CDlgOpenStatus::IDC_APPEND, 1}}, nullptr, IDOK});
  Run(ID_FILE_OPEN_8HD_SKIP);
  EXPECT_EQ(Count(), 72);
  ui().QueueDialog({CDlgSkip::IDD, {{CDlgSkip::IDC_SKIP, "2"}}, {}, nullptr, IDOK});
  ui().QueueFile(File("b.8hd"));
  ui().QueueDialog({CDlgOpenStatus::IDD, {}, {{CDlgOpenStatus::IDC_NEW_FILE, 1}}, nullptr, IDOK});
  Run(ID_FILE_OPEN_8HD_SKIP);
  EXPECT_EQ(Count(), 24);
  // A step of 2 leaves 32 of the 64 samples, and replacing leaves the 24 traces of the file alone.
  EXPECT_EQ(H(0).i_samples, 32);
  EXPECT_EQ(view->NSkip, 2);
}

// The picks shown go to the pick data set against the traces they were
// picked on, whether the next file replaces them or is appended to them.
TEST_F(EightHeaderCommandTest, SkipOpenMergesThePicksShownBeforeTheRead) {
  WriteShot("a.8hd", 8);
  WriteShot("c.8hd", 4);
  // These receivers start at 20 m, away from those of the other two files, so picks attached to
  // the wrong traces would show in the receiver positions.
  WriteShot("b.8hd", 4, 250.0f, 1, 2000);
  // A choice of 0 stands for the first open, where the question about appending is not asked.
  auto open = [this](const char* name, int choice) {
    ui().QueueDialog({CDlgSkip::IDD, {{CDlgSkip::IDC_SKIP, "1"}}, {}, nullptr, IDOK});
    ui().QueueFile(File(name));
    if (choice) ui().QueueDialog({CDlgOpenStatus::IDD, {}, {{choice, 1}}, nullptr, IDOK});
    Run(ID_FILE_OPEN_8HD_SKIP);
  };
  open("a.8hd", 0);
  ASSERT_EQ(Count(), 8);
  Run(ID_PICK_FIRST_BREAKS_MANUALLY);
  for (int i = 0; i < 8; ++i) {
    // Trace i, with its receiver at i metres, gets the time 10 + i, so each time tells which
    // receiver it belongs to.
    parameter.pf_pick[i] = 10.0f + i;
    parameter.pi_pick_flag[i] = 1;
  }
  open("c.8hd", CDlgOpenStatus::IDC_NEW_FILE);
  ASSERT_EQ(Count(), 4);
  open("b.8hd", CDlgOpenStatus::IDC_APPEND);
  // Four traces of c and four of b make eight, the same number as when the picks were made. Picks
  // left over in the parameters would thus fit by count and could be merged again with wrong
  // receivers.
  ASSERT_EQ(Count(), 8);
  // All files share one source, so there is one shot. It must hold the picks of file a at 0 to 7
  // m, although none of its traces are loaded any more.
  ASSERT_EQ(g_PickDataSet.ShotCount(), 1);
  const CShotPicks& shot = g_PickDataSet.shots[0];
  ASSERT_EQ(shot.fReceiver.size(), 8u);
  for (std::size_t k = 0; k < 8; ++k) {
    EXPECT_FLOAT_EQ(shot.fReceiver[k], static_cast<float>(k));
    EXPECT_FLOAT_EQ(shot.fTime[k], 10.0f + static_cast<float>(k));
  }
}

TEST_F(EightHeaderCommandTest, CancelInAnyDialogChangesNothing) {
  WriteShot("a.8hd", 12);
  ui().QueueFile(File("a.8hd"));
  Run(ID_FILE_OPEN_SYNTHETIC_8HD);
  // The comparison at the end is with a loaded program, not an empty one, so a command that clears
  // the traces before the last dialog is answered would fail.
  const Snapshot before = Take();
  WriteShot("b.8hd", 5);
  ui().QueueDialog(CDlgSkip::IDD, IDCANCEL);
  Run(ID_FILE_OPEN_8HD_SKIP);
  ui().QueueDialog({CDlgSkip::IDD, {{CDlgSkip::IDC_SKIP, "1"}}, {}, nullptr, IDOK});
  ui().QueueCancelFile();
  Run(ID_FILE_OPEN_8HD_SKIP);
  ui().QueueDialog({CDlgSkip::IDD, {{CDlgSkip::IDC_SKIP, "1"}}, {}, nullptr, IDOK});
  ui().QueueFile(File("b.8hd"));
  // The last possible cancel: step and file are already chosen when the question about appending
  // is turned down.
  ui().QueueDialog(CDlgOpenStatus::IDD, IDCANCEL);
  Run(ID_FILE_OPEN_8HD_SKIP);
  ui().QueueCancelFile();
  Run(ID_FILE_OPEN_SYNTHETIC_8HD);
  ui().QueueFile(File("missing.8hd"));
  Run(ID_FILE_OPEN_SYNTHETIC_8HD);
  EXPECT_TRUE(Take() == before);
  EXPECT_TRUE(MessageShown("cannot be opened"));
}

TEST_F(EightHeaderCommandTest, SaveThenOpenRoundTrip) {
  WriteShot("a.8hd", 6);
  ui().QueueFile(File("a.8hd"));
  Run(ID_FILE_OPEN_SYNTHETIC_8HD);
  const Snapshot before = Take();
  ui().QueueFile(File("saved.8hd"));
  Run(ID_FILE_SAVE_8HD);
  // Equal files show that the open and save commands change no sample or header value. The second
  // open then checks the state of the program as well.
  EXPECT_EQ(testsupport::ReadFileBytes(File("saved.8hd")), testsupport::ReadFileBytes(File("a.8hd")));
  ui().QueueFile(File("saved.8hd"));
  Run(ID_FILE_OPEN_SYNTHETIC_8HD);
  EXPECT_TRUE(Take() == before);
}

TEST_F(EightHeaderCommandTest, OldAppendAsksTheShotLocationAndSorts) {
  WriteShot("a.8hd", 3);
  ui().QueueFile(File("a.8hd"));
  Run(ID_FILE_OPEN_SYNTHETIC_8HD);
  ui().QueueFile(File("a.8hd"));
  // Dialog 143 asks for the shot location after the file is chosen. Cancelling it must drop the
  // traces of that file, so the count stays 3.
  ui().QueueDialog(143, IDCANCEL);
  Run(ID_FILE_APPEND_OLD_8HD);
  EXPECT_EQ(Count(), 3);
  ui().QueueFile(File("a.8hd"));
  ui().QueueDialog(143, IDOK);
  Run(ID_FILE_APPEND_OLD_8HD);
  ASSERT_EQ(Count(), 6);
  EXPECT_EQ(H(0).i_receiver, 0);
  // The same three receivers are in the store twice, so sorting gives 0, 0, 100, 100, 200, 200.
  // Without the sort, trace 1 would still be at 100.
  EXPECT_EQ(H(1).i_receiver, 0);
  EXPECT_EQ(H(5).i_receiver, 200);
}

TEST_F(EightHeaderCommandTest, OldFilesOpenNativelyAndConvertBesideTheOriginal) {
  Record r;
  r.intTimes = true;
  r.sampling = 500;
  r.samples = Ramp(30);
  testsupport::WriteFileBytes(File("old.8hd"), EightHeaderBytes({r, r, r}));
  testsupport::WriteFileBytes(File("fd.dat"), "1 0 0 1 1 0 500 2 1 2\n");
  ui().QueueFile(File("old.8hd"));
  Run(ID_FILE_OPEN_OLD_8HD_CONVERTER);
  ASSERT_EQ(Count(), 3);
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 0.5f);
  // An ending of .8hd is replaced in the new name, while any other is kept, as fd.dat shows; two
  // sources that differ in their ending then do not share a target. The missing file is passed
  // over and not counted.
  ui().QueueFiles({File("old.8hd"), File("fd.dat"), File("missing.8hd")});
  Run(ID_FILE_CONVERT_OLD_8HD);
  EXPECT_TRUE(platform::FileExists(File("old_new.8hd")));
  EXPECT_TRUE(platform::FileExists(File("fd.dat_new.8hd")));
  EXPECT_TRUE(MessageShown("2 files have been converted"));
  ui().QueueFile(File("missing"));
  Run(ID_FILE_OPEN_OLD_8HD_CONVERTER);
  EXPECT_TRUE(MessageShown("Could not open the file !"));
  // The failed open leaves the three traces of the earlier one in place.
  EXPECT_EQ(Count(), 3);
}

TEST_F(EightHeaderCommandTest, FileMenuOffersTheCommands) {
  const platform::MenuResource menu = LoadMenuResource(IDR_COMPLETE_MENU, 0);
  for (int id : {ID_FILE_OPEN_SYNTHETIC_8HD, ID_FILE_OPEN_8HD_SKIP, ID_FILE_SAVE_8HD, ID_FILE_CONNECT_8HD,
                 ID_FILE_OPEN_8HD_TEXT, ID_FILE_OPEN_OLD_8HD_CONVERTER, ID_FILE_CONVERT_OLD_8HD,
                 ID_FILE_OPEN_OLDEST_8HD, ID_FILE_APPEND_OLD_8HD, ID_FILE_OPEN_SU, ID_FILE_OPEN_INTERPACIFIC,
                 ID_FILE_OPEN_TEXT_COLUMNS, ID_FILE_SAVE_TEXT_COLUMNS, ID_FILE_SAVE_TEXT_DATA,
                 ID_FILE_SAVE_TEXT_DATA_COLUMN}) {
    const auto ids = menu.CommandIds();
    EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    // An entry in the menu is of no use without a handler, so the view's command table is checked
    // for each id too.
    EXPECT_TRUE(view->m_commands.Has(id)) << id;
  }
}

TEST_F(EightHeaderCommandTest, ImportsLeaveTheUndoLevelsAlone) {
  WriteShot("a.8hd", 12);
  WriteShot("b.8hd", 30);
  // Twenty bytes are less than one trace header, so this import is refused. It stands for the
  // failing path, which must not touch the undo levels either.
  testsupport::WriteFileBytes(File("bad.8hd"), std::string(20, '\x01'));
  ui().QueueFile(File("a.8hd"));
  Run(ID_FILE_OPEN_SYNTHETIC_8HD);
  const Snapshot a = Take();
  // The one undo level is saved by hand while file a is shown. If an import saved a level of its
  // own, the undo below would stop at another state than a.
  SaveUndoSnapshot();
  ui().QueueFile(File("b.8hd"));
  Run(ID_FILE_OPEN_SYNTHETIC_8HD);
  ui().QueueFile(File("bad.8hd"));
  Run(ID_FILE_OPEN_SYNTHETIC_8HD);
  ASSERT_EQ(Count(), 30);
  Run(ID_EDIT_UNDO_TRACES);
  EXPECT_TRUE(Take() == a);
}

// A file that cannot be converted whole (a record counting fewer than no
// samples, or one the file cuts short) is not converted: the user is told
// which record, no file is written and no success is reported.
TEST_F(EightHeaderCommandTest, AnOldFileThatWouldLoseRecordsIsNotConverted) {
  Record r;
  r.intTimes = true;
  r.sampling = 500;
  r.samples = Ramp(30);
  // The samples are removed as well, so the third record follows directly after the negative one's
  // header. The file is sound apart from the count.
  Record negative = r;
  negative.declared = -5;
  negative.samples.clear();
  Record cut = r;
  cut.declared = 40;  // the file ends after 30 of its 40 samples
  struct Case {
    const char* name;
    std::string bytes;
    const char* said;
  };
  // The messages number the records from 1. In each file complete records come first, so a
  // converter that kept what it could read would have written something.
  const Case cases[] = {{"negative", EightHeaderBytes({r, negative, r}), "Record 2 counts a negative number"},
                        {"cut", EightHeaderBytes({r, r, cut}), "Record 3 counts 40 samples and the file holds 30"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = File(std::string(c.name) + ".8hd");
    testsupport::WriteFileBytes(path, c.bytes);
    // Messages add up over the loop. Without this the count of converted files reported for the
    // first case would also satisfy the second.
    ui().messages.clear();
    ui().QueueFiles({path});
    Run(ID_FILE_CONVERT_OLD_8HD);
    EXPECT_TRUE(MessageShown(c.said));
    EXPECT_TRUE(MessageShown("0 files have been converted"));
    EXPECT_FALSE(platform::FileExists(File(std::string(c.name) + "_new.8hd")));
  }
}
