#include "core/commands/command_transaction.h"

#include "core/trace_columns.h"
#include "core/trace_store.h"

CCommandTransaction::CCommandTransaction() = default;

CCommandTransaction::~CCommandTransaction() {
  if (m_bSpare) ReleaseSpareLevel();
}

void CCommandTransaction::Begin() {
  CTraceStore& s = g_TraceStore;
  m_nSnapshots = s.nUndoSnapshots;
  m_bRedo = s.bRedoAvailable;
  // Undo level 2 as it is now changes places with the spare level: nothing
  // is copied.
  if (!m_bSpare) m_bSpare = TakeSpareLevel();
  if (m_bSpare) SwapTraceLevels(kUndoLevel2, kSpareLevel);
  SaveUndoSnapshot();
  m_bBegun = true;
}

void CCommandTransaction::Rollback() {
  if (!m_bBegun) return;
  CTraceStore& s = g_TraceStore;
  // current <- undo 1 (the state before the command), undo 1 <- undo 2,
  // undo 2 <- what it held before.
  CopyTraceLevel(kUndoLevel1, kCurrentLevel);
  if (m_nSnapshots > 0) CopyTraceLevel(kUndoLevel2, kUndoLevel1);
  if (m_bSpare) {
    SwapTraceLevels(kUndoLevel2, kSpareLevel);
    ReleaseSpareLevel();
    m_bSpare = false;
  }
  s.nUndoSnapshots = m_nSnapshots;
  s.bRedoAvailable = m_bRedo;
  m_bBegun = false;
}
