#include "core/commands/command_transaction.h"

#include <exception>
#include <utility>

#include "core/store/trace_columns.h"
#include "core/store/trace_store.h"
#include "platform/command.h"

namespace command_transaction_detail {
// The transaction begun first and still open, or null.
CCommandTransaction*& Open() {
  static CCommandTransaction* open = nullptr;
  return open;
}
}  // namespace command_transaction_detail

CCommandTransaction::CCommandTransaction() = default;

CCommandTransaction::~CCommandTransaction() {
  // An exception leaving the command gives back what it changed; a step of
  // another transaction leaves that to the outer one, which the same
  // exception leaves next.
  if (m_bBegun && !m_bNested && std::uncaught_exceptions() > m_nUncaught) {
    Rollback();
    platform::NoteCommandStateGivenBack();
  }
  if (m_bSpare) ReleaseSpareLevel();
  if (command_transaction_detail::Open() == this) command_transaction_detail::Open() = nullptr;
}

void CCommandTransaction::Begin() {
  CTraceStore& s = g_TraceStore;
  CCommandTransaction*& open = command_transaction_detail::Open();
  if (open && open != this) {
    m_bNested = true;
    m_bBegun = true;
    return;
  }
  open = this;
  m_nUncaught = std::uncaught_exceptions();
  m_nSnapshots = s.nUndoSnapshots;
  m_bRedo = s.bRedoAvailable;
  // Undo level 2 as it is now changes places with the spare level: nothing
  // is copied.
  if (!m_bSpare) m_bSpare = TakeSpareLevel();
  if (m_bSpare) {
    // Undo level 2 may follow undo level 1's rows (the first snapshot's):
    // it goes to the spare level as it is and follows them again when it
    // comes back, as undo level 1 is then what it was.
    m_bUndo2Followed = std::exchange(s.bUndo2RowsFollowUndo1, false);
    SwapTraceLevels(kUndoLevel2, kSpareLevel);
  }
  SaveUndoSnapshot();
  m_bBegun = true;
}

void CCommandTransaction::Rollback() {
  if (!m_bBegun) return;
  CTraceStore& s = g_TraceStore;
  if (m_bNested) {
    // Back to where the outer transaction began (its snapshot).
    if (s.nUndoSnapshots > 0) CopyTraceLevel(kUndoLevel1, kCurrentLevel);
    m_bBegun = false;
    return;
  }
  // current <- undo 1 (the state before the command), undo 1 <- undo 2,
  // undo 2 <- what it held before.
  CopyTraceLevel(kUndoLevel1, kCurrentLevel);
  if (m_nSnapshots > 0) CopyTraceLevel(kUndoLevel2, kUndoLevel1);
  if (m_bSpare) {
    // What undo level 2 holds now is let go with the spare level.
    s.bUndo2RowsFollowUndo1 = false;
    SwapTraceLevels(kUndoLevel2, kSpareLevel);
    s.bUndo2RowsFollowUndo1 = m_bUndo2Followed;
    ReleaseSpareLevel();
    m_bSpare = false;
  }
  s.nUndoSnapshots = m_nSnapshots;
  s.bRedoAvailable = m_bRedo;
  m_bBegun = false;
  if (command_transaction_detail::Open() == this) command_transaction_detail::Open() = nullptr;
}
