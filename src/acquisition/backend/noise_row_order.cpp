// Noise rows into receiver order: a cable laid from the far end records its
// receivers in reverse, so each 12-channel section (12-channel cables) or
// 24-channel module (24-channel cables) whose direction flag is 1 is
// reversed within itself.
#include <algorithm>

#include "acquisition/acquisition.h"

namespace noise_row_order_detail {

void ReverseBlocks(float** rows, int samples, int blockRows, const int* flags, int blocks) {
  if (!rows || samples <= 0) return;
  for (int b = 0; b < blocks; ++b) {
    if (flags[b] != 1) continue;
    const int first = b * blockRows;
    for (int i = 0; i < blockRows / 2; ++i)
      std::swap_ranges(rows[first + i], rows[first + i] + samples, rows[first + blockRows - 1 - i]);
  }
}

}  // namespace noise_row_order_detail

void CAcquisition::ReorderChannels12(int samples, float** rows) {
  const int flags[4] = {iDirectionFirst, iDirectionSecond, iDirectionThird, iDirectionFourth};
  noise_row_order_detail::ReverseBlocks(rows, samples, 12, flags, kNoiseRowCount / 12);
}

void CAcquisition::ReorderChannels24(int samples, float** rows) {
  const int flags[2] = {iDirectionFirst24, iDirectionSecond24};
  noise_row_order_detail::ReverseBlocks(rows, samples, 24, flags, kNoiseRowCount / 24);
}
