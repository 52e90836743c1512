// SEG1 files of the 416MX, velocity-logging files, suspension and shuttle
// logging files: the file object's readers and the view's commands; the
// shared installation of the instrument-file commands.
#include <cmath>

#include "app/command_ids.h"
#include "core/read_report.h"
#include "formats/format_fixtures.h"
#include "formats/recorders/instrument_post_read.h"
#include "formats/recorders/tarvex/org_tarvex_read.h"
#include "formats/recorders/recorder_command_ids.h"
#include "formats/recorders/recorder_fields.h"
#include "formats/recorders/velocity_logging/suspension_layout.h"
#include "formats/test_recorder_support.h"
#include "platform/paths.h"

using namespace rectest;
using platform::IDNO;
using platform::IDYES;

namespace {

// A SEG1 file: n traces of m 16-bit samples with the given gains.
std::string Seg1File(int n, int m, const std::vector<std::string>& gains, int held) {
  std::string b(1024, ' ');
  PutText(b, 31, "Tx416MX");
  auto field = [&](std::size_t at, const std::string& t) {
    PutText(b, at, t);
    b[at + t.size()] = '\r';
  };
  field(99, std::to_string(n));
  field(102, std::to_string(m));
  field(107, "0.5");
  field(114, "2.0");
  for (int i = 0; i < n; ++i) field(158 + 32 * i + 28, gains[i]);
  for (int i = 0; i < held; ++i)
    for (int j = 0; j < m; ++j) {
      std::string w(2, '\0');
      Put16(w, 0, (i + 1) * 10 + j);
      b += w;
    }
  return b;
}

std::string VelocityLogFile(char byte65, int m, int held) {
  std::string b(256, ' ');
  PutText(b, 0, "PS-LOGG");
  PutText(b, 47, "0.100");
  PutText(b, 52, std::to_string(m));
  b[52 + std::to_string(m).size()] = '\r';
  PutText(b, 56, "0.0\r");
  b[65] = byte65;
  for (int i = 0; i < held; ++i)
    for (int j = 0; j < m; ++j) {
      std::string w(2, '\0');
      Put16(w, 0, -(i + 1));
      b += w;
    }
  return b;
}

// A suspension file: the fields written without separators, as the probe does.
std::string SuspensionFile(const std::string& a, const std::string& bField, const std::string& m, int samples,
                           int traces) {
  std::string b(1024, '\0');
  PutText(b, 0, "SUSPENS");
  PutText(b, 88, a + bField);
  PutText(b, 109, m);
  for (int i = 0; i < traces; ++i)
    for (int j = 0; j < samples; ++j) {
      std::string w(2, '\0');
      Put16(w, 0, i * 10 + 1);
      b += w;
    }
  return b;
}

class LoggingTest : public RecorderViewTest {
 protected:
  std::vector<CHeader> headers = std::vector<CHeader>(viewtest::kTestMaxTraces);
};

}  // namespace

TEST_F(LoggingTest, Seg1DividesByTheGainAndReadsOneTraceMore) {
  Write("a.dat", Seg1File(3, 5, {"20", "0", "6"}, 4));
  CSeg2File seg2;
  CReadReport report;
  ASSERT_EQ(seg2.OpenSeg1File(File("a.dat"), g_TraceStore.ppData, headers.data(), 0, report), 4);
  EXPECT_FLOAT_EQ(S(0, 2), 12.0f / 10.0f);
  EXPECT_FLOAT_EQ(S(1, 2), 22.0f);
  EXPECT_NEAR(S(2, 0), 30.0 / std::pow(10.0, 6.0 / 20.0), 1e-4);
  EXPECT_FLOAT_EQ(S(3, 0), 40.0f);  // no block: factor 1
  EXPECT_EQ(headers[0].i_gain, 20);
  EXPECT_FLOAT_EQ(headers[0].f_sampling, 500.0f);
  EXPECT_FLOAT_EQ(headers[0].f_delay, 2000.0f);
  EXPECT_EQ(headers[3].i_receiver, 400);
  Write("b.dat", Seg1File(28, 5, std::vector<std::string>(28, "0"), 1));  // blocks past offset 1024
  EXPECT_EQ(seg2.OpenSeg1File(File("b.dat"), g_TraceStore.ppData, headers.data(), 0, report), 0);
}

TEST_F(LoggingTest, VelocityLogTraceCountComesFromByte65) {
  struct Case {
    char byte65;
    int held, expected;
  } cases[] = {{'0', 8, 8}, {'1', 8, 4}, {'0', 5, 5}};
  for (const Case& c : cases) {
    Write("v.log", VelocityLogFile(c.byte65, 6, c.held));
    CSeg2File seg2;
    CReadReport report;
    ASSERT_EQ(seg2.OpenVelocityLogFile(File("v.log"), g_TraceStore.ppData, headers.data(), 0, report), c.expected);
    for (int i = 0; i < c.expected; ++i) {
      EXPECT_EQ(headers[i].i_receiver, (i + 1) * 100);
      EXPECT_FLOAT_EQ(S(i, 5), -(i + 1.0f));
    }
    EXPECT_EQ(seg2.OpenVelocityLogHeaders(File("v.log"), headers.data()), c.byte65 == '0' ? 8 : 4);
  }
}

// The header's interval is one the program samples at and its delay one a
// trace may have (milliseconds), or the file is refused saying which; a
// delay that is no number is 0.
TEST_F(LoggingTest, HeaderIntervalAndDelayAreTakenWithinTheirRanges) {
  const auto seg1 = [](const char* interval, const char* delay) {
    std::string b = Seg1File(2, 5, {"0", "0"}, 2);
    PutText(b, 107, std::string(interval) + "\r");
    PutText(b, 114, std::string(delay) + "\r");
    return b;
  };
  const auto velocity = [](const char* interval, const char* delay) {
    std::string b = VelocityLogFile('1', 6, 4);
    PutText(b, 47, interval);
    PutText(b, 56, std::string(delay) + "\r");
    return b;
  };
  struct Case {
    const char* what;
    std::string bytes;
    bool seg1;
    const char* refusal;  // what the refusal names; null when the file is read
    float delayUs;        // when read
  } cases[] = {
      {"SEG1 delay -3.5 ms", seg1("0.5", "-3.5"), true, nullptr, -3500.0f},
      {"SEG1 delay no number", seg1("0.5", "abc"), true, nullptr, 0.0f},
      {"SEG1 interval beyond a float", seg1("1e300", "2.0"), true, "interval of the SEG1 file is missing or not a number from", 0.0f},
      {"SEG1 interval beyond 1000 s", seg1("2e6", "2.0"), true, "interval of the SEG1 file is missing or not a number from", 0.0f},
      {"SEG1 interval 0", seg1("0", "2.0"), true, "interval of the SEG1 file is missing or not a number from", 0.0f},
      {"SEG1 delay beyond a float", seg1("0.5", "1e300"), true, "delay of the SEG1 file is not a number from", 0.0f},
      {"velocity delay 1.5 ms", velocity("0.100", "1.5"), false, nullptr, 1500.0f},
      {"velocity interval beyond a float", velocity("1e300", "0.0"), false, "interval of the file is missing or not a number from", 0.0f},
      {"velocity delay beyond a float", velocity("0.100", "-1e300"), false, "delay of the file is not a number from", 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("h.dat", c.bytes);
    CSeg2File seg2;
    CReadReport report;
    const int read = c.seg1 ? seg2.OpenSeg1File(File("h.dat"), g_TraceStore.ppData, headers.data(), 0, report)
                            : seg2.OpenVelocityLogFile(File("h.dat"), g_TraceStore.ppData, headers.data(), 0, report);
    if (c.refusal) {
      EXPECT_EQ(read, 0);
      EXPECT_NE(report.Text().find(c.refusal), std::string::npos) << report.Text();
      continue;
    }
    ASSERT_GT(read, 0) << report.Text();
    EXPECT_FLOAT_EQ(headers[0].f_delay, c.delayUs);
  }
}

TEST_F(LoggingTest, SuspensionFieldsAreReadEachOnItsOwn) {
  const std::string head = SuspensionFile("250", "125", "64", 0, 0);
  const auto f = suspension::ParseSuspensionFields(reinterpret_cast<const unsigned char*>(head.data()), 113);
  EXPECT_DOUBLE_EQ(f.intervalAUs, 250.0);
  EXPECT_DOUBLE_EQ(f.intervalBUs, 125.0);
  EXPECT_EQ(f.m, 1024);  // below 128
}

TEST_F(LoggingTest, SuspensionReaderOrdersByDepthOrByFile) {
  Write("s.ORG", SuspensionFile("250", "125", "200", 200, 4));
  CSeg2File seg2;
  CReadReport report = CReadReport::ForUser();
  // Asked and answered Yes: depth order.
  ui().QueueAnswer(IDYES);
  ASSERT_EQ(seg2.OpenSuspensionFile(File("s.ORG"), g_TraceStore.ppData, headers.data(), 1, 0, report), 4);
  const int components[] = {1, 2, 1, 1};
  const int receivers[] = {0, 0, 300, 100};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(headers[i].i_component, components[i]);
    EXPECT_EQ(headers[i].i_receiver, receivers[i]);
    EXPECT_FLOAT_EQ(headers[i].f_sampling, i == 2 ? 125.0f : 250.0f);
    EXPECT_EQ(headers[i].i_samples, 200);
    EXPECT_FLOAT_EQ(S(i, 0), -(i * 10 + 1.0f));
  }
  ui().QueueAnswer(IDNO);
  ASSERT_EQ(seg2.OpenSuspensionFile(File("s.ORG"), g_TraceStore.ppData, headers.data(), 1, 0, report), 4);
  EXPECT_EQ(headers[2].i_receiver, 200);
  EXPECT_EQ(headers[1].i_component, 1);
  EXPECT_EQ(seg2.OpenSuspensionHeaders(File("s.ORG"), headers.data(), 0, report), 4);
  EXPECT_EQ(seg2.OpenSuspensionFile(File("missing.ORG"), g_TraceStore.ppData, headers.data(), 0, 0, report), 0);
  report.Show();
  EXPECT_TRUE(MessageShown("Cannot open a QEL suspension file"));
}

// The header of a shuttle file is its record's: a save of that record
// writes it again (also after Undo brings the record back), a save of any
// other record writes a header of that record's own interval, never the
// shuttle file's.
TEST_F(LoggingTest, ShuttleHeaderGoesWithItsRecordAndSaveNeverScalesMemory) {
  Write("SUSPE001.ORG", fixtures::ShuttleFile("  500", 3));
  ui().QueueFile(File("SUSPE001.ORG"));
  Run(ID_OPEN_QEL_SHUTTLE_FILE);
  ASSERT_EQ(Count(), 3);
  EXPECT_NEAR(parameter.f_sampling_ms, 0.5f, 1e-6f);
  EXPECT_EQ(parameter.i_max_samples, 1024);
  EXPECT_FLOAT_EQ(S(1, 0), -6.0f);  // stored sign kept
  const std::string held = fixtures::ShuttleFile("  500", 0);
  ui().QueueFile(File("own.ORG"));
  Run(ID_SAVE_QEL_SHUTTLE_FILE);
  EXPECT_EQ(testsupport::ReadFileBytes(File("own.ORG")).substr(0, 1024), held);

  LoadShot();  // another record (0.25 ms) is shown since
  const Memory shot = Memory::Take();
  ui().QueueFile(File("out.ORG"));
  Run(ID_SAVE_QEL_SHUTTLE_FILE);
  EXPECT_TRUE(Memory::Take() == shot);  // the traces in memory are not rescaled
  const std::string out = testsupport::ReadFileBytes(File("out.ORG"));
  ASSERT_EQ(out.size(), 1024u + 12u * 200u * 2u);
  EXPECT_EQ(out.substr(76, 6), "  250\r") << "the interval of the record saved";
  EXPECT_EQ(out.find("held header mark"), std::string::npos) << "the header of another record";
  // The samples are scaled to 2048 and inverted.
  float peak = 0.0f;
  for (int i = 0; i < 12; ++i) peak = std::max(peak, MaxAbs(i));
  const int stored = static_cast<std::int16_t>(static_cast<unsigned char>(out[1024]) | (static_cast<unsigned char>(out[1025]) << 8));
  EXPECT_EQ(stored, static_cast<int>(-S(0, 0) * 2048.0f / peak));

  // Undo brings the shuttle record back, with its header.
  view->m_commands.Execute(ID_EDIT_UNDO_TRACES);
  ASSERT_EQ(Count(), 3);
  ui().QueueFile(File("again.ORG"));
  Run(ID_SAVE_QEL_SHUTTLE_FILE);
  EXPECT_EQ(testsupport::ReadFileBytes(File("again.ORG")).substr(0, 1024), held);
}

TEST_F(LoggingTest, WrittenFileWithoutHeldHeaderCarriesTheInterval) {
  LoadShot();
  ui().QueueFile(File("SUSPE002.ORG"));
  Run(ID_SAVE_QEL_SUSPENSION_FILE);
  const std::string out = testsupport::ReadFileBytes(File("SUSPE002.ORG"));
  ASSERT_GE(out.size(), 1024u);
  EXPECT_EQ(out.substr(76, 6), "  250\r");
}

TEST_F(LoggingTest, SuspensionCommandThatReadsNothingKeepsTheTraces) {
  LoadShot();
  const Memory shot = Memory::Take();
  Run(ID_OPEN_QEL_SUSPENSION_FILE);  // cancelled dialog
  EXPECT_TRUE(MessageShown("Cannot open the file"));
  Write("short.ORG", SuspensionFile("250", "125", "200", 10, 0));
  ui().QueueFile(File("short.ORG"));
  Run(ID_OPEN_QEL_SUSPENSION_FILE);
  EXPECT_TRUE(Memory::Take() == shot);

  Write("s.ORG", SuspensionFile("250", "125", "200", 200, 4));
  ui().QueueFile(File("s.ORG"));
  ui().QueueAnswer(IDNO);
  Run(ID_OPEN_QEL_SUSPENSION_FILE);
  ASSERT_EQ(Count(), 4);
  view->m_commands.Execute(ID_EDIT_UNDO_TRACES);
  EXPECT_TRUE(Memory::Take() == shot);
}

TEST_F(LoggingTest, InstallationWritesTheHeaderStyles) {
  LoadShot();
  struct Case {
    int style;
    int channel2, receiver2;
    float delay;
    float first, last;
  } cases[] = {{kHeaderStyleA, 1, 300, 0.0f, 1.0f, 3.0f},
               {kHeaderStyleB, 3, 300, 1.0f, 1.0f, 3.0f},
               {kHeaderStyleC, 3, 800, 77.0f, 0.0f, 8.0f}};
  for (const Case& c : cases) {
    for (int i = 0; i < 3; ++i) {
      g_TraceStore.pHeaders[i].f_delay = 77.0f;
      for (int j = 0; j < 10; ++j) g_TraceStore.ppData[i][j] = i == 1 ? 0.0f : -(j + 1.0f);
    }
    view->ReplaceRecordShown([&] { view->InstallInstrumentTraces(3, 10, 0.5f, c.style, nullptr, "/data/rec.txt"); });
    EXPECT_EQ(parameter.cs_data_title, "rec.txt");
    EXPECT_EQ(Count(), 3);
    EXPECT_EQ(H(2).i_channel, c.channel2);
    EXPECT_EQ(H(2).i_receiver, c.receiver2);
    EXPECT_FLOAT_EQ(H(2).f_delay, c.delay);
    EXPECT_FLOAT_EQ(parameter.f_first_receiver, c.first);
    EXPECT_FLOAT_EQ(parameter.f_last_receiver, c.last);
    EXPECT_FLOAT_EQ(parameter.pf_max_amplitude[0], 10.0f);
    EXPECT_FLOAT_EQ(parameter.pf_max_amplitude[1], 0.0f);  // a trace of zeros
    EXPECT_FLOAT_EQ(parameter.f_time_end, 5.0f);
  }
}
