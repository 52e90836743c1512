#pragma once
// A block of samples [start, start + length) cut from every trace of a
// recording into rows of its own: samples beyond a trace's end are zero,
// the headers are the traces' own with the block's sample count.
#include <vector>

#include "core/header.h"

class CTraceBlock {
 public:
  // Cuts the block from n traces (rows and headers of the recording).
  void Cut(float* const* rows, const CHeader* headers, int n, int start, int length);
  float** Rows() { return m_rows.data(); }
  CHeader* Headers() { return m_headers.data(); }
  int Count() const { return static_cast<int>(m_headers.size()); }

 private:
  std::vector<std::vector<float>> m_data;
  std::vector<float*> m_rows;
  std::vector<CHeader> m_headers;
};
