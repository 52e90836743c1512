#pragma once
// The loop of a long command over its traces: one step per trace with the
// progress window and its Cancel. After Cancel the command's own undo
// (`cancel`) runs and the loop reports false.
#include <string>
#include <vector>

#include "core/commands/command_progress.h"
#include "core/commands/command_transaction.h"

class CMarlock95View;

template <typename Step, typename Cancel>
bool RunTraceSteps(CMarlock95View* view, int count, Step step, Cancel cancel) {
  CCommandProgress progress(view, count);
  for (int i = 0; i < count; ++i) {
    step(i, progress);
    if (!progress.Step()) {
      cancel(i);
      return false;
    }
  }
  return true;
}

// The same for a command that took its snapshot through a transaction.
template <typename Step>
bool RunTraceSteps(CMarlock95View* view, CCommandTransaction& transaction, int count, Step step) {
  return RunTraceSteps(view, count, step, [&transaction](int) { transaction.Rollback(); });
}

// Rows a command without an undo snapshot changes, kept so that a Cancel
// can put them back.
class CKeptRows {
 public:
  explicit CKeptRows(int length) : m_length(length) {}
  void Keep(const float* row) { m_samples.insert(m_samples.end(), row, row + m_length); }
  // Puts back the first `count` kept rows into rows[0..count-1].
  void Restore(float** rows, int count) const {
    for (int t = 0; t < count; ++t) {
      const float* from = m_samples.data() + static_cast<std::size_t>(t) * static_cast<std::size_t>(m_length);
      std::copy(from, from + m_length, rows[t]);
    }
  }

 private:
  int m_length;
  std::vector<float> m_samples;
};
