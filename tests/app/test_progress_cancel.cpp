// Cancel in a progress window changes nothing: whatever command showed it,
// the record shown and both undo levels are as they were before. The table
// is every command of the menus (a new command is in it by its menu entry),
// run on a record with two undo levels by a user who presses Cancel as soon
// as a progress window shows; commands that show none are not checked here.
#include <gtest/gtest.h>

#include <cstdint>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/command_ids.h"
#include "app/view.h"
#include "assembly/menus.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/store/trace_store.h"
#include "platform/ui.h"
#include "processing/processing_command_ids.h"
#include "support/going_on_ui.h"
#include "support/store_state.h"
#include "support/view_harness.h"

namespace progress_cancel_test {

// Presses Cancel in the progress window once it has been looked at
// `after` times (the first look: before any step is done), and says so;
// the clock runs a second per look.
class CancelRecordingUi : public testsupport::GoingOnUi {
 public:
  explicit CancelRecordingUi(int after) : m_after(after) {}
  std::uint32_t TickCount() override { return m_now += 1000; }
  void PumpMessages() override {
    platform::ScriptedUi::PumpMessages();
    for (platform::CDialog* d : std::vector<platform::CDialog*>(modeless))
      if (d->TemplateId() == kProgressWindow && d->HasWindow() && ++m_looks >= m_after) {
        cancelled = true;
        d->PressButton(platform::IDCANCEL);
      }
  }
  bool cancelled = false;

 private:
  static constexpr int kProgressWindow = 267;
  int m_after;
  int m_looks = 0;
  std::uint32_t m_now = 0;
};

class ProgressCancelTest : public testsupport::ViewHarness {
 protected:
  void SetUp() override { OpenView(16, 1024); }
  void TearDown() override { DestroyView(); }
  // Eight traces of 512 samples, then two edits: both undo levels hold a
  // state of the record.
  void WorkOnARecord() {
    Load(8, 512, 1000.0f, [](int i, int j) { return static_cast<float>(std::sin(0.05 * j * (i + 1)) * 100.0); });
    for (const char* factor : {"2.0", "3.0"}) {
      ui().QueueDialog({CDlgFloatInput::IDD, {{CDlgFloatInput::IDC_VALUE, factor}}, {}, nullptr, platform::IDOK});
      ASSERT_TRUE(Run(ID_AMPLITUDE_MULTIPLY_CONSTANT));
    }
    ASSERT_EQ(g_TraceStore.nUndoSnapshots, 2);
  }
};

}  // namespace progress_cancel_test

using progress_cancel_test::ProgressCancelTest;

TEST_F(ProgressCancelTest, CancelInEveryProgressWindowLeavesTheRecordAndBothUndoLevels) {
  std::set<int> ids;
  for (int id : LoadMenuResource(IDR_MAINFRAME, 0).CommandIds()) ids.insert(id);
  std::set<int> cancelled;
  // Cancel before the first step, and after a few.
  for (const int after : {1, 3}) {
    for (int id : ids) {
      if (!view->m_commands.Has(id)) continue;
      ASSERT_NO_FATAL_FAILURE(WorkOnARecord());
      if (!Enabled(id)) continue;
      const testsupport::StoreState before = testsupport::StoreState::Take();
      progress_cancel_test::CancelRecordingUi cancelling(after);
      platform::Ui* previous = platform::SetUi(&cancelling);
      Run(id);
      platform::SetUi(previous);
      if (!cancelling.cancelled) continue;
      cancelled.insert(id);
      EXPECT_TRUE(testsupport::StoreState::Take() == before)
          << "command " << id << " changed the record or an undo level on Cancel (look " << after << ")";
    }
  }
  // The table holds the commands with a progress window (some of each
  // subsystem's long commands).
  EXPECT_GT(cancelled.size(), 30u);
}
