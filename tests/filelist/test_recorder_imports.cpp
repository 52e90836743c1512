// The multi-recorder import through the time table and the imports that
// turn long recordings into file lists, driven through their dialogs by the
// scripted user.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/read_report.h"
#include "core/settings_section.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/header.h"
#include "filelist/group/file_list.h"
#include "filelist/imports/block_length_choice.h"
#include "filelist/imports/fft_samples_dialog.h"
#include "filelist/imports/import_records.h"
#include "filelist/imports/ombrel_csv_recording.h"
#include "filelist/imports/recorder_imports.h"
#include "filelist/recorders/manual_gain_table.h"
#include "filelist/recorders/oska_import_file.h"
#include "filelist/recorders/recorder_geometry_dialog.h"
#include "filelist/recorders/recorder_select_dialogs.h"
#include "filelist/recorders/start_time_dialog.h"
#include "filelist/recorders/waveform_set.h"
#include "filelist_fixture.h"
#include "formats/seg2/seg2_file.h"
#include "core/commands/marlock95_functions.h"
#include "recorder_fixture.h"
#include "support/user_report.h"

namespace {

namespace fs = std::filesystem;
using platform::DialogResponse;
using recorder_test::Local;
using recorder_test::Raw;

constexpr float kDivisor = 0.0020408160f;

class RecorderImportTest : public filelist_test::StoreFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AllocateTraceStore(64, 16384));
    // The gain table is that of a private program folder.
    g_FileList.csGainTableFolder = GainFolder();
    platform::MakeFolders(GainFolder());
  }
  void TearDown() override {
    g_FileList.csGainTableFolder = platform::ProgramFolder();
    filelist_test::StoreFixture::TearDown();
  }
  std::string GainFolder() const { return home.Path("program"); }
  // The sample recorder folder copied into the temporary home.
  std::string CopySamples() {
    const std::string to = home.Path("recorders");
    fs::copy(recorder_test::SampleFolder(), to, fs::copy_options::recursive);
    return to;
  }
  // Recorder `id` with one file of `seconds` at 10 ms from 10:00:00.
  void AddRecorder(const std::string& folder, const std::string& id, int format, int seconds, int code = 10,
                   const std::string& latitude = "N3500.000000") {
    COskaFileSpec s =
        recorder_test::Recording(id, 10, 0, 0, seconds * 1000 / code, code, format, std::atoi(id.c_str()) * 10);
    s.latitude = latitude;
    ASSERT_TRUE(WriteOskaFile(platform::JoinPath(folder, id + "/" + id + ".mtn"), s));
  }
  void QueueImport(int selectRadio, int componentRadio, int rowRadio = CDlgSelectTimetable::IDC_ROW,
                   const std::string& second = "", int geometryButton = platform::IDOK, int saveText = 0) {
    recorder_test::QueueTimeTableImport(ui(), selectRadio, componentRadio, rowRadio, second, geometryButton, saveText);
  }
  std::vector<float> FileChannel(const std::string& path, int component, int start, int n) {
    std::vector<float> out(static_cast<std::size_t>(n));
    COskaInfoHeaderEx h;
    CMTOskaInportFile().ReadPath1(path, component, h, out.data(), n, start, 0);
    return out;
  }
  recorder_test::UtcZone zone;
};

// All three sample recorders, Z: the first common window (10:00:10 to
// 10:00:30) as three traces that start at the same moment.
TEST_F(RecorderImportTest, SampleFolderAllRecordersOneComponent) {
  const std::string folder = CopySamples();
  QueueImport(CDlgSelectMTOska::IDC_ALL, CDlgSelectMTOska::IDC_COMPONENT + 3);
  CWaveformSet set(GainFolder());
  std::int64_t start = 0;
  int samples = 0;
  ASSERT_EQ(set.ReadOskaTimeTable(folder, &start, &samples, 0, 1), 3);
  EXPECT_TRUE(ui().dialogErrors.empty());
  EXPECT_EQ(start, Local(2024, 5, 1, 10, 0, 10));
  EXPECT_EQ(samples, 2048);
  EXPECT_EQ(set.nTraces, 3);
  EXPECT_EQ(set.nRecorders, 3);
  EXPECT_TRUE(MessageShown("Number of seismographs = 3"));
  EXPECT_TRUE(MessageShown("Number of tables = 2"));
  const char* files[3] = {"000100/01011000.mtn", "000200/02011000.mtn", "000300/03011000.mtn"};
  const int offsets[3] = {1000, 0, 1000};  // 10:00:10 in each recorder's first file
  for (int t = 0; t < 3; ++t) {
    const CHeader& h = set.pHeaders[static_cast<std::size_t>(t)];
    EXPECT_EQ(h.i_samples, 2000);
    EXPECT_EQ(h.i_component, 3);
    EXPECT_EQ(h.i_receiver, 100 * t);
    EXPECT_EQ(h.i_recorded_channel, 100 * (t + 1));
    const std::vector<float> z = FileChannel(platform::JoinPath(folder, files[t]), 3, offsets[t], 2000);
    for (int k = 0; k < 2000; k += 199)
      EXPECT_FLOAT_EQ(set.ppData[static_cast<std::size_t>(t)][static_cast<std::size_t>(k)], z[k] / kDivisor) << t;
  }
  // The log lists the table and each trace read.
  std::ifstream log(platform::LogPath("Tarvex-MT-OSKA_files_From_TimeTable.txt"));
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_NE(text.str().find("0 2000 10.000000(ms) Start time=2024 5 1 10 0 10 Data length=0.333333(min.)"),
            std::string::npos);
  EXPECT_NE(text.str().find("M1 bRet=1 Z(V) i=2 iTable=0"), std::string::npos);
}

// A FIFO and a folder in the place of recorder files are passed over, and
// listed with the files not used, which the message counts.
TEST_F(RecorderImportTest, AFifoAndAFolderNamedLikeRecorderFilesAreListedAsNotUsed) {
  const std::string folder = CopySamples();
  const std::string fifo = platform::JoinPath(folder, "000100/fifo.mtn");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_TRUE(platform::MakeFolders(platform::JoinPath(folder, "000200/folder.mtn")));
  QueueImport(CDlgSelectMTOska::IDC_ALL, CDlgSelectMTOska::IDC_COMPONENT + 3);
  CWaveformSet set(GainFolder());
  std::int64_t start = 0;
  int samples = 0;
  ASSERT_EQ(set.ReadOskaTimeTable(folder, &start, &samples, 0, 1), 3);
  EXPECT_TRUE(MessageShown("Number of seismographs = 3\n\n2 files were not used; the log")) << ui().LastMessage();
  std::ifstream log(platform::LogPath("Tarvex-MT-OSKA_files_From_TimeTable.txt"));
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_NE(text.str().find("Skipped " + fifo + ": not a regular file"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("folder.mtn: a folder, not a recorder file"), std::string::npos) << text.str();
}

// One recorder of one channel: one trace (Z) in a set of three rows; the
// later row of the table; a start 30 s... later than the row drops samples.
TEST_F(RecorderImportTest, OneRecorderAndLaterStart) {
  const std::string folder = CopySamples();
  // Recorder 3 (one channel), row 2 (10:00:35 to 10:01:05 of its own spans).
  QueueImport(CDlgSelectMTOska::IDC_ALL + 3, 0, CDlgSelectTimetable::IDC_ROW + 1, "45");
  CWaveformSet set(GainFolder());
  std::int64_t start = 0;
  int samples = 0;
  ASSERT_EQ(set.ReadOskaTimeTable(folder, &start, &samples, 0, 0), 1);
  EXPECT_EQ(set.nTraces, 3);
  EXPECT_EQ(set.pHeaders[0].i_component, 3);
  // 10 s later than 10:00:35: 1000 of the 3000 samples are dropped.
  EXPECT_EQ(start, Local(2024, 5, 1, 10, 0, 45));
  EXPECT_EQ(set.pHeaders[0].i_samples, 2000);
  EXPECT_EQ(samples, 2048);
  const std::vector<float> z = FileChannel(platform::JoinPath(folder, "000300/03021000.mtn"), 3, 1000, 5);
  EXPECT_FLOAT_EQ(set.ppData[0][0], z[0] / kDivisor);
  // A start earlier than the row's is ignored.
  QueueImport(CDlgSelectMTOska::IDC_ALL + 3, 0, CDlgSelectTimetable::IDC_ROW + 1, "5");
  ASSERT_EQ(set.ReadOskaTimeTable(folder, &start, &samples, 0, 0), 1);
  EXPECT_EQ(start, Local(2024, 5, 1, 10, 0, 35));
  EXPECT_EQ(set.pHeaders[0].i_samples, 3000);
  EXPECT_EQ(samples, 4096);
}

TEST_F(RecorderImportTest, ComponentsAndTraceNumbering) {
  const std::string folder = home.Path("four");
  for (const char* id : {"000011", "000012", "000013", "000014"}) AddRecorder(folder, id, 3, 60);
  // All recorders, all components: 12 traces, components 1, 2, 3 repeating.
  QueueImport(CDlgSelectMTOska::IDC_ALL, CDlgSelectMTOska::IDC_COMPONENT);
  CWaveformSet set(GainFolder());
  std::int64_t start = 0;
  int samples = 0;
  ASSERT_EQ(set.ReadOskaTimeTable(folder, &start, &samples, 0, 0), 12);
  EXPECT_EQ(samples, 8192);  // the longest cell holds 6000 samples
  for (int t = 0; t < 12; ++t) {
    const CHeader& h = set.pHeaders[static_cast<std::size_t>(t)];
    EXPECT_EQ(h.i_channel, t + 1);
    EXPECT_EQ(h.i_component, t % 3 + 1);
    EXPECT_EQ(h.i_receiver, 100 * t);
    EXPECT_EQ(h.i_recorded_channel, 11 + t / 3);
    EXPECT_EQ(Raw(set.ppData[static_cast<std::size_t>(t)][10] * kDivisor), (11 + t / 3) * 10 + 10 + 1000000 * (t % 3));
  }
  // Component Y of every recorder: one trace each.
  QueueImport(CDlgSelectMTOska::IDC_ALL, CDlgSelectMTOska::IDC_COMPONENT + 2);
  ASSERT_EQ(set.ReadOskaTimeTable(folder, &start, &samples, 0, 0), 4);
  EXPECT_EQ(set.pHeaders[1].i_component, 2);
  EXPECT_EQ(set.pHeaders[1].i_receiver, 100);
  EXPECT_EQ(Raw(set.ppData[1][0] * kDivisor), 120 + 1000000);
  // The choice is kept for the next import.
  int component = 0;
  CSettingsSection().GetInt("Oska_iReadComponent", component);
  EXPECT_EQ(component, 2);
}

// Cancels and refusals: nothing is delivered.
TEST_F(RecorderImportTest, CancelsAndRefusals) {
  const std::string folder = CopySamples();
  CWaveformSet set(GainFolder());
  std::int64_t start = 0;
  int samples = 0;
  ui().QueueDialog(CDlgSelectMTOska::IDD, platform::IDCANCEL);
  EXPECT_EQ(set.ReadOskaTimeTable(folder, &start, &samples, 0, 0), -1);
  // The geometry cancelled: the time table again, with the row chosen before; then cancelled.
  QueueImport(CDlgSelectMTOska::IDC_ALL, CDlgSelectMTOska::IDC_COMPONENT + 3, CDlgSelectTimetable::IDC_ROW + 1, "",
              platform::IDCANCEL);
  platform::DialogResponse again = recorder_test::Response(CDlgSelectTimetable::IDD);
  int preselected = -1;
  again.action = [&](platform::CDialog& d) { preselected = static_cast<CDlgSelectTimetable&>(d).ChosenRow(); };
  again.button = platform::IDCANCEL;
  ui().QueueDialog(again);
  EXPECT_EQ(set.ReadOskaTimeTable(folder, &start, &samples, 0, 0), -1);
  EXPECT_EQ(preselected, 1);
  EXPECT_EQ(set.nTraces, 0);
  EXPECT_EQ(ui().PendingDialogs(), 0u);
  // An empty folder.
  platform::MakeFolders(home.Path("empty"));
  EXPECT_EQ(set.ReadOskaTimeTable(home.Path("empty"), &start, &samples, 0, 0), -1);
  EXPECT_EQ(ui().LastMessage(), "Error : Table cannot be created!");
  // Recorders at different sampling intervals are not joined.
  const std::string mixed = home.Path("mixed");
  AddRecorder(mixed, "000001", 1, 60, 10);
  AddRecorder(mixed, "000002", 1, 60, 5);
  ui().QueueDialog(recorder_test::Response(CDlgSelectMTOska::IDD, {{CDlgSelectMTOska::IDC_ALL, 1}}));
  EXPECT_EQ(set.ReadOskaTimeTable(mixed, &start, &samples, 0, 0), -1);
  EXPECT_NE(ui().LastMessage().find("different sampling intervals"), std::string::npos);
}

// The samples written as text instead: one line per sample with its time.
TEST_F(RecorderImportTest, SamplesAsText) {
  const std::string folder = home.Path("text");
  AddRecorder(folder, "000021", 1, 2);
  AddRecorder(folder, "000022", 1, 2);
  QueueImport(CDlgSelectMTOska::IDC_ALL, CDlgSelectMTOska::IDC_COMPONENT + 3, CDlgSelectTimetable::IDC_ROW, "",
              platform::IDOK, 1);
  const std::string out = home.Path("waves.txt");
  ui().QueueFile(out);
  CWaveformSet set(GainFolder());
  std::int64_t start = 0;
  int samples = 0;
  EXPECT_EQ(set.ReadOskaTimeTable(folder, &start, &samples, 0, 0), -1);
  EXPECT_EQ(ui().LastMessage(), "Waveform data was saved to " + out);
  std::ifstream in(out);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 200u);
  EXPECT_EQ(lines[0].substr(0, 26), " 2024/05/01 10:00:00.000  ");
  EXPECT_EQ(lines[123].substr(0, 25), " 2024/05/01 10:00:01.230 ");
  double a = 0, b = 0;
  std::istringstream(lines[123].substr(25)) >> a >> b;
  EXPECT_NEAR(a, (210 + 123) * 5.0 / 4294967296.0 / kDivisor, 1e-9);
  EXPECT_NEAR(b, (220 + 123) * 5.0 / 4294967296.0 / kDivisor, 1e-9);
}

// The recorder import of the file group: the window cut into
// half-overlapping SEG-2 blocks in the folder, listed in the group.
TEST_F(RecorderImportTest, RecorderFolderAsBlocks) {
  const std::string folder = CopySamples();
  CFileList& g = g_FileList;
  QueueImport(CDlgSelectMTOska::IDC_ALL, CDlgSelectMTOska::IDC_COMPONENT + 3);
  // The recorder and table counts, then no low-cut filter.
  for (int answer : {platform::IDOK, platform::IDOK, platform::IDNO}) ui().QueueAnswer(answer);
  ui().QueueDialog(recorder_test::Response(CDlgNumberOfFFTSample::IDD, {{CDlgNumberOfFFTSample::IDC_DIVIDING, 1},
                                                                        {CDlgNumberOfFFTSample::kChoiceIds[4], 1}}));
  int kind = 0;
  ASSERT_EQ(g.ImportOskaRecorders(folder, &kind, 0), 15);  // (2000 / 250) x 2 - 1 blocks
  EXPECT_EQ(kind, 3);
  EXPECT_TRUE(MessageShown("Datalength=2000 nfft=250 ns=15 nSeparation=125 # of traces=3"));
  EXPECT_EQ(g.Record(0).file_name, "TarvexMT_OSK_0501100010_0000.sg2");
  EXPECT_EQ(g.Record(14).file_name, "TarvexMT_OSK_0501100010_0014.sg2");
  EXPECT_EQ(g.Record(14).id, 14);
  int stored = 0;
  CSettingsSection().GetInt("nFFTSamples", stored);
  EXPECT_EQ(stored, 250);
  // Block 3 starts at 375: its traces are the window's samples from there.
  filelist_test::Buffers b(8, 256);
  CSeg2File reader;
  ASSERT_EQ(reader.ReadSeg2(platform::JoinPath(folder, g.Record(3).file_name), b.rows.data(), b.headers.data(), {},
                            UserReport()),
            3);
  EXPECT_EQ(b.headers[1].i_samples, 250);
  EXPECT_EQ(b.headers[2].i_receiver, 200);
  const std::vector<float> z = FileChannel(platform::JoinPath(folder, "000200/02011000.mtn"), 3, 375, 250);
  for (int k = 0; k < 250; k += 50) EXPECT_FLOAT_EQ(b.data[1][static_cast<std::size_t>(k)], z[k] / kDivisor);
  // The geometry file: three recorders and three pairs, 100 m apart north-south.
  std::ifstream geometry(platform::JoinPath(folder, "MTOskaGeometry.txt"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(geometry, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 6u);
  int pair = 0, i = 0, j = 0;
  double distance = 0;
  std::istringstream(lines[3]) >> pair >> i >> j >> distance;
  EXPECT_EQ(i, 0);
  EXPECT_EQ(j, 1);
  EXPECT_NEAR(distance, 100.0, 0.5);
}

TEST_F(RecorderImportTest, RecorderFolderWholeOrCancelled) {
  const std::string folder = CopySamples();
  CFileList& g = g_FileList;
  ASSERT_EQ(g.AddNumberedFile("old1.sg2", 0, 0, 1), 1);
  QueueImport(CDlgSelectMTOska::IDC_ALL + 1, 0);
  for (int answer : {platform::IDOK, platform::IDOK, platform::IDNO}) ui().QueueAnswer(answer);
  ui().QueueDialog(CDlgNumberOfFFTSample::IDD, platform::IDCANCEL);
  int kind = 0;
  EXPECT_EQ(g.ImportOskaRecorders(folder, &kind, 0), 0);
  EXPECT_EQ(g.nFiles, 1);  // the list as it was
  // Without dividing: the whole window of recorder 1 (10:00:00 to 10:01:00) as the only record.
  QueueImport(CDlgSelectMTOska::IDC_ALL + 1, 0);
  for (int answer : {platform::IDOK, platform::IDOK, platform::IDNO}) ui().QueueAnswer(answer);
  ui().QueueDialog(recorder_test::Response(CDlgNumberOfFFTSample::IDD, {{CDlgNumberOfFFTSample::IDC_NO_DIVIDING, 1}}));
  ASSERT_EQ(g.ImportOskaRecorders(folder, &kind, 0), 1);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(g.Record(0).file_name, "TarvexMT_OSK_0501100000.sg2");
  EXPECT_TRUE(MessageShown(" Latitude=35.683333 Lngotude=139.750000 \n\nData length=6000 # of traces=3 \n"));
}

// Yes to "Apply LCF(0.1Hz) before block dividing?" filters the window with
// the processing's cosine-taper band-pass from 0.1 to 1000 Hz.
TEST_F(RecorderImportTest, TheLowCutIsTheCosineTaperBandPass) {
  const std::string folder = CopySamples();
  CFileList& g = g_FileList;
  filelist_test::Buffers plain(8, 8192), filtered(8, 8192);
  for (auto answer : {platform::IDNO, platform::IDYES}) {
    QueueImport(CDlgSelectMTOska::IDC_ALL + 1, 0);
    for (auto a : {platform::IDOK, platform::IDOK, answer}) ui().QueueAnswer(a);
    ui().QueueDialog(
        recorder_test::Response(CDlgNumberOfFFTSample::IDD, {{CDlgNumberOfFFTSample::IDC_NO_DIVIDING, 1}}));
    int kind = 0;
    ASSERT_EQ(g.ImportOskaRecorders(folder, &kind, 0), 1);
    filelist_test::Buffers& b = answer == platform::IDNO ? plain : filtered;
    ASSERT_EQ(CSeg2File().ReadSeg2(platform::JoinPath(folder, g.Record(0).file_name), b.rows.data(), b.headers.data(),
                                   {}, UserReport()),
              3);
  }
  ASSERT_EQ(CMarlock95Functions().BandPassCosineTaper(3, plain.rows.data(), plain.headers.data(), 0.1f, 1000.0f), 1);
  double largest = 0.0, difference = 0.0;
  for (int t = 0; t < 3; ++t)
    for (int j = 0; j < plain.headers[t].i_samples; ++j) {
      largest = std::max(largest, std::fabs(static_cast<double>(plain.data[t][j])));
      difference = std::max(difference, std::fabs(static_cast<double>(plain.data[t][j] - filtered.data[t][j])));
    }
  ASSERT_GT(largest, 0.0);
  EXPECT_LT(difference, 1e-5 * largest);
}

TEST_F(RecorderImportTest, BlockStartsAndLengthChoice) {
  EXPECT_EQ(HalfOverlapBlockStarts(10000, 4096, 2000), (std::vector<int>{0, 2048, 4096, 5904}));
  EXPECT_EQ(HalfOverlapBlockStarts(1000, 512, 3), (std::vector<int>{0, 256, 488}));
  EXPECT_EQ(HalfOverlapBlockStarts(100, 512, 5), (std::vector<int>{0}));
  EXPECT_TRUE(HalfOverlapBlockStarts(100, 0, 5).empty());
  // Preselection: the last length equal to the previous one, else n / 8.
  int shown = -1;
  platform::DialogResponse look = recorder_test::Response(CDlgNumberOfFFTSample::IDD);
  look.action = [&](platform::CDialog& d) {
    d.UpdateData(true);
    shown = static_cast<CDlgNumberOfFFTSample&>(d).m_iChoice;
  };
  ui().QueueDialog(look);
  EXPECT_EQ(ChooseBlockLength(1024, 1000.0f, 1, 256, nullptr), 256);
  EXPECT_EQ(shown, 5);
  ui().QueueDialog(look);
  EXPECT_EQ(ChooseBlockLength(1024, 1000.0f, 1, 0, nullptr), 128);
  EXPECT_EQ(shown, 4);
  ui().QueueDialog(CDlgNumberOfFFTSample::IDD, platform::IDCANCEL);
  EXPECT_EQ(ChooseBlockLength(1024, 1000.0f, 1, 0, nullptr), -1);
}

// The files of an import say what they cannot write into the import's
// report and show nothing themselves: a folder that cannot be made, a file
// that cannot be written, and then the import that is not made (nothing
// put in place, the list as it was). The command shows the report.
TEST_F(RecorderImportTest, TheImportsFilesSayWhatTheyCannotWriteIntoTheReport) {
  CFileList& g = g_FileList;
  const int listed = g.nFiles;
  testsupport::WriteFileBytes(home.Path("plain"), "x");  // a file where a folder should be
  int writes = 0;
  const auto write = [&](const std::string& path) {
    ++writes;
    testsupport::WriteFileBytes(path, "block");
    return 1;
  };
  CReadReport report;
  CImportedFiles files(g, report);
  const std::string kept = files.Write(home.Home(), "a.sg2", write);
  ASSERT_EQ(kept, "a.sg2");
  EXPECT_EQ(files.WriteInFolder(home.Path("plain/hour"), "b.sg2", write), "");
  EXPECT_EQ(files.Write(home.Path("missing"), "c.sg2", write), "");
  files.Add(MakeImportedRecord(kept, 0));
  EXPECT_EQ(files.Commit(g, home.Home(), true), 0);
  EXPECT_EQ(writes, 1);
  EXPECT_TRUE(report.Refused());
  const std::string text = report.Text();
  for (const char* said : {"plain/hour\n\nThe folder cannot be made.", "The file cannot be written.\n\n",
                           "The file cannot be written: the import was not made."})
    EXPECT_NE(text.find(said), std::string::npos) << said << " in " << text;
  EXPECT_TRUE(ui().messages.empty()) << ui().LastMessage();
  EXPECT_FALSE(fs::exists(home.Path("a.sg2")));
  EXPECT_EQ(g.nFiles, listed);
  report.Show();
  EXPECT_EQ(ui().messages.size(), 3u);
}

// Ombrel CSV recordings: 28 header lines (the start time on line 2), then
// time and three components per line.
class OmbrelTest : public RecorderImportTest {
 protected:
  std::string Csv(int samples) {
    std::string text;
    for (int i = 0; i < 28; ++i)
      text += i == 1 ? "StartTime,   24/05/01 12:00:00.050\n" : platform::Format("header line %d\n", i);
    for (int k = 0; k < samples; ++k)
      text += platform::Format("\"%.3f\",%d,%d,%d\n", k * 0.01, k, 10000 + k, 20000 + k);
    const std::string path = home.Path("ombrel.csv");
    testsupport::WriteFileBytes(path, text);
    return path;
  }
};

TEST_F(OmbrelTest, BlocksOfARecording) {
  const std::string path = Csv(10000);
  platform::SetCurrentFolder(home.Home());
  ui().QueueDialog(recorder_test::Response(CDlgNumberOfFFTSample::IDD, {{CDlgNumberOfFFTSample::kChoiceIds[3], 1}}));
  CFileList& g = g_FileList;
  ASSERT_EQ(g.ImportOmbrelCsvBlocks(path), 10000);
  ASSERT_EQ(g.nFiles, 4);
  std::ifstream list(platform::LogPath("OpenOmbrelFile.txt"));  // the run log, among the program's logs
  std::vector<std::string> lines;
  for (std::string line; std::getline(list, line);) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "i=0 iSampleStart=0 divided_000.sg2", "i=1 iSampleStart=2048 divided_001.sg2",
                       "i=2 iSampleStart=4096 divided_002.sg2", "i=3 iSampleStart=5904 divided_003.sg2"}));
  filelist_test::Buffers b(4, 4096);
  ASSERT_EQ(CSeg2File().ReadSeg2(home.Path("divided_003.sg2"), b.rows.data(), b.headers.data(), {}, UserReport()), 3);
  // Components 1, 2, 3 of the file are traces 2, 0, 1.
  EXPECT_FLOAT_EQ(b.data[2][0], 5904.0f);
  EXPECT_FLOAT_EQ(b.data[0][0], 15904.0f);
  EXPECT_FLOAT_EQ(b.data[1][4095], 20000.0f + 9999.0f);
  EXPECT_FLOAT_EQ(b.headers[0].f_sampling, 10000.0f);
  EXPECT_EQ(b.headers[2].i_receiver, 200);
}

// A damaged or cut recording is refused by the reader with the reason in
// its report, and nothing is shown until the command shows the report.
TEST_F(OmbrelTest, TheReaderSaysWhyItRefusesADamagedRecording) {
  std::string header;
  for (int i = 0; i < 28; ++i) header += i == 1 ? "StartTime,   24/05/01 12:00:00.050\n" : "header\n";
  struct Case {
    const char* what;
    std::string bytes;  // empty: no file
    const char* reason;
  };
  const Case cases[] = {
      {"missing", "", "The file cannot be opened."},
      {"first byte 0", std::string("\0StartTime\n", 11) + header, "line 1: The file holds binary data"},
      {"binary without a line end", std::string(70000, '\x81'), "binary data"},
      {"cut after the header", header, "No data line"},
      {"a value that is no number", header + "0.00,1,2,3\n0.01,nan,2,3\n", "Line 30 of bad.csv: \"nan\" is not a number"},
      {"cut inside a line", header + "0.00,1,2,3\n0.01,1,2", "line 30: The line holds fewer than the time"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = home.Path(platform::Format("%d/bad.csv", static_cast<int>(&c - cases)));
    platform::MakeFolders(platform::FolderOf(path));
    if (!c.bytes.empty()) testsupport::WriteFileBytes(path, c.bytes);
    ui().messages.clear();
    OmbrelRecording rec;
    CReadReport report;
    EXPECT_FALSE(ReadOmbrelRecording(path, rec, report));
    EXPECT_TRUE(report.Refused());
    EXPECT_NE(report.Text().find(path), std::string::npos) << report.Text();
    EXPECT_NE(report.Text().find(c.reason), std::string::npos) << report.Text();
    EXPECT_TRUE(ui().messages.empty()) << ui().LastMessage();
    report.Show();
    EXPECT_TRUE(MessageShown(c.reason)) << ui().LastMessage();
  }
}

TEST_F(OmbrelTest, MinuteFiles) {
  const std::string path = Csv(6000);
  platform::SetCurrentFolder(home.Home());
  ui().QueueDialog(CDlgMyMessageBox::IDD, platform::IDCANCEL);  // no extra second
  EXPECT_EQ(ConvertOmbrelCsvToMinuteFiles(path), 2);
  EXPECT_TRUE(MessageShown("Modified start time : Y=2024 M=05 D=01 H=11 M=59 S=58 MS=970"));
  filelist_test::Buffers b(4, 8192);
  // 11:59:58.970 to the end of the minute: 103 samples; then the rest.
  ASSERT_EQ(
      CSeg2File().ReadSeg2(home.Path("24050111/24050111.59.sg2"), b.rows.data(), b.headers.data(), {}, UserReport()),
      3);
  EXPECT_EQ(b.headers[0].i_samples, 103);
  ASSERT_EQ(
      CSeg2File().ReadSeg2(home.Path("24050112/24050112.00.sg2"), b.rows.data(), b.headers.data(), {}, UserReport()),
      3);
  EXPECT_EQ(b.headers[0].i_samples, 5897);
  EXPECT_FLOAT_EQ(b.data[2][0], 103.0f);
}

// Units' SEG-2 recordings: each record's traces cut into blocks of 512 at
// 0, 256 and 488 (moved back to end with the recording).
TEST_F(RecorderImportTest, UnitFolderBlocks) {
  const std::string folder = home.Path("units");
  for (const char* letter : {"M", "m"})
    for (int unit = 1; unit <= 3; ++unit)
      ASSERT_TRUE(
          filelist_test::WriteShot(platform::JoinPath(folder, platform::Format("%s%02d_0000.dat", letter, unit)), 0,
                                   {100 * unit}, {static_cast<float>(unit)}, 1000));
  CFileList& g = g_FileList;
  // Cancelling the block length of the first record number makes no list and no block file.
  ui().QueueFolder(folder);
  ui().QueueDialog(CDlgNumberOfFFTSample::IDD, platform::IDCANCEL);
  EXPECT_EQ(g.ImportTarvexMtFolder(), 0);
  EXPECT_EQ(g.nFiles, 0);
  EXPECT_FALSE(std::filesystem::exists(platform::JoinPath(folder, "TarvexMT_0077000.sg2")));
  ui().QueueFolder(folder);
  ui().QueueDialog(recorder_test::Response(CDlgNumberOfFFTSample::IDD, {{CDlgNumberOfFFTSample::IDC_DIVIDING, 1},
                                                                        {CDlgNumberOfFFTSample::kChoiceIds[6], 1}}));
  ASSERT_GT(g.ImportTarvexMtFolder(), 0);
  ASSERT_EQ(g.nFiles, 6);
  const int ids[] = {77000, 77001, 77002, 109000, 109001, 109002};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(g.Record(i).id, ids[i]);
  filelist_test::Buffers b(4, 512);
  ASSERT_EQ(CSeg2File().ReadSeg2(platform::JoinPath(folder, "TarvexMT_0077002.sg2"), b.rows.data(), b.headers.data(),
                                 {}, UserReport()),
            3);
  EXPECT_NEAR(b.data[1][0], 2.0f + 488 / 1000.0f, 1e-5f);  // unit 2, sample 488
  EXPECT_EQ(b.headers[2].i_receiver, 200);
  // A unit without a file of one record number: the list stays as it was.
  std::filesystem::remove(platform::JoinPath(folder, "m02_0000.dat"));
  ui().QueueFolder(folder);
  EXPECT_EQ(g.ImportTarvexMtFolder(), 0);
  EXPECT_EQ(ui().LastMessage(), "Data error ! Check Tarvex-MT files.");
  EXPECT_EQ(g.nFiles, 6);
}

// Array measurements: the files of all sites with one recording time become
// one SEG-2 file with the centre last; a time missing at one site makes none.
TEST_F(RecorderImportTest, ArrayFolders) {
  const std::string folder = home.Path("array");
  const char* sites[] = {"s1A", "s2B", "center", "s3C"};
  for (int s = 0; s < 4; ++s)
    for (int key : {1230, 1240}) {
      if (s == 3 && key == 1240) continue;
      COskaFileSpec f =
          recorder_test::Recording(platform::Format("00000%d", s), 12, key % 100, 0, 6000, 10, 3, s * 1000);
      ASSERT_TRUE(
          WriteOskaFile(platform::JoinPath(folder, platform::Format("%s/day1/ab%02d%04d.mtn", sites[s], s, key)), f));
    }
  ui().QueueFolder(folder);
  // The centre found, the four channel rows, then no trend removal.
  for (int answer : {platform::IDOK, platform::IDOK, platform::IDOK, platform::IDOK, platform::IDOK, platform::IDNO})
    ui().QueueAnswer(answer);
  CFileList& g = g_FileList;
  ASSERT_EQ(g.ImportArrayFolders(0, -1), 1);
  EXPECT_TRUE(MessageShown("Found center !"));
  EXPECT_TRUE(MessageShown("cha=3 center"));
  EXPECT_TRUE(MessageShown("cha=2 s3C"));
  EXPECT_TRUE(MessageShown("nFile=1"));
  ASSERT_EQ(g.nFiles, 1);
  EXPECT_EQ(g.Record(0).file_name, "Win_1230.sg2");
  EXPECT_EQ(g.Record(0).id, 1230);
  filelist_test::Buffers b(8, 8192);
  ASSERT_EQ(CSeg2File().ReadSeg2(platform::JoinPath(folder, "Win_1230.sg2"), b.rows.data(), b.headers.data(), {},
                                 UserReport()),
            4);
  EXPECT_EQ(b.headers[3].i_recorded_channel, 0);  // the centre's name holds no number
  EXPECT_EQ(b.headers[2].i_recorded_channel, 3);
  EXPECT_EQ(b.headers[1].i_receiver, 100);
  EXPECT_EQ(b.headers[1].i_samples, 6000);
  EXPECT_FALSE(platform::FileExists(platform::JoinPath(folder, "Win_files.txt")));
  std::ifstream log(platform::LogPath("Win_files.txt"));  // the scan log, among the program's logs
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_NE(text.str().find(" iTime=1230 3   Hit!"), std::string::npos);
  EXPECT_NE(text.str().find(" iTime=1240 2  \n"), std::string::npos);
}

}  // namespace
