// Rows in the order of the cables into receiver order: a cable laid from the
// far end records its receivers in reverse. Each recorded input's row goes
// to the row of its receiver (the channel layout of the 12-channel cables or
// the 24-channel modules); the rows of receivers that no input records are
// cleared, so that nothing unrecorded is shown as if it were.
#include <algorithm>
#include <vector>

#include "acquisition/acquisition.h"

namespace noise_row_order_detail {

void ToReceiverOrder(const CAcquisition& a, int cableType, int samples, float** rows) {
  if (!rows || samples <= 0) return;
  CSpreadSettings spread = a.Spread();
  spread.iCableChannel = cableType;
  const CChannelLayout layout(std::min(a.RecordedChannels(), CAcquisition::kNoiseRowCount), spread);
  std::vector<std::vector<float>> aside(CAcquisition::kNoiseRowCount);
  for (int i = 0; i < CAcquisition::kNoiseRowCount; ++i) {
    aside[static_cast<std::size_t>(i)].assign(rows[i], rows[i] + samples);
    std::fill(rows[i], rows[i] + samples, 0.0f);
  }
  for (const CChannelLayout::Channel& c : layout.Channels()) {
    if (c.receiver >= CAcquisition::kNoiseRowCount) continue;
    const std::vector<float>& from = aside[static_cast<std::size_t>(c.input)];
    std::copy(from.begin(), from.end(), rows[c.receiver]);
  }
}

}  // namespace noise_row_order_detail

void CAcquisition::ReorderChannels12(int samples, float** rows) {
  noise_row_order_detail::ToReceiverOrder(*this, 0, samples, rows);
}

void CAcquisition::ReorderChannels24(int samples, float** rows) {
  noise_row_order_detail::ToReceiverOrder(*this, 1, samples, rows);
}
