/*
 * Copies one window of samples out of several longer traces into buffers the object owns and
 * refills on the next call. Rows and headers handed out point into those buffers, so fetch them
 * again after every Cut.
 */
#include "filelist/imports/block_cutting.h"

#include <algorithm>

void CTraceBlock::Cut(float* const* rows, const CHeader* headers, int n, int start, int length) {
  n = std::max(n, 0);
  length = std::max(length, 0);
  m_data.resize(static_cast<std::size_t>(n));
  m_rows.resize(static_cast<std::size_t>(n));
  m_headers.assign(headers, headers + n);
  for (int t = 0; t < n; ++t) {
    std::vector<float>& out = m_data[static_cast<std::size_t>(t)];
    out.assign(static_cast<std::size_t>(length), 0.0f);
    // A 100-sample trace with start 80 and length 50 gives 20 samples to copy; the other 30 stay
    // zero.
    const int available = std::clamp(headers[t].i_samples - start, 0, length);
    if (start >= 0 && available > 0) std::copy(rows[t] + start, rows[t] + start + available, out.begin());
    m_rows[static_cast<std::size_t>(t)] = out.data();
    m_headers[static_cast<std::size_t>(t)].i_samples = length;
  }
}
