// Values the rest of the program cannot live with are stopped where they
// enter: a recorder CSV file whose frequency gives an infinite interval, an
// 8-header file with an absurd interval or cut below one header, a SEG-2
// file with a sample that is not a number, a pick file with a pick far
// beyond the record, a geometry key file with a component code no header
// holds, damaged recorder (.mtn) files, a phase-velocity result file that
// gives nothing. Each is refused through the command the user runs with a
// message naming the field and its value, the traces, both undo levels, the
// picks, the title and the path stay as they were, and the view is painted
// afterwards (under the sanitizers, which stop the test at any undefined
// conversion). A damaged row of a logger text file or a CSV file ends its
// data as the format says, but is named by its line.
#include <filesystem>
#include <limits>
#include <vector>

#include "app/test_view_env.h"
#include "picking/picking_command_ids.h"
#include "support/oska_file_maker.h"
#include "support/recording_canvas.h"
#include "support/store_state.h"
#include "surfacewave/surfacewave_command_ids.h"
#include "support/user_report.h"

using namespace viewtest;

namespace bad_values_at_entry {

namespace fs = std::filesystem;

// Everything a refused read could have changed.
struct EntryMemory {
  testsupport::StoreState store;
  std::vector<float> picks;
  std::vector<int> flags;
  std::string title, folder, path;
  int mouseMode = 0;
  static EntryMemory Take(const CMarlock95Doc& doc) {
    EntryMemory m;
    m.store = testsupport::StoreState::Take();
    for (int i = 0; i < parameter.i_number_of_traces; ++i) {
      m.picks.push_back(parameter.pf_pick[i]);
      m.flags.push_back(parameter.pi_pick_flag[i]);
    }
    m.title = parameter.cs_data_title;
    m.folder = g_csDataFolder;
    m.path = doc.GetPathName();
    m.mouseMode = g_nMouseMode;
    return m;
  }
  bool operator==(const EntryMemory& o) const {
    return store == o.store && picks == o.picks && flags == o.flags && title == o.title && folder == o.folder &&
           path == o.path && mouseMode == o.mouseMode;
  }
};

std::string RecorderCsv(const std::string& frequency, const std::string& rows) {
  return "Recorder,1\nFrequency," + frequency + ",Hz\nx\nx\nx\nChannels,2\nTime,CH1\n" + rows;
}

// A logger text record: a marker, three channels of six hexadecimal
// digits and four more characters.
std::string LoggerRecord(const char* channel) { return std::string("R") + channel + "000001000001  00\n"; }

// A recorder file of ten three-channel records.
std::string RecorderFile() {
  COskaFileSpec spec;
  for (int k = 0; k < 30; ++k) spec.raw.push_back(1000 * k);
  return OskaFileBytes(spec);
}

class BadValuesTest : public ViewTest {
 protected:
  // The bytes of an 8-header file of two traces whose second has the
  // given sampling interval.
  std::string EightHeaderFile(float interval) {
    Shot shot;
    shot.traces = 2;
    shot.samples = 20;
    auto headers = shot.Headers();
    headers[1].f_sampling = interval;
    auto rows = shot.Rows();
    std::vector<float*> p{rows[0].data(), rows[1].data()};
    CSeg2File seg2;
    EXPECT_EQ(seg2.Write8hdFile(File("made.8hd"), p.data(), headers.data(), 2, UserReport()), 1);
    return testsupport::ReadFileBytes(File("made.8hd"));
  }
  // A float SEG-2 shot whose third trace holds a NaN at sample 6 (the
  // program writes numbers only: a mark is written and made a NaN).
  std::string Seg2WithNaN() {
    Shot shot;
    shot.traces = 4;
    auto headers = shot.Headers();
    auto rows = shot.Rows();
    const float mark = 12345.678f;
    rows[2][5] = mark;
    std::vector<float*> p;
    for (auto& r : rows) p.push_back(r.data());
    CSeg2File seg2;
    EXPECT_EQ(seg2.WriteSeg2File(File("made.sg2"), p.data(), headers.data(), shot.traces, UserReport()), 1);
    return testsupport::ReplaceFloat(testsupport::ReadFileBytes(File("made.sg2")), mark,
                                     std::numeric_limits<float>::quiet_NaN());
  }
  // The seed of the SEG-2 fuzz target with double samples, its first sample
  // 1.5 turned into -1.5 x 2^288 (byte 339 from 0x3F to 0xD1): no float.
  static std::string Float64Seg2Damaged() {
    const fs::path seed =
        fs::path(__FILE__).parent_path().parent_path().parent_path() / "fuzz/corpus/seg2/float64_standard.sg2";
    std::string bytes = testsupport::ReadFileBytes(seed.string());
    EXPECT_GT(bytes.size(), 340u);
    if (bytes.size() > 339) {
      EXPECT_EQ(static_cast<unsigned char>(bytes[339]), 0x3F);
      bytes[339] = static_cast<char>(0xD1);
    }
    return bytes;
  }
  void Paint() {
    platform::RecordingCanvas canvas;
    canvas.SetEveryPoint(false);
    view->OnDraw(canvas);
  }
};

}  // namespace bad_values_at_entry

using bad_values_at_entry::BadValuesTest;

TEST_F(BadValuesTest, ValuesThatCannotBeComputedWithAreRefusedWhereTheyEnter) {
  using bad_values_at_entry::EntryMemory;
  using bad_values_at_entry::LoggerRecord;
  using bad_values_at_entry::RecorderCsv;
  using bad_values_at_entry::RecorderFile;
  Shot shot;
  shot.Write(File("shot.sg2"));
  ASSERT_TRUE(doc->OnOpenDocument(File("shot.sg2")));
  ASSERT_EQ(Count(), 12);
  GiveUndoLevelsAndPicks();
  g_nMouseMode = kMouseFirstArrivalPicking;
  const std::string recorder = RecorderFile();
  std::string wrongMagic = recorder;
  wrongMagic[0] = 'X';
  std::string utf16 = "\xFF\xFE";
  for (char c : std::string("2\n300 0 10 1\n")) utf16 += std::string(1, c) + '\0';

  struct Case {
    const char* what;
    int command;  // 0: File > Open as new data
    const char* name;
    std::string bytes;
    std::vector<const char*> message;  // the parts the message holds: the field and its value
  };
  const std::vector<Case> cases = {
      {"CSV, frequency of nothing", 0, "rec.csv", RecorderCsv("1e-45", "0,1,2\n1,3,4\n"),
       {"Sampling frequency is not positive !"}},
      {"CSV, frequency of nothing in hertz", 0, "rec.csv", RecorderCsv("0.0000001", "0,1,2\n1,3,4\n"),
       {"Frequency,0.0000001", "1e+13 microseconds"}},
      {"8-header, interval 3e38", 0, "big.8hd", EightHeaderFile(3e38f),
       {"big.8hd", "Trace 2", "sampling interval is 3e+38 microseconds"}},
      {"8-header, interval infinite", 0, "inf.8hd", EightHeaderFile(std::numeric_limits<float>::infinity()),
       {"Trace 2", "sampling interval is inf microseconds"}},
      {"8-header, interval NaN", 0, "nan.8hd", EightHeaderFile(std::numeric_limits<float>::quiet_NaN()),
       {"Trace 2", "sampling interval is nan microseconds"}},
      {"8-header, under one header", 0, "cut.8hd", EightHeaderFile(250.0f).substr(0, 31),
       {"31 bytes", "fewer than the 32 bytes of a trace header"}},
      {"8-header, empty", 0, "none.8hd", "", {"0 bytes", "fewer than the 32 bytes of a trace header"}},
      {"SEG-2 float, NaN sample", 0, "nan.sg2", Seg2WithNaN(), {"nan.sg2", "Trace 3: sample 6 is nan"}},
      {"SEG-2 double, sample beyond a float", 0, "far.sg2", Float64Seg2Damaged(),
       {"far.sg2", "Trace 1: sample 1 is -inf"}},
      {".mtn, wrong magic", 0, "rec1.mtn", wrongMagic, {"rec1.mtn", "does not begin with \"MT_OSK\""}},
      {".mtn, header cut short", 0, "rec1.mtn", recorder.substr(0, 300),
       {"rec1.mtn", "300 bytes, fewer than the 512 bytes"}},
      {".mtn, empty", 0, "rec1.mtn", "", {"rec1.mtn", "The file is empty."}},
      {".mtn, zero-filled", 0, "rec1.mtn", std::string(4096, '\0'), {"rec1.mtn", "only zero bytes"}},
      {"pick file, pick 2147483647 ms", ID_OPEN_PICK_FILE, "picks.vs",
       "1996 7 3.0\n0 1 1.0\n-1.0 1 0\n0.0 2147483647 1\n0 0\n 0\n 0 0\n",
       {"Line 4 of picks.vs", "pick time 2.14748e+09"}},
      {"geometry key file, component -2147483648", ID_OPEN_GEOMETRY_KEY_FILE, "key.txt",
       "1 1 1 0 -100 1\n1 1 2 100 -100 -2147483648\n", {"Line 2 of key.txt: \"-2147483648\" is not a whole number from"}},
      {".rst, empty", ID_OPEN_PHASE_VELOCITY_FILE, "curve.rst", "", {"curve.rst", "the file is empty"}},
      {".rst, binary", ID_OPEN_PHASE_VELOCITY_FILE, "curve.rst", std::string("\x01\x02\xF3\x7F", 4),
       {"Line 1 of curve.rst", "is not a whole number"}},
      {".rst, UTF-16", ID_OPEN_PHASE_VELOCITY_FILE, "curve.rst", utf16, {"curve.rst", "not a text file"}},
      {".rst, no record", ID_OPEN_PHASE_VELOCITY_FILE, "curve.rst", "0\n",
       {"Line 1 of curve.rst: \"0\" is not a whole number from 1 to"}},
  };
  for (const Case& c : cases) {
    const std::string path = File(c.name);
    testsupport::WriteFileBytes(path, c.bytes);
    // The .rst open is enabled while a phase-velocity image is shown.
    parameter.i_data_kind = c.command == ID_OPEN_PHASE_VELOCITY_FILE ? kDataPhaseVelocity : kDataWaveform;
    const EntryMemory before = EntryMemory::Take(*doc);
    ui().messages.clear();
    EXPECT_EQ(ReadThrough(c.command, path), c.command != 0) << c.what;
    ASSERT_FALSE(ui().messages.empty()) << c.what;
    for (const char* part : c.message) EXPECT_TRUE(MessageShown(part)) << c.what << ": " << ui().LastMessage();
    EXPECT_FALSE(MessageShown("has been read") || MessageShown("has beem read")) << c.what;
    EXPECT_EQ(ui().PendingDialogs(), 0u) << c.what;
    EXPECT_TRUE(EntryMemory::Take(*doc) == before) << c.what;
    Paint();
  }
  parameter.i_data_kind = kDataWaveform;

  // A damaged row ends the data as the formats have it, and says where.
  struct Kept {
    const char* what;
    const char* name;
    std::string bytes;
    int samples;
    const char* message;
  };
  std::string logger = "XAxGxa01234@\n";
  for (int i = 0; i < 8; ++i) logger += LoggerRecord(i == 5 ? "00G001" : "000010");
  std::string csv;
  for (int i = 0; i < 8; ++i) csv += i == 4 ? "4,1.5.2\n" : std::to_string(i) + ",1.5,2\n";
  std::string csvLetter;
  for (int i = 0; i < 8; ++i) csvLetter += i == 2 ? "2,u.5,2\n" : std::to_string(i) + ",1.5,2\n";
  const std::vector<Kept> kept = {
      {"logger text, flipped byte", "log.txt", logger, 5,
       "Line 7 of log.txt: the record is damaged (too short, or a channel that is not six hexadecimal digits).\n\n"
       "The data end there: 5 samples are read."},
      {"CSV, flipped comma", "rows.csv", RecorderCsv("100", csv), 4,
       "Line 12 of rows.csv: field 2 (\"1.5.2\") is not a number.\n\nThe data end there: 4 samples are read."},
      {"CSV, flipped digit", "digit.csv", RecorderCsv("100", csvLetter), 2,
       "Line 10 of digit.csv: field 2 (\"u.5\") is not a number.\n\nThe data end there: 2 samples are read."},
  };
  for (const Kept& k : kept) {
    testsupport::WriteFileBytes(File(k.name), k.bytes);
    ui().messages.clear();
    ASSERT_TRUE(ReadThrough(0, File(k.name))) << k.what;
    EXPECT_TRUE(MessageShown(k.message)) << k.what << ": " << ui().messages.front().text;
    EXPECT_EQ(H(0).i_samples, k.samples) << k.what;
    EXPECT_EQ(parameter.cs_data_title, k.name) << k.what;
    Paint();
  }
}
