// The recorder and long-recording imports driven through their commands as
// the user runs them: what happens to the list that is open when they run
// (its capacity, its folder) and the records they add.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "batch/commands/batch_command_ids.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/settings_section.h"
#include "core/trace_params.h"
#include "downhole/downhole_command_ids.h"
#include "filelist/commands/filelist_command_ids.h"
#include "filelist/dialogs/file_list_dialog.h"
#include "filelist/dialogs/file_list_small_dialogs.h"
#include "filelist/group/file_list.h"
#include "filelist/imports/fft_samples_dialog.h"
#include "filelist/imports/import_command_ids.h"
#include "filelist/recorders/manual_gain_table.h"
#include "filelist_fixture.h"
#include "formats/recorders/recorder_command_ids.h"
#include "picking/geometry/dlg_downhole_geometry.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "recorder_fixture.h"
#include "support/store_state.h"
#include "support/view_harness.h"

namespace import_commands_test {

namespace fs = std::filesystem;

class ImportCommandTest : public testsupport::ViewHarness {
 protected:
  void SetUp() override {
    filelist_test::ResetGroup(g_FileList);
    OpenView(64, 16384);
    // The gain table is that of a private program folder.
    g_FileList.csGainTableFolder = home.Path("program");
    platform::MakeFolders(g_FileList.csGainTableFolder);
  }
  void TearDown() override {
    DestroyView();
    filelist_test::ResetGroup(g_FileList);
    g_FileList.csGainTableFolder = platform::ProgramFolder();
  }
  // An open list of n records "old0100.sg2", "old0101.sg2", ... (ids 100
  // and up) read from folder.
  void OpenList(int n, const std::string& folder) {
    CFileList& g = g_FileList;
    filelist_test::ResetGroup(g);
    for (int k = 0; k < n; ++k) g.AddNumberedFile(platform::Format("old%04d.sg2", 100 + k), 0.0f, 0.0f, 1.0f);
    g.SetCurrentFolder(folder);
  }
  int MessagesWith(const std::string& part) const {
    int n = 0;
    for (const auto& m : ui().messages) n += m.text.find(part) != std::string::npos ? 1 : 0;
    return n;
  }
  // Units 1 to 3 of the recorder folder, record letters "M" and "m" (record
  // numbers 77 and 109), 1000 samples each: blocks of 512 at 0, 256, 488.
  std::string UnitFolder() {
    const std::string folder = home.Path("units");
    for (const char* letter : {"M", "m"})
      for (int unit = 1; unit <= 3; ++unit)
        EXPECT_TRUE(filelist_test::WriteShot(
            platform::JoinPath(folder, platform::Format("%s%02d_0000.dat", letter, unit)), 0, {100 * unit},
            {static_cast<float>(unit)}, 1000));
    return folder;
  }
  // An Ombrel recording of 10,000 samples at 10 ms: blocks of 4096 at 0,
  // 2048, 4096 and 5904.
  std::string OmbrelRecording() {
    std::string text;
    for (int i = 0; i < 28; ++i)
      text += i == 1 ? "StartTime,   24/05/01 12:00:00.050\n" : platform::Format("header line %d\n", i);
    for (int k = 0; k < 10000; ++k) text += platform::Format("\"%.3f\",%d,%d,%d\n", k * 0.01, k, 10000 + k, 20000 + k);
    const std::string path = home.Path("ombrel.csv");
    testsupport::WriteFileBytes(path, text);
    return path;
  }
  void QueueBlockLength(int choice) {
    ui().QueueDialog(recorder_test::Response(
        CDlgNumberOfFFTSample::IDD,
        {{CDlgNumberOfFFTSample::IDC_DIVIDING, 1}, {CDlgNumberOfFFTSample::kChoiceIds[choice], 1}}));
  }
  void RunOmbrelImport(const std::string& recording) {
    ui().QueueFile(recording);
    QueueBlockLength(3);
    Run(ID_MAKE_OMBREL_FILE_LIST);
  }
};

// The units' blocks replace the open list whatever it held: the list's own
// records take no room of the 2000.
TEST_F(ImportCommandTest, AUnitFolderReplacesTheOpenListWhateverItHeld) {
  const std::string units = UnitFolder();
  for (int open : {0, 1998, 2000}) {
    SCOPED_TRACE(open);
    OpenList(open, home.Path("old"));
    ui().messages.clear();
    ui().QueueFolder(units);
    QueueBlockLength(6);
    Run(ID_MAKE_TARVEX_MT_FILE_LIST);
    CFileList& g = g_FileList;
    ASSERT_EQ(g.nFiles, 6);
    const int ids[] = {77000, 77001, 77002, 109000, 109001, 109002};
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(g.Record(i).id, ids[i]);
      EXPECT_TRUE(platform::FileExists(g.ResolveFilePath(i))) << i;
    }
    EXPECT_EQ(MessagesWith("left out"), 0);
    EXPECT_EQ(Count(), 3);  // the first block is shown
  }
}

// Blocks appended to a list near its capacity: as many as it holds, and a
// message that counts the others; with no room the list stays as it was.
TEST_F(ImportCommandTest, BlocksBeyondTheCapacityAreCountedAndTheListKept) {
  const std::string recording = OmbrelRecording();
  platform::SetCurrentFolder(home.Home());
  struct Case {
    int open;
    int files;
    const char* message;
  } cases[] = {{1998, 2000, "2 blocks were left out"}, {2000, 2000, "4 blocks were left out"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.open);
    OpenList(c.open, home.Home());
    ui().messages.clear();
    RunOmbrelImport(recording);
    CFileList& g = g_FileList;
    EXPECT_EQ(g.nFiles, c.files);
    EXPECT_EQ(MessagesWith(c.message), 1);
    EXPECT_EQ(g.Record(1999).file_name, c.open == 2000 ? "old2099.sg2" : "old2097.sg2");
  }
  EXPECT_EQ(g_FileList.Record(0).file_name, "old0100.sg2") << "no block listed when there was no room";
}

// Blocks added to a list whose files lie in another folder: the old records
// and the new ones are all read from where they lie.
TEST_F(ImportCommandTest, BlocksFromAnotherFolderKeepEveryRecordReadable) {
  const std::string line = home.Path("line");
  const std::vector<std::string> names = filelist_test::WriteLine(line);
  const std::string recorders = home.Path("recorders");
  fs::copy(recorder_test::SampleFolder(), recorders, fs::copy_options::recursive);
  recorder_test::UtcZone zone;
  const std::string recording = OmbrelRecording();
  struct Case {
    const char* what;
    std::function<void()> run;
    int blocks;
  } cases[] = {
      {"Ombrel recording written into the working folder",
       [&] {
         platform::SetCurrentFolder(home.Path("work"));
         platform::MakeFolders(home.Path("work"));
         RunOmbrelImport(recording);
       },
       4},
      {"recorder folder",
       [&] {
         ui().QueueFolder(recorders);
         recorder_test::QueueTimeTableImport(ui(), CDlgSelectMTOska::IDC_ALL, CDlgSelectMTOska::IDC_COMPONENT + 3);
         for (int answer : {platform::IDOK, platform::IDOK, platform::IDNO}) ui().QueueAnswer(answer);
         QueueBlockLength(4);
         Run(ID_OPEN_OSKA_FILES_MAKE_LIST);
       },
       15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    filelist_test::ListLine(g_FileList, names, line);
    c.run();
    CFileList& g = g_FileList;
    ASSERT_EQ(g.nFiles, filelist_test::kShots + c.blocks);
    EXPECT_EQ(g.CurrentFolder(), line);
    for (int i = 0; i < g.nFiles; ++i) EXPECT_TRUE(platform::FileExists(g.ResolveFilePath(i))) << g.Record(i).file_name;
  }
}

// The bytes of every file in a folder (hidden ones too), by name.
std::map<std::string, std::string> FolderBytes(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(fs::u8path(folder)))
    if (e.is_regular_file()) files[e.path().filename().string()] = testsupport::ReadFileBytes(e.path().string());
  return files;
}

// Importing into a folder whose files the open list names: the new blocks
// take names no listed file has, every listed file keeps its bytes, each
// file is listed once and the list saved as XML opens again.
TEST_F(ImportCommandTest, ASecondImportIntoTheSameFolderWritesOverNoListedFile) {
  const std::string recorders = home.Path("recorders");
  fs::copy(recorder_test::SampleFolder(), recorders, fs::copy_options::recursive);
  recorder_test::UtcZone zone;
  const std::string recording = OmbrelRecording();
  const std::string work = home.Path("work");
  platform::MakeFolders(work);
  struct Case {
    const char* what;
    std::string folder;
    std::function<void()> run;
  } cases[] = {
      {"Ombrel recording",
       work,
       [&] {
         platform::SetCurrentFolder(work);
         RunOmbrelImport(recording);
       }},
      {"recorder folder",
       recorders,
       [&] {
         ui().QueueFolder(recorders);
         recorder_test::QueueTimeTableImport(ui(), CDlgSelectMTOska::IDC_ALL, CDlgSelectMTOska::IDC_COMPONENT + 3);
         for (int answer : {platform::IDOK, platform::IDOK, platform::IDNO}) ui().QueueAnswer(answer);
         QueueBlockLength(4);
         Run(ID_OPEN_OSKA_FILES_MAKE_LIST);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenList(0, c.folder);
    c.run();
    CFileList& g = g_FileList;
    const int first = g.nFiles;
    ASSERT_GT(first, 0);
    std::map<std::string, std::string> before;
    for (const std::string& path : g.ListedPaths()) before[path] = testsupport::ReadFileBytes(path);
    c.run();
    ASSERT_EQ(g.nFiles, 2 * first);
    const std::set<std::string> listed = g.ListedPaths();
    EXPECT_EQ(listed.size(), static_cast<std::size_t>(2 * first)) << "every file listed once";
    for (const auto& [path, bytes] : before) EXPECT_EQ(testsupport::ReadFileBytes(path), bytes) << path;
    for (const std::string& path : listed) EXPECT_TRUE(platform::FileExists(path)) << path;
    for (const auto& [name, bytes] : FolderBytes(c.folder)) EXPECT_NE(name[0], '.') << name << " left behind";

    const std::string list = platform::JoinPath(c.folder, "imported.xml");
    ui().QueueFile(list);
    Run(ID_SAVE_FILE_LIST_XML);
    ui().messages.clear();
    ui().QueueDialog(174);  // a new list
    ui().QueueFile(list);
    ui().QueueDialog(CDlgFileList::IDD);
    Run(ID_OPEN_FILE_LIST);
    EXPECT_EQ(MessagesWith("not read"), 0) << ui().LastMessage();
    EXPECT_EQ(g.nFiles, 2 * first);
  }
}

// The one-minute files of an Ombrel recording are not written over a minute
// file the open list names: that minute takes a free name beside it.
TEST_F(ImportCommandTest, MinuteFilesAreNotWrittenOverAListedFile) {
  const std::string recording = OmbrelRecording();
  const std::string work = home.Path("work");
  const std::string listed = platform::JoinPath(work, "24050112/24050112.00.sg2");
  ASSERT_TRUE(filelist_test::WriteShot(listed, 0, {0, 100}, {7, 8}));
  const std::string bytes = testsupport::ReadFileBytes(listed);
  OpenList(0, work);
  g_FileList.AddNumberedFile("24050112/24050112.00.sg2", 0.0f, 0.0f, 1.0f);
  platform::SetCurrentFolder(work);
  ui().QueueFile(recording);
  ui().QueueDialog(CDlgMyMessageBox::IDD, platform::IDCANCEL);  // no extra second
  Run(ID_MAKE_OMBREL_MINUTE_FILES);
  EXPECT_EQ(MessagesWith("3 files have been created !"), 1) << ui().LastMessage();
  EXPECT_EQ(testsupport::ReadFileBytes(listed), bytes);
  EXPECT_TRUE(platform::FileExists(platform::JoinPath(work, "24050112/24050112.00_1.sg2")));
  EXPECT_TRUE(platform::FileExists(platform::JoinPath(work, "24050112/24050112.01.sg2")));
}

// An import that fails or is cancelled part way removes only the files it
// made: blocks of an earlier import that the open list names stay as they
// were, and the list too.
TEST_F(ImportCommandTest, AFailedOrCancelledImportRemovesOnlyWhatItMade) {
  const std::string units = UnitFolder();
  const std::string recording = OmbrelRecording();
  const std::string work = home.Path("work");
  platform::MakeFolders(work);
  struct Case {
    const char* what;
    std::string folder;
    std::function<void()> first, again;
  } cases[] = {
      {"unit folder whose second record number cannot be read any more",
       units,
       [&] {
         ui().QueueFolder(units);
         QueueBlockLength(6);
         Run(ID_MAKE_TARVEX_MT_FILE_LIST);
       },
       [&] {
         for (int unit = 1; unit <= 3; ++unit)
           testsupport::WriteFileBytes(platform::JoinPath(units, platform::Format("m%02d_0000.dat", unit)), "damaged");
         ui().QueueFolder(units);
         QueueBlockLength(6);
         Run(ID_MAKE_TARVEX_MT_FILE_LIST);
       }},
      {"Ombrel recording cancelled in the progress window",
       work,
       [&] {
         platform::SetCurrentFolder(work);
         RunOmbrelImport(recording);
       },
       [&] {
         testsupport::CancellingUi cancelling;
         platform::Ui* previous = platform::SetUi(&cancelling);
         cancelling.QueueFile(recording);
         cancelling.QueueDialog(recorder_test::Response(
             CDlgNumberOfFFTSample::IDD,
             {{CDlgNumberOfFFTSample::IDC_DIVIDING, 1}, {CDlgNumberOfFFTSample::kChoiceIds[3], 1}}));
         Run(ID_MAKE_OMBREL_FILE_LIST);
         platform::SetUi(previous);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenList(0, c.folder);
    c.first();
    CFileList& g = g_FileList;
    const int listed = g.nFiles;
    ASSERT_GT(listed, 0);
    std::vector<std::string> names;
    for (int i = 0; i < listed; ++i) names.push_back(g.Record(i).file_name);
    std::map<std::string, std::string> before = FolderBytes(c.folder);
    c.again();
    EXPECT_EQ(g.nFiles, listed);
    for (int i = 0; i < listed; ++i) EXPECT_EQ(g.Record(i).file_name, names[static_cast<std::size_t>(i)]);
    std::map<std::string, std::string> after = FolderBytes(c.folder);
    // The damaged unit files are the test's own change; the logs are rewritten.
    for (auto* files : {&before, &after})
      for (auto it = files->begin(); it != files->end();)
        it = it->first.rfind("m0", 0) == 0 || it->first.find(".txt") != std::string::npos ? files->erase(it) : ++it;
    EXPECT_EQ(after, before);
  }
}

// A FIFO in place of a recording is refused at once, the list kept.
TEST_F(ImportCommandTest, AFifoInPlaceOfARecordingIsRefused) {
  const std::string fifo = home.Path("ombrel.csv");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  OpenList(3, home.Home());
  ui().QueueFile(fifo);
  Run(ID_MAKE_OMBREL_FILE_LIST);
  EXPECT_EQ(MessagesWith("The file cannot be opened."), 1);
  EXPECT_EQ(g_FileList.nFiles, 3);
}

// Showing the recorder files of a list reads them without a message box per
// file, also when their gains are set by hand.
TEST_F(ImportCommandTest, RecorderFilesOfAListAreReadWithoutAMessagePerFile) {
  recorder_test::UtcZone zone;
  testsupport::WriteFileBytes(platform::JoinPath(g_FileList.csGainTableFolder, CManualGainTable::kFileName),
                              "1 2.0\n2 2.0\n3 2.0\n");
  const std::string folder = home.Path("mtn");
  CFileList& g = g_FileList;
  for (int k = 1; k <= 3; ++k) {
    const std::string path = platform::JoinPath(folder, platform::Format("0%d011000.mtn", k));
    ASSERT_TRUE(WriteOskaFile(path, recorder_test::Recording(platform::Format("00000%d", k), 10, 0, 0, 50, 10, 3, 0)));
    g.AddNumberedFile(path, 10.0f * k, 0.0f, 1.0f);
  }
  ASSERT_EQ(g.Record(0).file_type, kFileMicrotremorRecorder);
  ui().QueueAnswer(platform::IDOK);  // "Input waveform data ?"
  Run(ID_SET_UP_GEOMETRY);
  EXPECT_EQ(g.bTracesLoaded, 1);
  EXPECT_EQ(MessagesWith("manualy changed"), 0);
  EXPECT_EQ(MessagesWith("Error in reading file"), 0);
}



// What a list maker may change before the user keeps the list.
struct ListState {
  int files = 0, current = 0, browsing = 0, processing = 0, kind = 0, domain = 0, traces = 0;
  std::vector<std::string> names;
  std::string folder, title, naming, working;
  std::optional<std::string> family, extension, maxSamples;
  bool operator==(const ListState&) const = default;
};
void PrintTo(const ListState& s, std::ostream* os) {
  *os << s.files << " files, current " << s.current << ", browsing " << s.browsing << ", mode " << s.processing
      << ", kind " << s.kind << "/" << s.domain << ", traces " << s.traces << ", folder " << s.folder << ", title "
      << s.title << ", naming " << s.naming << ", working folder " << s.working << ", family folder "
      << s.family.value_or("(none)") << ", extension " << s.extension.value_or("(none)")
      << ", Merrow maximum " << s.maxSamples.value_or("(none)") << ", names";
  for (const std::string& n : s.names) *os << " " << n;
}

ListState TakeListState() {
  const CFileGroup& g = g_FileList;
  ListState s;
  s.files = g.nFiles;
  s.current = g.iCurrentFile;
  s.browsing = g.bGroupBrowsing;
  s.processing = g.processing_mode;
  s.kind = parameter.i_data_kind;
  s.domain = parameter.i_data_domain;
  s.traces = parameter.i_number_of_traces;
  for (int i = 0; i < g.nFiles + 2; ++i) {
    const CGroupFileRecord* r = g.FindRecord(i);
    s.names.push_back(r ? r->file_name : std::string());
  }
  s.folder = g.CurrentFolder();
  s.title = parameter.cs_data_title;
  s.naming = g.csPrefix[0] + g.csExtension[0] + std::to_string(g.nDigits[0]) +
             std::to_string(g.apply_source_position[0]);
  s.working = platform::CurrentFolder();
  s.family = ReadFamilyValue("CurrentFolderPath");
  s.extension = ReadProfileValue("General", "bExtensionSeg2");
  s.maxSamples = ReadProfileValue("General", "nMaxSample");
  return s;
}


// Every command that makes or imports a list is one step: Cancel at any of
// its dialogs, or a maker that finds nothing, puts back the list, its
// folder, naming and settings, the processing mode, the data kind and
// domain, the title, the working folder and the family's current folder
// (removed again when there was none) and the profile's SEG-2 extension.
TEST_F(ImportCommandTest, CancelAtAnyDialogOfEveryListMakerPutsEverythingBack) {
  const std::string line = home.Path("line");
  const std::vector<std::string> names = filelist_test::WriteLine(line);
  const std::string noDigits = home.Path("no digits");
  ASSERT_TRUE(filelist_test::WriteShot(platform::JoinPath(noDigits, "alpha.sg2"), 0, {0}, {1}));
  ASSERT_TRUE(filelist_test::WriteShot(platform::JoinPath(noDigits, "beta.sg2"), 0, {0}, {1}));
  const std::string units = UnitFolder();
  const std::string recorders = home.Path("recorders");
  fs::copy(recorder_test::SampleFolder(), recorders, fs::copy_options::recursive);
  recorder_test::UtcZone zone;
  const std::string recording = OmbrelRecording();
  platform::MakeFolders(home.Path("work"));

  using platform::IDCANCEL;
  const auto cancelInformation = [this] { ui().QueueDialog(CDlgFileInformation::IDD, IDCANCEL); };
  const auto cancelList = [this] {
    ui().QueueDialog(CDlgFileInformation::IDD);
    ui().QueueDialog(CDlgFileList::IDD, IDCANCEL);
  };
  const auto pickTwo = [&] { ui().QueueFiles({platform::JoinPath(line, names[0]), platform::JoinPath(line, names[1])}); };
  const auto recorderImport = [&] {
    ui().QueueFolder(recorders);
    recorder_test::QueueTimeTableImport(ui(), CDlgSelectMTOska::IDC_ALL, CDlgSelectMTOska::IDC_COMPONENT + 3);
    for (int answer : {platform::IDOK, platform::IDOK, platform::IDNO}) ui().QueueAnswer(answer);
    QueueBlockLength(4);
  };
  const auto blocks = [this] {
    ui().QueueAnswer(platform::IDNO);  // each file on its own
    ui().QueueAnswer(platform::IDOK);  // the record's size
    QueueBlockLength(5);
  };
  const auto cancelGeometryThenList = [this] {
    ui().QueueDialog(CDlgDownholeGeometry::IDD, IDCANCEL);
    ui().QueueDialog(CDlgFileList::IDD, IDCANCEL);
  };
  struct Case {
    const char* what;
    int command;
    std::function<void()> inputs, dialogs;
  };
  const auto none = [] {};
  const auto newMaximum = [this] {
    ui().QueueDialog({CDlgIntegerInput::IDD, {{CDlgIntegerInput::IDC_VALUE, "1000"}}, {}, nullptr, platform::IDOK});
  };
  const std::vector<Case> cases = {
      {"Make file list, Use information in file", ID_MAKE_FILE_LIST, pickTwo, cancelInformation},
      {"Make file list, File list", ID_MAKE_FILE_LIST, pickTwo, cancelList},
      {"Make file list of names without digits", ID_MAKE_FILE_LIST,
       [&] { ui().QueueFiles({platform::JoinPath(noDigits, "alpha.sg2"), platform::JoinPath(noDigits, "beta.sg2")}); },
       none},
      {"folder list, folder chooser", ID_MAKE_FOLDER_FILE_LIST, none, none},
      {"folder list of a folder without numbered files", ID_MAKE_FOLDER_FILE_LIST,
       [&] { ui().QueueFolder(noDigits); }, none},
      {"folder list, Use information in file", ID_MAKE_FOLDER_FILE_LIST, [&] { ui().QueueFolder(line); },
       cancelInformation},
      {"folder list, File list", ID_MAKE_FOLDER_FILE_LIST, [&] { ui().QueueFolder(line); }, cancelList},
      {"Ombrel recording, Use information in file", ID_MAKE_OMBREL_FILE_LIST,
       [&] {
         ui().QueueFile(recording);
         QueueBlockLength(3);
       },
       cancelInformation},
      {"Ombrel recording, File list", ID_MAKE_OMBREL_FILE_LIST,
       [&] {
         ui().QueueFile(recording);
         QueueBlockLength(3);
       },
       cancelList},
      {"unit folders, Use information in file", ID_MAKE_TARVEX_MT_FILE_LIST,
       [&] {
         ui().QueueFolder(units);
         QueueBlockLength(6);
       },
       cancelInformation},
      {"unit folders, File list", ID_MAKE_TARVEX_MT_FILE_LIST,
       [&] {
         ui().QueueFolder(units);
         QueueBlockLength(6);
       },
       cancelList},
      {"Merrow loggers, folder chooser", ID_MAKE_MERROW_FILE_LIST, newMaximum, none},
      {"Merrow loggers, a folder without their files", ID_MAKE_MERROW_FILE_LIST,
       [&] {
         newMaximum();
         ui().QueueFolder(noDigits);
       },
       none},
      {"array folders, folder chooser", ID_MAKE_ARRAY_FILE_LIST, none, none},
      {"recorder folder, Use information in file", ID_OPEN_OSKA_FILES_MAKE_LIST, recorderImport, cancelInformation},
      {"recorder folder, File list", ID_OPEN_OSKA_FILES_MAKE_LIST, recorderImport, cancelList},
      {"block dividing, Use information in file", ID_GROUP_BLOCK_DIVIDING, blocks, cancelInformation},
      {"block dividing, File list", ID_GROUP_BLOCK_DIVIDING, blocks, cancelList},
      {"downhole group, geometry then File list", ID_MAKE_DOWNHOLE_GROUP, pickTwo, cancelGeometryThenList},
      {"downhole group from a folder, geometry then File list", ID_MAKE_DOWNHOLE_GROUP_FOLDER,
       [&] { ui().QueueFolder(line); }, cancelGeometryThenList},
  };
  // With the family's current folder and the extension choice stored, and
  // with neither.
  for (const bool stored : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << (stored ? "" : ", no current folder stored"));
      filelist_test::ListLine(g_FileList, names, line);
      g_FileList.bGroupBrowsing = 1;
      g_FileList.iCurrentFile = 2;
      parameter.cs_data_title = "line title";
      platform::SetCurrentFolder(home.Path("work"));
      RestoreFamilyValue("CurrentFolderPath", stored ? std::optional<std::string>(line) : std::nullopt);
      RestoreProfileValue("General", "bExtensionSeg2", stored ? std::optional<std::string>("0") : std::nullopt);
      const ListState before = TakeListState();
      c.inputs();
      c.dialogs();
      Run(c.command);
      EXPECT_EQ(ui().PendingDialogs(), 0u);
      EXPECT_TRUE(ui().dialogErrors.empty()) << ui().dialogErrors.front();
      EXPECT_EQ(TakeListState(), before);
    }
  }
}

}  // namespace import_commands_test
