// Data-logger text files and comma-separated recorder files: numbers,
// headers, GPS start time, alignment, capacity and refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/header.h"
#include "core/read_report.h"
#include "core/store/trace_store.h"
#include "formats/recorders/data_loggers/logger_file_reader.h"
#include "platform/paths.h"
#include "support/scripted_ui.h"
#include "support/temp_home.h"

namespace fs = std::filesystem;

namespace {

// The reader as a command runs it: each reading's report is shown once the
// reading is over.
struct ShowingLoggerReader {
  // Runs one reading with a report of its own and returns what the reading returned. The result is
  // held until Show has passed the collected messages to the user interface, so a test can check
  // both after a single call. It is a template because the readers return either a trace count or
  // a CLoggerStartTime.
  template <typename Read>
  static auto Shown(Read read) {
    CReadReport report;
    auto result = read(report);
    report.Show();
    return result;
  }
  int ReadLoggerTextFile(const std::string& path, float** rows, CHeader* headers, int first) {
    return Shown([&](CReadReport& r) { return reader.ReadLoggerTextFile(path, rows, headers, first, r); });
  }
  CLoggerStartTime ReadLoggerChannel(const std::string& path, float** rows, CHeader* headers, int k, int maxSamples) {
    return Shown([&](CReadReport& r) { return reader.ReadLoggerChannel(path, rows, headers, k, maxSamples, r); });
  }
  int ReadCsvFile(const std::string& path, float** rows, CHeader* headers, int first) {
    return Shown([&](CReadReport& r) { return reader.ReadCsvFile(path, rows, headers, first, r); });
  }
  int ReadCsvHeaders(const std::string& path, CHeader* headers) {
    return Shown([&](CReadReport& r) { return reader.ReadCsvHeaders(path, headers, r); });
  }
  // Reached directly, as reader.reader, for AlignTracesByStartTime and IsLoggerTextFile, which
  // take no report.
  CLoggerFileReader reader;
};

// A sample that still holds this value was not written. Values expected from a file must therefore
// differ from it, or a written sample would pass for an untouched one.
constexpr float kUntouched = 42.0f;

// The readers take their limits from the global g_TraceStore and show messages through the global
// user interface. The fixture replaces both for the length of a test and keeps the former values
// to put back, while the rows and headers the readers fill belong to the fixture itself.
class LoggerReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir);
    platform::SetCurrentFolder(dir.string());  // the readers' logs go there
    previousUi = platform::SetUi(&ui);
    // The limits must be saved before Capacity overwrites them, or TearDown would put the test's
    // own small limits back.
    savedTraces = g_TraceStore.nMaxTraces;
    savedSamples = g_TraceStore.nMaxSamples;
    Capacity(8, 2000);
  }
  // Without this, later tests in the same process would run with the reduced capacity and with a
  // pointer to a ui object that no longer exists.
  void TearDown() override {
    g_TraceStore.nMaxTraces = savedTraces;
    g_TraceStore.nMaxSamples = savedSamples;
    platform::SetUi(previousUi);
  }

  // The capacity the readers see, with rows and headers of that size,
  // filled with a mark that shows what was written.
  void Capacity(int traces, int samples) {
    g_TraceStore.nMaxTraces = traces;
    g_TraceStore.nMaxSamples = samples;
    data.assign(traces, std::vector<float>(samples, kUntouched));
    // The row pointers point into data, and assign may move or replace its vectors. They are
    // therefore collected again after each change of size, never before it.
    rows.clear();
    for (auto& r : data) rows.push_back(r.data());
    headers.assign(traces, CHeader());
    // No reader gives a negative sample count, so -7 marks a header that was not filled in.
    for (auto& h : headers) h.i_samples = -7;
  }
  // Checks every sample of every row, but judges a header by its i_samples alone.
  bool Untouched() const {
    for (const auto& r : data)
      for (float v : r)
        if (v != kUntouched) return false;
    for (const auto& h : headers)
      if (h.i_samples != -7) return false;
    return true;
  }
  std::string Make(const std::string& name, const std::string& text) {
    const std::string path = (dir / name).string();
    // Binary mode keeps LF and CR LF exactly as the test wrote them on every platform. The
    // temporary stream closes at the end of the statement, so the file is complete before its path
    // is returned. A second call with the same name replaces the file.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // Must be declared before dir, whose initialiser calls it; members are initialised in the order
  // of their declaration.
  testsupport::TempHome home;
  fs::path dir = home.Path("data");
  platform::ScriptedUi ui;
  platform::Ui* previousUi = nullptr;
  int savedTraces = 0, savedSamples = 0;
  std::vector<std::vector<float>> data;
  std::vector<float*> rows;
  std::vector<CHeader> headers;
  ShowingLoggerReader reader;
};

// ---------------------------------------------------------------------------
// Data-logger text files

// One record: a marker, three channels of six hexadecimal digits, two GPS
// characters and two more characters (23 in all).
std::string Record(const char* a, const char* b, const char* c, char g0 = ' ', char g1 = ' ') {
  return std::string("R") + a + b + c + g0 + g1 + "00\n";
}

// Header "XAxGxa.....@": 40 dB, 200 Hz, sensor "a".
const std::string kHeader40dB200Hz = "XAxGxa01234@\n";

TEST_F(LoggerReaderTest, LoggerTextChannelsAreSigned24BitValues) {
  const std::string path = Make("log.txt", kHeader40dB200Hz + Record("FFFFFF", "7FFFFF", "000064") +
                                               Record("000001", "800001", "FFFF9C") + "EOF\n" +
                                               Record("123456", "123456", "123456"));
  // As signed 24-bit numbers, FFFFFF is -1, 7FFFFF is 8388607, 800001 is -8388607 and FFFF9C is
  // -100. The two samples of each channel cancel, so removing the mean leaves them as they are.
  // The record 123456 stands behind EOF and must not count as a third sample.
  ASSERT_EQ(reader.ReadLoggerTextFile(path, rows.data(), headers.data(), 0), 3);
  // Means are 0, so the values are v x 0.0882 / 100.
  const float f = 0.0882f / 100.0f;
  const float expected[3][2] = {{-1 * f, 1 * f}, {8388607 * f, -8388607 * f}, {100 * f, -100 * f}};
  for (int c = 0; c < 3; ++c) {
    // The tolerance is relative because the channels range from 1 count to 8388607 counts.
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(data[c][i], expected[c][i], std::abs(expected[c][i]) * 1e-5) << c;
    EXPECT_EQ(data[c][2], kUntouched);  // nothing after the EOF record
    EXPECT_EQ(headers[c].i_channel, c);
    EXPECT_EQ(headers[c].i_receiver, 100 * c);
    EXPECT_EQ(headers[c].i_component, c + 1);
    EXPECT_EQ(headers[c].i_gain, 1);
    // The interval is held in microseconds: 1000000 / 200 Hz = 5000.
    EXPECT_FLOAT_EQ(headers[c].f_sampling, 5000.0f);
    EXPECT_EQ(headers[c].i_samples, 2);
  }
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(fs::exists(platform::LogPath("Open16.txt")));  // among the logs, not beside the file
  EXPECT_FALSE(fs::exists(dir / "Open16.txt"));
}

TEST_F(LoggerReaderTest, LoggerHeaderLettersChooseGainRateAndSensor) {
  struct {
    const char* header;
    float factor;  // sensitivity / 10^(gain / 20)
    float sampling;
  } cases[] = {
      {"XAxGxa01234@", 0.0882f / 100, 5000.0f}, {"XxEIxb01234@", 0.00298f / 100, 20000.0f},
      {"XxxHxc01234@", 0.00298f, 10000.0f},     {"Xxxxxz01234@", 1.0f, 10000.0f},
  };
  for (const auto& c : cases) {
    // 000010 is 16 and FFFFF0 is -16. Their mean is 0, so the first sample is simply 16 times the
    // factor of the case.
    const std::string path = Make("log.txt", std::string(c.header) + "\n" + Record("000010", "000000", "000000") +
                                                 Record("FFFFF0", "000000", "000000"));
    ASSERT_EQ(reader.ReadLoggerTextFile(path, rows.data(), headers.data(), 0), 3) << c.header;
    EXPECT_NEAR(data[0][0], 16 * c.factor, 16 * c.factor * 1e-5) << c.header;
    EXPECT_FLOAT_EQ(headers[0].f_sampling, c.sampling) << c.header;
  }
}

TEST_F(LoggerReaderTest, LoggerTextWithCrLfAndBehindTracesInMemory) {
  // Four rows with one trace in front leave exactly the three rows that a logger file needs.
  Capacity(4, 100);
  std::string text = "XAxGxa01234@\r\n" + Record("000002", "000004", "000006");
  // Puts a CR before the LF of the first record. The header and this record then end in CR LF and
  // the next record in LF alone, so both line ends occur in one file.
  text.insert(text.size() - 1, "\r");
  text += Record("000000", "000000", "000000");
  const std::string path = Make("log.txt", text);
  ASSERT_EQ(reader.ReadLoggerTextFile(path, rows.data(), headers.data(), 1), 3);
  EXPECT_EQ(data[0][0], kUntouched);
  EXPECT_EQ(headers[0].i_samples, -7);
  // Here the mean does matter: the first channel holds 2 and 0, mean 1, which leaves 1 and -1. The
  // third holds 6 and 0, mean 3, so its second sample is -3 x 0.000882.
  EXPECT_NEAR(data[1][0], 1 * 0.000882f, 1e-8);
  EXPECT_NEAR(data[3][1], -3 * 0.000882f, 1e-8);
  // Components are counted from the first trace of the file, not from row 0: row 3 is the file's
  // third channel.
  EXPECT_EQ(headers[3].i_component, 3);
}

TEST_F(LoggerReaderTest, LoggerTextRefusalsLeaveMemoryAsItWas) {
  Capacity(4, 100);
  const std::string good = Make("log.txt", kHeader40dB200Hz + Record("000001", "000001", "000001"));
  // In the second case the three channels would need rows 2 to 4, but a capacity of 4 ends at row
  // 3. The short record has 13 characters, so its third channel is missing entirely.
  struct {
    const char* what;
    std::string path;
    int first;
    const char* message;
  } cases[] = {
      {"missing file", (dir / "none.txt").string(), 0, "Error in opening file"},
      {"no room behind trace 2", good, 2, "Number of traces is too large ! \n\n Maximum trace number is  4"},
      {"empty file", Make("empty.txt", ""), 0, "No data in the file !"},
      {"header only", Make("h.txt", kHeader40dB200Hz), 0, "No data in the file !"},
      {"bad hexadecimal", Make("bad.txt", kHeader40dB200Hz + Record("00G001", "000001", "000001")), 0,
       "No data in the file !\n\nLine 2 of bad.txt: the record is damaged (too short, or a channel that is not six "
       "hexadecimal digits)."},
      {"record too short", Make("short.txt", kHeader40dB200Hz + "R000001000001\n"), 0,
       "No data in the file !\n\nLine 2 of short.txt: the record is damaged (too short, or a channel that is not six "
       "hexadecimal digits)."},
  };
  for (const auto& c : cases) {
    // Clears the messages of the case before, so that LastMessage can only belong to this one.
    ui.messages.clear();
    EXPECT_EQ(reader.ReadLoggerTextFile(c.path, rows.data(), headers.data(), c.first), 0) << c.what;
    EXPECT_EQ(ui.LastMessage(), c.message) << c.what;
    EXPECT_TRUE(Untouched()) << c.what;
  }
}

TEST_F(LoggerReaderTest, LoggerTextStopsAtTheSampleCapacity) {
  // The first file has exactly as many records as a row has samples and must pass without a
  // message. The second has six records, of which three are kept, and the limit is reported while
  // the call still returns its three channels.
  Capacity(3, 3);
  std::string body;
  for (int i = 0; i < 3; ++i) body += Record("000001", "000001", "000001");
  const std::string exact = Make("exact.txt", kHeader40dB200Hz + body);
  ASSERT_EQ(reader.ReadLoggerTextFile(exact, rows.data(), headers.data(), 0), 3);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(headers[0].i_samples, 3);

  const std::string longer = Make("long.txt", kHeader40dB200Hz + body + body);
  ASSERT_EQ(reader.ReadLoggerTextFile(longer, rows.data(), headers.data(), 0), 3);
  EXPECT_EQ(ui.LastMessage(), "Data length is longer than dimension size !");
  EXPECT_EQ(headers[2].i_samples, 3);
}

// A logger file at 100 Hz whose "$GPGGA" sentence starts at record 1000 and
// whose pulse edge (an "L" followed by an "H") is at record 1050.
std::string GpsLoggerFile(const std::string& utc) {
  const std::string sentence = "$GPGGA," + utc + ".00,3540.1234,N,13945.1234,E,1,08,0.9,10.0,M,,,,*47";
  // Each record carries two GPS characters, so character n of this string travels in record n / 2.
  std::string gps(1200 * 2, ' ');
  // The sentence is 64 characters long and fills records 1000 to 1031, well before the pulse edge.
  gps.replace(1000 * 2, sentence.size(), sentence);
  // The L is the second character of record 1049 and the H the first of record 1050. They are
  // neighbours in the character stream, though they stand in different records.
  gps[1049 * 2 + 1] = 'L';
  gps[1050 * 2] = 'H';
  std::string text = "XxxHxa01234@\n";
  for (int i = 0; i < 1200; ++i) {
    char value[8];
    // Six digits and the terminator take 7 of the 8 bytes; the mask keeps the value from growing
    // beyond six digits.
    std::snprintf(value, sizeof value, "%06X", (i * 37) & 0xFFFFFF);
    text += Record("000000", "000000", value, gps[2 * i], gps[2 * i + 1]);
  }
  return text + "EOF\n";
}

TEST_F(LoggerReaderTest, GpsStartTimeIsLocalTimeOfTheFirstSample) {
  // Local time is UTC plus 9 hours, and the pulse edge counts as the full second after the one in
  // the sentence. At 100 Hz record 1050 lies 10.5 s after the start, so 03:15:30 gives 12:15:31 -
  // 10.5 s = 12:15:20.5. The other cases borrow from the minute and the hour: 03:00:02 gives
  // 12:00:03 - 10.5 s = 11:59:52.5. With 15:00:02 UTC the start falls before midnight, at
  // 23:59:52.5.
  struct {
    const char* utc;
    int hour, minute;
    float seconds;
  } cases[] = {{"031530", 12, 15, 20.5f}, {"031502", 12, 14, 52.5f}, {"030002", 11, 59, 52.5f},
               {"150002", 23, 59, 52.5f}, {"145959", 23, 59, 49.5f}};
  for (const auto& c : cases) {
    const std::string path = Make("gps.txt", GpsLoggerFile(c.utc));
    const CLoggerStartTime t = reader.ReadLoggerChannel(path, rows.data(), headers.data(), 2, 5000);
    EXPECT_EQ(t.b_read, 1) << c.utc;
    EXPECT_EQ(t.hour, c.hour) << c.utc;
    EXPECT_EQ(t.minute, c.minute) << c.utc;
    EXPECT_NEAR(t.seconds, c.seconds, 1e-4) << c.utc;
  }
  EXPECT_EQ(headers[2].i_samples, 1200);
  // The component is 1 although the trace goes to row 2: a single channel is not numbered by its
  // row.
  EXPECT_EQ(headers[2].i_component, 1);
  EXPECT_FLOAT_EQ(headers[2].f_sampling, 10000.0f);
  EXPECT_EQ(data[1][0], kUntouched);  // only row k is written
}

TEST_F(LoggerReaderTest, LoggerChannelRespectsTheGivenMaximumAndRefusals) {
  const std::string path = Make("gps.txt", GpsLoggerFile("031530"));
  const CLoggerStartTime t = reader.ReadLoggerChannel(path, rows.data(), headers.data(), 0, 500);
  // The 500 samples end long before the sentence at record 1000, and the channel still counts as
  // read.
  EXPECT_EQ(t.b_read, 1);
  EXPECT_EQ(headers[0].i_samples, 500);
  EXPECT_EQ(data[0][500], kUntouched);

  // Renews the marks as well, which the successful reading above has overwritten in row 0. Rows 0
  // and 1 are all there are now, so k = 2 is the first index out of range.
  Capacity(2, 100);
  EXPECT_EQ(reader.ReadLoggerChannel(path, rows.data(), headers.data(), 2, 50).b_read, 0);
  EXPECT_EQ(reader.ReadLoggerChannel((dir / "none.txt").string(), rows.data(), headers.data(), 0, 50).b_read, 0);
  EXPECT_TRUE(Untouched());
}

TEST_F(LoggerReaderTest, AlignmentShiftsTheEarlierTraceAndZeroFillsItsEnd) {
  Capacity(2, 200);
  for (int j = 0; j < 2; ++j) {
    headers[j].f_sampling = 10000.0f;  // 100 Hz
    headers[j].i_samples = 200;
    // Each sample holds its own position plus one, so a value after the shift tells where it came
    // from.
    for (int i = 0; i < 200; ++i) data[j][i] = static_cast<float>(i + 1);
  }
  CLoggerStartTime times[2];
  times[0].hour = 12, times[0].minute = 15, times[0].seconds = 20.0f;
  times[1].hour = 12, times[1].minute = 15, times[1].seconds = 20.5f;
  // Trace 0 starts 0.5 s earlier, which is 50 samples at 100 Hz. Its sample 50, value 51, moves to
  // the front, the value 200 lands at index 149, and the last 50 places become zero.
  EXPECT_EQ(reader.reader.AlignTracesByStartTime(2, rows.data(), headers.data(), times), 0);
  EXPECT_EQ(data[0][0], 51.0f);
  EXPECT_EQ(data[0][149], 200.0f);
  EXPECT_EQ(data[0][150], 0.0f);
  EXPECT_EQ(data[0][199], 0.0f);
  EXPECT_EQ(data[1][0], 1.0f);  // the latest start stays
  EXPECT_EQ(data[1][199], 200.0f);
  EXPECT_TRUE(fs::exists(platform::LogPath("TimeShift.txt")));

  // A shift longer than the trace empties it without writing beyond it.
  times[1].minute = 16;
  // The difference is now 12:16:20.5 - 12:15:20.0 = 60.5 s, or 6050 samples against a length of
  // 200.
  EXPECT_EQ(reader.reader.AlignTracesByStartTime(2, rows.data(), headers.data(), times), 0);
  EXPECT_EQ(data[0][0], 0.0f);
  EXPECT_EQ(data[0][199], 0.0f);
}

// ---------------------------------------------------------------------------
// Comma-separated recorder files

std::string CsvFile(const std::string& frequency, const std::string& channels, const std::string& rowsText) {
  return "Recorder,1\nFrequency," + frequency + ",Hz\nx\nx\nx\nChannels," + channels + "\nTime,CH1\n" + rowsText;
}

TEST_F(LoggerReaderTest, CsvChannelsRowsAndHeaders) {
  const std::string path = Make("a.csv", CsvFile("100.0", "3",
                                                 "0, 1.5,-2e-3,+3\n"
                                                 "1,4.25,5E2,6.0\r\n"
                                                 "2,7,8\n"  // too few fields: the data end here
                                                 "3,1,1,1\n"));
  // Read are a blank before a field, a plus sign, exponents in either case and a row ending in CR
  // LF. The first field of a row is the time and goes to no trace. The complete row behind the
  // short one is not picked up again.
  ASSERT_EQ(reader.ReadCsvFile(path, rows.data(), headers.data(), 0), 3);
  // The short row is named: a row damaged in the middle of a file must not
  // pass for its end.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text,
            "Line 10 of a.csv: the row holds 2 of the 3 channel values.\n\nThe data end there: 2 samples are read.");
  ui.messages.clear();
  const float expected[3][2] = {{1.5f, 4.25f}, {-2e-3f, 500.0f}, {3.0f, 6.0f}};
  for (int j = 0; j < 3; ++j) {
    EXPECT_FLOAT_EQ(data[j][0], expected[j][0]);
    EXPECT_FLOAT_EQ(data[j][1], expected[j][1]);
    EXPECT_EQ(data[j][2], kUntouched);
    EXPECT_EQ(headers[j].i_channel, j);
    EXPECT_EQ(headers[j].i_receiver, 100 * j);
    EXPECT_EQ(headers[j].i_component, j + 1);
    EXPECT_FLOAT_EQ(headers[j].f_sampling, 10000.0f);
    EXPECT_EQ(headers[j].i_samples, 2);
  }
  EXPECT_TRUE(ui.messages.empty());

  // The call passes no array length, so the array is as long as the trace capacity chosen in
  // SetUp.
  CHeader only[8];
  ASSERT_EQ(reader.ReadCsvHeaders(path, only), 3);
  EXPECT_EQ(only[2].i_samples, 2);
  EXPECT_EQ(only[2].i_component, 3);
}

TEST_F(LoggerReaderTest, CsvComponentsFollowTheChannelCount) {
  const std::string path = Make("b.csv", CsvFile("50", "2", "0,1,2\n1,3,4\n"));
  ASSERT_EQ(reader.ReadCsvFile(path, rows.data(), headers.data(), 4), 2);
  // With two channels both traces get component 1, whereas a three-channel file numbers them 1 to
  // 3.
  EXPECT_EQ(headers[4].i_component, 1);
  EXPECT_EQ(headers[5].i_component, 1);
  EXPECT_FLOAT_EQ(headers[5].f_sampling, 20000.0f);
  EXPECT_FLOAT_EQ(data[5][1], 4.0f);
  EXPECT_EQ(data[3][0], kUntouched);
}

TEST_F(LoggerReaderTest, CsvRefusalsLeaveMemoryAsItWas) {
  // The messages also show the order of the checks. The empty file lacks both numbers but is
  // refused for its frequency, and the header that is cut short has a frequency of 100 and is
  // refused for its channels. In the last case row 8 is the first one beyond a capacity of 8.
  struct {
    const char* what;
    std::string text;
    int first;
    const char* message;
  } cases[] = {
      {"zero frequency", CsvFile("0", "3", "0,1,2,3\n"), 0, "Sampling frequency is not positive !"},
      {"negative frequency", CsvFile("-100", "3", "0,1,2,3\n"), 0, "Sampling frequency is not positive !"},
      {"unreadable frequency", CsvFile("abc", "3", "0,1,2,3\n"), 0, "Line 2 of r.csv: \"abc\" is not a number a float holds."},
      {"frequency beyond a float", CsvFile("1e39", "3", "0,1,2,3\n"), 0, "Line 2 of r.csv: \"1e39\" is not a number a float holds."},
      {"channels beyond a whole number", CsvFile("100", "1e39", "0,1,2,3\n"), 0,
       "Line 6 of r.csv: \"1e39\" is not a whole number from -2147483648 to 2147483647."},
      {"channels with text after them", CsvFile("100", "3ch", "0,1,2,3\n"), 0,
       "Line 6 of r.csv: \"3ch\" is not a whole number from -2147483648 to 2147483647."},
      {"no channels", CsvFile("100", "0", "0,1,2,3\n"), 0, "Number of channels is not positive !"},
      {"header cut short", "a\nb,100\nc\n", 0, "Number of channels is not positive !"},
      {"empty", "", 0, "Sampling frequency is not positive !"},
      {"no data rows", CsvFile("100", "3", ""), 0, "No data in the file !"},
      {"first row short", CsvFile("100", "3", "0,1,2\n"), 0,
       "No data in the file !\n\nChannels,3: the first data row holds 2 channel values."},
      {"no room", CsvFile("100", "1", "0,1\n"), 8, "Number of traces is too large ! \n\n Maximum trace number is  8"},
  };
  for (const auto& c : cases) {
    ui.messages.clear();
    const std::string path = Make("r.csv", c.text);
    EXPECT_EQ(reader.ReadCsvFile(path, rows.data(), headers.data(), c.first), 0) << c.what;
    EXPECT_EQ(ui.LastMessage(), c.message) << c.what;
    EXPECT_TRUE(Untouched()) << c.what;
  }
  ui.messages.clear();
  // A missing file cannot stand in the table, since the loop writes a file for each case.
  EXPECT_EQ(reader.ReadCsvFile((dir / "none.csv").string(), rows.data(), headers.data(), 0), 0);
  EXPECT_EQ(ui.LastMessage(), "Error in opening file");
  EXPECT_TRUE(Untouched());
}

TEST_F(LoggerReaderTest, CsvCountsAreBoundedByTheCapacity) {
  Capacity(4, 3);
  std::string body;
  for (int i = 0; i < 5; ++i) body += std::to_string(i) + ",1,2,3,4,5,6\n";
  const std::string path = Make("c.csv", CsvFile("100", "6", body));
  // Behind one trace there is room for 3 of the 6 channels, and a row holds 3 of the 5 samples.
  // Both cuts are reported, the traces first, and the returned count is that of the traces stored.
  ASSERT_EQ(reader.ReadCsvFile(path, rows.data(), headers.data(), 1), 3);
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text, "Number of traces is too large ! \n\n Maximum trace number is  4");
  EXPECT_EQ(ui.messages[1].text, "Data length is longer than dimension size !");
  EXPECT_EQ(headers[3].i_samples, 3);
  EXPECT_FLOAT_EQ(data[3][2], 3.0f);
  EXPECT_EQ(data[0][0], kUntouched);
}

TEST_F(LoggerReaderTest, CsvRowsLongerThanAThousandCharacters) {
  Capacity(64, 10);
  std::string row = "0";
  for (int j = 0; j < 60; ++j) row += ",-1.23456789012345678e+00";
  // Each field takes 25 characters with its comma, so the row has 1 + 60 x 25 = 1501.
  ASSERT_GT(row.size(), 1500u);
  const std::string path = Make("wide.csv", CsvFile("1000", "60", row + "\n" + row + "\n"));
  ASSERT_EQ(reader.ReadCsvFile(path, rows.data(), headers.data(), 0), 60);
  EXPECT_EQ(headers[59].i_samples, 2);
  EXPECT_FLOAT_EQ(data[59][1], -1.2345679f);
}


TEST_F(LoggerReaderTest, CsvRowsAcrossBufferRefillsAndOverlongLines) {
  Capacity(3, 20000);
  std::string body;
  for (int i = 0; i < 20000; ++i) body += std::to_string(i) + "," + std::to_string(i) + ".25,-1,2\n";
  // A first line of 3 MB (not used) is cut and skipped.
  const std::string path = Make("big.csv", std::string(3 << 20, 'x') + "\n" + CsvFile("100", "3", body).substr(11));
  ASSERT_EQ(reader.ReadCsvFile(path, rows.data(), headers.data(), 0), 3);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(headers[0].i_samples, 20000);
  EXPECT_FLOAT_EQ(data[0][19999], 19999.25f);
  EXPECT_FLOAT_EQ(data[2][12345], 2.0f);

  // Bytes without a line end at all: no header, no data.
  EXPECT_EQ(reader.ReadCsvFile(Make("blob.csv", std::string(3 << 20, '1')), rows.data(), headers.data(), 0), 0);
  EXPECT_EQ(reader.reader.IsLoggerTextFile(path), 0);
}

}  // namespace
