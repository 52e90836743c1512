// Rows in the order of the cables into receiver order: a cable laid from the
// far end records its receivers in reverse, so each 12-channel section
// (12-channel cables) or 24-channel module (24-channel cables) whose
// direction flag is 1 is reversed within itself.
#include <algorithm>
#include <vector>

#include "acquisition/acquisition.h"

int CAcquisition::CableRowOfChannel(int i, int cableType) const {
  if (cableType == 0) {
    // 12-channel cables: section k holds channels 12k ... 12k + 11.
    const int flags[4] = {iDirectionFirst, iDirectionSecond, iDirectionThird, iDirectionFourth};
    const int k = i / 12;
    if (i >= 0 && k < 4 && flags[k] == 1) return 24 * k + 11 - i;
  } else if (cableType == 1) {
    // 24-channel modules.
    if (i >= 0 && i < 24 && iDirectionFirst24 == 1) return 23 - i;
    if (i >= 24 && i < 48 && iDirectionSecond24 == 1) return 71 - i;
  }
  return i;
}

namespace noise_row_order_detail {

void ToReceiverOrder(const CAcquisition& a, int cableType, int samples, float** rows) {
  if (!rows || samples <= 0) return;
  std::vector<std::vector<float>> aside(CAcquisition::kNoiseRowCount);
  for (int i = 0; i < CAcquisition::kNoiseRowCount; ++i) aside[i].assign(rows[i], rows[i] + samples);
  for (int i = 0; i < CAcquisition::kNoiseRowCount; ++i) {
    const std::vector<float>& from = aside[static_cast<std::size_t>(a.CableRowOfChannel(i, cableType))];
    std::copy(from.begin(), from.end(), rows[i]);
  }
}

}  // namespace noise_row_order_detail

void CAcquisition::ReorderChannels12(int samples, float** rows) {
  noise_row_order_detail::ToReceiverOrder(*this, 0, samples, rows);
}

void CAcquisition::ReorderChannels24(int samples, float** rows) {
  noise_row_order_detail::ToReceiverOrder(*this, 1, samples, rows);
}
