// The batch and group commands as the view runs them: menus and enabling
// rules, appending, the text and logger exports, the key geometry, block
// dividing, the moving-receiver correlation, the CDP stack and the
// each-file commands with their follow-up.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "platform/files/output_gate.h"
#include "assembly/menus.h"
#include "core/settings_section.h"
#include "display/commands/display_commands_ids.h"
#include "app/view_state.h"
#include "filelist/commands/filelist_command_ids.h"
#include "app/command_ids.h"
#include "filelist/imports/fft_samples_dialog.h"
#include "batch/commands/batch_command_ids.h"
#include "batch/frame/batch_processing.h"
#include "batch_fixture.h"
#include "filelist/group/file_list.h"
#include "formats/recorders/recorder_command_ids.h"
#include "modelling/migration/kirchhoff_migration.h"
#include "support/store_state.h"
#include "support/user_report.h"
#include "support/view_harness.h"

using batchtest::MakeRecord;
using batchtest::ReadRecord;
using batchtest::Record;
using batchtest::WriteRecord;

namespace {

// Runs commands through the view with queued answers. The file group is a global, so it is emptied
// both before and after each test.
class BatchCommandTest : public testsupport::ViewHarness {
 protected:
  void SetUp() override {
    OpenView(64, 4096);
    filelist_test::ResetGroup(g_FileList);
  }
  void TearDown() override {
    filelist_test::ResetGroup(g_FileList);
    DestroyView();
  }
  // Traces in memory: n traces of 32 samples (value t + j).
  void Load(int n) {
    // This one-argument Load hides the longer one of the harness. It writes the samples straight
    // into the trace store and then hands the headers to the view.
    std::vector<CHeader> headers(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      headers[i].i_channel = i + 1;
      headers[i].i_receiver = 100 * i;
      headers[i].f_sampling = 1000.0f;
      headers[i].i_samples = 32;
      for (int j = 0; j < 32; ++j) g_TraceStore.ppData[i][j] = static_cast<float>(i + j);
    }
    // The headers are installed inside ReplaceRecordShown, so the view treats them as a new record
    // read in; the test of the waveform buttons relies on that to end the paging through gathers.
    view->ReplaceRecordShown([&] { view->InstallReadTraces(n, headers.data()); });
  }
  // Writes files s01.sg2, s02.sg2 and so on into folder d and lists them. File k (from 0), trace
  // t, sample j holds 100k + t + j % 7, so a value leads back to its place: file 1, trace 1,
  // sample 9 gives 100 + 1 + 2 = 103.
  std::vector<std::string> ListFiles(int files, int traces, int samples) {
    const std::string folder = File("d");
    std::vector<std::string> names;
    for (int k = 0; k < files; ++k) {
      names.push_back(platform::Format("s%02d.sg2", k + 1));
      WriteRecord(folder + "/" + names.back(),
                  MakeRecord(traces, samples, 1000.0f, [k](int t, int j) { return static_cast<float>(100 * k + t + j % 7); }));
    }
    filelist_test::ListLine(g_FileList, names, folder);
    return names;
  }
  // Queues the reply to one dialog: texts and values go by control id, and the default button
  // accepts it. Call it before the command that opens the dialog.
  void Answer(int templateId, std::map<int, std::string> texts, std::map<int, int> values = {}, int button = 1) {
    platform::DialogResponse r;
    r.templateId = templateId;
    r.texts = std::move(texts);
    r.values = std::move(values);
    r.button = button;
    ui().QueueDialog(r);
  }
  // The block-length dialog with the choice'th of its eight lengths.
  void AnswerBlockLength(int choice, int dividing = 0) {
    // Two choices are set, one for the length and one for the way of dividing. As the tests use
    // it, choice 3 gives 4096 samples and choice 5 gives 1024.
    Answer(CDlgNumberOfFFTSample::IDD, {},
           {{CDlgNumberOfFFTSample::kChoiceIds[choice], 1}, {CDlgNumberOfFFTSample::IDC_DIVIDING + dividing, 1}});
  }
};

}  // namespace

// A command must be both in the menu and known to the view's command table; with only one of the
// two it could not be reached or would do nothing.
TEST_F(BatchCommandTest, EveryCommandIsInTheFullMenuAndHandled) {
  const int ids[] = {ID_BATCH_SOURCE_RECEIVER_LOCATION, ID_BATCH_CROSS_CORRELATION, ID_BATCH_AUTO_CORRELATION,
                     ID_BATCH_CONVERT_TO_ASCII, ID_BATCH_CONVERT_THREE_COMPONENT_ASCII, ID_BATCH_SAVE_MERROW_FILES,
                     ID_GROUP_COMMON_OFFSET_GATHER, ID_GROUP_COMMON_SHOT_GATHER, ID_GROUP_COMMON_RECEIVER_GATHER,
                     ID_GROUP_CDP_GATHER, ID_GROUP_CDP_STACK, ID_GROUP_REVERSE_SPREAD_24, ID_GROUP_PICK_FIRST_ARRIVALS,
                     ID_GROUP_SHIFT_FILE_LIST, ID_GROUP_RECEIVER_SORTING, ID_GROUP_DELETE_POSITIONS_IN_FILES,
                     ID_GROUP_DIFFERENTIAL_EACH_FILE, ID_GROUP_TRUNCATION_EACH_FILE,
                     ID_GROUP_CROSS_CORRELATION_EACH_FILE, ID_GROUP_BPF_EACH_FILE, ID_GROUP_CONVERT_FILES_TO_TEXT,
                     ID_GROUP_MOVING_RECEIVER_CROSS_CORRELATION, ID_GROUP_BLOCK_DIVIDING, ID_MAKE_FOLDER_FILE_LIST,
                     ID_AUTOMATIC_SHOW_LAST_FILE, ID_AUTOMATIC_CDP_STACKING, ID_AUTOMATIC_REFRACTION_ANALYSIS,
                     ID_AUTOMATIC_STOP};
  const std::vector<int> inMenu = LoadMenuResource(IDR_COMPLETE_MENU, 0).CommandIds();
  for (int id : ids) {
    EXPECT_NE(std::find(inMenu.begin(), inMenu.end(), id), inMenu.end()) << id;
    EXPECT_TRUE(view->m_commands.Has(id)) << id;
  }
  // Only the handler of this command is checked, not its place in the menu.
  EXPECT_TRUE(view->m_commands.Has(ID_GROUP_MAXIMUM_DATA_LENGTH_SWITCH));
}

// Goes from an empty group to loaded traces to a file list, and checks at each stage which
// commands open up.
TEST_F(BatchCommandTest, EnablingRules) {
  EXPECT_FALSE(Enabled(ID_GROUP_DIFFERENTIAL_EACH_FILE));
  EXPECT_FALSE(Enabled(ID_GROUP_DELETE_POSITIONS_IN_FILES));
  // Set by hand, so that the gather commands can be checked without reading a line of files.
  g_FileList.bTracesLoaded = 1;
  // One trace short of the 24 that the reverse-spread command needs.
  Load(23);
  EXPECT_FALSE(Enabled(ID_GROUP_REVERSE_SPREAD_24));
  Load(24);
  EXPECT_TRUE(Enabled(ID_GROUP_REVERSE_SPREAD_24));
  // Kind 2 is the CDP gather. The command for the gather already shown is greyed and ticked, while
  // the other kinds can still be chosen.
  g_FileList.iGatherKind = 2;
  EXPECT_FALSE(Enabled(ID_GROUP_CDP_GATHER));
  EXPECT_EQ(Query(ID_GROUP_CDP_GATHER).m_check, 1);
  EXPECT_TRUE(Enabled(ID_GROUP_COMMON_SHOT_GATHER));
  ListFiles(1, 2, 16);
  EXPECT_TRUE(Enabled(ID_GROUP_DIFFERENTIAL_EACH_FILE));
  // A file list alone is not enough for this command, unlike the each-file command above it.
  EXPECT_FALSE(Enabled(ID_GROUP_DELETE_POSITIONS_IN_FILES));
}

TEST_F(BatchCommandTest, MaximumDataLengthSwitchReturnsToTheStoreCapacity) {
  ListFiles(1, 2, 16);
  view->bMaximumDataLength = 1;
  // A limit of 1000 that differs from the store's capacity, so that the reset can be seen.
  view->nMaximumDataLength = 1000;
  Run(ID_GROUP_MAXIMUM_DATA_LENGTH_SWITCH);
  EXPECT_EQ(view->bMaximumDataLength, 0);
  // Switching on again does not bring the 1000 back: the limit becomes the store's capacity, in
  // the view and in the file group alike.
  Run(ID_GROUP_MAXIMUM_DATA_LENGTH_SWITCH);
  EXPECT_EQ(view->bMaximumDataLength, 1);
  EXPECT_EQ(Query(ID_GROUP_MAXIMUM_DATA_LENGTH_SWITCH).m_check, 1);
  EXPECT_EQ(view->nMaximumDataLength, g_TraceStore.nMaxSamples);
  EXPECT_EQ(g_FileList.nMaximumDataLength, g_TraceStore.nMaxSamples);
}

TEST_F(BatchCommandTest, CrossCorrelationEachFileNeedsASelectedPilot) {
  ListFiles(2, 8, 64);
  Load(8);
  // No trace is selected yet, so the command ends with its message and writes no file.
  Run(ID_GROUP_CROSS_CORRELATION_EACH_FILE);
  EXPECT_EQ(ui().LastMessage(), "基本波形が指定されていません");
  EXPECT_EQ(ui().messages.back().caption, "");
  EXPECT_FALSE(platform::FileExists(File("d/CC_s01.sg2")));
  // With two traces selected, the later one serves as the pilot.
  parameter.pi_selected[3] = parameter.pi_selected[7] = 1;
  g_FileList.SetCurrentFolder(File("d"));
  Run(ID_GROUP_CROSS_CORRELATION_EACH_FILE);
  EXPECT_TRUE(platform::FileExists(File("d/CC_s02.sg2")));
  // Trace 7 is the pilot: its own lag is 0; the list shows the processed file.
  const std::string shifts = testsupport::ReadFileBytes(File("d/SampleShift.txt"));
  EXPECT_EQ(shifts.substr(0, 4), "1 : ");
  // The list now names the new file in place of the one it was made from.
  EXPECT_EQ(g_FileList.Record(0).file_name, "CC_s01.sg2");
  EXPECT_EQ(Count(), 8) << "the current file, processed, is shown";
}

// A folder of more files than a group holds: the list is the first 2000 in
// the list's order (by the number in their names), whatever order the
// folder keeps them in, and the user is told which file the rest begin with.
TEST_F(BatchCommandTest, AFolderOfMoreFilesThanAGroupHoldsListsTheFirst2000ByNumber) {
  const std::string folder = File("many");
  platform::MakeFolders(folder);
  // One real record is written and then copied under the other names, as only the names matter
  // here.
  const std::string first = folder + "/f1.sg2";
  ASSERT_TRUE(WriteRecord(first, MakeRecord(2, 16, 1000.0f, [](int t, int j) { return static_cast<float>(t + j); })));
  // Made in an order that is neither the numbers' nor its reverse.
  for (int k = 0; k < 2004; ++k) {
    // Even steps count down from 2005 to 1004 and odd steps count up from 2 to 1003. With f1.sg2
    // that makes 2005 files, each number once.
    const int number = k % 2 == 0 ? 2005 - k / 2 : 2 + k / 2;
    std::filesystem::copy_file(first, folder + platform::Format("/f%d.sg2", number));
  }
  ui().QueueFolder(folder);
  Run(ID_MAKE_FOLDER_FILE_LIST);
  ASSERT_EQ(g_FileList.nFiles, 2000);
  int outOfPlace = 0;
  // Position k must hold number k + 1. Counting the misplaced ones gives one result instead of up
  // to 2000 failures.
  for (int k = 0; k < 2000; ++k) outOfPlace += g_FileList.Record(k).id != k + 1 ? 1 : 0;
  EXPECT_EQ(outOfPlace, 0);
  // Numbers 2001 to 2005 are left out, and the message names the first of them.
  EXPECT_TRUE(MessageShown("A group holds 2000 files: f2001.sg2 and the files after it are not listed."));
}

TEST_F(BatchCommandTest, AppendedSingleTracesTakeTheNumberInTheirNames) {
  for (int number : {1, 2, 10}) {
    // All three files carry the same receiver, 7700 cm, so the positions found afterwards can only
    // come from the file names.
    Record r = MakeRecord(1, 16, 1000.0f, [number](int, int j) { return static_cast<float>(number + j); }, 7700);
    std::vector<float*> rows = r.Rows();
    CHeaderXY xy;
    xy.f_latitude = 35.0f;
    xy.f_longitude = 139.0f;
    CSeg2File().WriteSeg2File(File(platform::Format("st%02d.sg2", number)), rows.data(), r.headers.data(), 1, UserReport(),
                              {.coordinates = &xy});
  }
  ui().QueueFiles({File("st01.sg2"), File("st02.sg2"), File("st10.sg2")});
  ui().QueueAnswer(platform::IDNO);  // components numbered by file
  Run(ID_APPEND_FILES);
  ASSERT_EQ(Count(), 3);
  // The number in the name is taken as metres: st10.sg2 stands at 10 m, which is 1000 cm.
  const int receivers[3] = {100, 200, 1000};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(H(i).i_receiver, receivers[i]);
    // The component follows the order of the files and not the number in the name, so st10.sg2
    // gets 3.
    EXPECT_EQ(H(i).i_component, i + 1);
  }
  EXPECT_TRUE(MessageShown("3 files have been appended !"));
}

TEST_F(BatchCommandTest, AppendedLoggerFilesLieOneMetreApartAndAFolderCountsItsFiles) {
  const std::string folder = File("loggers");
  for (int k = 0; k < 2; ++k) {
    Record r = MakeRecord(1, 20, 10000.0f, [k](int, int j) { return static_cast<float>(k * 100 + j); });
    std::vector<float*> rows = r.Rows();
    platform::MakeFolders(folder);
    platform::SetCurrentFolder(folder);
    // The count is 1 only while the logger files are written; it goes back to 0 below, before
    // anything is appended.
    parameter.i_number_of_traces = 1;
    platform::OutputRun run;
    CSeg2File().WriteCdmFiles(run, folder, platform::Format("xx%d.sg2", k), r.headers.data(), rows.data());
    // Each file has an output run of its own, which is committed before the folder is listed.
    ASSERT_TRUE(run.Commit());
  }
  parameter.i_number_of_traces = 0;
  // The names are read from the folder, as the writer makes its own from the one it is given.
  const std::vector<std::string> names = batchtest::FolderNames(folder);
  ASSERT_EQ(names.size(), 2u);
  ui().QueueFiles({folder + "/" + names[0], folder + "/" + names[1]});
  Run(ID_APPEND_FILES);
  ASSERT_EQ(Count(), 2);
  EXPECT_EQ(H(0).i_receiver, 0);
  // The second file lies 100 cm after the first, by its place in the selection.
  EXPECT_EQ(H(1).i_receiver, 100);
  // This file has two traces, so a message of 3 shows that files are counted and not traces.
  WriteRecord(folder + "/a.sg2", MakeRecord(2, 20, 1000.0f, [](int t, int j) { return static_cast<float>(t + j); }));
  ui().QueueFolder(folder);
  Run(ID_APPEND_FOLDER_FILES);
  EXPECT_TRUE(MessageShown("3 files have been appended !")) << "every file of the folder, nothing else";
}

TEST_F(BatchCommandTest, ExportsLeaveTheTracesInMemory) {
  Load(4);
  // The value is 2 + 5 = 7; it must be the same after both exports.
  const float before = S(2, 5);
  WriteRecord(File("shot.dat"), MakeRecord(12, 30, 1000.0f, [](int t, int j) { return static_cast<float>(t * 1000 + j); }));
  // ASCII: a CSV pass, then a text pass.
  ui().QueueFiles({File("shot.dat")});
  // The answers are queued in the order the command asks: the format, a notice, then whether to go
  // on. Yes leads to a second choice of files, and the last No ends the command.
  ui().QueueAnswer(platform::IDYES);  // Save CSV file?
  ui().QueueAnswer(platform::IDOK);
  ui().QueueAnswer(platform::IDYES);  // Continue ?
  ui().QueueFiles({File("shot.dat")});
  ui().QueueAnswer(platform::IDNO);
  ui().QueueAnswer(platform::IDOK);
  ui().QueueAnswer(platform::IDNO);
  Run(ID_BATCH_CONVERT_TO_ASCII);
  // The first line holds the number of traces and of samples, with a comma in the CSV file and a
  // blank in the text file.
  EXPECT_EQ(testsupport::ReadFileBytes(File("shot.csv")).substr(0, 8), "12, 30\n ");
  EXPECT_EQ(testsupport::ReadFileBytes(File("shot.txt")).substr(0, 7), "12 30\n ");
  // Logger files of every channel but 1 and 3, beside the file they come
  // from (never into the working folder).
  const std::string working = File("working");
  // A working folder apart from the data's folder, so that a file written to the wrong place would
  // be found there.
  platform::MakeFolders(working);
  platform::SetCurrentFolder(working);
  ui().QueueFiles({File("shot.dat")});
  // The field lists the channels to leave out, so ten of the twelve files are expected.
  Answer(335, {{1384, "1 3"}});
  Run(ID_BATCH_SAVE_MERROW_FILES);
  for (int c : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})
    EXPECT_EQ(std::filesystem::exists(File(platform::Format("shot-%02d.cdm", c))), c != 1 && c != 3) << c;
  // The export's log goes among the program's logs, not into a folder.
  EXPECT_TRUE(batchtest::FolderNames(working).empty());
  EXPECT_EQ(Count(), 4);
  EXPECT_EQ(S(2, 5), before);
}

TEST_F(BatchCommandTest, SingleComponentTextFilesOfThreeTraceRecords) {
  const std::string folder = File("fd");
  // The position is part of the file name, and the header line expected below repeats it as x=10
  // and y=-20. The sampling of 2000 microseconds appears there as 0.0020 seconds.
  WriteRecord(folder + "/wave_x_10_y_-20.sg2", MakeRecord(3, 9, 2000.0f, [](int t, int j) { return t + j / 10.0f; }));
  WriteRecord(folder + "/two_x_1_y_1.sg2", MakeRecord(2, 9, 2000.0f, [](int t, int j) { return t + j / 10.0f; }));
  ui().QueueFolder(folder);
  Run(ID_BATCH_CONVERT_THREE_COMPONENT_ASCII);
  const std::string ns = testsupport::ReadFileBytes(folder + "/ns/wave_x_10_y_-20.ns");
  // Only the text up to and including the first line break is compared, which is the header line.
  EXPECT_EQ(ns.substr(0, ns.find('\n') + 1),
            "NDATA=    9 dT=0.0020 Finite-difference waveform NS x=10.000000 y=-20.000000\n");
  EXPECT_TRUE(platform::FileExists(folder + "/ud/wave_x_10_y_-20.ud"));
  // One file in the folder means that only the three-trace record gave an east-west file... the
  // record of two traces was passed over.
  EXPECT_TRUE(batchtest::FolderNames(folder + "/ew").size() == 1) << "the two-trace record is not converted";
}

TEST_F(BatchCommandTest, KeyGeometryByDialogKeepsTheValuesFromFileToFile) {
  for (const char* name : {"shot.dat", "next.dat"})
    WriteRecord(File(name), MakeRecord(4, 16, 1000.0f, [](int t, int j) { return static_cast<float>(t + j); }));
  // The first dialog is accepted as it stands; then come the files and one geometry dialog for
  // each of them.
  Answer(CBatchProcessing::IDD, {});
  ui().QueueFiles({File("shot.dat"), File("next.dat")});
  Answer(157, {{1107, "3"}, {1109, "-2.5"}, {1110, "5"}});
  // Nothing is typed in for the second file, so whatever it gets must have been filled in already.
  Answer(157, {});
  Run(ID_BATCH_SOURCE_RECEIVER_LOCATION);
  const Record first = ReadRecord(File("shot_key.8hd"));
  ASSERT_EQ(first.Count(), 4);
  EXPECT_EQ(first.headers[0].i_receiver, -249);
  // The last of four receivers: -2.5 + 3 * 5 = 12.5 m, stored as 1250 cm.
  EXPECT_EQ(first.headers[3].i_receiver, 1250);
  EXPECT_EQ(first.headers[0].i_source, 300);
  const Record second = ReadRecord(File("next_key.8hd"));
  ASSERT_EQ(second.Count(), 4);
  EXPECT_EQ(second.headers[3].i_receiver, 1250) << "the values accepted for the first file are offered again";
  EXPECT_TRUE(MessageShown(" 1 4 " + File("shot_key.8hd")));
}

TEST_F(BatchCommandTest, JoinedRecordsAreDividedIntoHalfOverlappingBlocks) {
  // Joined, the four files make 4 * 2500 = 10000 samples for each of the two traces.
  ListFiles(4, 2, 2500);
  ui().QueueAnswer(platform::IDYES);  // connect all files
  ui().QueueAnswer(platform::IDOK);   // the record's size
  AnswerBlockLength(3);               // 65536 / 16 = 4096
  ui().QueueAnswer(platform::IDOK);   // the joined length
  ui().QueueAnswer(platform::IDNO);   // no DC and trend removal
  Run(ID_GROUP_BLOCK_DIVIDING);
  ASSERT_EQ(g_FileList.nFiles, 4);
  // Blocks of 4096 start every 2048 samples. A fourth one at 6144 would end at 10240, beyond the
  // 10000 samples, so it is moved back to 10000 - 4096 = 5904 and overlaps more than half.
  const int starts[4] = {0, 2048, 4096, 5904};
  for (int b = 0; b < 4; ++b) {
    EXPECT_EQ(g_FileList.Record(b).file_name, platform::Format("divided_%03d.sg2", b));
    const Record block = ReadRecord(File(platform::Format("d/divided_%03d.sg2", b)));
    ASSERT_EQ(block.Count(), 2);
    ASSERT_EQ(block.headers[1].i_samples, 4096);
    // Sample s of the joined record: file s / 2500, sample s % 2500.
    const int s = starts[b] + 4095;
    EXPECT_EQ(block.rows[1][4095], static_cast<float>(100 * (s / 2500) + 1 + (s % 2500) % 7)) << b;
  }
  EXPECT_EQ(Count(), 2) << "the first block is shown";
}

TEST_F(BatchCommandTest, FilesThatDoNotFitLeaveTheListAsItWas) {
  ListFiles(2, 2, 3000);
  // The second file is written anew with three traces, while the first has two, so the two cannot
  // be joined.
  WriteRecord(File("d/s02.sg2"), MakeRecord(3, 3000, 1000.0f, [](int, int) { return 1.0f; }));
  ui().QueueAnswer(platform::IDYES);
  ui().QueueAnswer(platform::IDOK);
  AnswerBlockLength(3);
  Run(ID_GROUP_BLOCK_DIVIDING);
  EXPECT_TRUE(MessageShown("Error in number of traces !"));
  // The list is replaced only by a division that succeeds; here both entries keep their names.
  EXPECT_EQ(g_FileList.nFiles, 2);
  EXPECT_EQ(g_FileList.Record(1).file_name, "s02.sg2");
}

TEST_F(BatchCommandTest, EachFileIsDividedIntoBlocksNumberedByItsId) {
  ListFiles(2, 1, 3000);
  // The ids run against the order of the list, which shows that the blocks are ordered by id as a
  // number: 3 comes before 12.
  g_FileList.Record(0).id = 12;
  g_FileList.Record(1).id = 3;
  ui().QueueAnswer(platform::IDNO);  // each file on its own
  ui().QueueAnswer(platform::IDOK);  // the record's size
  AnswerBlockLength(5);              // 4096 / 4 = 1024
  Run(ID_GROUP_BLOCK_DIVIDING);
  // Blocks of 1024 every 512 samples start at 0, 512, 1024 and 1536, and a last one at 3000 - 1024
  // = 1976. That is five for each of the two files.
  ASSERT_EQ(g_FileList.nFiles, 10);
  // A block's id is the file's id times 1000 plus the block's number, so file 3 begins at 3000 and
  // file 12 at 12000.
  EXPECT_EQ(g_FileList.Record(0).id, 3000);
  EXPECT_EQ(g_FileList.Record(0).file_name, "s02_000.sg2");
  EXPECT_EQ(g_FileList.Record(5).id, 12000);
  const Record last = ReadRecord(File("d/s01_004.sg2"));
  ASSERT_EQ(last.Count(), 1);
  // Sample 1023 of the last block is sample 1976 + 1023 = 2999 of the file, and 2999 % 7 = 3.
  EXPECT_EQ(last.rows[0][1023], static_cast<float>(2999 % 7)) << "the last block ends at the record's end";
}

TEST_F(BatchCommandTest, MovingReceiverCorrelationSpacesTheTraces) {
  ListFiles(3, 4, 64);
  Load(5);
  // The same values are entered but Cancel is pressed, so the five traces in memory have to stay.
  Answer(338, {{1297, "2"}, {1298, "2.5"}}, {}, platform::IDCANCEL);
  Run(ID_GROUP_MOVING_RECEIVER_CROSS_CORRELATION);
  EXPECT_EQ(Count(), 5) << "Cancel changes nothing";
  Answer(338, {{1297, "2"}, {1298, "2.5"}});
  Run(ID_GROUP_MOVING_RECEIVER_CROSS_CORRELATION);
  ASSERT_EQ(Count(), 6);
  // The spacing of 2.5 m is 250 cm, which puts the last trace at 1250.
  for (int k = 0; k < 6; ++k) EXPECT_EQ(H(k).i_receiver, 250 * k);
  // Starting from 0 makes the check fail if the command did not store the spacing.
  float spacing = 0.0f;
  CSettingsSection().GetFloat("mrcc_receiver_spacing", spacing);
  EXPECT_FLOAT_EQ(spacing, 2.5f);
}

TEST_F(BatchCommandTest, CancelInTheProgressWindowWritesNothingAndChangesNoTraces) {
  ListFiles(3, 4, 64);
  Load(5);
  // Two snapshots with a changed sample after each give the store an undo history, so the
  // cancelled commands have something they could disturb.
  SaveUndoSnapshot();
  g_TraceStore.ppData[0][0] = 99.0f;
  SaveUndoSnapshot();
  g_TraceStore.ppData[0][0] = 77.0f;
  const testsupport::StoreState before = testsupport::StoreState::Take();
  // Cancel is pressed as the second file starts: the first was done, and
  // is not written either.
  testsupport::CancellingUi cancelling;
  // The interface stays exchanged for the whole loop and is put back at the end, before the local
  // object is gone.
  platform::Ui* previous = platform::SetUi(&cancelling);
  struct Case {
    int id;
    const char* tag;  // the first file's new name begins with it (none: no files are written)
  } cases[] = {{ID_GROUP_DIFFERENTIAL_EACH_FILE, "Diff_"},
               {ID_GROUP_TRUNCATION_EACH_FILE, "Trun_"},
               {ID_GROUP_BPF_EACH_FILE, "GPS_"},
               {ID_GROUP_MOVING_RECEIVER_CROSS_CORRELATION, nullptr}};
  for (const Case& c : cases) {
    // The messages of the command before are dropped, so that LastMessage can only come from this
    // one.
    cancelling.messages.clear();
    // This command alone asks something before it starts: a question and a percentage. Both
    // replies must be waiting in the queue.
    if (c.id == ID_GROUP_TRUNCATION_EACH_FILE) {
      cancelling.QueueAnswer(platform::IDYES);
      platform::DialogResponse percent;
      percent.templateId = 329;
      percent.texts = {{1380, "50"}};
      cancelling.QueueDialog(percent);
    }
    const std::string first = g_FileList.Record(0).file_name;
    view->m_commands.Execute(c.id);
    EXPECT_TRUE(testsupport::StoreState::Take() == before) << c.id;
    // A cancelled command must not leave a redo step behind either.
    EXPECT_EQ(g_TraceStore.bRedoAvailable, 0) << c.id;
    EXPECT_NE(cancelling.LastMessage().find("Stopped by Cancel after 1 of 3 files"), std::string::npos)
        << c.id << ": " << cancelling.LastMessage();
    // The moving-receiver correlation makes traces and no files, so the checks on names and files
    // do not apply to it.
    if (!c.tag) continue;
    EXPECT_NE(cancelling.LastMessage().find("nothing was written"), std::string::npos) << c.id;
    EXPECT_EQ(g_FileList.Record(0).file_name, first) << c.id;
    // The file finished before Cancel must not be found under its new name.
    EXPECT_FALSE(platform::FileExists(File(std::string("d/") + c.tag + first))) << c.id;
  }
  platform::SetUi(previous);
}

TEST_F(BatchCommandTest, CdpStackAsksTheVelocityAndShowsTheStack) {
  const std::vector<std::string> names = filelist_test::WriteLine(File("line"));
  filelist_test::ListLine(g_FileList, names, File("line"));
  // The trace table is built first and then filled, since loading relies on the geometry.
  ASSERT_GE(g_FileList.BuildGeometry(nullptr, 0), 1);
  g_FileList.LoadGatherTraces(nullptr, 0);
  parameter.i_data_domain = kDomainFrequency;
  // In the frequency domain the command stops with a message. No dialog is queued for this run, so
  // the velocity is not asked for.
  Run(ID_GROUP_CDP_STACK);
  EXPECT_EQ(ui().LastMessage(), "Data is not time domain ! ");
  parameter.i_data_domain = kDomainTime;
  Answer(CKirchhoff::IDD, {{CKirchhoff::IDC_VELOCITY, "2.5"}});
  ui().QueueAnswer(platform::IDNO);
  Run(ID_GROUP_CDP_STACK);
  EXPECT_FLOAT_EQ(view->MIGRATION_VELOCITY, 2.5f);
  EXPECT_EQ(Count(), g_FileList.nCdp);
  // Kind 3 marks the CDP stack; kind 1 below is the receiver gather.
  EXPECT_EQ(g_FileList.iGatherKind, 3);
  // An index far beyond the line is brought back to the last receiver when the gather is shown.
  g_FileList.iCurrentFile = 500;
  Run(ID_GROUP_COMMON_RECEIVER_GATHER);
  EXPECT_EQ(g_FileList.iCurrentFile, g_FileList.n_receiver - 1);
  EXPECT_EQ(g_FileList.iGatherKind, 1);
}

// While a receiver or CDP gather of the trace table is shown, "Show right
// side waveforms" and "Show left side waveforms" step to the next and
// previous gather (also on a phase-velocity image, which they leave for the
// waveforms); the file list's buttons and a record read in end that, and
// the two buttons move the time window again.
TEST_F(BatchCommandTest, RightAndLeftWaveformButtonsPageThroughReceiverAndCdpGathers) {
  const std::vector<std::string> names = filelist_test::WriteLine(File("line"));
  filelist_test::ListLine(g_FileList, names, File("line"));
  CFileList& g = g_FileList;
  Run(ID_SET_UP_GEOMETRY);  // "Input waveform data ?" OK
  ASSERT_EQ(g.bTracesLoaded, 1);
  // The steps below go up to gather 6 of either kind, so index 6 must exist.
  ASSERT_GT(g.n_receiver, 6);
  ASSERT_GT(g.nCdp, 6);
  // What the gather of a kind and index holds.
  auto gather = [&](int kind, int index) {
    // The gather is read into buffers of its own, so that fetching the expected values leaves the
    // traces on show alone. The first sample of each trace stands for the whole gather.
    filelist_test::Buffers b(g_TraceStore.nMaxTraces, g_TraceStore.nMaxSamples + 1);
    const int n = kind == 1 ? g.GetReceiverGather(b.rows.data(), b.headers.data(), index, 0)
                            : g.GetCdpGather(b.rows.data(), b.headers.data(), index);
    std::vector<float> firsts;
    for (int t = 0; t < n; ++t) firsts.push_back(b.data[static_cast<std::size_t>(t)][0]);
    return firsts;
  };
  auto shown = [&] {
    std::vector<float> firsts;
    for (int t = 0; t < Count(); ++t) firsts.push_back(g_TraceStore.ppData[t][0]);
    return firsts;
  };
  // While a gather is shown, this index counts receivers or CDPs instead of files.
  g.iCurrentFile = 3;
  Run(ID_GROUP_COMMON_RECEIVER_GATHER);
  ASSERT_EQ(g.iCurrentFile, 3);
  ASSERT_TRUE(Enabled(ID_SHOW_RIGHT_WAVEFORMS));
  Run(ID_SHOW_RIGHT_WAVEFORMS);
  EXPECT_EQ(g.iCurrentFile, 4);
  EXPECT_EQ(g.iGatherKind, 1);
  EXPECT_EQ(shown(), gather(1, 4));
  EXPECT_EQ(parameter.i_positions_exchanged, 1) << "a common-receiver gather's traces stand at their shots";
  Run(ID_SHOW_LEFT_WAVEFORMS);
  Run(ID_SHOW_LEFT_WAVEFORMS);
  EXPECT_EQ(g.iCurrentFile, 2);
  EXPECT_EQ(shown(), gather(1, 2));
  // From gather 2 the first two presses reach 0 and the other two must stay there.
  for (int k = 0; k < 4; ++k) Run(ID_SHOW_LEFT_WAVEFORMS);
  EXPECT_EQ(g.iCurrentFile, 0) << "not below the first receiver";
  g.iCurrentFile = g.n_receiver - 1;
  Run(ID_SHOW_RIGHT_WAVEFORMS);
  EXPECT_EQ(g.iCurrentFile, g.n_receiver - 1) << "not beyond the last receiver";
  // CDP gathers; a phase-velocity image shown over them goes back to the
  // waveforms of the next gather.
  g.iCurrentFile = 5;
  Run(ID_GROUP_CDP_GATHER);
  // Only the domain is changed, which stands for a phase-velocity image laid over the gather.
  parameter.i_data_domain = kDomainFrequency;
  ASSERT_TRUE(Enabled(ID_SHOW_RIGHT_WAVEFORMS));
  Run(ID_SHOW_RIGHT_WAVEFORMS);
  EXPECT_EQ(g.iCurrentFile, 6);
  EXPECT_EQ(g.iGatherKind, 2);
  EXPECT_EQ(parameter.i_data_domain, kDomainTime);
  EXPECT_EQ(shown(), gather(2, 6));
  EXPECT_EQ(parameter.i_positions_exchanged, 0);
  // The list's next-file button shows a shot gather: the two buttons move
  // the time window again, and are greyed on a phase-velocity image.
  Run(ID_SHOW_NEXT_WAVEFORM_FILE);
  // Kept to show that the next press moves the window over the same traces and loads no others.
  const std::vector<float> shot = shown();
  parameter.i_samples_shown = 16;
  g_iFirstSample = 0;
  Run(ID_SHOW_RIGHT_WAVEFORMS);
  // The window moves by half its width: 16 samples shown, a step of 8.
  EXPECT_EQ(g_iFirstSample, 8);
  EXPECT_EQ(shown(), shot);
  parameter.i_data_domain = kDomainFrequency;
  EXPECT_FALSE(Enabled(ID_SHOW_RIGHT_WAVEFORMS));
  EXPECT_FALSE(Enabled(ID_SHOW_LEFT_WAVEFORMS));
  parameter.i_data_domain = kDomainTime;
  // So does a record read in after a gather.
  Run(ID_GROUP_COMMON_RECEIVER_GATHER);
  Load(4);
  Run(ID_SHOW_RIGHT_WAVEFORMS);
  // Still the four traces just loaded: the press did not bring up another gather.
  EXPECT_EQ(Count(), 4);
}

TEST_F(BatchCommandTest, OffsetGatherShiftAndReceiverSortingKeepTheList) {
  const std::vector<std::string> names = filelist_test::WriteLine(File("line"));
  filelist_test::ListLine(g_FileList, names, File("line"));
  // Shift file list: the positions of the list move; the current file is read again.
  for (int r = 0; r < CFileGroup::kFileTypes; ++r) g_FileList.apply_source_position[r] = g_FileList.apply_receiver_position[r] = 0;
  // The third file is current, so it is the one that is read again after the shift.
  g_FileList.iCurrentFile = 2;
  Answer(220, {{1195, "1.5"}});
  Run(ID_GROUP_SHIFT_FILE_LIST);
  EXPECT_FLOAT_EQ(g_FileList.Record(2).shot_distance, 1.5f);
  ASSERT_EQ(Count(), filelist_test::kChannels);
  // The shifted position of the list reaches the header: 1.5 m becomes 150 cm.
  EXPECT_EQ(H(0).i_source, 150);
  // The switches go back to 1 before the geometry is built, so that the list's positions count in
  // it.
  for (int r = 0; r < CFileGroup::kFileTypes; ++r) g_FileList.apply_source_position[r] = g_FileList.apply_receiver_position[r] = 1;
  ASSERT_GE(g_FileList.BuildGeometry(nullptr, 0), 1);
  g_FileList.LoadGatherTraces(nullptr, 0);
  // Set so that the check below can see the command clear it.
  g_FileList.bGroupBrowsing = 1;
  Answer(220, {{1195, "10"}});
  Run(ID_GROUP_COMMON_OFFSET_GATHER);
  // Each shot gives one trace at the chosen offset.
  EXPECT_EQ(Count(), filelist_test::kShots);
  EXPECT_EQ(g_FileList.nFiles, filelist_test::kShots) << "the list stays";
  EXPECT_EQ(g_FileList.bGroupBrowsing, 0);
  Run(ID_GROUP_RECEIVER_SORTING);
  // Sorting shows the traces of all shots together, up to the 64 the store holds.
  ASSERT_EQ(Count(), std::min(filelist_test::kShots * filelist_test::kChannels, 64));
  // Equal neighbours are allowed, as several shots can share a receiver position.
  for (int i = 1; i < Count(); ++i) EXPECT_LE(H(i - 1).i_receiver, H(i).i_receiver);
}

TEST_F(BatchCommandTest, KeyGeometryWritesUnderTheNameTheUserGives) {
  WriteRecord(File("shot.dat"), MakeRecord(3, 16, 1000.0f, [](int t, int j) { return static_cast<float>(t + j); }));
  Answer(CBatchProcessing::IDD, {});
  ui().QueueFiles({File("shot.dat")});
  // Declared outside the dialog's action, which fills them while the dialog is open; they are
  // compared after the command has ended.
  std::string proposed, input;
  platform::DialogResponse key;
  key.templateId = 157;
  // Runs with the dialog open: the proposed names are read first, and only then is the output name
  // replaced.
  key.action = [&](platform::CDialog& d) {
    proposed = d.GetDlgItemText(1186);
    input = d.GetDlgItemText(1185);
    d.SetDlgItemText(1186, File("mine.8hd"));
  };
  ui().QueueDialog(key);
  Run(ID_BATCH_SOURCE_RECEIVER_LOCATION);
  EXPECT_EQ(proposed, File("shot_key.8hd"));
  EXPECT_EQ(input, File("shot.dat"));
  EXPECT_EQ(ReadRecord(File("mine.8hd")).Count(), 3);
  // The name typed in takes the place of the proposed one, and no second file is written.
  EXPECT_FALSE(platform::FileExists(File("shot_key.8hd")));
}
