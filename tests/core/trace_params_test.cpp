/*
 * Exercises the per-trace arrays and display settings of CTraceParams. Stored settings pass
 * through LoadSettings into the display sets, and StoreDisplaySet and SelectDisplaySet copy values
 * between one set and the working members. A new object has a null pf_pick, so tests that touch
 * per-trace values call AllocateArrays first.
 */
#include "core/trace_params.h"

#include <gtest/gtest.h>

#include "core/settings_section.h"
#include "core/header.h"
#include "core_test_env.h"
#include "platform/paths.h"

namespace {

using coretest::ReadAll;
using coretest::TempFolder;

TEST(TraceParams, ConstructorHasDisplayDefaultsAndNoArrays) {
  CTraceParams p;
  EXPECT_EQ(p.i_arrays_allocated, 0);
  EXPECT_EQ(p.pf_pick, nullptr);
  EXPECT_TRUE(p.cs_amplitude_unit.empty());
  for (const CDisplaySet& s : p.display_set) {
    EXPECT_EQ(s.hscale, 1.0f);
    EXPECT_EQ(s.vscale, 0.01f);
    EXPECT_EQ(s.plotscale, 20.0f);
    EXPECT_EQ(s.i_plot_mode, 0);
  }
}

TEST(TraceParams, LoadSettingsAndAllocateArrays) {
  TempFolder tmp;
  CSettingsSection().PutInt("iPlotMode", 4);
  CSettingsSection().PutFloat("fMaxHPVFrequency", 15.0f);
  CSettingsSection().PutFloat("CorrelationLagTime", 2.5f);
  CTraceParams p;
  p.LoadSettings();
  // The stored plot mode 4 reaches set 0, while set 1 still gets mode 1 and its own hscale.
  EXPECT_EQ(p.display_set[0].i_plot_mode, 4);
  EXPECT_EQ(p.display_set[1].hscale, 20.0f);
  EXPECT_EQ(p.display_set[1].i_plot_mode, 1);
  EXPECT_EQ(p.display_set[2].hscale, 5.0f);
  EXPECT_EQ(p.display_set[2].plotscale, 25.0f);
  EXPECT_EQ(p.f_max_hpv_frequency, 15.0f);

  ASSERT_TRUE(p.AllocateArrays(8));
  EXPECT_EQ(p.i_arrays_allocated, 1);
  EXPECT_EQ(p.i_capacity, 8);
  EXPECT_EQ(p.i_plot_mode, 4);
  EXPECT_EQ(p.f_correlation_lag_time, 2.5f);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(p.pf_pick[i], kNoPick);  // a fresh slot holds no pick
    EXPECT_EQ(p.pi_selected[i], 0);
    EXPECT_EQ(p.pf_trace_scale[i], 1.0f);
  }
  // Re-allocation follows a new capacity; a capacity below 1 is refused.
  ASSERT_TRUE(p.AllocateArrays(20));
  EXPECT_EQ(p.i_capacity, 20);
  // Slot 19 exists only if the arrays really grew from 8 to 20. Reading it back after the refused
  // call shows that a refusal neither frees nor clears them.
  p.pf_pick[19] = 1.0f;
  EXPECT_FALSE(p.AllocateArrays(0));
  EXPECT_EQ(p.i_capacity, 20);
  EXPECT_EQ(p.pf_pick[19], 1.0f);
}

TEST(TraceParams, DisplaySets) {
  CTraceParams p;
  p.LoadSettings();
  p.vscale = 0.3f;
  p.StoreDisplaySet(1);
  EXPECT_EQ(p.display_set[1].vscale, 0.3f);
  EXPECT_EQ(p.display_set[0].vscale, 0.01f);  // each set keeps its own
  p.hscale = 7.0f;
  p.StoreDisplaySet(7);  // any other type stores set 0
  EXPECT_EQ(p.display_set[0].hscale, 7.0f);
  p.hscale = 2.0f;
  p.SelectDisplaySet(7);  // changes nothing
  EXPECT_EQ(p.hscale, 2.0f);
  p.SelectDisplaySet(2);
  EXPECT_EQ(p.hscale, 5.0f);
  EXPECT_EQ(p.plotscale, 25.0f);
  EXPECT_EQ(p.i_plot_mode, 1);

  struct Case {
    int kind, domain, set;
  };
  // Kinds 2 and 3 give set 1 with either domain tried here. Kinds 0 and 1 depend on the domain: 0
  // or -1 gives set 0, while domain 1 gives set 1 for kind 0 and set 2 for kind 1.
  for (Case c : {Case{2, 0, 1}, Case{3, 5, 1}, Case{0, 0, 0}, Case{1, -1, 0}, Case{0, 1, 1}, Case{1, 1, 2}}) {
    p.i_data_kind = c.kind;
    p.i_data_domain = c.domain;
    EXPECT_EQ(p.DisplaySetForData(), c.set) << c.kind << "/" << c.domain;
  }
}

TEST(TraceParams, PicksAndSelection) {
  CTraceParams p;
  EXPECT_EQ(p.AnySelected(), 0);
  p.AllocateArrays(5);
  p.i_number_of_traces = 0;
  p.pi_selected[0] = 1;
  EXPECT_EQ(p.AnySelected(), 0);  // empty set
  p.i_number_of_traces = 3;
  p.pi_selected[2] = 1;
  p.pi_selected[4] = 1;  // beyond the set
  EXPECT_EQ(p.AnySelected(), 1);
  // Slots 0, 2 and 4 are flagged, but only three traces count, so the result is 2. ClearSelection
  // keeps to the same limit and leaves slot 4 set.
  EXPECT_EQ(p.CountSelected(), 2);
  p.ClearSelection();
  EXPECT_EQ(p.CountSelected(), 0);
  EXPECT_EQ(p.pi_selected[4], 1);

  for (int i = 0; i < 5; ++i) p.pf_pick[i] = 4.0f;
  // Unlike ClearSelection, this covers the whole capacity: all five picks go although the set has
  // three traces.
  p.ClearPicks();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(p.pf_pick[i], kNoPick);
}

TEST(TraceParams, SetPicksFromTableTakesTheFirstMatchAndLogs) {
  TempFolder tmp;
  platform::SetCurrentFolder(tmp.Path());
  CTraceParams p;
  p.AllocateArrays(3);
  CHeader headers[3];
  headers[0].f_receiver = 100.0f;  // 1 m
  headers[1].f_receiver = 250.0f;  // 2.5 m
  headers[2].f_receiver = 900.0f;  // no entry
  p.pf_pick[2] = 8.0f;
  // Receiver 100 matches 1.0 first at index 1 and takes 11; the duplicate at index 2 with 99 is
  // ignored. The return value counts matched traces, and an unmatched trace keeps its old pick.
  const float positions[] = {2.5f, 1.0f, 1.0f};
  const float times[] = {20.0f, 11.0f, 99.0f};
  EXPECT_EQ(p.SetPicksFromTable(headers, 3, 3, positions, times), 2);
  EXPECT_EQ(p.pf_pick[0], 11.0f);
  EXPECT_EQ(p.pf_pick[1], 20.0f);
  EXPECT_EQ(p.pf_pick[2], 8.0f);
  EXPECT_EQ(ReadAll(platform::LogPath("SearchFirstBreak.txt")),
            "Found! i=0 j= 1 1.000000 11.000000 \nFound! i=1 j= 0 2.500000 20.000000 \n");
}

TEST(TraceParams, WritePickList) {
  TempFolder tmp;
  CTraceParams p;
  p.AllocateArrays(3);
  p.i_number_of_traces = 2;
  CHeader headers[3];
  headers[0].i_receiver = 0;
  headers[1].i_receiver = 150;
  p.pf_pick[0] = 12.5f;
  p.WritePickList(tmp.File("picks.txt"), headers);
  // Each line holds trace index, receiver and pick. Trace 1 was never picked, so kNoPick is
  // printed as -0.001, and trace 2 lies beyond the set.
  EXPECT_EQ(ReadAll(tmp.File("picks.txt")), "0 0 12.500000 \n1 150 -0.001000 \n");
  p.WritePickList(tmp.File("no/such/folder/picks.txt"), headers);  // skipped quietly
}

}  // namespace
