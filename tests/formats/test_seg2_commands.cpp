// The File menu's SEG-2 save commands and the sample-skip, Tamsel and
// float-data opens; the named-file readers and the descriptor scan.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>

#include "app/command_ids.h"
#include "app/test_view_env.h"
#include "core/read_report.h"
#include "formats/seg2/seg2_layout.h"
#include "formats/seg2/seg2_recorder_variants.h"
#include "formats/test_recorder_support.h"
#include "platform/files/file.h"
#include "platform/paths.h"
#include "formats/text/text_imports_menus.h"
#include "support/store_state.h"
#include "support/user_report.h"

using namespace viewtest;
using platform::IDCANCEL;
using platform::IDOK;

namespace {

using rectest::Put16;
using rectest::Put32;

// A file of the given traces in the layout the two recorder readers expect:
// descriptor text right after the 48-byte fixed part, samples at pointer +
// 176. packed20: groups of four samples, exponent 0, 16-bit mantissas;
// otherwise 32-bit integers.
std::string RecorderFile(const std::vector<std::vector<int>>& traces, const std::vector<std::string>& texts,
                         bool packed20) {
  const int n = static_cast<int>(traces.size());
  std::string b(32 + 4 * n, '\0');
  Put16(b, 0, 0x3A55);
  Put16(b, 6, n);
  for (int k = 0; k < n; ++k) {
    const std::size_t pointer = b.size();
    Put32(b, 32 + 4 * k, static_cast<std::int64_t>(pointer));
    std::string d(176, ' ');
    Put16(d, 0, 0x4422);
    Put16(d, 2, 176);
    Put32(d, 8, static_cast<std::int64_t>(traces[k].size()));
    std::memcpy(&d[48], texts[k].data(), std::min<std::size_t>(texts[k].size(), 128));
    b += d;
    const auto& t = traces[k];
    if (packed20) {
      for (std::size_t g = 0; g < t.size(); g += 4) {
        std::string group(10, '\0');
        for (std::size_t m = 0; m < 4 && g + m < t.size(); ++m) Put16(group, 2 + 2 * m, t[g + m]);
        b += group;
      }
    } else {
      for (int v : t) {
        std::string w(4, '\0');
        Put32(w, 0, v);
        b += w;
      }
    }
  }
  return b;
}

// A file of one trace of 32-bit integer samples whose descriptor holds
// `interval` at offset 338.
std::string IntegerDataFile(std::string_view interval, const std::vector<int>& samples) {
  std::string f(32 + 4, '\0');
  Put16(f, 0, 0x3A55);
  Put16(f, 6, 1);
  Put32(f, 32, 36);
  std::string d(400, ' ');
  Put16(d, 0, 0x4422);
  Put16(d, 2, 400);
  Put32(d, 8, static_cast<std::int64_t>(samples.size()));
  std::memcpy(&d[338], interval.data(), std::min<std::size_t>(interval.size(), 10));
  f += d;
  for (int v : samples) {
    std::string w(4, '\0');
    Put32(w, 0, v);
    f += w;
  }
  return f;
}

}  // namespace

class Seg2CommandTest : public ViewTest {
 protected:
  void OpenShot(const Shot& shot, const std::string& name) {
    shot.Write(File(name));
    OpenNew(File(name));
    ASSERT_EQ(Count(), shot.traces);
  }
  std::vector<std::vector<float>> Snapshot() const {
    std::vector<std::vector<float>> rows;
    for (int i = 0; i < Count(); ++i) rows.emplace_back(g_TraceStore.ppData[i], g_TraceStore.ppData[i] + H(i).i_samples);
    return rows;
  }
};

TEST_F(Seg2CommandTest, FloatSaveReopensUnchanged) {
  Shot shot;
  shot.source = 6.0f;
  OpenShot(shot, "in.sg2");
  const auto rows = Snapshot();
  std::vector<CHeader> headers(g_TraceStore.pHeaders, g_TraceStore.pHeaders + 12);

  ui().QueueFile(File("shot12"));  // no extension: ".dat" is added
  Run(ID_FILE_SAVE_SEG2);
  ASSERT_TRUE(platform::FileExists(File("shot12.dat")));
  Run(ID_START_NEW_PROCESSING);
  ASSERT_EQ(Count(), 0);
  OpenNew(File("shot12.dat"));
  ASSERT_EQ(Count(), 12);
  EXPECT_EQ(view->bExtensionSeg2, 0);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(H(i).i_receiver, headers[i].i_receiver);
    EXPECT_EQ(H(i).i_source, headers[i].i_source);
    EXPECT_EQ(H(i).i_samples, headers[i].i_samples);
    EXPECT_FLOAT_EQ(H(i).f_sampling, headers[i].f_sampling);
    for (int j = 0; j < H(i).i_samples; ++j) ASSERT_EQ(S(i, j), rows[i][j]) << i << " " << j;
  }
}

TEST_F(Seg2CommandTest, OverwriteIsAskedAndRefusalKeepsTheFile) {
  Shot shot;
  OpenShot(shot, "in.sg2");
  testsupport::WriteFileBytes(File("old.sg2"), "precious");
  ui().QueueFile(File("old.sg2"));
  ui().QueueAnswer(IDCANCEL);
  Run(ID_FILE_SAVE_SEG2);
  EXPECT_TRUE(MessageShown("over write"));
  EXPECT_EQ(testsupport::ReadFileBytes(File("old.sg2")), "precious");
}

TEST_F(Seg2CommandTest, SaveThatCannotWriteLeavesTheExistingFile) {
  Shot shot;
  OpenShot(shot, "in.sg2");
  testsupport::WriteFileBytes(File("old.sg2"), "precious");
  g_TraceStore.pHeaders[3].i_samples = -1;  // a trace the writer refuses
  ui().QueueFile(File("old.sg2"));
  ui().QueueAnswer(IDOK);
  Run(ID_FILE_SAVE_SEG2);
  ui().QueueFile(File("old.sg2"));
  Run(ID_FILE_SAVE_SEG2_INT32);
  EXPECT_EQ(testsupport::ReadFileBytes(File("old.sg2")), "precious");
}

TEST_F(Seg2CommandTest, IntegerSaveKeepsTheLargestSampleAndTheShape) {
  Shot shot;
  OpenShot(shot, "in.sg2");
  const auto rows = Snapshot();
  parameter.f_max_amplitude = 0.001f;  // a stale maximum must not clip
  ui().QueueFile(File("int.dat"));
  Run(ID_FILE_SAVE_SEG2_INT32);
  OpenNew(File("int.dat"));
  ASSERT_EQ(Count(), 12);
  float peak = 0.0f;
  for (const auto& r : rows)
    for (float v : r) peak = std::max(peak, std::fabs(v));
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 200; ++j) ASSERT_NEAR(S(i, j), rows[i][j], peak * 1e-6f) << i << " " << j;
}

TEST_F(Seg2CommandTest, RobustSaveWritesANewNumberedFileInTheDataFolder) {
  Shot shot;
  OpenShot(shot, "in.sg2");
  const std::size_t before = ui().messages.size();
  Run(ID_FILE_SAVE_SEG2_ROBUST);
  EXPECT_EQ(ui().messages.size(), before);
  std::vector<CHeader> headers(kTestMaxTraces);
  CSeg2File seg2;
  // The robust writer's file lies under ~/Data; read it back by name.
  bool found = false;
  for (int number = 0; number < 10000 && !found; ++number) {
    const std::string path = platform::JoinPath(home.Path("Data"), std::to_string(number) + ".dat");
    if (platform::FileExists(path)) {
      found = true;
      EXPECT_EQ(seg2.ReadSeg2(path, nullptr, headers.data(), {.headersOnly = true}, UserReport()), 12);
    }
  }
  EXPECT_TRUE(found);
}

TEST_F(Seg2CommandTest, SampleSkipKeepsEveryNthSample) {
  Shot shot;
  shot.traces = 6;
  shot.samples = 800;
  shot.intervalUs = 125.0f;
  shot.Write(File("long.dat"));
  ui().QueueDialog({239, {{1257, "4"}}, {}, nullptr, IDOK});
  ui().QueueFile(File("long.dat"));
  Run(ID_FILE_OPEN_SEG2_SKIP);
  ASSERT_EQ(Count(), 6);
  EXPECT_EQ(view->NSkip, 4);
  EXPECT_EQ(parameter.i_max_samples, 200);
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 0.5f);
  EXPECT_FLOAT_EQ(S(2, 10), shot.Sample(2, 40));
  EXPECT_TRUE(MessageShown(" Number of trace = 6 \n Sampling time = 0.500000(msec) \n Number of sample = 200 "));

  // Cancel in the skip dialog or the file dialog ends the command.
  ui().QueueDialog(239, IDCANCEL);
  Run(ID_FILE_OPEN_SEG2_SKIP);
  ui().QueueDialog({239, {{1257, "2"}}, {}, nullptr, IDOK});
  ui().QueueCancelFile();
  Run(ID_FILE_OPEN_SEG2_SKIP);
  EXPECT_EQ(parameter.i_max_samples, 200);
  EXPECT_TRUE(ui().dialogErrors.empty());
}

TEST_F(Seg2CommandTest, TamselFilesGetPositionsByIndex) {
  std::vector<std::vector<int>> traces;
  std::vector<std::string> texts;
  for (int k = 0; k < 5; ++k) {
    std::vector<int> t;
    for (int j = 0; j < 10; ++j) t.push_back(100 * k + j);
    traces.push_back(t);
    texts.push_back("SAMPLE_INTERVAL 0.0005 RECEIVER_LOCATION " + std::to_string(40 - k) + " SOURCE_LOCATION 2.5");
  }
  platform::SetCurrentFolder(home.Home());
  testsupport::WriteFileBytes(File("tamsel.sg2"), RecorderFile(traces, texts, true));
  ui().QueueFile(File("tamsel.sg2"));
  Run(ID_FILE_OPEN_SEG2_TAMSEL);
  ASSERT_EQ(Count(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(H(i).i_receiver, 100 * i);
    EXPECT_EQ(H(i).i_source, 250);
    EXPECT_EQ(H(i).i_samples, 10);
    EXPECT_FLOAT_EQ(S(i, 7), 100.0f * i + 7.0f);
  }
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 0.5f);
  EXPECT_FLOAT_EQ(parameter.f_last_receiver, 4.0f);
  EXPECT_TRUE(platform::FileExists(platform::LogPath("seg2_20Bit.txt")));

  // A file that stops inside its samples changes nothing.
  std::string cut = RecorderFile(traces, texts, true);
  testsupport::WriteFileBytes(File("cut.sg2"), cut.substr(0, cut.size() - 30));
  ui().QueueFile(File("cut.sg2"));
  ui().QueueDialog({174, {}, {{1119, 1}}, nullptr, IDOK});
  Run(ID_FILE_OPEN_SEG2_TAMSEL);
  EXPECT_EQ(Count(), 5);
  EXPECT_FLOAT_EQ(S(3, 7), 307.0f);
}

// The Tamsel and 416MX opens keep the record in memory and both undo levels
// until a file is kept: Cancel in the file chooser, or in "Source location
// etc." of an append, changes nothing, the record's sample count and
// sampling interval included.
TEST_F(Seg2CommandTest, TamselAndSeg1OpensChangeNothingUntilAFileIsKept) {
  std::vector<std::vector<int>> traces(2, std::vector<int>(50, 7));
  std::vector<std::string> texts(2, "SAMPLE_INTERVAL 0.0005 RECEIVER_LOCATION 3");
  platform::SetCurrentFolder(home.Home());
  testsupport::WriteFileBytes(File("tamsel.sg2"), RecorderFile(traces, texts, true));
  // A record of one trace of 200 samples at 10 ms, after two other records:
  // two undo levels.
  Shot record;
  record.traces = 1;
  record.intervalUs = 10000.0f;
  for (const char* name : {"a.sg2", "b.sg2", "c.sg2"}) {
    record.seed += 1.0f;
    OpenShot(record, name);
  }
  ASSERT_EQ(g_TraceStore.nUndoSnapshots, 2);
  const testsupport::StoreState before = testsupport::StoreState::Take();
  struct Case {
    const char* what;
    int command;
    std::function<void()> answers;
  } cases[] = {
      {"Tamsel, chooser cancelled", ID_FILE_OPEN_SEG2_TAMSEL, [&] { ui().QueueCancelFile(); }},
      {"Tamsel appended, source location cancelled", ID_FILE_OPEN_SEG2_TAMSEL,
       [&] {
         ui().QueueFile(File("tamsel.sg2"));
         ui().QueueDialog({174, {}, {{1120, 1}}, nullptr, IDOK});
         ui().QueueDialog(143, IDCANCEL);
       }},
      {"416MX, chooser cancelled", ID_OPEN_416MX_SEG1_FILE,
       [&] {
         ui().QueueDialog({174, {}, {{1119, 1}}, nullptr, IDOK});
         ui().QueueCancelFile();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.answers();
    Run(c.command);
    EXPECT_EQ(ui().PendingDialogs(), 0u);
    const testsupport::StoreState after = testsupport::StoreState::Take();
    EXPECT_TRUE(after == before);
    EXPECT_EQ(after.samples, 200);
    EXPECT_FLOAT_EQ(after.sampling, 10.0f);
    EXPECT_EQ(after.snapshots, 2);
  }
  // A Tamsel file kept: its traces come behind the record, with one undo level more.
  ui().QueueFile(File("tamsel.sg2"));
  ui().QueueDialog({174, {}, {{1120, 1}}, nullptr, IDOK});
  ui().QueueDialog(143, IDOK);
  Run(ID_FILE_OPEN_SEG2_TAMSEL);
  EXPECT_EQ(Count(), 3);
  Run(ID_EDIT_UNDO_TRACES);
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(testsupport::StoreState::Take().rows, before.rows);
}

TEST_F(Seg2CommandTest, FloatDataFilesAreScaledAndGetRecorderHeaders) {
  // One trace whose descriptor holds the interval text at offset 338.
  testsupport::WriteFileBytes(File("float.dat"), IntegerDataFile("0.00100000", {1000, -2000, 3000}));
  ui().QueueFile(File("float.dat"));
  Run(ID_FILE_OPEN_SEG2_FLOAT);
  ASSERT_EQ(Count(), 1);
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 1.0f);
  EXPECT_FLOAT_EQ(S(0, 0), -1.0f);
  EXPECT_FLOAT_EQ(S(0, 1), 2.0f);
  EXPECT_EQ(H(0).i_receiver, 100);
  EXPECT_EQ(H(0).i_samples, 3);
}

// The two variant readers run with no user interface: a file cut inside its
// last trace and one whose trace pointer lies beyond its end are refused with
// the file named in the report, nothing shown until the report is and memory
// as it was; a whole file reads.
TEST_F(Seg2CommandTest, VariantReadersSayWhyTheyRefuseAFile) {
  const std::vector<std::vector<int>> traces = {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}};
  const std::vector<std::string> texts(2, "SAMPLE_INTERVAL 0.0005 RECEIVER_LOCATION 3");
  using Reader = std::function<bool(platform::CFile&, const std::string&, seg2::CVariantTraces&, CReadReport&)>;
  const Reader tamsel = [](platform::CFile& file, const std::string& path, seg2::CVariantTraces& out,
                           CReadReport& report) {
    return seg2::ReadTamselSeg2(file, path, 0, kTestMaxTraces, kTestMaxSamples, out, report);
  };
  const Reader integer = [](platform::CFile& file, const std::string& path, seg2::CVariantTraces& out,
                            CReadReport& report) {
    return seg2::ReadSeg2IntegerData(file, path, kTestMaxTraces, kTestMaxSamples, out, report);
  };
  auto cut = [](const std::string& b) { return b.substr(0, b.size() - 8); };
  auto farPointer = [](std::string b) {
    Put32(b, 36, static_cast<std::int64_t>(b.size() + 100));
    return b;
  };
  const std::string packed = RecorderFile(traces, texts, true), words = RecorderFile(traces, texts, false);
  struct Case {
    const char* name;
    std::string bytes;
    Reader read;
    float sample;  // trace 1, sample 4 when read; refused otherwise (NAN)
  } cases[] = {
      {"whole.sg2", packed, tamsel, 11.0f},
      {"whole.dat", words, integer, -0.011f},
      {"cut.sg2", cut(packed), tamsel, NAN},
      {"cut.dat", cut(words), integer, NAN},
      {"pointer.sg2", farPointer(packed), tamsel, NAN},
      {"pointer.dat", farPointer(words), integer, NAN},
  };
  OpenShot(Shot(), "shot.sg2");
  const testsupport::StoreState before = testsupport::StoreState::Take();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::WriteFileBytes(File(c.name), c.bytes);
    platform::CFile file;
    ASSERT_TRUE(file.Open(File(c.name), platform::CFile::modeRead));
    ui().messages.clear();
    seg2::CVariantTraces out;
    CReadReport report;
    const bool read = c.read(file, File(c.name), out, report);
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_TRUE(testsupport::StoreState::Take() == before);
    if (!std::isnan(c.sample)) {
      ASSERT_TRUE(read);
      EXPECT_TRUE(report.Empty()) << report.Text();
      ASSERT_EQ(out.rows.size(), 2u);
      EXPECT_EQ(out.samples, 6);
      EXPECT_FLOAT_EQ(out.rows[1][4], c.sample);
      continue;
    }
    EXPECT_FALSE(read);
    EXPECT_TRUE(report.Refused());
    EXPECT_TRUE(out.rows.empty());
    EXPECT_NE(report.Text().find("The file ends before its traces do"), std::string::npos) << report.Text();
    report.Show();
    EXPECT_NE(ui().LastMessage().find(c.name), std::string::npos) << ui().LastMessage();
  }
}

// A Tamsel file's keywords enter as their fields take them, as the SEG-2
// reader takes the same keywords: a value out of its field's range (or no
// number) refuses the file, naming the trace, the keyword and its text; an
// absent one keeps its default, and a component that is no component code
// is 1. The integer files' interval is 0 (asked for) unless it is one the
// program samples at.
TEST_F(Seg2CommandTest, VariantReadersTakeKeywordValuesOnlyWithinTheirFields) {
  struct Case {
    const char* text;      // the second trace's keywords (the first's are plain)
    const char* refusal;   // what the refusal names; null when the file is read
    double interval;       // seconds, when read
    float receiver, source;
    int component;
  } cases[] = {
      {"SAMPLE_INTERVAL 0.002 RECEIVER_LOCATION -12.5 SOURCE_LOCATION 7 RECEIVER_COMPONENT 3", nullptr, 0.002,
       -12.5f, 7.0f, 3},
      {"RECEIVER_COMPONENT 50", nullptr, 0.0, 1.0f, 0.0f, 1},
      {"RECEIVER_COMPONENT 0 SAMPLE_INTERVAL 1000", nullptr, 1000.0, 1.0f, 0.0f, 1},
      {"RECEIVER_COMPONENT 8e+110", "Trace 2: RECEIVER_COMPONENT 8e+110 is not", 0, 0, 0, 0},
      {"RECEIVER_COMPONENT 4294967297", "Trace 2: RECEIVER_COMPONENT 4294967297 is not", 0, 0, 0, 0},
      {"RECEIVER_LOCATION 3e7", "Trace 2: RECEIVER_LOCATION 3e7 is not", 0, 0, 0, 0},
      {"SOURCE_LOCATION -1e39", "Trace 2: SOURCE_LOCATION -1e39 is not", 0, 0, 0, 0},
      {"SAMPLE_INTERVAL 1e300", "Trace 2: SAMPLE_INTERVAL 1e300 is not", 0, 0, 0, 0},
      {"SAMPLE_INTERVAL 0", "Trace 2: SAMPLE_INTERVAL 0 is not", 0, 0, 0, 0},
      {"SAMPLE_INTERVAL 1000.5", "Trace 2: SAMPLE_INTERVAL 1000.5 is not", 0, 0, 0, 0},
      {"SAMPLE_INTERVAL nan", "Trace 2: SAMPLE_INTERVAL nan is not", 0, 0, 0, 0},
  };
  const std::vector<std::vector<int>> traces = {{1, 2, 3, 4}, {5, 6, 7, 8}};
  // A trace's keywords are looked for in the 1024 bytes from its text on:
  // the first trace gives all four.
  const std::string plain = "SAMPLE_INTERVAL 0.0005 RECEIVER_LOCATION 1 SOURCE_LOCATION 0 RECEIVER_COMPONENT 1";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    testsupport::WriteFileBytes(File("keys.sg2"), RecorderFile(traces, {plain, c.text}, true));
    platform::CFile file;
    ASSERT_TRUE(file.Open(File("keys.sg2"), platform::CFile::modeRead));
    seg2::CVariantTraces out;
    CReadReport report;
    const bool read = seg2::ReadTamselSeg2(file, File("keys.sg2"), 0, kTestMaxTraces, kTestMaxSamples, out, report);
    if (c.refusal) {
      EXPECT_FALSE(read);
      EXPECT_TRUE(report.Refused());
      EXPECT_TRUE(out.rows.empty());
      EXPECT_NE(report.Text().find(c.refusal), std::string::npos) << report.Text();
      EXPECT_NE(report.Text().find(File("keys.sg2")), std::string::npos) << report.Text();
      continue;
    }
    ASSERT_TRUE(read) << report.Text();
    ASSERT_EQ(out.rows.size(), 2u);
    EXPECT_DOUBLE_EQ(out.intervalS, c.interval);
    EXPECT_FLOAT_EQ(out.receiver[1], c.receiver);
    EXPECT_FLOAT_EQ(out.source[1], c.source);
    EXPECT_EQ(out.component[1], c.component);
  }

  // The integer files: the interval at 338, else at 341, else none.
  const struct {
    const char* text;  // at offset 338
    double interval;
  } intervals[] = {{"0.00100000", 0.001}, {"1e300", 0.0}, {"-5", 0.0}, {"xyz0.0025", 0.0025}, {"nan", 0.0}};
  for (const auto& c : intervals) {
    SCOPED_TRACE(c.text);
    testsupport::WriteFileBytes(File("keys.dat"), IntegerDataFile(c.text, {1, 2, 3}));
    platform::CFile file;
    ASSERT_TRUE(file.Open(File("keys.dat"), platform::CFile::modeRead));
    seg2::CVariantTraces out;
    CReadReport report;
    ASSERT_TRUE(seg2::ReadSeg2IntegerData(file, File("keys.dat"), kTestMaxTraces, kTestMaxSamples, out, report));
    EXPECT_DOUBLE_EQ(out.intervalS, c.interval);
  }
}

TEST_F(Seg2CommandTest, DescriptorScanReadsGeometryWithoutSamples) {
  Shot shot;
  shot.firstReceiver = -1.25f;
  shot.spacing = 3.75f;
  shot.source = 2.5f;
  shot.Write(File("geo.sg2"));
  std::vector<CHeader> headers(kTestMaxTraces);
  std::vector<CHeaderXY> xy(kTestMaxTraces);
  CRecordInfo info;
  CSeg2File seg2;
  EXPECT_EQ(seg2.ReadSeg2(File("geo.sg2"), nullptr, headers.data(),
                          {.headersOnly = true, .coordinates = xy.data(), .info = &info}, UserReport()),
            12);
  EXPECT_EQ(headers[0].i_receiver, -125);
  EXPECT_EQ(headers[1].i_receiver, 250);
  EXPECT_EQ(headers[1].i_source, 250);
  EXPECT_EQ(headers[5].i_samples, 200);
  EXPECT_FLOAT_EQ(headers[5].f_sampling, 250.0f);
  EXPECT_EQ(headers[5].i_channel, 5);
  EXPECT_EQ(seg2.ReadSeg2(File("missing.sg2"), nullptr, headers.data(), {.headersOnly = true}, UserReport()), -1);
  testsupport::WriteFileBytes(File("junk.sg2"), std::string(100, 'z'));
  EXPECT_EQ(seg2.ReadSeg2(File("junk.sg2"), nullptr, headers.data(), {.headersOnly = true}, UserReport()), 0);
  std::vector<float> row(kTestMaxSamples);
  float* rows[1] = {row.data()};
  EXPECT_EQ(seg2.ReadSeg2(File("missing.sg2"), rows, headers.data(), {}, UserReport()), -1);
}
