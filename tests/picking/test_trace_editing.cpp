// The trace-editing commands of the Edit menu.
#include <gtest/gtest.h>

#include <vector>

#include "app/command_ids.h"
#include "formats/seg2/seg2_file.h"
#include "app/view_state.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "formats/common/ask_questions.h"
#include "picking/amplitude/amp_read.h"
#include "picking/pick_data_set.h"
#include "picking/editing/editing_dialogs.h"
#include "picking/picking_command_ids.h"
#include "picking_fixture.h"
#include "support/user_report.h"

namespace trace_editing_tests {

using pickingtest::PickingTest;
using pickingtest::StoreBytes;

// Sample j of trace i is loaded as 1000 * i + j, so a value tells which trace a row holds. Traces
// 1 and 2 go, and the gap stays visible in the channel numbers 1, 4, 5.
TEST_F(PickingTest, DeleteKeepsTheOldChannelNumbers) {
  LoadMarked(5);
  Select({1, 2});
  Run(ID_DELETE_TRACES);
  ASSERT_EQ(Count(), 3);
  EXPECT_EQ(H(0).i_channel, 1);
  EXPECT_EQ(H(1).i_channel, 4);
  EXPECT_EQ(H(2).i_channel, 5);
  // Row 1 now holds the former trace 3: 3000 + 2.
  EXPECT_EQ(S(1, 2), 3002.0f);
  EXPECT_EQ(view->m_bTracesDeleted, 1);
  EXPECT_EQ(g_TraceStore.bDataModified, 1);
  // With nothing selected every trace stays, renumbered, and a snapshot is taken.
  LoadMarked(3);
  // A number out of sequence, so that the renumbering shows: it must come back as 2.
  g_TraceStore.pHeaders[1].i_channel = 9;
  Run(ID_DELETE_TRACES);
  EXPECT_EQ(Count(), 3);
  EXPECT_EQ(H(1).i_channel, 2);
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 1);
}

// A record whose traces have different lengths, opened as the user opens
// it (the set's sample count is then the first trace's): a trace that moves
// up keeps every one of its samples.
TEST_F(PickingTest, DeletedTracesLeaveTheLongerTracesWhole) {
  // The last trace is twice as long as the first, whose length becomes the sample count of the
  // set.
  const int lengths[3] = {100, 100, 200};
  std::vector<std::vector<float>> data;
  std::vector<float*> rows;
  std::vector<CHeader> headers(3);
  for (int i = 0; i < 3; ++i) {
    data.emplace_back(static_cast<std::size_t>(lengths[i]));
    for (int j = 0; j < lengths[i]; ++j) data[i][j] = 1000.0f * (i + 1) + j;
    // The pointer stays good while data grows: the inner vectors are moved and keep their buffers.
    rows.push_back(data[i].data());
    headers[i].i_channel = i + 1;
    headers[i].i_receiver = 100 * i;
    headers[i].f_sampling = 1000.0f;
    headers[i].i_samples = lengths[i];
  }
  ASSERT_EQ(CSeg2File().WriteSeg2File(File("uneven.sg2"), rows.data(), headers.data(), 3, UserReport()), 1);
  ui().QueueFile(File("uneven.sg2"));
  Run(ID_FILE_OPEN_SEG2);
  ASSERT_EQ(Count(), 3);
  // The condition this test depends on: a move that copied only i_max_samples values would lose
  // the last 100 samples of the long trace.
  ASSERT_EQ(parameter.i_max_samples, 100);
  Select({1});
  Run(ID_DELETE_TRACES);
  ASSERT_EQ(Count(), 2);
  ASSERT_EQ(H(1).i_samples, 200);
  for (int j = 0; j < 200; ++j) ASSERT_EQ(S(1, j), 3000.0f + j) << j;
  // The largest sample is the very last one, 3000 + 199, so the maximum is right only if the whole
  // trace was searched.
  EXPECT_FLOAT_EQ(parameter.f_max_amplitude, 3199.0f);
}

// The amplitude readings (the time each amplitude was read at and the third
// value of first-arrival files) stay with their traces.
TEST_F(PickingTest, DeletedTracesTakeTheirAmplitudeReadingsAlong) {
  Load(5, 32, 1000.0f, [](int i, int j) { return j == 5 + i ? 100.0f : 0.0f; });  // peak of trace i at 5 + i ms
  // The third values 10 to 14 differ from trace to trace, so a value left behind in its old row
  // would show.
  WriteText("arrivals.txt", "0.0 1.0 10.0\n1.0 1.0 11.0\n2.0 1.0 12.0\n3.0 1.0 13.0\n4.0 1.0 14.0\n");
  ui().QueueFile(File("arrivals.txt"));
  Run(ID_OPEN_FIRST_ARRIVAL_FILE);
  Run(ID_READ_MAXIMUM_AMPLITUDE);
  Select({1, 2});
  Run(ID_DELETE_TRACES);
  ASSERT_EQ(Count(), 3);
  // Only the entries of the three remaining traces are compared; the lists may be longer than the
  // trace count.
  const std::vector<float> times(view->m_AmplitudeReadings->time.begin(), view->m_AmplitudeReadings->time.begin() + 3);
  const std::vector<float> thirds(view->m_AmplitudeReadings->third.begin(), view->m_AmplitudeReadings->third.begin() + 3);
  // Traces 0, 3 and 4 remain, with peaks at 5 + 0, 5 + 3 and 5 + 4 ms.
  EXPECT_EQ(times, (std::vector<float>{5, 8, 9}));
  EXPECT_EQ(thirds, (std::vector<float>{10, 13, 14}));
  // The flag is global, so it is put back to 0 for the tests that follow.
  g_bAmplitudePicks = 0;
}

// The lengths are changed in sequence on one record: 2000 samples are cut to 1024 and then
// extended to 2048. The samples lost in the cut do not come back; the extension is filled with
// zeros.
TEST_F(PickingTest, RecordLengthsAndDecimation) {
  LoadMarked(2, 2000);
  Run(ID_TRUNCATE_1024);
  EXPECT_EQ(H(1).i_samples, 1024);
  EXPECT_EQ(parameter.i_max_samples, 1024);
  Run(ID_TRUNCATE_2048);
  EXPECT_EQ(H(1).i_samples, 2048);
  EXPECT_EQ(S(1, 1023), 2023.0f);
  for (int j = 1024; j < 2048; ++j) ASSERT_EQ(S(1, j), 0.0f) << j;
  // A length the rows cannot hold is not offered, and refused when asked for.
  EXPECT_FALSE(Enabled(ID_TRUNCATE_8192));
  // The command is run although the menu does not offer it, so the command itself must refuse and
  // leave the store untouched.
  const StoreBytes before = StoreBytes::Take();
  Run(ID_TRUNCATE_8192);
  EXPECT_TRUE(MessageShown("at most 4096 samples"));
  EXPECT_TRUE(StoreBytes::Take() == before);

  // Every 5th of 1000 samples leaves 200, and the interval grows from 250 to 1250 microseconds,
  // which is 1.25 ms. New sample 3 is old sample 15.
  LoadMarked(1, 1000, 250.0f);
  Run(ID_RESAMPLE_EVERY_5TH);
  EXPECT_EQ(H(0).i_samples, 200);
  EXPECT_FLOAT_EQ(H(0).f_sampling, 1250.0f);
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 1.25f);
  EXPECT_EQ(S(0, 3), 15.0f);
}

TEST_F(PickingTest, ArbitraryTruncationTakesAnUndoSnapshotAndAStoreSizedLength) {
  LoadMarked(2, 100);
  const StoreBytes before = StoreBytes::Take();
  Answer(CDft::IDD, {{CDft::IDC_DATA_LENGTH, "60"}});
  Run(ID_TRUNCATE_ARBITRARY);
  EXPECT_EQ(H(0).i_samples, 60);
  ASSERT_EQ(g_TraceStore.nUndoSnapshots, 1);
  Run(ID_EDIT_UNDO_TRACES);
  EXPECT_TRUE(StoreBytes::Take() == before);
  // One length above the 4096 samples of a row, then zero, a negative one and a text. The undo has
  // restored the record, so the snapshot taken at the start serves for these comparisons too.
  for (const char* bad : {"5000", "0", "-3", "x"}) {
    ui().dialogErrors.clear();
    Answer(CDft::IDD, {{CDft::IDC_DATA_LENGTH, bad}});
    Run(ID_TRUNCATE_ARBITRARY);
    EXPECT_FALSE(ui().dialogErrors.empty()) << bad;
    EXPECT_TRUE(StoreBytes::Take() == before) << bad;
  }
}

TEST_F(PickingTest, ChangeSamplingTimeOnlyAfterOk) {
  LoadMarked(3);
  const StoreBytes before = StoreBytes::Take();
  // The value is valid and only the Cancel button keeps it from being applied.
  Answer(CDlgSamplingTime::IDD, {{CDlgSamplingTime::IDC_SAMPLING_TIME, "0.25"}}, {}, platform::IDCANCEL);
  Run(ID_CHANGE_SAMPLING_TIME);
  EXPECT_TRUE(StoreBytes::Take() == before);
  EXPECT_EQ(g_TraceStore.bDataModified, 0);
  Answer(CDlgSamplingTime::IDD, {{CDlgSamplingTime::IDC_SAMPLING_TIME, "-1"}});
  Run(ID_CHANGE_SAMPLING_TIME);
  EXPECT_TRUE(StoreBytes::Take() == before) << "refused by the dialog";
  Answer(CDlgSamplingTime::IDD, {{CDlgSamplingTime::IDC_SAMPLING_TIME, "0.25"}});
  Run(ID_CHANGE_SAMPLING_TIME);
  EXPECT_FLOAT_EQ(H(2).f_sampling, 250.0f);
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 0.25f);
  // 64 samples of 0.25 ms end at 16 ms, so the time axis has to follow the new interval.
  EXPECT_FLOAT_EQ(parameter.f_time_end, 16.0f);
  EXPECT_EQ(g_TraceStore.bDataModified, 1);
}

// The steps build on each other: the edited component limits what is selected, and polarity and
// kill then act on that selection.
TEST_F(PickingTest, PolarityKillSelectionAndComponents) {
  LoadMarked(4);
  // Trace 2 becomes the only one of the second component, so selecting all traces must count 1.
  g_TraceStore.pHeaders[2].i_component = 2;
  EXPECT_FALSE(Enabled(ID_EDIT_UNDO_TRACES)) << "no snapshot yet";
  Run(ID_REVERSE_POLARITY);
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 0) << "nothing selected, nothing done";
  Run(kEditComponentIds[1]);  // 2nd component
  EXPECT_EQ(Query(kEditComponentIds[1]).m_check, 1);
  Run(ID_SELECT_ALL_TRACES);
  EXPECT_EQ(g_nMouseMode, kMouseTraceSelection);
  EXPECT_EQ(parameter.CountSelected(), 1);
  Run(ID_REVERSE_POLARITY);
  EXPECT_EQ(S(2, 3), -2003.0f);
  EXPECT_EQ(S(1, 3), 1003.0f);
  // The selection outlasts the polarity change, so the same trace is killed and its neighbour
  // keeps its samples.
  Run(ID_KILL_TRACES);
  EXPECT_EQ(S(2, 3), 0.0f);
  EXPECT_EQ(S(1, 3), 1003.0f);
  // The command works as a switch: in selection mode it leaves the mode and clears the selection,
  // and run once more it enters the mode again.
  Run(ID_SELECT_TRACE);
  EXPECT_EQ(g_nMouseMode, kMouseNone);
  EXPECT_EQ(parameter.CountSelected(), 0);
  Run(ID_SELECT_TRACE);
  EXPECT_EQ(Query(ID_SELECT_TRACE).m_check, 1);
  Run(ID_EXIT_EDIT_MODE);
  EXPECT_EQ(g_nMouseMode, kMouseNone);
  Run(ID_CORRECT_SHOT_TIME);
  EXPECT_EQ(g_nMouseMode, kMouseShotMark);
  // The mouse mode is global and is put back by hand.
  g_nMouseMode = kMouseNone;
}

// Of five traces, 0 and 2 remain. Unlike deleting chosen traces, thinning numbers the channels
// anew, so the former trace 2 becomes channel 2.
TEST_F(PickingTest, ThinningAndInsertedTrace) {
  LoadMarked(5);
  Run(ID_TRACE_THINNING_OUT);
  ASSERT_EQ(Count(), 2);
  EXPECT_EQ(H(1).i_receiver, 200);
  EXPECT_EQ(H(1).i_channel, 2);
  EXPECT_EQ(S(1, 4), 2004.0f);
  // The maximum moves along with its trace: 2000 + 63.
  EXPECT_FLOAT_EQ(parameter.pf_max_amplitude[1], 2063.0f);

  LoadMarked(3);
  Answer(CDlgDistance::IDD, {{CDlgDistance::IDC_DISTANCE, "150"}});
  Run(ID_INSERT_TRACE);
  ASSERT_EQ(Count(), 4);
  // The new trace is placed by its receiver position, between 100 and 200, not at the end.
  EXPECT_EQ(Receivers(), (std::vector<int>{0, 100, 150, 200}));
  // It starts silent and takes its length and source position from the record.
  EXPECT_EQ(S(2, 10), 0.0f);
  EXPECT_EQ(H(2).i_samples, 64);
  EXPECT_EQ(H(2).i_source, -100);
  EXPECT_EQ(parameter.pi_pick_flag[2], 3) << "the new trace's flag stays with it";
  EXPECT_EQ(parameter.pf_pick[2], 0.0f);
  // A full store refuses another trace.
  LoadMarked(32);
  const StoreBytes before = StoreBytes::Take();
  Run(ID_INSERT_TRACE);
  EXPECT_TRUE(MessageShown("at most 32 traces"));
  EXPECT_TRUE(StoreBytes::Take() == before);
}

}  // namespace trace_editing_tests
