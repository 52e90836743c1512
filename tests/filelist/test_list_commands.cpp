// The view's file-list commands driven as the program drives them: opening
// and saving lists, stepping through the files and gathers, deleting a
// file, the geometry of the whole group and the trace-table document.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/command_ids.h"
#include "batch/commands/batch_command_ids.h"
#include "assembly/menus.h"
#include "display/display_commands_hooks.h"
#include "display/display_state.h"
#include "display/plots/geometry_plot.h"
#include "filelist/commands/filelist_command_ids.h"
#include "filelist/dialogs/file_list_dialog.h"
#include "filelist/dialogs/file_list_small_dialogs.h"
#include "filelist/group/file_list.h"
#include "filelist/lists/xml_file_list.h"
#include "filelist/lists/xml_mam_geometry.h"
#include "filelist_fixture.h"
#include "formats/seg2/seg2_commands.h"
#include "picking/pick_data_set.h"
#include "processing/processing_command_ids.h"
#include "support/framed_view.h"
#include "support/view_harness.h"
#include "surfacewave/surfacewave_command_ids.h"
#include "support/user_report.h"

namespace filelist_test {
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

namespace {

class ListCommandTest : public testsupport::ViewHarness {
 protected:
  void SetUp() override {
    ResetGroup(g_FileList);
    OpenView(128, 256);
    g_iFirstTrace = 0;
    g_nDisplayMode = kDisplayTraces;
    folder = File("測線 1");
    names = WriteLine(folder);
    CFileList g;
    ListLine(g, names, folder);
    ASSERT_EQ(CXmlFileList().Write(&g, List(), nullptr, nullptr), 1);
  }
  void TearDown() override {
    DestroyView();
    ResetGroup(g_FileList);
  }
  std::string List() const { return platform::JoinPath(folder, "line 1.xml"); }
  // Opens the list, accepting the File list dialog.
  int Open(const std::string& path) {
    ui().QueueFile(path);
    ui().QueueDialog(CDlgFileList::IDD);
    return ThroughLeaveStep(*view, [&] { return view->OpenFileList(1); });
  }
  int ShotShown() const { return static_cast<int>(S(0, 0) + 0.5f) / 100; }
  // A text list's files: SEG-2, named "shot%03d.sg2" from their ids.
  void QueueShotNaming() {
    ui().QueueDialog({CDlgFileTypeSelect::IDD, {}, {{CDlgFileTypeSelect::IDC_SEG2, 1}}, nullptr, platform::IDOK});
    ui().QueueDialog({CDlgFileName::IDD,
                      {{CDlgFileName::IDC_PREFIX, "shot"}, {CDlgFileName::IDC_EXTENSION, ".sg2"},
                       {CDlgFileName::IDC_DIGITS, "3"}},
                      {{CDlgFileName::IDC_SOURCE_POSITION, 1}, {CDlgFileName::IDC_RECEIVER_POSITION, 1}},
                      nullptr,
                      platform::IDOK});
  }
  // Opens the list again as a new list in place of the one open.
  int Reopen() {
    ui().QueueDialog(174);  // new list
    return Open(List());
  }
  std::string folder;
  std::vector<std::string> names;
};

}  // namespace

TEST_F(ListCommandTest, OpeningAListShowsItsFirstFileAndTheButtonsStepThroughIt) {
  ASSERT_EQ(Open(List()), 1);
  CFileList& g = g_FileList;
  EXPECT_EQ(g.nFiles, kShots);
  EXPECT_EQ(g.bGroupBrowsing, 1);
  ASSERT_EQ(Count(), kChannels);
  EXPECT_EQ(ShotShown(), 0);
  EXPECT_EQ(H(23).i_receiver, ReceiverCm(0, 23));
  EXPECT_EQ(g_csDataFolder, folder);
  Run(ID_SHOW_PREVIOUS_WAVEFORM_FILE);
  EXPECT_EQ(g.iCurrentFile, 0);
  EXPECT_EQ(ShotShown(), 0);
  for (int k = 1; k < kShots; ++k) {
    Run(ID_SHOW_NEXT_WAVEFORM_FILE);
    EXPECT_EQ(ShotShown(), k);
  }
  Run(ID_SHOW_NEXT_WAVEFORM_FILE);
  EXPECT_EQ(g.iCurrentFile, kShots - 1);
  EXPECT_EQ(ShotShown(), kShots - 1);
  EXPECT_TRUE(Enabled(ID_SAVE_FILE_LIST_XML));
  EXPECT_TRUE(Enabled(ID_DELETE_CURRENT_FILE_FROM_LIST));
  EXPECT_FALSE(Enabled(ID_SET_WAVEFORM_DATA));
}

TEST_F(ListCommandTest, OutsideTheListTheButtonsPageThroughTheShownTraces) {
  ASSERT_EQ(Open(List()), 1);
  g_FileList.bGroupBrowsing = 0;
  parameter.i_traces_shown = 12;
  for (int expected : {6, 12, 12}) {
    Run(ID_SHOW_NEXT_WAVEFORM_FILE);
    EXPECT_EQ(g_iFirstTrace, expected);
  }
  Run(ID_SHOW_PREVIOUS_WAVEFORM_FILE);
  EXPECT_EQ(g_iFirstTrace, 6);
}

TEST_F(ListCommandTest, ADamagedListLeavesTheListAndTheTracesInMemory) {
  ASSERT_EQ(Open(List()), 1);
  Run(ID_SHOW_NEXT_WAVEFORM_FILE);
  WriteFileBytes(File("bad.xml"), "<line><file_list><file><file_name>shot000.sg2");
  ui().QueueDialog(174);  // new list
  ui().QueueFile(File("bad.xml"));
  EXPECT_EQ(ThroughLeaveStep(*view, [&] { return view->OpenFileList(1); }), 1);
  EXPECT_TRUE(MessageShown("Malformed XML"));
  EXPECT_EQ(g_FileList.nFiles, kShots);
  EXPECT_EQ(g_FileList.CurrentFolder(), folder);
  EXPECT_EQ(ShotShown(), 1);
  EXPECT_EQ(g_csDataFolder, folder);
}

TEST_F(ListCommandTest, AppendingReadsTheNewFilesBehindTheOld) {
  ASSERT_EQ(Open(List()), 1);
  const std::string other = File("other");
  ASSERT_TRUE(WriteShot(platform::JoinPath(other, "extra 11.sg2"), 0, {0, 100}, {5, 6}));
  CFileList g;
  g.csCurrentFolder = other;
  g.AddNumberedFile("extra 11.sg2", 0, 0, 1);
  ASSERT_EQ(CXmlFileList().Write(&g, platform::JoinPath(other, "more.xml"), nullptr, nullptr), 1);
  ui().QueueDialog({174, {}, {{CDlgOpenStatus::IDC_APPEND, 1}}, nullptr, platform::IDOK});
  ASSERT_EQ(Open(platform::JoinPath(other, "more.xml")), 1);
  EXPECT_EQ(g_FileList.nFiles, kShots + 1);
  EXPECT_EQ(g_FileList.ResolveFilePath(kShots), platform::JoinPath(other, "extra 11.sg2"));
  EXPECT_EQ(g_FileList.ResolveFilePath(0), platform::JoinPath(folder, "shot000.sg2"));
}

// One file of the line deleted: the list opens all the same, the lost
// file is reported when it is shown and the others are read.
TEST_F(ListCommandTest, AListNamingAMissingFileOpensAndReportsTheFileWhenItIsShown) {
  ASSERT_TRUE(std::filesystem::remove(platform::JoinPath(folder, names[1])));
  ui().QueueFile(List());
  Run(ID_OPEN_FILE_LIST);
  CFileList& g = g_FileList;
  ASSERT_EQ(g.nFiles, kShots);
  EXPECT_EQ(ShotShown(), 0);
  EXPECT_FALSE(MessageShown("Error in reading file"));
  Run(ID_SHOW_NEXT_WAVEFORM_FILE);
  EXPECT_TRUE(MessageShown("Error in reading file"));
  EXPECT_EQ(Count(), 0);
  Run(ID_SHOW_NEXT_WAVEFORM_FILE);
  EXPECT_EQ(ShotShown(), 2);
}

// A list of more than 2000 entries: the first 2000 are read, with a message.
TEST_F(ListCommandTest, AListLongerThanTheCapacityIsCutWithAMessage) {
  std::string files;
  for (int i = 0; i < 2003; ++i) files += "<file><id>" + std::to_string(i) + "</id></file>";
  WriteFileBytes(List(), "<line><file_list>" + files + "</file_list></line>");
  ui().QueueFile(List());
  Run(ID_OPEN_FILE_LIST);
  EXPECT_TRUE(MessageShown("the last 3 entries of this list were not read"));
  EXPECT_EQ(g_FileList.nFiles, 2000);
  EXPECT_EQ(g_FileList.Record(1999).id, 1999);
}

// An entry without file_name is named from the naming table: it takes
// neither the name nor the type of the record that held an earlier list's
// file at its place.
TEST_F(ListCommandTest, AnEntryWithoutAFileNameIsNamedByItsId) {
  ASSERT_EQ(Open(List()), 1);
  ASSERT_EQ(g_FileList.Record(1).file_name, names[1]);
  WriteFileBytes(platform::JoinPath(folder, "ids.xml"),
                 "<line><file_type>0</file_type><file_list><file><id>4</id></file><file><id>6</id>"
                 "<file_type>0</file_type></file></file_list></line>");
  g_FileList.csPrefix[0] = "shot";
  g_FileList.csExtension[0] = ".sg2";
  g_FileList.nDigits[0] = 3;
  ui().QueueDialog(174);  // a new list
  ASSERT_EQ(Open(platform::JoinPath(folder, "ids.xml")), 1);
  CFileList& g = g_FileList;
  ASSERT_EQ(g.nFiles, 2);
  EXPECT_EQ(g.Record(0).bHasFileName, 0);
  EXPECT_EQ(g.Record(0).bHasFileType, 0);
  EXPECT_EQ(g.ResolveFilePath(0), platform::JoinPath(folder, "shot004.sg2"));
  EXPECT_EQ(g.ResolveFilePath(1), platform::JoinPath(folder, "shot006.sg2"));
  EXPECT_EQ(ShotShown(), 4);
}

// A text list of more than 2000 lines: its first 2000 files, with a message.
TEST_F(ListCommandTest, ATextListLongerThanTheCapacityOpensItsFirst2000Files) {
  std::string text;
  for (int i = 0; i < 2003; ++i) text += platform::Format(" %d 0.0 0.0 1.0 0\n", i % kShots);
  WriteFileBytes(platform::JoinPath(folder, "long.txt"), text);
  QueueShotNaming();
  ASSERT_EQ(Open(platform::JoinPath(folder, "long.txt")), 1);
  EXPECT_TRUE(MessageShown("the last 3 entries of this list were not read")) << ui().LastMessage();
  EXPECT_EQ(g_FileList.nFiles, 2000);
  EXPECT_EQ(g_FileList.Record(1999).id, 1999 % kShots);
  EXPECT_EQ(ShotShown(), 0);
}

TEST_F(ListCommandTest, ATextListIsOpenedAfterTheFileTypeAndNaming) {
  CFileList g;
  g.nFiles = 2;
  g.Record(0).id = 3;
  g.Record(1).id = 4;
  ASSERT_EQ(g.WriteTextFileList(platform::JoinPath(folder, "list.txt")), 1);
  QueueShotNaming();
  ASSERT_EQ(Open(platform::JoinPath(folder, "list.txt")), 1);
  EXPECT_EQ(g_FileList.nFiles, 2);
  EXPECT_EQ(ShotShown(), 3);

  // The naming entered is the file list's, kept for the next run.
  DestroyView();
  ResetGroup(g_FileList);
  g_FileList.csPrefix[0] = "file";
  g_FileList.csExtension[0] = ".dat";
  g_FileList.nDigits[0] = 4;
  BuildView();
  EXPECT_EQ(g_FileList.csPrefix[0], "shot");
  EXPECT_EQ(g_FileList.csExtension[0], ".sg2");
  EXPECT_EQ(g_FileList.nDigits[0], 3);
  EXPECT_EQ(g_FileList.iCurrentFileType, kFileSeg2);
  g_FileList.csPrefix[0] = "file";
  g_FileList.csExtension[0] = ".dat";
  g_FileList.nDigits[0] = 4;
}

TEST_F(ListCommandTest, SavingTheListAddsTheExtensionAndDeletingAFileShowsTheNext) {
  ASSERT_EQ(Open(List()), 1);
  ui().QueueFile(File("saved/list1"));
  platform::MakeFolders(File("saved"));
  Run(ID_SAVE_FILE_LIST_XML);
  EXPECT_TRUE(platform::FileExists(File("saved/list1.xml")));
  ui().QueueFile(File("saved/list2.XML"));
  Run(ID_SAVE_FILE_LIST_XML);
  EXPECT_TRUE(platform::FileExists(File("saved/list2.XML")));
  CFileList back;
  ASSERT_EQ(CXmlFileList().Read(&back, File("saved/list1.xml"), nullptr, 0, 0, nullptr), kShots);
  EXPECT_EQ(back.Record(4).file_name, platform::JoinPath(folder, "shot004.sg2"));  // outside the list's folder

  Run(ID_SHOW_NEXT_WAVEFORM_FILE);
  ui().QueueAnswer(platform::IDYES);
  Run(ID_DELETE_CURRENT_FILE_FROM_LIST);
  EXPECT_EQ(g_FileList.nFiles, kShots - 1);
  EXPECT_EQ(ShotShown(), 2);
  ui().QueueAnswer(platform::IDNO);
  Run(ID_DELETE_CURRENT_FILE_FROM_LIST);
  EXPECT_EQ(g_FileList.nFiles, kShots - 1);
}

TEST_F(ListCommandTest, TheGeometryRewriteWritesEveryFileWithTheListsPositions) {
  CFileList g;
  ListLine(g, {names[0], names[1], names[2]}, folder);
  g.apply_source_position[0] = g.apply_receiver_position[0] = 0;
  for (int i = 0; i < 3; ++i) {
    g.Record(i).shot_distance = 100.0f + i;
    g.Record(i).first_receiver = 50.0f;
    g.Record(i).receiver_interval = 0.5f;
  }
  ASSERT_EQ(CXmlFileList().Write(&g, List(), nullptr, nullptr), 1);
  ASSERT_EQ(Open(List()), 1);
  const int before = Count();
  Run(ID_SAVE_GEOMETRY_TO_FILES);
  EXPECT_TRUE(MessageShown("Source-receiver geometry in 3 files are modified."));
  EXPECT_EQ(Count(), before);
  Buffers b(128, 256);
  CSeg2File reader;
  ASSERT_EQ(
      reader.ReadSeg2(platform::JoinPath(folder, "shot002_MOD.sg2"), b.rows.data(), b.headers.data(), {}, UserReport()),
      kChannels);
  EXPECT_EQ(b.headers[0].i_source, 10200);
  EXPECT_EQ(b.headers[3].i_receiver, 5150);
  EXPECT_FLOAT_EQ(b.data[3][0], Mark(2, 3));
}

// The rewrite counts the files it wrote, and never writes over a file the
// list names: a listed "_MOD" file keeps its bytes and the new one takes a
// free name beside it.
TEST_F(ListCommandTest, TheGeometryRewriteCountsWhatItWroteAndKeepsListedFiles) {
  const std::string listed = platform::JoinPath(folder, "shot000_MOD.sg2");
  ASSERT_TRUE(WriteShot(listed, 0, {0, 100}, {7, 8}));
  const std::string bytes = ReadFileBytes(listed);
  CFileList g;
  ListLine(g, {names[0], names[1], "shot000_MOD.sg2"}, folder);
  ASSERT_EQ(CXmlFileList().Write(&g, List(), nullptr, nullptr), 1);
  ASSERT_EQ(Open(List()), 1);
  ASSERT_TRUE(std::filesystem::remove(std::filesystem::u8path(platform::JoinPath(folder, names[1]))));
  ui().messages.clear();
  Run(ID_SAVE_GEOMETRY_TO_FILES);
  EXPECT_TRUE(MessageShown("Error in reading file")) << ui().LastMessage();
  EXPECT_TRUE(MessageShown("Source-receiver geometry in 2 files are modified.")) << ui().LastMessage();
  EXPECT_EQ(ReadFileBytes(listed), bytes);
  EXPECT_TRUE(platform::FileExists(platform::JoinPath(folder, "shot000_MOD_1.sg2")));
  EXPECT_TRUE(platform::FileExists(platform::JoinPath(folder, "shot000_MOD_MOD.sg2")));
}

TEST_F(ListCommandTest, SettingUpTheGeometryReadsTheTableAndTheButtonsStepThroughShots) {
  ASSERT_EQ(Open(List()), 1);
  ui().QueueAnswer(platform::IDOK);
  Run(ID_SET_UP_GEOMETRY);
  EXPECT_EQ(g_nDisplayMode, kDisplayGeometry);
  EXPECT_EQ(g_FileList.bTracesLoaded, 1);
  EXPECT_TRUE(MessageShown("No. of sources = 10"));
  EXPECT_TRUE(MessageShown("240 of 240 shot gather traces input"));
  EXPECT_TRUE(Enabled(ID_SET_WAVEFORM_DATA));
  // What the geometry picture reads of the table.
  CGroupGeometry geometry;
  ASSERT_TRUE(g_DisplayCommandHooks.groupGeometry(geometry));
  EXPECT_EQ(geometry.sources, kShots);
  EXPECT_EQ(geometry.receivers, 42);
  EXPECT_EQ(geometry.record(3, 10).hasData, 1);
  EXPECT_EQ(geometry.record(3, 10).header.i_receiver, 1100);
  EXPECT_EQ(geometry.record(3, 0).present, 0);
  Run(ID_SHOW_NEXT_WAVEFORM_FILE);
  EXPECT_EQ(g_FileList.iCurrentFile, 1);
  EXPECT_EQ(Count(), kChannels);
  EXPECT_EQ(ShotShown(), 1);
  Run(ID_SET_WAVEFORM_DATA);
  EXPECT_TRUE(MessageShown("Wavefrom reading has been completed !"));

  // The CMP gathers and the CMP stack of the table.
  auto cmp = [this] {
    std::vector<std::vector<float>> gathers;
    for (int k = 0; k < 3; ++k) {
      g_FileList.iCurrentFile = 10 + k;
      g_FileList.iGatherKind = 0;
      Run(ID_GROUP_CDP_GATHER);
      std::vector<float> firsts;
      for (int i = 0; i < Count(); ++i) firsts.push_back(S(i, 0));
      gathers.push_back(firsts);
    }
    ui().QueueDialog(platform::DialogResponse{});  // the velocity as it is
    ui().QueueAnswer(platform::IDNO);              // not normalised
    Run(ID_GROUP_CDP_STACK);
    std::vector<float> stack;
    for (int i = 0; i < Count(); ++i) stack.push_back(S(i, 5));
    gathers.push_back(stack);
    return gathers;
  };
  const int cdps = g_FileList.nCdp;
  ASSERT_GT(cdps, 0);
  const std::vector<std::vector<float>> before = cmp();
  ASSERT_FALSE(before[0].empty());
  ASSERT_FALSE(before[3].empty());

  // The table as a document, and opened again through the document.
  ASSERT_TRUE(doc->OnSaveDocument(File("line.m95")));
  ResetGroup(g_FileList);
  parameter.i_number_of_traces = 0;
  ASSERT_TRUE(doc->OnOpenDocument(File("line.m95")));
  EXPECT_EQ(Count(), kChannels);
  EXPECT_EQ(g_FileList.bTracesLoaded, 1);
  EXPECT_EQ(g_FileList.bGroupBrowsing, 1);
  EXPECT_EQ(g_FileList.nCdp, cdps);
  Run(ID_SHOW_NEXT_WAVEFORM_FILE);
  EXPECT_EQ(ShotShown(), 1);
  EXPECT_EQ(cmp(), before);
}

// A list made in place of another ends the job of the one before: its trace
// table (so the buttons step through the new list's files, not the old
// list's gathers), the gather browsed, the path of its file read last and
// the picks of its shots go. Start new processing ends the whole job: the
// record, the list, the table and the picks; Cancel changes nothing.
TEST_F(ListCommandTest, ANewListAndStartNewProcessingEndTheJobBefore) {
  ASSERT_EQ(Open(List()), 1);
  ui().QueueAnswer(platform::IDOK);
  Run(ID_SET_UP_GEOMETRY);
  ASSERT_EQ(g_FileList.bTracesLoaded, 1);
  const auto pickAShot = [] {
    CShotPicks shot;
    shot.fSource = 2.0f;
    shot.fReceiver = {3.0f};
    shot.fTime = {12.0f};
    shot.iFlag = {1};
    g_PickDataSet.shots.push_back(shot);
    g_PickDataSet.bHasData = 1;
  };
  pickAShot();

  const std::string other = File("other");
  ASSERT_TRUE(WriteShot(platform::JoinPath(other, "b 21.sg2"), 700, {0, 100}, {5, 6}));
  ASSERT_TRUE(WriteShot(platform::JoinPath(other, "b 22.sg2"), 800, {0, 100}, {7, 8}));
  ui().QueueFiles({platform::JoinPath(other, "b 21.sg2"), platform::JoinPath(other, "b 22.sg2")});
  Run(ID_MAKE_FILE_LIST);
  ASSERT_EQ(g_FileList.nFiles, 2);
  EXPECT_EQ(g_FileList.bTracesLoaded, 0);
  EXPECT_EQ(g_FileList.nTableTraces, 0);
  EXPECT_EQ(g_FileList.bTableAllocated, 0);
  EXPECT_EQ(g_PickDataSet.ShotCount(), 0);
  EXPECT_EQ(g_FileList.csLastReadPath, platform::JoinPath(other, "b 21.sg2"));
  Run(ID_SHOW_NEXT_WAVEFORM_FILE);
  ASSERT_EQ(Count(), 2);
  EXPECT_FLOAT_EQ(S(0, 0), 7.0f) << "the new list's second file, not a gather of the old table";

  pickAShot();
  ui().QueueAnswer(platform::IDCANCEL);
  Run(ID_START_NEW_PROCESSING);
  EXPECT_EQ(Count(), 2);
  EXPECT_EQ(g_FileList.nFiles, 2);
  EXPECT_EQ(g_PickDataSet.ShotCount(), 1);
  ui().QueueAnswer(platform::IDOK);
  Run(ID_START_NEW_PROCESSING);
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(g_FileList.nFiles, 0);
  EXPECT_EQ(g_FileList.bGroupBrowsing, 0);
  EXPECT_EQ(g_PickDataSet.ShotCount(), 0);
  EXPECT_TRUE(g_FileList.csLastReadPath.empty());
  EXPECT_FALSE(Enabled(ID_SHOW_FILE_LIST));
}

// The next file after a phase-velocity image of a file shows the next
// record in the window the waveforms were shown in.
TEST_F(ListCommandTest, TheNextFileAfterAPhaseVelocityImageShowsTheNextRecord) {
  ASSERT_EQ(Open(List()), 1);
  parameter.i_traces_shown = 12;
  const int samples = parameter.i_samples_shown;
  ASSERT_GT(samples, 0);
  Run(ID_PHASE_VELOCITY_TRANSFORMATION);
  ASSERT_EQ(parameter.i_data_kind, kDataPhaseVelocity);
  Run(ID_SHOW_NEXT_WAVEFORM_FILE);
  EXPECT_EQ(parameter.i_data_kind, kDataWaveform);
  EXPECT_EQ(parameter.i_data_domain, kDomainTime);
  ASSERT_EQ(Count(), kChannels);
  EXPECT_EQ(ShotShown(), 1);
  EXPECT_EQ(parameter.i_traces_shown, 12);
  EXPECT_EQ(parameter.i_samples_shown, samples);
}

// Leaving a file of the list after processing it asks whether to overwrite
// it: Yes writes the processed traces in its place (nothing left beside it),
// No leaves the file as it was; either way the next file is shown, and a
// file not processed since it was read is left without a question.
TEST_F(ListCommandTest, LeavingAProcessedFileAsksWhetherToOverwriteIt) {
  const std::string first = platform::JoinPath(folder, names[0]);
  const std::string original = ReadFileBytes(first);
  ASSERT_EQ(Open(List()), 1);
  for (const int answer : {platform::IDNO, platform::IDYES}) {
    SCOPED_TRACE(answer);
    if (answer == platform::IDYES) { ASSERT_EQ(Reopen(), 1); }
    EXPECT_EQ(g_TraceStore.bDataModified, 0) << "a file just read is as it is on disk";
    ASSERT_NEAR(S(0, kSamples - 1), Mark(0, 0) + (kSamples - 1) / 1000.0f, 1e-4f);
    ASSERT_TRUE(Run(ID_REMOVE_LINEAR_TREND));
    ASSERT_NEAR(S(0, kSamples - 1), 0.0f, 1e-3f);
    ui().messages.clear();
    ui().QueueAnswer(answer);
    Run(ID_SHOW_NEXT_WAVEFORM_FILE);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, "Waveform data was modified ! \n\n Overwrite current file ?");
    EXPECT_EQ(ShotShown(), 1);
    EXPECT_EQ(g_TraceStore.bDataModified, 0);
    // Back to the first file: no question, and the file as it now is.
    Run(ID_SHOW_PREVIOUS_WAVEFORM_FILE);
    EXPECT_EQ(ui().messages.size(), 1u) << ui().LastMessage();
    ASSERT_EQ(Count(), kChannels);
    if (answer == platform::IDYES) {
      EXPECT_NE(ReadFileBytes(first), original);
      EXPECT_NEAR(S(0, kSamples - 1), 0.0f, 1e-3f) << "the processed traces were written";
      EXPECT_NEAR(S(23, 0), 0.0f, 1e-3f);
    } else {
      EXPECT_EQ(ReadFileBytes(first), original);
      EXPECT_NEAR(S(0, kSamples - 1), Mark(0, 0) + (kSamples - 1) / 1000.0f, 1e-4f);
    }
    std::size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::u8path(folder))) {
      (void)e;
      ++entries;
    }
    EXPECT_EQ(entries, names.size() + 1) << "only the files and the list";
  }
}

// A processed record that is replaced by a file read afresh (the list opened
// again, a file opened) is not offered for overwriting when the user moves on.
TEST_F(ListCommandTest, AFileReadAfterProcessingIsNotReportedModified) {
  const std::string first = platform::JoinPath(folder, names[0]);
  const std::string original = ReadFileBytes(first);
  ASSERT_EQ(Open(List()), 1);
  for (const bool byOpen : {false, true}) {
    SCOPED_TRACE(byOpen);
    if (byOpen) { ASSERT_EQ(Reopen(), 1); }
    ASSERT_TRUE(Run(ID_REMOVE_LINEAR_TREND));
    ASSERT_EQ(g_TraceStore.bDataModified, 1);
    if (byOpen)
      ASSERT_TRUE(doc->OnOpenDocument(platform::JoinPath(folder, names[5])));
    else
      ASSERT_EQ(Reopen(), 1);
    EXPECT_EQ(g_TraceStore.bDataModified, 0);
    ui().messages.clear();
    Run(ID_SHOW_NEXT_WAVEFORM_FILE);
    EXPECT_FALSE(MessageShown("Overwrite current file")) << ui().LastMessage();
    EXPECT_EQ(ReadFileBytes(first), original);
  }
}

// When the processed traces cannot be written the file stays shown with
// them, still marked as changed.
TEST_F(ListCommandTest, AnOverwriteThatFailsKeepsTheProcessedFileShown) {
  ASSERT_EQ(Open(List()), 1);
  ASSERT_TRUE(Run(ID_REMOVE_LINEAR_TREND));
  // The file's place is taken by a folder: the new file cannot replace it.
  const std::string first = platform::JoinPath(folder, names[0]);
  std::filesystem::remove(std::filesystem::u8path(first));
  std::filesystem::create_directory(std::filesystem::u8path(first));
  ui().messages.clear();
  ui().QueueAnswer(platform::IDYES);
  Run(ID_SHOW_NEXT_WAVEFORM_FILE);
  EXPECT_TRUE(MessageShown("A file could not be written")) << ui().LastMessage();
  EXPECT_EQ(g_FileList.iCurrentFile, 0);
  EXPECT_NEAR(S(0, kSamples - 1), 0.0f, 1e-3f) << "the processed traces are still shown";
  EXPECT_EQ(g_TraceStore.bDataModified, 1);
  // No leaves them.
  ui().QueueAnswer(platform::IDNO);
  Run(ID_SHOW_NEXT_WAVEFORM_FILE);
  EXPECT_EQ(ShotShown(), 1);
  EXPECT_EQ(g_TraceStore.bDataModified, 0);
}

TEST_F(ListCommandTest, MakingAListPicksFilesAndShowsTheFirst) {
  ui().QueueFiles({platform::JoinPath(folder, names[4]), platform::JoinPath(folder, names[2])});
  ui().QueueDialog(CDlgFileInformation::IDD);
  ui().QueueDialog(CDlgFileList::IDD);
  Run(ID_MAKE_FILE_LIST);
  EXPECT_EQ(g_FileList.nFiles, 2);
  EXPECT_EQ(ShotShown(), 2);
  EXPECT_TRUE(Enabled(ID_SHOW_FILE_LIST));
}

namespace {

// The list commands with the main frame, whose window title they set.
class ListWithFrameTest : public testsupport::WithFrame<ListCommandTest> {};

// Everything opening a list could change before its dialogs are answered.
struct ListMemory {
  int files = 0, current = 0, browsing = 0, sourceComponents = 0, fileType = 0, arrayReceivers = 0, shot = 0;
  std::vector<std::string> paths;
  std::vector<float> shots;
  std::string folder, title, dataFolder, window, familyFolder, naming;
  int applySource = 0;
  bool operator==(const ListMemory&) const = default;
};
void PrintTo(const ListMemory& m, std::ostream* os) {
  *os << m.files << " files, current " << m.current << ", browsing " << m.browsing << ", source components "
      << m.sourceComponents << ", type " << m.fileType << ", apply " << m.applySource << ", naming " << m.naming
      << ", array " << m.arrayReceivers << ", shot " << m.shot << ", folder " << m.folder << ", title " << m.title
      << ", data folder " << m.dataFolder << ", window " << m.window << ", family " << m.familyFolder << ", paths";
  for (std::size_t i = 0; i < m.paths.size(); ++i) *os << " " << m.paths[i] << "@" << m.shots[i];
}

}  // namespace

// Cancel at any dialog of Open file list (the new-or-append question, the
// file-type and naming dialogs of a text list, the "File list" dialog after
// the list was read) or of Make file list (after the files were picked)
// changes nothing: the list in memory with its folder,
// naming and settings, the array, the data's title and folder, the family's
// current folder, the window title and the traces shown stay as they were.
// OK at the "File list" dialog keeps the list.
TEST_F(ListWithFrameTest, CancelAtAnyDialogOfOpeningOrMakingAListLeavesTheListOpenBefore) {
  ASSERT_EQ(Open(List()), 1);
  Run(ID_SHOW_NEXT_WAVEFORM_FILE);
  // Another line elsewhere: two files with their own settings and an array,
  // and a text list of ids.
  const std::string other = File("other");
  ASSERT_TRUE(WriteShot(platform::JoinPath(other, "extra 11.sg2"), 700, {0, 100}, {5, 6}));
  ASSERT_TRUE(WriteShot(platform::JoinPath(other, "extra 12.sg2"), 800, {0, 100}, {5, 6}));
  CFileList g;
  g.csCurrentFolder = other;
  g.apply_source_position[0] = 0;
  g.AddNumberedFile("extra 11.sg2", 7, 0, 1);
  g.AddNumberedFile("extra 12.sg2", 8, 0, 1);
  CMamArrayGeometry array;
  array.nReceiver = 4;
  SetDocumentMamArray(doc.get(), array);
  const std::string xml = platform::JoinPath(other, "more.xml");
  ASSERT_EQ(CXmlFileList().Write(&g, xml, doc.get(), nullptr), 1);
  SetDocumentMamArray(doc.get(), CMamArrayGeometry());
  const std::string text = platform::JoinPath(other, "more.txt");
  ASSERT_EQ(g.WriteTextFileList(text), 1);

  const auto take = [this] {
    const CFileList& l = g_FileList;
    ListMemory m;
    m.files = l.nFiles;
    m.current = l.iCurrentFile;
    m.browsing = l.bGroupBrowsing;
    m.sourceComponents = l.n_source_component;
    m.fileType = l.iCurrentFileType;
    m.applySource = l.apply_source_position[0];
    m.naming = l.csPrefix[0] + l.csExtension[0] + std::to_string(l.nDigits[0]);
    for (int i = 0; i < l.nFiles + 2; ++i) {
      m.paths.push_back(l.ResolveFilePath(i));
      // A record the group never made reads as one made with its defaults.
      const CGroupFileRecord* r = l.FindRecord(i);
      m.shots.push_back(r ? r->shot_distance : CGroupFileRecord().shot_distance);
    }
    CMamArrayGeometry a;
    m.arrayReceivers = GetDocumentMamArray(doc.get(), a) ? a.nReceiver : 0;
    m.folder = l.CurrentFolder();
    m.title = parameter.cs_data_title;
    m.dataFolder = g_csDataFolder;
    m.window = frameHost.title;
    GetFamilyString("CurrentFolderPath", m.familyFolder);
    m.shot = Count() > 0 ? ShotShown() : -1;
    return m;
  };
  const ListMemory before = take();
  ASSERT_EQ(before.window, names[1] + " - Marlock");
  ASSERT_EQ(before.shot, 1);

  using platform::IDCANCEL;
  using platform::IDOK;
  const auto newList = [this] { ui().QueueDialog(CDlgOpenStatus::IDD); };
  const auto append = [this] {
    ui().QueueDialog({CDlgOpenStatus::IDD, {}, {{CDlgOpenStatus::IDC_APPEND, 1}}, nullptr, IDOK});
  };
  const auto cancelList = [this] { ui().QueueDialog(CDlgFileList::IDD, IDCANCEL); };
  struct Case {
    const char* what;
    std::function<void()> status;
    std::string path;                   // empty: the file dialog is not reached
    std::function<void()> afterFile;    // the dialogs after the file is chosen
    int command = ID_OPEN_FILE_LIST;
  };
  const auto pickTwo = [&] {
    ui().QueueFiles({platform::JoinPath(other, "extra 11.sg2"), platform::JoinPath(other, "extra 12.sg2")});
  };
  const std::vector<Case> cases = {
      {"the new-or-append question cancelled", [this] { ui().QueueDialog(CDlgOpenStatus::IDD, IDCANCEL); }, "",
       [] {}},
      {"a new XML list, File list cancelled", newList, xml, cancelList},
      {"an appended XML list, File list cancelled", append, xml, cancelList},
      {"a new text list, File list cancelled", newList, text,
       [&] {
         QueueShotNaming();
         cancelList();
       }},
      {"an appended text list, File list cancelled", append, text,
       [&] {
         QueueShotNaming();
         cancelList();
       }},
      {"a text list, File name option cancelled", newList, text,
       [this] {
         ui().QueueDialog({CDlgFileTypeSelect::IDD, {}, {{CDlgFileTypeSelect::IDC_TARVEX, 1}}, nullptr, IDOK});
         ui().QueueDialog({CDlgFileName::IDD, {{CDlgFileName::IDC_PREFIX, "x"}}, {}, nullptr, IDCANCEL});
       }},
      {"Make file list, Use information in file cancelled", pickTwo, "",
       [this] { ui().QueueDialog(CDlgFileInformation::IDD, IDCANCEL); }, ID_MAKE_FILE_LIST},
      {"Make file list, File list cancelled", pickTwo, "",
       [&] {
         ui().QueueDialog(CDlgFileInformation::IDD);
         cancelList();
       },
       ID_MAKE_FILE_LIST},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.status();
    if (!c.path.empty()) ui().QueueFile(c.path);
    c.afterFile();
    ASSERT_TRUE(Enabled(c.command));
    Run(c.command);
    EXPECT_EQ(ui().PendingDialogs(), 0u);
    EXPECT_EQ(take(), before);
  }

  // OK keeps the list: its first file is shown and it names the window.
  newList();
  ui().QueueFile(xml);
  ui().QueueDialog(CDlgFileList::IDD);
  Run(ID_OPEN_FILE_LIST);
  const ListMemory kept = take();
  EXPECT_EQ(kept.files, 2);
  EXPECT_EQ(kept.applySource, 0);
  EXPECT_GT(kept.arrayReceivers, 0);
  EXPECT_EQ(kept.window, "extra 11.sg2 - Marlock");
  EXPECT_EQ(kept.dataFolder, other);
  EXPECT_EQ(kept.familyFolder, other);
  EXPECT_EQ(kept.shots[0], 7.0f);
  EXPECT_EQ(kept.paths[1], platform::JoinPath(other, "extra 12.sg2"));
}

TEST(FileListMenus, TheCommandsAreInTheMenusAndTheToolbar) {
  const platform::MenuResource menu = LoadMenuResource(IDR_COMPLETE_MENU, 0);
  const std::vector<int> ids = menu.CommandIds();
  for (int id : {ID_OPEN_FILE_LIST, ID_SAVE_FILE_LIST_XML, ID_MAKE_FILE_LIST, ID_SHOW_FILE_LIST, ID_SET_UP_GEOMETRY,
                 ID_PROCESSING_MODE_DOWNHOLE, ID_DELETE_CURRENT_FILE_FROM_LIST})
    EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
  const platform::ToolbarResource tb = LoadToolbarResource(IDR_MAINFRAME);
  bool next = false;
  for (const auto& b : tb.buttons) next = next || b.id == ID_SHOW_NEXT_WAVEFORM_FILE;
  EXPECT_TRUE(next);
}

}  // namespace filelist_test
