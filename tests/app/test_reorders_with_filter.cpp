// The stepped band-pass keeps the unfiltered traces by row, and Filter off
// puts them back by row: only while nothing else changed the traces. Every
// command the user can reach runs once on a stepped-filtered record whose
// traces are not in receiver order; after it, either the filter is no
// longer active or the command left every row as it was. A command that
// put the same traces in another order (a sort, a reverse, ...) took its
// undo snapshot (Undo gives the order before back) and marked the data
// modified.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/command_ids.h"
#include "app/view.h"
#include "core/header.h"
#include "core/store/trace_store.h"
#include "core/trace_params.h"
#include "processing/filters/interactive_bpf.h"
#include "processing/processing_command_ids.h"
#include "support/every_command.h"
#include "support/going_on_ui.h"
#include "support/view_harness.h"

namespace reorders_with_filter_test {

// The traces as rows of samples, each followed by its receiver position.
using Rows = std::vector<std::vector<float>>;
Rows TracesNow() {
  Rows rows;
  for (int i = 0; i < parameter.i_number_of_traces; ++i) {
    const CHeader& h = g_TraceStore.pHeaders[i];
    rows.emplace_back(g_TraceStore.ppData[i], g_TraceStore.ppData[i] + std::max(h.i_samples, 0));
    rows.back().push_back(static_cast<float>(h.i_receiver));
  }
  return rows;
}

bool SameTracesInAnotherOrder(Rows a, Rows b) {
  if (a == b) return false;
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  return a == b;
}

class ReordersWithFilterTest : public testsupport::ViewHarness {
 protected:
  void SetUp() override { OpenView(32, 1024); }
  void TearDown() override { DestroyView(); }
  // A spread of 24 traces, each its own wave, whose receivers were given
  // after they were read: not in receiver order. Two are selected; the
  // band-pass is stepped up once.
  void FilterARecordNotInReceiverOrder() {
    Load(24, 128, 1000.0f, [](int i, int j) { return static_cast<float>(std::sin(0.07 * j * (i + 1)) * (10 + i)); });
    for (int i = 0; i < 24; ++i) g_TraceStore.pHeaders[i].i_receiver = 100 * (i * 7 % 24);
    parameter.ClearSelection();
    parameter.pi_selected[2] = parameter.pi_selected[5] = 1;
    ASSERT_TRUE(Run(ID_FILTER_UP));
    ASSERT_TRUE(g_interactiveBpf.IsActive());
    g_TraceStore.bDataModified = 0;
  }
};

}  // namespace reorders_with_filter_test

using reorders_with_filter_test::ReordersWithFilterTest;

TEST_F(ReordersWithFilterTest, NoCommandLeavesTheFilterToPutTracesBackOverItsChange) {
  namespace t = reorders_with_filter_test;
  int reorders = 0;
  for (int id : testsupport::EveryCommandId()) {
    // The filter's own steps.
    if (!view->m_commands.Has(id) || id == ID_FILTER_OFF || id == ID_FILTER_UP || id == ID_FILTER_DOWN) continue;
    ASSERT_NO_FATAL_FAILURE(FilterARecordNotInReceiverOrder());
    if (!Enabled(id)) continue;
    const t::Rows before = t::TracesNow();
    testsupport::GoingOnUi user;
    platform::Ui* previous = platform::SetUi(&user);
    Run(id);
    platform::SetUi(previous);
    const t::Rows after = t::TracesNow();
    if (g_interactiveBpf.IsActive()) {
      EXPECT_TRUE(after == before) << "command " << id << " changed the traces, and Filter off would put others back";
    }
    if (!t::SameTracesInAnotherOrder(before, after)) continue;
    ++reorders;
    EXPECT_EQ(g_TraceStore.bDataModified, 1) << "command " << id << " reordered the traces unmarked";
    ASSERT_TRUE(Run(ID_EDIT_UNDO_TRACES));
    EXPECT_TRUE(t::TracesNow() == before) << "Undo after command " << id << " did not give the order before back";
  }
  // The sorts among them.
  EXPECT_GE(reorders, 1);
}

TEST_F(ReordersWithFilterTest, FilterOffAfterASortLeavesTheSortedTracesAndUndoGivesTheOrderBack) {
  namespace t = reorders_with_filter_test;
  ASSERT_NO_FATAL_FAILURE(FilterARecordNotInReceiverOrder());
  const t::Rows filtered = t::TracesNow();
  ASSERT_TRUE(Run(ID_SORT_BY_DISTANCE));
  const t::Rows sorted = t::TracesNow();
  ASSERT_TRUE(t::SameTracesInAnotherOrder(filtered, sorted));
  for (int i = 1; i < Count(); ++i) EXPECT_LT(H(i - 1).i_receiver, H(i).i_receiver);
  // The filter's copy belongs to the order before: Filter off is no longer
  // offered, and a new step starts from the sorted traces.
  EXPECT_FALSE(Enabled(ID_FILTER_OFF));
  Run(ID_FILTER_OFF);
  EXPECT_TRUE(t::TracesNow() == sorted);
  ASSERT_TRUE(Run(ID_EDIT_UNDO_TRACES));
  EXPECT_TRUE(t::TracesNow() == filtered);
}
