#pragma once
// Rows to read one file of the group into, sized by what the file holds: a
// reader may write as many rows as the trace store has, so the rows beyond
// the expected ones share one row of their own and nothing lands outside
// memory.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/store/trace_store.h"

class CGroupReadRows {
 public:
  // `used` rows of their own (at most the trace store's maximum traces),
  // each the trace store's maximum samples long.
  explicit CGroupReadRows(int used) {
    const int capacity = std::max(g_TraceStore.nMaxTraces, 1);
    const std::size_t length = static_cast<std::size_t>(std::max(g_TraceStore.nMaxSamples, 1));
    used = std::clamp(used, 0, capacity);
    m_buffer.assign(static_cast<std::size_t>(used + 1) * length, 0.0f);
    m_rows.resize(static_cast<std::size_t>(capacity));
    for (std::size_t i = 0; i < m_rows.size(); ++i)
      m_rows[i] = m_buffer.data() + std::min<std::size_t>(i, static_cast<std::size_t>(used)) * length;
  }
  float** Rows() { return m_rows.data(); }

 private:
  std::vector<float> m_buffer;
  std::vector<float*> m_rows;
};
