/*
 * Small parts of the SEG-2 file object: its start and end of life, the text of a filter
 * descriptor, and the removal of a trace's mean.
 */
#include "formats/seg2/seg2_file.h"

#include <ctime>

#include "platform/text.h"

// The reference is to the member cs_text, which the next call overwrites. A notch at 60 gives
// "NOTCH_FREQUENCY 60"; the slope is not used there.
const std::string& CFilt::GetText() {
  switch (i_type) {
    case kOut:
      cs_text = "OUT";
      break;
    case kLowCut:
      cs_text = platform::Format("LOW_CUT_FILTER %d %d", i_frequency, i_slope);
      break;
    case kHighCut:
      cs_text = platform::Format("HIGH_CUT_FILTER %d %d", i_frequency, i_slope);
      break;
    case kNotch:
      cs_text = platform::Format("NOTCH_FREQUENCY %d", i_frequency);
      break;
    default:
      cs_text = "INVALID FILTER";
      break;
  }
  return cs_text;
}

CSeg2File::CSeg2File() : t_acquisition(static_cast<std::int64_t>(std::time(nullptr))) {}

CSeg2File::~CSeg2File() { ReleaseChannelArrays(); }

void CSeg2File::ReleaseChannelArrays() {
  // clear() alone keeps the capacity; shrink_to_fit() asks for the memory back.
  pi_channel_number.clear();
  pi_channel_number.shrink_to_fit();
  pf_descaling_factor.clear();
  pf_descaling_factor.shrink_to_fit();
  pi_fixed_gain.clear();
  pi_fixed_gain.shrink_to_fit();
  pf_receiver_location.clear();
  pf_receiver_location.shrink_to_fit();
  pf_skew.clear();
  pf_skew.shrink_to_fit();
  pf_source_location.clear();
  pf_source_location.shrink_to_fit();
  pi_stack.clear();
  pi_stack.shrink_to_fit();
  pi_trace_type_flags.clear();
  pi_trace_type_flags.shrink_to_fit();
  pi_display_scale.clear();
  pi_display_scale.shrink_to_fit();
  pcs_channel_note.clear();
  pcs_channel_note.shrink_to_fit();
}

void CSeg2File::RemoveMean(float* samples, int count) {
  if (!samples || count <= 0) return;
  // Summed in long double to limit rounding over long traces. Samples 1, 2, 6 have mean 3 and
  // become -2, -1, 3.
  long double sum = 0.0L;
  for (int i = 0; i < count; ++i) sum += samples[i];
  const float mean = static_cast<float>(sum / count);
  for (int i = 0; i < count; ++i) samples[i] -= mean;
}
