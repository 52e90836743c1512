#pragma once
// Runs one command that changes traces and checks it against the store's
// bytes: it changed them, Undo gives the bytes before it back and Redo the
// bytes after it.
#include <gtest/gtest.h>

#include "app/command_ids.h"
#include "support/store_bytes.h"
#include "support/view_harness.h"

namespace testsupport {

inline void ExpectUndoneAndRedone(ViewHarness& harness, int command) {
  const StoreBytes before = StoreBytes::Take();
  ASSERT_TRUE(harness.Run(command)) << command;
  const StoreBytes after = StoreBytes::Take();
  EXPECT_TRUE(after != before) << command << " changed nothing";
  EXPECT_EQ(harness.ui().PendingDialogs(), 0u) << command;
  ASSERT_TRUE(harness.Enabled(ID_EDIT_UNDO_TRACES)) << command;
  harness.Run(ID_EDIT_UNDO_TRACES);
  EXPECT_TRUE(StoreBytes::Take() == before) << command << " undone";
  ASSERT_TRUE(harness.Enabled(ID_EDIT_REDO_TRACES)) << command;
  harness.Run(ID_EDIT_REDO_TRACES);
  EXPECT_TRUE(StoreBytes::Take() == after) << command << " redone";
}

}  // namespace testsupport
