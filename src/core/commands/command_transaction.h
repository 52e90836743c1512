#pragma once
// Makes a command that changes the traces all or nothing. Begin() keeps
// undo level 2 (with every column, core/store/trace_columns.h) in the store's
// spare level, the snapshot count and the redo state, and takes the undo
// snapshot; Rollback() then puts the current set, both undo levels and the
// redo state back exactly as they were before Begin(). Used by the
// commands that can be cancelled half-way. A transaction begun while
// another is open is a step of that one: it takes no snapshot of its own
// (the whole command is one undo step), and its Rollback puts the current
// set back as it was when the outer one began, whose own Rollback or end
// decides the rest. An exception that leaves the command while its
// transaction is open (memory running out half-way) rolls it back as it
// passes, and the command is refused with a message instead of ending the
// program (platform::NoteCommandStateGivenBack).

class CCommandTransaction {
 public:
  CCommandTransaction();
  ~CCommandTransaction();
  CCommandTransaction(const CCommandTransaction&) = delete;
  CCommandTransaction& operator=(const CCommandTransaction&) = delete;

  void Begin();
  void Rollback();
  bool Begun() const { return m_bBegun; }

 private:
  bool m_bBegun = false;
  // Exceptions in flight when the transaction began: one more at its end
  // is an exception leaving the command.
  int m_nUncaught = 0;
  // Begun inside another open transaction (nothing of its own was kept).
  bool m_bNested = false;
  // Undo level 2 is kept in the spare level (false: no room for it, or a
  // transaction within a transaction; a rollback then gives back the
  // current set and undo level 1 only).
  bool m_bSpare = false;
  int m_nSnapshots = 0;
  int m_bRedo = 0;
  bool m_bUndo2Followed = false;  // undo level 2 followed undo level 1's rows at Begin
};
