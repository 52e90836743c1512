#include "core/store/trace_store.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/commands/command_transaction.h"
#include "core_test_env.h"

namespace {

constexpr int kTraces = 6;
constexpr int kSamples = 32;

class TraceStore : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(AllocateTraceStore(kTraces, kSamples)); }
  void TearDown() override { FreeTraceStore(); }

  // Makes the current set state `tag`: `n` traces of `samples` samples whose
  // values, headers and parameters all carry the tag.
  static void MakeState(int tag, int n, int samples = 8) {
    parameter.i_number_of_traces = n;
    parameter.i_vertical_axis = tag;
    for (int i = 0; i < n; ++i) {
      CHeader& h = g_TraceStore.pHeaders[i];
      h.i_channel = tag * 100 + i;
      h.i_samples = samples;
      h.f_receiver = static_cast<float>(tag);
      parameter.pf_pick[i] = static_cast<float>(tag);
      for (int j = 0; j < samples; ++j) g_TraceStore.ppData[i][j] = static_cast<float>(tag * 1000 + i * 10 + j);
    }
  }

  // The level holds state `tag` with `n` traces.
  static void ExpectLevel(const CHeader* headers, float* const* rows, const CTraceParams& p, int tag, int n,
                          int samples = 8) {
    ASSERT_EQ(p.i_number_of_traces, n) << "tag " << tag;
    EXPECT_EQ(p.i_vertical_axis, tag);
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(headers[i].i_channel, tag * 100 + i);
      EXPECT_EQ(headers[i].f_receiver, static_cast<float>(tag));
      EXPECT_EQ(p.pf_pick[i], static_cast<float>(tag));
      for (int j = 0; j < samples; ++j) EXPECT_EQ(rows[i][j], static_cast<float>(tag * 1000 + i * 10 + j));
    }
  }
  static void ExpectCurrent(int tag, int n) { ExpectLevel(g_TraceStore.pHeaders, g_TraceStore.ppData, parameter, tag, n); }
  static void ExpectUndo1(int tag, int n) {
    ExpectLevel(g_TraceStore.pHeadersUndo1, g_TraceStore.ppDataUndo1, parameterUndo1, tag, n);
  }
  static void ExpectUndo2(int tag, int n) {
    ExpectLevel(g_TraceStore.pHeadersUndo2, UndoLevel2Rows(), parameterUndo2, tag, n);
  }

  // Three states S1, S2, S3 with snapshots before the changes to S2 and S3.
  static void TwoCommands() {
    MakeState(1, 3);
    SaveUndoSnapshot();
    MakeState(2, 4);
    SaveUndoSnapshot();
    MakeState(3, 2);
  }
};

TEST_F(TraceStore, FreshStoreIsEmpty) {
  EXPECT_EQ(g_TraceStore.nMaxTraces, kTraces);
  EXPECT_EQ(g_TraceStore.nMaxSamples, kSamples);
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 0);
  EXPECT_EQ(g_TraceStore.bRedoAvailable, 0);
  EXPECT_EQ(g_TraceStore.ppDataStack[kTraces - 1][kSamples - 1], 0.0f);
  EXPECT_EQ(g_TraceStore.pHeadersXY[kTraces - 1].f_latitude, kNoGeographicPosition);
  for (const CTraceParams* p : {&parameter, &parameterUndo1, &parameterUndo2}) {
    EXPECT_EQ(p->i_capacity, kTraces);
    EXPECT_EQ(p->i_number_of_traces, 0);
  }
  EXPECT_FALSE(RestoreUndoSnapshot());
  EXPECT_FALSE(RedoUndoneCommand());
}

TEST_F(TraceStore, FirstSnapshotFillsBothLevelsAndUndoRestoresIt) {
  MakeState(1, 3);
  g_TraceStore.ppDataUndo2[0][0] = -7.0f;
  SaveUndoSnapshot();
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 1);
  ExpectUndo1(1, 3);
  ExpectUndo2(1, 3);
  // The samples were copied once: undo level 2 reads undo level 1's rows.
  EXPECT_EQ(g_TraceStore.ppDataUndo2[0][0], -7.0f);
  MakeState(2, 5);
  ASSERT_TRUE(RestoreUndoSnapshot());
  ExpectCurrent(1, 3);
  ExpectUndo1(1, 3);  // unchanged with one snapshot
  ExpectUndo2(2, 5);  // the undone state, for Redo
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 0);
  EXPECT_EQ(g_TraceStore.bRedoAvailable, 1);
  EXPECT_FALSE(RestoreUndoSnapshot());  // nothing left
  ExpectCurrent(1, 3);
}

TEST_F(TraceStore, UndoTwiceWalksBackThroughBothStatesWithTheirCounts) {
  TwoCommands();
  ASSERT_TRUE(RestoreUndoSnapshot());
  ExpectCurrent(2, 4);
  ASSERT_TRUE(RestoreUndoSnapshot());
  ExpectCurrent(1, 3);
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 0);
  EXPECT_FALSE(RestoreUndoSnapshot());
}

// Complex data keep their imaginary parts in the stacking rows; the undo
// levels carry them, whatever waveforms (whose stacking rows are work
// space) come between and whatever the counts and lengths.
TEST_F(TraceStore, ImaginaryPartsTravelThroughUndoAndRedoPastWaveforms) {
  const auto makeComplex = [](int tag, int n, int samples) {
    MakeState(tag, n, samples);
    parameter.i_data_domain = kDomainFk;
    parameter.i_max_samples = samples;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < samples; ++j) g_TraceStore.ppDataStack[i][j] = -static_cast<float>(tag * 1000 + i * 10 + j);
  };
  const auto makeWaveforms = [](int tag, int n) {
    MakeState(tag, n);
    parameter.i_data_domain = kDomainTime;
    for (int i = 0; i < kTraces; ++i) std::fill_n(g_TraceStore.ppDataStack[i], kSamples, 7.0f);
  };
  const auto expectImaginary = [](int tag, int n, int samples) {
    ASSERT_EQ(parameter.i_data_domain, kDomainFk) << "tag " << tag;
    ASSERT_EQ(parameter.i_number_of_traces, n) << "tag " << tag;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < samples; ++j)
        ASSERT_EQ(g_TraceStore.ppDataStack[i][j], -static_cast<float>(tag * 1000 + i * 10 + j)) << tag << " " << i;
  };
  makeComplex(1, 3, 8);
  SaveUndoSnapshot();
  makeWaveforms(2, 4);
  SaveUndoSnapshot();
  makeComplex(3, 5, 6);
  ASSERT_TRUE(RestoreUndoSnapshot());
  ASSERT_TRUE(RedoUndoneCommand());
  expectImaginary(3, 5, 6);
  ASSERT_TRUE(RestoreUndoSnapshot());
  ASSERT_TRUE(RestoreUndoSnapshot());
  expectImaginary(1, 3, 8);
  ASSERT_TRUE(RedoUndoneCommand());
  EXPECT_EQ(parameter.i_data_domain, kDomainTime);
  // Snapshots of complex data after levels that held waveforms.
  SaveUndoSnapshot();
  makeComplex(5, 2, 4);
  ASSERT_TRUE(RestoreUndoSnapshot());
  ASSERT_TRUE(RedoUndoneCommand());
  expectImaginary(5, 2, 4);
  SaveUndoSnapshot();
  makeWaveforms(6, 3);
  ASSERT_TRUE(RestoreUndoSnapshot());
  expectImaginary(5, 2, 4);
}

TEST_F(TraceStore, NoMoreThanTwoUndosAreOfferedWhateverTheSnapshots) {
  // States 1..4 with a snapshot before each change: only the two levels
  // that exist can be walked back, and no state comes round again.
  MakeState(1, 3);
  for (int tag = 2; tag <= 4; ++tag) {
    SaveUndoSnapshot();
    MakeState(tag, tag);
  }
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 2);
  ASSERT_TRUE(RestoreUndoSnapshot());
  ExpectCurrent(3, 3);
  ASSERT_TRUE(RestoreUndoSnapshot());
  ExpectCurrent(2, 2);
  EXPECT_FALSE(RestoreUndoSnapshot());
  ExpectCurrent(2, 2);
  // Redo after an Undo counts the same way.
  ASSERT_TRUE(RedoUndoneCommand());
  SaveUndoSnapshot();
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 2);
}

struct RedoCase {
  const char* steps;  // U = Undo, R = Redo, S = snapshot then a new state 9
  int currentTag;
  int undoSnapshots;
  int redoAvailable;
};

class TraceStoreSequences : public TraceStore, public ::testing::WithParamInterface<RedoCase> {};

TEST_P(TraceStoreSequences, EndsInTheExpectedState) {
  const RedoCase c = GetParam();
  TwoCommands();
  const int counts[] = {0, 3, 4, 2, 0, 0, 0, 0, 0, 1};
  for (const char* s = c.steps; *s; ++s) {
    if (*s == 'U') RestoreUndoSnapshot();
    if (*s == 'R') RedoUndoneCommand();
    if (*s == 'S') {
      SaveUndoSnapshot();
      MakeState(9, 1);
    }
  }
  ExpectCurrent(c.currentTag, counts[c.currentTag]);
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, c.undoSnapshots);
  EXPECT_EQ(g_TraceStore.bRedoAvailable, c.redoAvailable);
}

INSTANTIATE_TEST_SUITE_P(
    UndoRedo, TraceStoreSequences,
    ::testing::Values(RedoCase{"U", 2, 1, 1},      // back before the last change
                      RedoCase{"UR", 3, 2, 0},     // Redo returns to the state before the Undo
                      RedoCase{"UUR", 2, 1, 0},    // ...to the state before the second Undo
                      RedoCase{"URU", 2, 1, 1},    // Undo after Redo steps back one state, none skipped
                      RedoCase{"URUU", 1, 0, 1},   // and then to the first
                      RedoCase{"UURU", 1, 0, 1},   //
                      RedoCase{"URR", 3, 2, 0},    // a second Redo does nothing
                      RedoCase{"URURUU", 1, 0, 1},  //
                      RedoCase{"USR", 9, 2, 0},    // a new command discards the undone state
                      RedoCase{"USU", 2, 1, 1},    //
                      RedoCase{"UUU", 1, 0, 1}));  // a third Undo is not possible

// Every step that keeps or takes back the undo levels, from a store with no
// snapshot (where the first snapshot copies the samples once), against a
// model that copies every level whole: S = snapshot and a new state, U =
// Undo, R = Redo, T = a command transaction rolled back, C = one kept,
// L = a read kept, A = a read taken back.
class TraceStoreSteps : public TraceStore, public ::testing::WithParamInterface<const char*> {
 protected:
  struct Model {
    int current = 1, undo1 = 0, undo2 = 0, snapshots = 0, redo = 0;
    void Snapshot() {
      undo2 = snapshots > 0 ? undo1 : current;
      undo1 = current;
      snapshots = std::min(snapshots + 1, 2);
      redo = 0;
    }
    void Undo() {
      if (snapshots == 0) return;
      const int undone = current;
      current = undo1;
      if (snapshots > 1) undo1 = undo2;
      undo2 = undone;
      --snapshots;
      redo = 1;
    }
    void Redo() {
      if (!redo) return;
      const int undone = current;
      current = undo2;
      undo2 = undo1;
      undo1 = undone;
      snapshots = std::min(snapshots + 1, 2);
      redo = 0;
    }
  };
  static int Count(int tag) { return 1 + tag % kTraces; }
};

TEST_P(TraceStoreSteps, KeepEveryLevelAsAWholeCopyWould) {
  Model m;
  int tag = 1;
  MakeState(tag, Count(tag));
  for (const char* step = GetParam(); *step; ++step) {
    const int next = ++tag;
    switch (*step) {
      case 'S':
        SaveUndoSnapshot();
        MakeState(next, Count(next));
        m.Snapshot();
        m.current = next;
        break;
      case 'U':
        RestoreUndoSnapshot();
        m.Undo();
        break;
      case 'R':
        RedoUndoneCommand();
        m.Redo();
        break;
      case 'T':
      case 'C': {
        CCommandTransaction transaction;
        transaction.Begin();
        MakeState(next, Count(next));
        if (*step == 'T') {
          transaction.Rollback();
        } else {
          m.Snapshot();
          m.current = next;
        }
        break;
      }
      case 'L':
      case 'A': {
        CTraceStoreLoad load(false);
        MakeState(next, Count(next));
        if (*step == 'L') {
          load.Commit();
          m.Snapshot();
          m.current = next;
        }
        break;
      }
    }
    SCOPED_TRACE(std::string(GetParam(), step + 1));
    ExpectCurrent(m.current, Count(m.current));
    if (m.undo1) ExpectUndo1(m.undo1, Count(m.undo1));
    if (m.undo2) ExpectUndo2(m.undo2, Count(m.undo2));
    EXPECT_EQ(g_TraceStore.nUndoSnapshots, m.snapshots);
    EXPECT_EQ(g_TraceStore.bRedoAvailable, m.redo);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, TraceStoreSteps,
                         ::testing::Values("SS", "SU", "SUR", "STS", "STU", "SCUU", "SLUU", "SAU", "STUR", "LTU",
                                           "LLUU", "SUTR", "SURS", "STCUU", "CUR", "TSUU", "SUSU", "LCTUUR", "SLRUU",
                                           "SSUTRU", "LURT", "SCTAUU"));

TEST_F(TraceStore, SnapshotWithNoTracesCopiesNoRows) {
  SaveUndoSnapshot();
  EXPECT_EQ(parameterUndo1.i_number_of_traces, 0);
  EXPECT_EQ(parameterUndo2.i_number_of_traces, 0);
  EXPECT_EQ(g_TraceStore.pHeadersUndo1[0].i_component, 1);  // still default headers
}

TEST_F(TraceStore, OnlyTheValidSamplesAreCopied) {
  MakeState(1, 2, 4);
  SaveUndoSnapshot();
  // Samples beyond i_samples are the current row's own: a snapshot and an
  // Undo copy a header's valid samples and leave them.
  g_TraceStore.ppData[0][5] = 42.0f;
  SaveUndoSnapshot();
  EXPECT_EQ(g_TraceStore.ppDataUndo1[0][3], 1003.0f);
  g_TraceStore.ppData[0][3] = -1.0f;
  ASSERT_TRUE(RestoreUndoSnapshot());
  EXPECT_EQ(g_TraceStore.ppData[0][3], 1003.0f);
  EXPECT_EQ(g_TraceStore.ppData[0][5], 42.0f);

  // A header with no samples copies the header and no samples.
  g_TraceStore.pHeaders[1].i_samples = 0;
  g_TraceStore.ppData[1][0] = -5.0f;
  SaveUndoSnapshot();
  EXPECT_EQ(g_TraceStore.pHeadersUndo1[1].i_samples, 0);
  ASSERT_TRUE(RestoreUndoSnapshot());
  EXPECT_EQ(g_TraceStore.ppData[1][0], -5.0f);

  // A header that claims more samples than a row holds copies one row.
  g_TraceStore.pHeaders[0].i_samples = kSamples * 4;
  SaveUndoSnapshot();
  EXPECT_EQ(g_TraceStore.ppDataUndo1[0][kSamples - 1], g_TraceStore.ppData[0][kSamples - 1]);
}

TEST_F(TraceStore, CountsBeyondTheCapacityAreClamped) {
  MakeState(1, kTraces);
  parameter.i_number_of_traces = kTraces + 50;
  SaveUndoSnapshot();
  ASSERT_TRUE(RestoreUndoSnapshot());
  EXPECT_EQ(g_TraceStore.pHeaders[kTraces - 1].i_channel, 100 + kTraces - 1);
}

TEST_F(TraceStore, CapacityChangeReallocatesEveryArrayAndEmptiesMemory) {
  TwoCommands();
  RestoreUndoSnapshot();
  ASSERT_TRUE(AllocateTraceStore(40, 100));
  EXPECT_EQ(g_TraceStore.nMaxTraces, 40);
  EXPECT_EQ(g_TraceStore.nMaxSamples, 100);
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 0);
  EXPECT_EQ(g_TraceStore.bRedoAvailable, 0);
  for (const CTraceParams* p : {&parameter, &parameterUndo1, &parameterUndo2}) {
    EXPECT_EQ(p->i_capacity, 40);
    EXPECT_EQ(p->i_number_of_traces, 0);
    EXPECT_EQ(p->pf_pick[39], kNoPick);
  }
  // The whole new capacity is usable through snapshot, undo and redo.
  parameter.i_number_of_traces = 40;
  for (int i = 0; i < 40; ++i) {
    g_TraceStore.pHeaders[i].i_samples = 100;
    g_TraceStore.ppData[i][99] = static_cast<float>(i);
    parameter.pf_pick[i] = 1.0f;
  }
  SaveUndoSnapshot();
  parameter.i_number_of_traces = 1;
  ASSERT_TRUE(RestoreUndoSnapshot());
  ASSERT_TRUE(RedoUndoneCommand());
  ASSERT_TRUE(RestoreUndoSnapshot());
  EXPECT_EQ(parameter.i_number_of_traces, 40);
  EXPECT_EQ(g_TraceStore.ppData[39][99], 39.0f);
}

TEST_F(TraceStore, InvalidCapacitiesAreRefusedAndTheStoreIsKept) {
  MakeState(1, 3);
  struct Case {
    int traces, samples;
  };
  for (Case c : {Case{0, 10}, Case{10, 0}, Case{-1, 10}, Case{kLimitMaxTraces + 1, 10}, Case{10, kLimitMaxSamples + 1},
                 Case{kLimitMaxTraces, kLimitMaxSamples}, Case{65536, 65536}}) {
    std::string why;
    EXPECT_FALSE(AllocateTraceStore(c.traces, c.samples, &why)) << c.traces << " x " << c.samples;
    EXPECT_FALSE(why.empty());
  }
  EXPECT_EQ(g_TraceStore.nMaxTraces, kTraces);
  ExpectCurrent(1, 3);
}

TEST_F(TraceStore, FreeingEmptiesEverything) {
  MakeState(1, 3);
  FreeTraceStore();
  EXPECT_EQ(g_TraceStore.ppData, nullptr);
  EXPECT_EQ(g_TraceStore.nMaxTraces, 0);
  EXPECT_EQ(parameter.i_number_of_traces, 0);
  SaveUndoSnapshot();  // harmless without a store
  EXPECT_FALSE(RestoreUndoSnapshot());
  FreeTraceStore();
}

TEST_F(TraceStore, HeaderCopiesForTheDocument) {
  MakeState(2, 3);
  std::vector<CHeader> target(kTraces);
  target[0].i_recorded_channel = 77;
  target[3].i_channel = -1;
  int n = -1;
  GetCurrentHeaders(n, target.data());
  EXPECT_EQ(n, 3);
  EXPECT_EQ(target[0].i_channel, 200);
  EXPECT_EQ(target[2].i_samples, 8);
  EXPECT_EQ(target[0].f_receiver, 2.0f);  // all ten members
  EXPECT_EQ(target[0].i_recorded_channel, 0);
  EXPECT_EQ(target[3].i_channel, -1);  // beyond the traces in memory
}

// An undo level gives its traces back with everything that belongs to each
// of them (the display factors and selection flags too, which a reordering
// command moves with their traces) and the description of the set; what
// only the display keeps (plot mode, correlation lag) stays as it is.
TEST_F(TraceStore, UndoGivesBackTheSetDescriptionAndEveryPerTraceValueButNotDisplayOnlyState) {
  const auto make = [](int tag) {
    parameter.i_number_of_traces = 3;
    parameter.i_vertical_axis = tag;
    parameter.i_horizontal_axis = tag + 3;
    parameter.cs_amplitude_unit = tag == 1 ? "mV" : "nm/s";
    parameter.i_data_kind = tag == 1 ? kDataSpectrum : kDataWaveform;
    parameter.vscale = 0.5f * tag;
    parameter.f_max_amplitude_im = 7.0f * tag;
    for (int i = 0; i < 3; ++i) {
      parameter.pf_pick[i] = 10.0f * tag + i;
      parameter.pi_pick_flag[i] = tag + i;
      parameter.pi_selected[i] = tag == 1 ? 1 : 0;
      parameter.pf_trace_scale[i] = 3.0f * tag + i;
      parameter.pf_max_amplitude[i] = 100.0f * tag + i;
      parameter.pf_max_amplitude_im[i] = 50.0f * tag + i;
    }
  };
  make(1);
  SaveUndoSnapshot();
  make(2);
  parameter.i_plot_mode = 9;
  parameter.f_correlation_lag_time = 6.0f;
  ASSERT_TRUE(RestoreUndoSnapshot());
  EXPECT_EQ(parameter.i_number_of_traces, 3);
  EXPECT_EQ(parameter.i_vertical_axis, 1);
  EXPECT_EQ(parameter.i_horizontal_axis, 4);
  EXPECT_EQ(parameter.cs_amplitude_unit, "mV");
  EXPECT_EQ(parameter.i_data_kind, kDataSpectrum);
  EXPECT_EQ(parameter.vscale, 0.5f);
  EXPECT_EQ(parameter.f_max_amplitude_im, 7.0f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(parameter.pf_pick[i], 10.0f + i);
    EXPECT_EQ(parameter.pi_pick_flag[i], 1 + i);
    EXPECT_EQ(parameter.pi_selected[i], 1);
    EXPECT_EQ(parameter.pf_trace_scale[i], 3.0f + i);
    EXPECT_EQ(parameter.pf_max_amplitude[i], 100.0f + i);
    EXPECT_EQ(parameter.pf_max_amplitude_im[i], 50.0f + i);
  }
  EXPECT_EQ(parameter.i_plot_mode, 9);
  EXPECT_EQ(parameter.f_correlation_lag_time, 6.0f);
  EXPECT_EQ(parameter.i_capacity, kTraces);
}

}  // namespace
