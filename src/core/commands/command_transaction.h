#pragma once
// Makes a command that changes the traces all or nothing. Begin() takes the
// undo snapshot after keeping what the snapshot overwrites (undo level 2
// with what the trace-row movers keep for it, the snapshot count and the
// redo state) and what it does not keep of the
// current set (per-trace scales, imaginary maxima, selection flags);
// Rollback() then puts the current set, both undo levels and the redo
// state back exactly as they were before Begin(). Used by the commands that
// can be cancelled half-way.
#include <vector>

#include "core/header.h"
#include "core/trace_rows.h"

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
  int m_nSnapshots = 0;
  int m_bRedo = 0;
  std::vector<CHeader> m_level2Headers;
  CTraceRowValues m_level2Values;
  bool m_bLevel2Params = false;
  std::vector<float> m_scales, m_maxImaginary;
  float m_fMaxImaginary = 0.0f;
  std::vector<int> m_selected;
};
