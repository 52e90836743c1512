// Time shifts by hand, from the header grid and time-shift files, by
// component and pre-trigger, and the automatic alignments.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/command_ids.h"
#include "app/view_state.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "picking/alignment/time_shift_dialogs.h"
#include "picking/geometry/dlg_header_read.h"
#include "picking/picking_command_ids.h"
#include "picking_fixture.h"

namespace time_shift_tests {

using pickingtest::PickingTest;
using pickingtest::StoreBytes;

// A pulse at `at` on trace i of an otherwise quiet record.
float Pulse(int j, int at) { return j == at ? 1.0f : (j == at + 1 ? 0.5f : 0.0f); }

class TimeShiftTest : public PickingTest {
 protected:
  void ShiftAll(const char* ms, int changeLength = 0) {
    Answer(CTimeShift::IDD, {{CTimeShift::IDC_TIME_SHIFT, ms}}, {{CTimeShift::IDC_CHANGE_DATA_LENGTH, changeLength}});
    Run(ID_TIME_SHIFT_ALL);
  }
  // Puts traces 2k and 2k+1 at one receiver with components 1 and 2.
  void PairComponents() {
    for (int i = 0; i < Count(); ++i) {
      g_TraceStore.pHeaders[i].i_receiver = 100 * (i / 2);
      g_TraceStore.pHeaders[i].i_component = 1 + i % 2;
    }
  }
};

TEST_F(TimeShiftTest, ShiftAllTracesBySamplesRoundedHalfAwayFromZero) {
  LoadMarked(2, 20, 500.0f);
  ShiftAll("2");
  for (int j = 0; j < 16; ++j) EXPECT_EQ(S(1, j), 1004.0f + j);
  for (int j = 16; j < 20; ++j) EXPECT_EQ(S(1, j), 0.0f);
  EXPECT_EQ(H(1).i_samples, 20);
  EXPECT_EQ(g_TraceStore.bDataModified, 1);
  LoadMarked(2, 20, 500.0f);
  ShiftAll("-1.25");
  for (int j = 0; j < 3; ++j) EXPECT_EQ(S(0, j), 0.0f);
  EXPECT_EQ(S(0, 3), 0.0f + 0);
  EXPECT_EQ(S(0, 4), 1.0f);
  LoadMarked(2, 20, 500.0f);
  ShiftAll("2", 1);
  EXPECT_EQ(H(0).i_samples, 16);
  EXPECT_EQ(view->bChangeDataLength, 1);
  // A negative shift with "Change data length" never grows a trace past its row.
  Load(1, 4090, 1000.0f, [](int, int j) { return static_cast<float>(j); });
  ShiftAll("-20", 1);
  EXPECT_EQ(H(0).i_samples, 4096);
  EXPECT_EQ(S(0, 20), 0.0f);
  EXPECT_EQ(S(0, 4095), 4075.0f);
  view->bChangeDataLength = 0;
}

TEST_F(TimeShiftTest, OnlyTheEditedComponentMoves) {
  LoadMarked(4, 20);
  PairComponents();
  Run(kEditComponentIds[1]);
  ShiftAll("3");
  EXPECT_EQ(S(1, 0), 1003.0f);
  EXPECT_EQ(S(0, 0), 0.0f);
  EXPECT_EQ(S(2, 0), 2000.0f);
  // Time-shift by component: one shift per component, one undo level.
  Run(ID_EDIT_ALL_COMPONENTS);
  LoadMarked(4, 20);
  PairComponents();
  Answer(CDlgTimeShiftByComponent::IDD,
         {{CDlgTimeShiftByComponent::IDC_SHIFT_FIRST, "1"}, {CDlgTimeShiftByComponent::IDC_SHIFT_FIRST + 1, "2"}});
  Run(ID_TIME_SHIFT_BY_COMPONENT);
  EXPECT_EQ(S(0, 0), 1.0f);
  EXPECT_EQ(S(1, 0), 1002.0f);
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 1);
  EXPECT_EQ(view->m_iEditedComponent, -1);
}

// Every component code present gets its shift, up to the largest code,
// also when the smallest code is not 1 (components 2 and 3 only).
TEST_F(TimeShiftTest, TimeShiftByComponentShiftsEveryComponentUpToTheLargest) {
  LoadMarked(4, 20);
  for (int i = 0; i < Count(); ++i) g_TraceStore.pHeaders[i].i_component = 2 + i % 2;
  Answer(CDlgTimeShiftByComponent::IDD, {{CDlgTimeShiftByComponent::IDC_SHIFT_FIRST, "7"},
                                         {CDlgTimeShiftByComponent::IDC_SHIFT_FIRST + 1, "2"},
                                         {CDlgTimeShiftByComponent::IDC_SHIFT_FIRST + 2, "5"}});
  Run(ID_TIME_SHIFT_BY_COMPONENT);
  EXPECT_EQ(S(0, 0), 2.0f);
  EXPECT_EQ(S(2, 0), 2002.0f);
  EXPECT_EQ(S(1, 0), 1005.0f);
  EXPECT_EQ(S(3, 0), 3005.0f);
}

TEST_F(TimeShiftTest, TableEntriesMatchWithinTenCentimetres) {
  LoadMarked(3, 20);
  g_TraceStore.pHeaders[1].i_receiver = 1234;
  g_TraceStore.pHeaders[2].i_receiver = 1245;
  WriteText("shifts.txt", "12.34 2\n");
  ui().QueueFile(File("shifts.txt"));
  Run(ID_READ_TIME_SHIFT_FILE);
  EXPECT_TRUE(MessageShown("Open a trace time shift file !"));
  EXPECT_EQ(S(1, 0), 1002.0f);
  EXPECT_EQ(S(2, 0), 2000.0f);
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 1);
  // The header grid's shift column in time-shift mode.
  Answer(CDlgHeaderRead::IDD, {{CDlgHeaderRead::CellId(2, CDlgHeaderRead::kShift), "-3"}});
  Run(ID_TIME_SHIFT_EACH);
  EXPECT_EQ(S(2, 3), 2000.0f);
  EXPECT_EQ(S(2, 2), 0.0f);
  EXPECT_EQ(view->m_bTimeShiftMode, 0);
}

TEST_F(TimeShiftTest, BadTimeShiftFilesChangeNothing) {
  LoadMarked(3, 20);
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"0 1\n1\n", "Line 2 of shifts.txt: 1 values"},
      {"0 1 5\n", "Line 1 of shifts.txt: 3 values"},
      {"0 1\n\n1 one\n", "Line 3 of shifts.txt: \"one\" is not a number"},
      {"0 nan\n", "Line 1 of shifts.txt: \"nan\" is not a number"},
      {"0 1\n7.5 2\n", "Line 2 of shifts.txt: no trace lies at the receiver position 7.5 m"},
  };
  for (const Case& c : cases) {
    WriteText("shifts.txt", c.text);
    const StoreBytes before = StoreBytes::Take();
    ui().messages.clear();
    ui().QueueFile(File("shifts.txt"));
    Run(ID_READ_TIME_SHIFT_FILE);
    EXPECT_TRUE(MessageShown(c.message)) << c.text << " -> " << ui().LastMessage();
    EXPECT_TRUE(StoreBytes::Take() == before) << c.text;
    EXPECT_EQ(g_TraceStore.nUndoSnapshots, 0) << c.text;
  }
  // More shifts than the store has traces.
  std::string many;
  for (int k = 0; k < 33; ++k) many += "0 1\n";
  WriteText("shifts.txt", many);
  ui().QueueFile(File("shifts.txt"));
  Run(ID_READ_TIME_SHIFT_FILE);
  EXPECT_TRUE(MessageShown("Line 33 of shifts.txt: more than 32 time shifts"));
  ui().QueueFile(File("none.txt"));
  Run(ID_READ_TIME_SHIFT_FILE);
  // The message names the file and the reason.
  EXPECT_EQ(ui().LastMessage(), "error in opening file\n" + File("none.txt") + ": No such file or directory");
}

TEST_F(TimeShiftTest, PreTriggerWritesTheDelays) {
  LoadMarked(2);
  Answer(CDlgPreTrigger::IDD, {{CDlgPreTrigger::IDC_PRE_TRIGGER, "5"}});
  Run(ID_EDIT_PRE_TRIGGER);
  EXPECT_FLOAT_EQ(H(1).f_delay, -5000.0f);
  EXPECT_FLOAT_EQ(g_fTriggerOffset, -5.0f);
  EXPECT_EQ(view->ITriggerPlot, 1);
  ui().dialogErrors.clear();
  Answer(CDlgPreTrigger::IDD, {{CDlgPreTrigger::IDC_PRE_TRIGGER, "1e12"}});
  Run(ID_EDIT_PRE_TRIGGER);
  EXPECT_FALSE(ui().dialogErrors.empty());
  g_fTriggerOffset = 0.0f;
}

TEST_F(TimeShiftTest, AlignmentByCorrelationAndSemblance) {
  // Receiver pairs: component 2 delayed by 10 samples (by 54 at the second receiver).
  Load(4, 64, 1000.0f, [](int i, int j) { return i % 2 == 0 ? Pulse(j, 5) : Pulse(j, i == 1 ? 15 : 59); });
  PairComponents();
  const std::vector<float> reference = Row(0, 64);
  Select({0});
  Run(ID_AUTOMATIC_SHIFT_CORRELATION_LOOP);
  EXPECT_EQ(Row(1, 64), reference) << "circular shift of 10 samples";
  Run(ID_EDIT_UNDO_TRACES);
  Run(ID_AUTOMATIC_SHIFT_CORRELATION);
  EXPECT_EQ(Row(1, 64), reference);
  EXPECT_EQ(view->m_iEditedComponent, -1);
  // A lag above half the trace is applied as a negative shift.
  Run(ID_EDIT_UNDO_TRACES);
  Select({2});
  Run(ID_AUTOMATIC_SHIFT_SEMBLANCE);
  EXPECT_EQ(S(3, 59), 0.0f);
  EXPECT_EQ(S(3, 5), 0.0f) << "the 54-sample lag became -10: the pulse went later";
  EXPECT_EQ(S(3, 63), 0.0f);
  // Nothing selected: a message and nothing else.
  parameter.ClearSelection();
  const StoreBytes before = StoreBytes::Take();
  const int snapshots = g_TraceStore.nUndoSnapshots;
  Run(ID_AUTOMATIC_SHIFT_CORRELATION);
  EXPECT_EQ(ui().LastMessage(), "Select a trace !");
  Run(ID_AUTOMATIC_SHIFT_SEMBLANCE);
  EXPECT_EQ(ui().LastMessage(), "基本波形が指定されていません");
  EXPECT_TRUE(StoreBytes::Take() == before);
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, snapshots);
}

// The traces of the component correlated against the reference move onto
// the reference, whether the record interleaves the components or holds
// them one after the other (trace 1 then has the reference component).
TEST_F(TimeShiftTest, SWaveCorrectionAlignsOppositePolarityRecords) {
  for (const bool ordered : {false, true}) {
    // Component 2 holds the reversed record 6 samples later at every receiver.
    auto receiver = [ordered](int i) { return ordered ? i % 3 : i / 2; };
    auto second = [ordered](int i) { return ordered ? i >= 3 : i % 2 == 1; };
    Load(6, 64, 1000.0f, [&](int i, int j) {
      const int at = 8 + 3 * receiver(i);
      return second(i) ? -Pulse(j, at + 6) : Pulse(j, at);
    });
    for (int i = 0; i < Count(); ++i) {
      g_TraceStore.pHeaders[i].i_receiver = 100 * receiver(i);
      g_TraceStore.pHeaders[i].i_component = second(i) ? 2 : 1;
    }
    for (int command : {ID_S_WAVE_CORRECTION_CORRELATION, ID_S_WAVE_CORRECTION_SEMBLANCE}) {
      SCOPED_TRACE(std::to_string(command) + (ordered ? " ordered by component" : " interleaved"));
      Run(command);
      for (int i = 0; i < Count(); ++i) {
        const int r = receiver(i);
        if (second(i)) EXPECT_EQ(S(i, 8 + 3 * r), -1.0f) << "trace " << i << " moves onto the reference";
        else EXPECT_EQ(S(i, 8 + 3 * r), 1.0f) << "trace " << i << " of the reference stays";
      }
      EXPECT_EQ(parameter.i_data_domain, kDomainTime);
      Run(ID_EDIT_UNDO_TRACES);
    }
  }
}

}  // namespace time_shift_tests
