// File > Option > Append files: selected files and a folder, read by their
// detected types, interleaved by receiver position; Undo and Cancel.
#include "app/command_ids.h"
#include "formats/recorders/recorder_command_ids.h"
#include "formats/test_recorder_support.h"
#include "platform/paths.h"

using namespace rectest;

namespace {

class AppendTest : public RecorderViewTest {};

}  // namespace

TEST_F(AppendTest, SelectedFilesInterleaveByReceiverAndUndoRemovesThem) {
  LoadShot();  // receivers 0 .. 11 m
  const Memory shot = Memory::Take();
  viewtest::Shot between;
  between.traces = 3;
  // Starts half a metre in, so its traces fall between those of the shot instead of behind them.
  between.firstReceiver = 0.5f;
  between.seed = 3.0f;
  between.Write(File("between.sg2"));
  OrgFile org;
  org.data = RampCounts(3, 200);
  org.samples = "200";
  org.interval = "0.250";
  Write("TX1.ORG", org.Bytes());
  Write("notes.xyz", "nothing");
  ui().QueueFiles({File("between.sg2"), File("TX1.ORG")});
  Run(ID_APPEND_FILES);
  ASSERT_EQ(Count(), 12 + 3 + 3);
  for (int i = 1; i < Count(); ++i) EXPECT_LE(H(i - 1).i_receiver, H(i).i_receiver);
  // Positions are held in hundredths of a metre: 0.5 m is 50 and sorts between the shot's 0 and
  // 100.
  EXPECT_EQ(H(1).i_receiver, 50);
  EXPECT_FLOAT_EQ(parameter.f_last_receiver, 11.0f);
  // A single Undo takes back the traces of both files.
  view->m_commands.Execute(ID_EDIT_UNDO_TRACES);
  EXPECT_TRUE(Memory::Take() == shot);
}

TEST_F(AppendTest, NothingAppendedChangesNothing) {
  LoadShot();
  const Memory shot = Memory::Take();
  // Counted as well, because a snapshot taken for an append that adds nothing would leave an Undo
  // step without effect.
  const int snapshots = g_TraceStore.nUndoSnapshots;
  Run(ID_APPEND_FILES);        // cancelled file dialog
  Run(ID_APPEND_FOLDER_FILES); // cancelled folder dialog
  platform::MakeFolders(File("empty"));
  testsupport::WriteFileBytes(File("empty/readme.xyz"), "text");
  // The extension is that of a known type but the content is too short to read, so a failed read
  // also has to count as nothing appended.
  testsupport::WriteFileBytes(File("empty/broken.ORG"), "TX but short");
  ui().QueueFolder(File("empty"));
  Run(ID_APPEND_FOLDER_FILES);
  EXPECT_TRUE(Memory::Take() == shot);
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, snapshots);
}

TEST_F(AppendTest, FolderFilesAreAppended) {
  LoadShot();
  platform::MakeFolders(File("more"));
  viewtest::Shot far;
  far.traces = 2;
  far.firstReceiver = 20.0f;
  far.Write(File("more/a.sg2"));
  testsupport::WriteFileBytes(File("more/readme.xyz"), "text");
  ui().QueueFolder(File("more"));
  Run(ID_APPEND_FOLDER_FILES);
  ASSERT_EQ(Count(), 14);
  // Two traces from 20 m, 1 m apart, end at 21 m; the .xyz file adds none.
  EXPECT_EQ(H(13).i_receiver, 2100);
}
