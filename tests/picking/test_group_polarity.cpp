// Polarity reversal of the selected channels in every file of the group,
// and the table of every picking command that changes traces, undone and
// redone against the store's bytes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/command_ids.h"
#include "app/view_state.h"
#include "batch/commands/batch_command_ids.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "filelist/group/file_list.h"
#include "formats/common/dlg_key_make.h"
#include "formats/common/dlg_shot_location.h"
#include "formats/seg2/seg2_file.h"
#include "picking/alignment/time_shift_dialogs.h"
#include "picking/editing/editing_dialogs.h"
#include "picking/geometry/dlg_header_read.h"
#include "picking/geometry/dlg_receiver_interval.h"
#include "picking/picking_command_ids.h"
#include "picking_fixture.h"
#include "platform/paths.h"
#include "support/undo_redo_check.h"
#include "support/user_report.h"

namespace group_polarity_tests {

using pickingtest::PickingTest;
using pickingtest::StoreBytes;

using GroupPolarityTest = pickingtest::GroupFilesTest;

// Checks commands that change selected channels, over the files of the group and on the record
// shown. The group tests write small files, load a record, select traces, queue the answers and
// run the command, then read the results back from disk. The answer to the reversal's question
// decides the path: IDNO writes Reverse_ copies and moves the list on to them, IDYES rewrites the
// files themselves. Two tests are tables run by one loop, so each pass rebuilds the record, list
// or selection it depends on.
TEST_F(GroupPolarityTest, NewFilesLeaveTheGroupFilesUntouched) {
  AddFile("f1.sg2", 3);
  AddFile("f2.sg2", 1);  // fewer traces than the record shown
  LoadMarked(3);
  // Traces 0 and 2 are selected, but f2.sg2 holds a single trace, so only its first can be
  // reversed. It still counts as processed.
  Select({0, 2});
  ASSERT_TRUE(Enabled(ID_REVERSE_GROUP_FILES));
  const std::string original = ReadText(File("f1.sg2"));
  const StoreBytes shown = StoreBytes::Take();
  ui().QueueAnswer(platform::IDNO);
  Run(ID_REVERSE_GROUP_FILES);
  EXPECT_EQ(ui().LastMessage(), "2 files were processed");
  EXPECT_EQ(ReadText(File("f1.sg2")), original);
  EXPECT_TRUE(StoreBytes::Take() == shown) << "the traces shown stay";
  CSeg2File reader;
  // The buffers are larger than the files need. rows holds raw pointers into data, so data must
  // not be resized while the reader uses them.
  std::vector<std::vector<float>> data(4, std::vector<float>(4096));
  std::vector<float*> rows;
  for (auto& d : data) rows.push_back(d.data());
  std::vector<CHeader> headers(4);
  ASSERT_EQ(reader.ReadSeg2(File("Reverse_f1.sg2"), rows.data(), headers.data(), {}, UserReport()), 3);
  // Sample j of trace i was written as 10 i + j + 1: trace 0 starts with 1 and turns to -1, the
  // unselected trace 1 keeps its 11, and sample 3 of trace 2 goes from 24 to -24.
  EXPECT_EQ(data[0][0], -1.0f);
  EXPECT_EQ(data[1][0], 11.0f);
  EXPECT_EQ(data[2][3], -24.0f);
  // The same buffers are filled again, and with one trace returned, row 0 is the only one that
  // says anything about f2.
  ASSERT_EQ(reader.ReadSeg2(File("Reverse_f2.sg2"), rows.data(), headers.data(), {}, UserReport()), 1);
  EXPECT_EQ(data[0][0], -1.0f);
  // The list goes on with the reversed copies.
  EXPECT_EQ(g_FileList.ResolveFilePath(0), File("Reverse_f1.sg2"));
  EXPECT_EQ(g_FileList.ResolveFilePath(1), File("Reverse_f2.sg2"));
  EXPECT_EQ(g_FileList.Record(1).file_type, kFileSeg2);
}

TEST_F(GroupPolarityTest, OverwritingKeepsEachFileInItsOwnFormat) {
  AddFile("f1.sg2", 2);
  AddFile("f2.8hd", 2);
  AddFile("f3.org", 2);
  LoadMarked(2);
  Select({1});
  // The .org file is reported instead of rewritten, which is why the message counts 2 files out of
  // the 3 in the list.
  const std::string org = ReadText(File("f3.org"));
  ui().QueueAnswer(platform::IDYES);
  Run(ID_REVERSE_GROUP_FILES);
  EXPECT_TRUE(MessageShown("2 files were processed"));
  EXPECT_TRUE(MessageShown("f3.org")) << "named as not written back";
  EXPECT_EQ(ReadText(File("f3.org")), org) << "left as it was";
  // Only trace 1 is selected: its first sample 11 becomes -11, and the 1 of trace 0 stays.
  EXPECT_EQ(FirstSamples(0), (std::vector<float>{1.0f, -11.0f}));
  EXPECT_EQ(FirstSamples(1), (std::vector<float>{1.0f, -11.0f})) << "still an 8-header file";
  EXPECT_EQ(g_FileList.iCurrentFileType, kFile8hd);
  EXPECT_FALSE(platform::FileExists(File("Reverse_f1.sg2")));
}

// The conditions are tried one at a time: first the list is absent, then the selection, then the
// data kind is not waveforms.
TEST_F(GroupPolarityTest, OfferedOnlyForSelectedWaveformsAndAList) {
  LoadMarked(2);
  Select({0});
  EXPECT_FALSE(Enabled(ID_REVERSE_GROUP_FILES)) << "no file list";
  AddFile("f1.sg2", 2);
  EXPECT_TRUE(Enabled(ID_REVERSE_GROUP_FILES));
  parameter.ClearSelection();
  EXPECT_FALSE(Enabled(ID_REVERSE_GROUP_FILES));
  // Selected again, so that the data kind is the one condition left that can refuse the command.
  Select({0});
  parameter.i_data_kind = kDataPhaseVelocity;
  EXPECT_FALSE(Enabled(ID_REVERSE_GROUP_FILES));
}

// Every picking command that changes traces, run, undone and redone.
TEST_F(PickingTest, EveryEditingCommandIsUndoneAndRedone) {
  // setup queues the dialog answers or makes the selection a command needs; a null one marks a
  // command that runs without either.
  struct Case {
    int command;
    std::function<void()> setup;
  } cases[] = {
      {ID_SHOW_EDIT_HEADERS,
       [this] { Answer(CDlgHeaderRead::IDD, {{CDlgHeaderRead::CellId(0, CDlgHeaderRead::kReceiver), "450"}}); }},
      {ID_SETUP_GEOMETRY,
       [this] {
         // Two dialogs are answered for this command: the interval is entered in the first, and
         // the header table is left with Cancel. The command must still count as an edit that can
         // be undone.
         Answer(CDlgKeyMake::IDD, {{CDlgKeyMake::IDC_RECEIVER_INTERVAL, "2"}});
         Answer(CDlgHeaderRead::IDD, {}, {}, platform::IDCANCEL);
       }},
      {ID_RECEIVER_INTERVAL, [this] { Answer(CDlgReceiverInterval::IDD, {}, {{CDlgReceiverInterval::IDC_CHOICE_FIRST, 1}}); }},
      {ID_INPUT_SOURCE_LOCATION_ETC,
       [this] { Answer(CDlgShotLocation::IDD, {{CDlgShotLocation::IDC_SOURCE_LOCATION, "7"}}); }},
      {ID_REVERSE_SPREAD_24, nullptr},
      {ID_METER_TO_FEET, nullptr},
      {ID_FEET_TO_METER, nullptr},
      {ID_REVERSE_POLARITY, [] { Select({3}); }},
      {ID_KILL_TRACES, [] { Select({3}); }},
      {ID_DELETE_TRACES, [] { Select({3, 4}); }},
      {ID_TRUNCATE_1024, nullptr},
      {ID_TRUNCATE_ARBITRARY, [this] { Answer(CDft::IDD, {{CDft::IDC_DATA_LENGTH, "30"}}); }},
      {ID_RESAMPLE_EVERY_OTHER, nullptr},
      {ID_CHANGE_SAMPLING_TIME, [this] { Answer(145, {{1004, "2"}}); }},
      {ID_TRACE_THINNING_OUT, nullptr},
      {ID_INSERT_TRACE, [this] { Answer(CDlgDistance::IDD, {{CDlgDistance::IDC_DISTANCE, "150"}}); }},
      {ID_TIME_SHIFT_ALL, [this] { Answer(CTimeShift::IDD, {{CTimeShift::IDC_TIME_SHIFT, "3"}}); }},
      {ID_TIME_SHIFT_EACH,
       [this] { Answer(CDlgHeaderRead::IDD, {{CDlgHeaderRead::CellId(1, CDlgHeaderRead::kShift), "4"}}); }},
      {ID_EDIT_PRE_TRIGGER, [this] { Answer(CDlgPreTrigger::IDD, {{CDlgPreTrigger::IDC_PRE_TRIGGER, "2"}}); }},
      {ID_TIME_SHIFT_BY_COMPONENT,
       [this] { Answer(CDlgTimeShiftByComponent::IDD, {{CDlgTimeShiftByComponent::IDC_SHIFT_FIRST, "5"}}); }},
      {ID_AUTOMATIC_SHIFT_CORRELATION, [] {
         // Trace 1 becomes component 2 at receiver 0 before the correlation runs. The headers are
         // written straight into the store, so this has to happen after the record is loaded.
         g_TraceStore.pHeaders[1].i_receiver = 0;
         g_TraceStore.pHeaders[1].i_component = 2;
         Select({0});
       }},
      {ID_S_WAVE_CORRECTION_CORRELATION, [] {
         // The same header change as in the case above, but with no trace selected.
         g_TraceStore.pHeaders[1].i_receiver = 0;
         g_TraceStore.pHeaders[1].i_component = 2;
       }},
  };
  for (const Case& c : cases) {
    // A fresh record for each command, so no case builds on the edit of another. The samples are
    // whole numbers from -11 to 11 and differ between neighbours, trace 0 starting -11, 3, -6, so
    // that a shift, a cut or a change of sign shows.
    Load(24, 64, 1000.0f, [](int i, int j) { return static_cast<float>((j * 37 + i * 11) % 23) - 11.0f; });
    // Comes after Load, because some setups select traces or write headers of the record just
    // loaded.
    if (c.setup) c.setup();
    testsupport::ExpectUndoneAndRedone(*this, c.command);
    // This global is put back after each case, so that a command that changes it does not pass the
    // value on to the next one.
    g_fTriggerOffset = 0.0f;
  }
}

// Every command over the files of the list finds the channels selected on
// the record shown by channel number: after the shown channel 1 was
// deleted, the trace shown first is channel 2, and only channel 2 of each
// file changes (before, the trace at the same place of each file did).
TEST_F(GroupPolarityTest, EveryGroupCommandFindsTheSelectedChannelsByChannelNumber) {
  // answers only queues the replies; it must run before the command that asks for them.
  struct Case {
    const char* what;
    int command;
    const char* tag;  // the processed copy's prefix
    std::function<void()> answers;
  };
  const Case cases[] = {
      {"Reverse(group files)", ID_REVERSE_GROUP_FILES, "Reverse_", [this] { ui().QueueAnswer(platform::IDNO); }},
      {"differential", ID_GROUP_DIFFERENTIAL_EACH_FILE, "Diff_", [this] { ui().QueueAnswer(platform::IDYES); }},
      {"truncation", ID_GROUP_TRUNCATION_EACH_FILE, "Trun_",
       [this] {
         ui().QueueAnswer(platform::IDYES);  // truncate
         Answer(CDlgFloatInput::IDD, {{CDlgFloatInput::IDC_VALUE, "50"}});
         ui().QueueAnswer(platform::IDYES);  // selected traces only
       }},
      {"band-pass", ID_GROUP_BPF_EACH_FILE, "GPS_",
       [this] {
         Answer(151, {{1006, "10"}, {1008, "100"}, {1007, "20"}, {1009, "20"}});
         ui().QueueAnswer(platform::IDYES);  // selected traces only
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The list is emptied so that AddFile starts again at index 0. Otherwise GroupRows(0) below
    // would read what the previous case left at that place.
    g_FileList.nFiles = 0;
    AddFile("f1.sg2", 3);
    AddFile("f2.sg2", 3);
    // Read before the command runs, since afterwards the list may point to the processed copies.
    // Both files are written alike, so these rows serve for f2 as well.
    const std::vector<std::vector<float>> original = GroupRows(0);
    LoadMarked(3);
    Select({0});
    ASSERT_TRUE(Run(ID_DELETE_TRACES));
    // From here on place and channel number differ: channel 2 is at index 0 of the record shown,
    // but still at index 1 in the files.
    ASSERT_EQ(H(0).i_channel, 2);
    // Selects channel 2 by its place on the display. A lookup by place would change trace 0 of
    // each file; the lookup by channel number must change trace 1.
    Select({0});
    // Queued after the deletion, so that the deletion cannot use up an answer meant for the group
    // command.
    c.answers();
    ASSERT_TRUE(Run(c.command));
    for (const char* file : {"f1.sg2", "f2.sg2"}) {
      SCOPED_TRACE(file);
      const std::string copy = File(std::string(c.tag) + file);
      ASSERT_TRUE(platform::FileExists(copy)) << ui().LastMessage();
      CSeg2File reader;
      std::vector<std::vector<float>> data(4, std::vector<float>(4096));
      std::vector<float*> rows;
      for (auto& d : data) rows.push_back(d.data());
      std::vector<CHeader> headers(4);
      // Still three traces: the deletion touched the record shown, not the files.
      ASSERT_EQ(reader.ReadSeg2(copy, rows.data(), headers.data(), {}, UserReport()), 3);
      for (int t = 0; t < 3; ++t) {
        // The row is a 4096-value buffer, so only its first 16 samples, the length of the files,
        // are compared.
        const std::vector<float> row(data[t].begin(), data[t].begin() + 16);
        // For the selected channel some difference is enough, since the four commands change a
        // trace in different ways; the other two channels must match exactly.
        if (t == 1)
          EXPECT_NE(row, original[1]) << "channel 2, selected";
        else
          EXPECT_EQ(row, original[static_cast<std::size_t>(t)]) << "channel " << t + 1 << " was not selected";
      }
    }
  }
}

}  // namespace group_polarity_tests
