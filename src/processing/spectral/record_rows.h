#pragma once
// The record as the transforms over its traces take it: every trace a row
// of one length, its own samples first and zeros after them, so that no
// sample is left out and cutting each row back to the trace's length gives
// the record back.
#include <algorithm>
#include <cstddef>

#include "core/header.h"

// Rows 0..count-1 of out (length values each, one after the other) <- the
// first min(i_samples, length) samples of data[i], then zeros.
template <typename T>
void CopyRecordRows(const float* const* data, const CHeader* headers, int count, int length, T* out) {
  for (int i = 0; i < count; ++i) {
    const int m = std::clamp(headers[i].i_samples, 0, length);
    T* row = out + static_cast<std::size_t>(i) * length;
    std::copy(data[i], data[i] + m, row);
    std::fill(row + m, row + length, T{});
  }
}
