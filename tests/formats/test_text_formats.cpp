// Text and ASCII traces: the text-columns table written and read back, the
// store's capacity, component and InterPacific files, the values file, the
// number scanner, and the text commands.
#include <cstdio>
#include <functional>
#include <sstream>

#include "formats/text/text_formats_scan.h"
#include "platform/number_scanner.h"
#include "formats/common/view_exchange_commands.h"
#include "platform/files/file.h"
#include "platform/paths.h"
#include "test_eight_header_env.h"
#include "support/user_report.h"

using namespace exchtest;
using platform::IDOK;

namespace {

// A newline at the end of the text adds no empty last line, so the counts the tests check are
// those of written lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

}  // namespace

// The file scanner reads a number token by token across its buffer as the
// scanner of a text in memory does, and both stop at the token that is no
// number, naming its line.
TEST_F(StoreTest, FileScannerReadsAcrossItsBufferAsTheTextScannerDoes) {
  std::string text;
  for (int i = 0; i < 3000; ++i) {
    text += std::to_string(i * 0.37) + (i % 7 ? " " : ",\n");
    // This token has 303 characters against the 256 given to the file scanner below. Its value is
    // far too small for a float to tell from zero, yet it must count as a number.
    if (i == 1500) text += "0." + std::string(300, '0') + "5 ";  // longer than the buffer's look-ahead
  }
  text += "12 x 4";
  testsupport::WriteFileBytes(File("n.txt"), text);
  platform::CFile file;
  ASSERT_TRUE(file.Open(File("n.txt"), platform::CFile::modeRead));
  CTextFileScanner fromFile(file, 256, File("n.txt"));
  platform::CNumberScanner fromText(text, File("n.txt"));
  // Both scanners need this, since each line of the text ends in a comma.
  fromFile.SetCommaSeparators(true);
  fromText.SetCommaSeparators(true);
  float a = 0.0f, b = 0.0f;
  int count = 0;
  for (;;) {
    // Both scanners are advanced before the comparison, so they stay on the same token in every
    // round.
    const bool ra = fromFile.NextFloat(a), rb = fromText.Float(b);
    ASSERT_EQ(ra, rb) << count;
    if (!ra) break;
    ASSERT_EQ(a, b) << count;
    ++count;
  }
  // 3000 numbers from the loop, the long one and the 12 before the "x". The 4 after it is not
  // reached.
  EXPECT_EQ(count, 3002);
  // The loop would also end at the end of the text; these two checks tell a refusal from that.
  ASSERT_TRUE(fromFile.Failed());
  ASSERT_TRUE(fromText.Refused());
  EXPECT_EQ(fromFile.Refusal().Message(), fromText.Refusal().Message());
  EXPECT_EQ(fromFile.Refusal().Message(), "Line 430 of n.txt: \"x\" is not a number a float holds.");
}

TEST_F(StoreTest, TableOfTwoTracesWritesTimesAndReadsBack) {
  // In microseconds, so the rows are 0.001 s apart and the parameter read back is 1 ms.
  headers[0].f_sampling = headers[1].f_sampling = 1000.0f;
  const float values[2][3] = {{1.5f, -2.0f, 0.25f}, {10.0f, 20.0f, -30.0f}};
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 3; ++i) data[j][i] = values[j][i];
  CSeg2File f;
  // The 0 after the rows asks for blanks between the numbers; the comma test passes 1 there.
  ASSERT_EQ(f.WriteTextColumnsFile(File("t.txt"), 2, 3, headers.data(), rows.data(), 0, UserReport()), 2);
  const auto lines = Lines(testsupport::ReadFileBytes(File("t.txt")));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "2 3");
  // Searching backwards from position 0 can match only at the start of the line, so this checks
  // the time column alone.
  EXPECT_EQ(lines[1].rfind(" 0.000000e+00 ", 0), 0u);
  EXPECT_EQ(lines[2].rfind(" 1.000000e-03 ", 0), 0u);
  EXPECT_EQ(lines[3].rfind(" 2.000000e-03 ", 0), 0u);

  Capacity(8, 4096);
  ASSERT_EQ(f.ReadTextColumns(File("t.txt"), rows.data(), headers.data(), 0, 1, UserReport()), 2);
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 1.0f);
  EXPECT_EQ(parameter.i_max_samples, 3);
  for (int j = 0; j < 2; ++j) {
    // The table holds no positions, so the reader spaces the receivers 100 apart by trace index.
    EXPECT_EQ(headers[j].i_receiver, 100 * j);
    EXPECT_EQ(headers[j].i_gain, 1);
    EXPECT_EQ(headers[j].f_delay, 1.0f);
    EXPECT_EQ(headers[j].i_samples, 3);
    EXPECT_FLOAT_EQ(headers[j].f_sampling, 1000.0f);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(data[j][i], values[j][i]);
  }
  // The sample after the last row still holds the mark: the reader writes the three announced and
  // no more.
  EXPECT_EQ(data[0][3], kMark);
}

TEST_F(StoreTest, CommaTableReadsBackTooAndAppendsFromTheFirstIndex) {
  headers[0].f_sampling = 500.0f;
  data[0][0] = 1.0f;
  data[0][1] = 2.0f;
  CSeg2File f;
  ASSERT_EQ(f.WriteTextColumnsFile(File("c.txt"), 1, 2, headers.data(), rows.data(), 1, UserReport()), 1);
  EXPECT_EQ(Lines(testsupport::ReadFileBytes(File("c.txt")))[0], "1, 2");
  Capacity(8, 4096);
  // Reading starts at index 5, so the only trace gets channel 6, counted from one, and receiver
  // 500.
  ASSERT_EQ(f.ReadTextColumns(File("c.txt"), rows.data(), headers.data(), 5, 1, UserReport()), 1);
  EXPECT_EQ(headers[5].i_channel, 6);
  EXPECT_EQ(headers[5].i_receiver, 500);
  EXPECT_EQ(data[5][1], 2.0f);
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 0.5f);
  // The header just before the first index shows no sample count from this read, so the traces in
  // front are left alone.
  EXPECT_EQ(headers[4].i_samples, -7);
}

TEST_F(StoreTest, TableBeyondTheCapacityKeepsWhatFitsAndSaysSo) {
  // One trace and one row fewer than the file below offers.
  Capacity(2, 3);
  testsupport::WriteFileBytes(File("big.txt"),
                              "3 4\n0 1 2 3\n0.001 4 5 6\n0.002 7 8 9\n0.003 10 11 12\n");
  CSeg2File f;
  // The count returned is that of the traces kept, not the 3 announced.
  ASSERT_EQ(f.ReadTextColumns(File("big.txt"), rows.data(), headers.data(), 0, 1, UserReport()), 2);
  EXPECT_EQ(headers[1].i_samples, 3);
  // Trace 1 of the third row, "0.002 7 8 9". The dropped third column must still be read past, or
  // its values would slip into the next row and this would not be 8.
  EXPECT_EQ(data[1][2], 8.0f);
  EXPECT_TRUE(MessageShown("Maximum trace number is  2"));
  EXPECT_TRUE(MessageShown("Maximum sample number is 3"));
}

// The name becomes part of the test's name, so it must differ from case to case.
struct BadTable {
  const char* name;
  const char* text;
};

// StoreTest already brings in the test base class, so only the parameter interface is added;
// TestWithParam would bring in a second base.
class TextColumnsRefused : public StoreTest, public ::testing::WithParamInterface<BadTable> {};

TEST_P(TextColumnsRefused, LeavesMemoryAsItWas) {
  testsupport::WriteFileBytes(File("bad.txt"), GetParam().text);
  CSeg2File f;
  // The full reader and the one that reads headers alone must both refuse, and the store is
  // checked after the two.
  EXPECT_EQ(f.ReadTextColumns(File("bad.txt"), rows.data(), headers.data(), 0, 1, UserReport()), 0);
  EXPECT_EQ(f.ReadTextColumnsHeaders(File("bad.txt"), headers.data(), 0, 1, UserReport()), 0);
  EXPECT_TRUE(Untouched());
  EXPECT_FALSE(ui().messages.empty());
}

// A row needs its time and one value per trace. "No complete row" announces 2 traces but gives
// "0.0 1", two numbers where three are needed.
INSTANTIATE_TEST_SUITE_P(Table, TextColumnsRefused,
                         ::testing::Values(BadTable{"empty", ""}, BadTable{"words", "traces samples\n"},
                                           BadTable{"zero traces", "0 5\n"},
                                           BadTable{"negative samples", "2 -5\n"},
                                           BadTable{"no complete row", "2 3\n0.0 1\n"},
                                           // Its third number would be read as the first row's time.
                                           BadTable{"more than two counts", "2 3 7\n0.0 1 2\n0.1 3 4\n0.2 5 6\n"}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so "zero
                           // traces" becomes "zero_traces". The change is made on a copy.
                           std::string n = info.param.name;
                           for (char& c : n)
                             if (c == ' ') c = '_';
                           return n;
                         });

// Each text reader refuses a damaged file with the reason, naming the value
// it could not read, in its report: nothing is shown until the command
// shows the report, and nothing read is kept.
TEST_F(StoreTest, TextReadersSayWhyTheyRefuseADamagedFile) {
  using Read = std::function<int(CSeg2File&, const std::string&, CReadReport&)>;
  // Shared by the cases through the lambdas' reference captures, so it must outlive the loop
  // below.
  CHeader h;
  struct Case {
    // Also the name of the file written, which matters for the component file, as its reader takes
    // the component from it.
    const char* name;
    const char* text;
    // Gives the three readers one signature; each lambda fills in the arguments its own reader
    // needs besides these.
    Read read;
  };
  // In each text "qx" stands where a number is due, after a header or values that read well, so
  // the reader has already begun when it meets the word.
  const Case cases[] = {
      {"table.txt", "2 3\n0.0 1 qx\n0.1 2 3\n",
       [&](CSeg2File& f, const std::string& p, CReadReport& r) {
         return f.ReadTextColumns(p, rows.data(), headers.data(), 0, 1, r);
       }},
      {"STA_NS.DAT", "0.00 100\n0.01 qx\n",
       [&](CSeg2File& f, const std::string& p, CReadReport& r) { return f.ReadNsEwUdFile(p, rows[0], 0, h, r); }},
      {"line1_Z.dat", "InterPacific\nSTATION ABC_CN05 x\na b c 4\nDT = 0.001s\nDATA\n1.0\nqx\n",
       [&](CSeg2File& f, const std::string& p, CReadReport& r) { return f.ReadInterPacificFile(p, h, rows[0], r); }},
  };
  for (const Case& c : cases) {
    testsupport::WriteFileBytes(File(c.name), c.text);
    CSeg2File f;
    // A new report for each case, so the text checked below cannot come from the case before. It
    // collects the reason without showing it, hence the check that no message appeared.
    CReadReport report;
    EXPECT_EQ(c.read(f, File(c.name), report), 0) << c.name;
    EXPECT_TRUE(report.Refused()) << c.name;
    EXPECT_NE(report.Text().find("qx"), std::string::npos) << c.name << ": " << report.Text();
    EXPECT_TRUE(ui().messages.empty()) << c.name << ": " << ui().LastMessage();
    EXPECT_TRUE(Untouched()) << c.name;
  }
}

TEST_F(StoreTest, MissingTableSaysErrorInOpeningFile) {
  CSeg2File f;
  EXPECT_EQ(f.OpenTextColumnsFile(File("none.txt"), rows.data(), headers.data(), 0, UserReport()), 0);
  EXPECT_TRUE(MessageShown("Error in opening file"));
  EXPECT_TRUE(Untouched());
}

TEST_F(StoreTest, ComponentFileTakesItsComponentFromTheName) {
  // Without the newline the last number ends with the file itself; it must be read all the same,
  // giving 4 samples both times.
  for (const char* tail : {"", "\n"}) {
    const std::string text = std::string("0.00 100\n0.01 300\n0.02 -100\n0.03 100") + tail;
    testsupport::WriteFileBytes(File("STA_UD.DAT"), text);
    CHeader h;
    CSeg2File f;
    ASSERT_EQ(f.ReadNsEwUdFile(File("STA_UD.DAT"), rows[0], 0, h, UserReport()), 1);
    EXPECT_EQ(h.i_component, 3);
    EXPECT_EQ(h.i_samples, 4);
    // The 0.01 s between the times is 10000 microseconds. A tolerance is used because 0.01 has no
    // exact binary form.
    EXPECT_NEAR(h.f_sampling, 10000.0f, 0.01f);
    EXPECT_FLOAT_EQ(data[0][0], 0.0f);  // 1, 3, -1, 1 less their mean 1
    EXPECT_FLOAT_EQ(data[0][1], 2.0f);
    EXPECT_FLOAT_EQ(data[0][2], -2.0f);
  }
  // No number at all: the reader returns 0 and the first sample of the row keeps its mark.
  testsupport::WriteFileBytes(File("nothing.dat"), "x y\n");
  CHeader h;
  CSeg2File f;
  EXPECT_EQ(f.ReadNsEwUdFile(File("nothing.dat"), rows[1], 1, h, UserReport()), 0);
  EXPECT_EQ(data[1][0], kMark);
}

TEST_F(StoreTest, InterPacificFilePlacesTheTraceAtItsChannel) {
  testsupport::WriteFileBytes(File("line1_Z.dat"),
                              "InterPacific\nSTATION ABC_CN05 x\na b c 4\nDT = 0.001s\nDATA\n1.0\n-2.5e1\n3\n");
  CHeader h;
  // The file gives no gain, so this value must survive the read; the reader fills in the caller's
  // header instead of starting a new one.
  h.i_gain = 33;
  CSeg2File f;
  // Three values follow "DATA" and 3 is returned, although the third line ends in 4.
  ASSERT_EQ(f.ReadInterPacificFile(File("line1_Z.dat"), h, rows[0], UserReport()), 3);
  // The channel comes from the station name: "CN05" gives 5, placed at 500.
  EXPECT_EQ(h.i_receiver, 500);
  EXPECT_FLOAT_EQ(h.f_receiver, 500.0f);
  EXPECT_FLOAT_EQ(h.f_sampling, 1000.0f);
  EXPECT_EQ(h.i_samples, 3);
  EXPECT_EQ(h.i_gain, 33);
  EXPECT_EQ(data[0][1], -25.0f);
  EXPECT_EQ(f.ReadInterPacificFile(File("none.dat"), h, rows[1], UserReport()), 0);
}

TEST_F(StoreTest, ValuesFileHoldsEightValuesPerLine) {
  std::vector<float> v(9);
  // The ninth value, 8 * 1.5 = 12, does not fit on the first line of eight and so tests the break.
  for (int i = 0; i < 9; ++i) v[i] = i * 1.5f;
  CSeg2File f;
  // The heading brings its own newline; the values start on the line after it.
  f.WriteValuesTextFile(File("v.txt"), "HEAD\n", v.data(), 9);
  const auto lines = Lines(testsupport::ReadFileBytes(File("v.txt")));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "HEAD");
  // Each value is 12 characters wide with no separator of its own, so a full line has 96.
  EXPECT_EQ(lines[1].size(), 8u * 12u);
  EXPECT_EQ(lines[2], "    12.00000");
}

class TextCommandTest : public ExchangeViewTest {};

TEST_F(TextCommandTest, SaveColumnsThenOpenColumnsRoundTrip) {
  // Small whole numbers come back exactly from the six decimals the table is written with, which
  // the comparison of snapshots at the end relies on.
  testsupport::WriteFileBytes(File("in.txt"), "3 5\n0 1 2 3\n0.002 4 5 6\n0.004 7 8 9\n0.006 1 1 1\n0.008 0 0 0\n");
  ui().QueueFile(File("in.txt"));
  Run(ID_FILE_OPEN_TEXT_COLUMNS);
  ASSERT_EQ(Count(), 3);
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 2.0f);
  // Three traces one unit apart from 0 put the last receiver at 2.
  EXPECT_FLOAT_EQ(parameter.f_last_receiver, 2.0f);
  // Taken after the first open, so it is the saved table's own round trip that is compared, not
  // the file written by hand.
  const Snapshot before = Take();
  ui().QueueFile(File("out.txt"));
  Run(ID_FILE_SAVE_TEXT_COLUMNS);
  ui().QueueFile(File("out.txt"));
  Run(ID_FILE_OPEN_TEXT_COLUMNS);
  EXPECT_TRUE(Take() == before);
}

TEST_F(TextCommandTest, OpenColumnsShowsWhyTheTableWasRefusedAndKeepsTheTraces) {
  testsupport::WriteFileBytes(File("in.txt"), "2 2\n0 1 2\n0.002 3 4\n");
  ui().QueueFile(File("in.txt"));
  Run(ID_FILE_OPEN_TEXT_COLUMNS);
  ASSERT_EQ(Count(), 2);
  const Snapshot before = Take();
  testsupport::WriteFileBytes(File("bad.txt"), "2 2\n0 1 qx\n0.002 3 4\n");
  // Clears what the first open may have shown, so the check below sees only the refusal.
  ui().messages.clear();
  ui().QueueFile(File("bad.txt"));
  Run(ID_FILE_OPEN_TEXT_COLUMNS);
  EXPECT_TRUE(MessageShown("qx")) << ui().LastMessage();
  EXPECT_TRUE(Take() == before);
}

TEST_F(TextCommandTest, DumpsWriteOneTracePerLineOrOneValuePerLine) {
  testsupport::WriteFileBytes(File("in.txt"), "2 3\n0 1 4\n0.001 2 5\n0.002 3 6\n");
  ui().QueueFile(File("in.txt"));
  Run(ID_FILE_OPEN_TEXT_COLUMNS);
  ui().QueueFile(File("rows.txt"));
  Run(ID_FILE_SAVE_TEXT_DATA);
  ui().QueueFile(File("column.txt"));
  Run(ID_FILE_SAVE_TEXT_DATA_COLUMN);
  const auto rowsText = Lines(testsupport::ReadFileBytes(File("rows.txt")));
  ASSERT_EQ(rowsText.size(), 2u);
  // The second trace is the table's third column, read downwards: 4, 5, 6.
  EXPECT_EQ(rowsText[1], " 4.000000e+00  5.000000e+00  6.000000e+00 ");
  const auto column = Lines(testsupport::ReadFileBytes(File("column.txt")));
  // Two traces of three values, one trace after the other, so the last line is the last sample of
  // the second trace.
  ASSERT_EQ(column.size(), 6u);
  EXPECT_EQ(column[5], " 6.000000e+00 ");
  // The folders do not exist, so the file cannot be created and the command must say so.
  ui().QueueFile(File("no/such/folder/x.txt"));
  Run(ID_FILE_SAVE_TEXT_DATA);
  EXPECT_TRUE(MessageShown("error in opening file"));
}

TEST_F(TextCommandTest, InterPacificAllReadsThreeComponentsSortedByReceiver) {
  // The first and fifth lines are empty here, where the single-file test has words, and the step
  // has no "DT =" before it.
  const char* body = "\nX ST_CN%02d\na b c 3\nx y 0.01s\n\n1\n2\n3\n";
  char text[128];
  // The channels are out of order, so the sort has work to do. "l_X.dat" ends in a letter that
  // names none of the three components and must be left out.
  const std::pair<const char*, int> files[] = {{"l_Z.dat", 3}, {"l_N.dat", 1}, {"l_E.dat", 2}, {"l_X.dat", 9}};
  for (const auto& [name, channel] : files) {
    std::snprintf(text, sizeof text, body, channel);
    testsupport::WriteFileBytes(File(name), text);
  }
  ui().QueueDialog({391, {}, {{1196, 1}}, nullptr, IDOK});
  ui().QueueFiles({File("l_Z.dat"), File("l_N.dat"), File("l_E.dat"), File("l_X.dat")});
  Run(ID_FILE_OPEN_INTERPACIFIC);
  // By receiver the order is N at 100, E at 200 and Z at 300, which gives components 1, 2 and 3.
  ASSERT_EQ(Count(), 3);
  EXPECT_EQ(H(0).i_component, 1);
  EXPECT_EQ(H(1).i_component, 2);
  EXPECT_EQ(H(2).i_component, 3);
  EXPECT_EQ(H(2).i_receiver, 300);
  // Four files were chosen; the count shown is of the three that are used.
  EXPECT_TRUE(MessageShown("Number of files = 3"));
  EXPECT_TRUE(MessageShown("3 files were opened"));

  // Option 1195 takes a single component: from the same three files only the Z trace remains.
  ui().QueueDialog({391, {}, {{1195, 1}}, nullptr, IDOK});
  ui().QueueFiles({File("l_Z.dat"), File("l_N.dat"), File("l_E.dat")});
  Run(ID_FILE_OPEN_INTERPACIFIC);
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(H(0).i_component, 3);
}
