/*
 * Sizes the per-trace results of the event detection and moves its settings to and from the
 * settings family. Loading and saving go through the same public members, so values set by other
 * code are what SaveSettings stores.
 */
#include "processing/event_detection.h"

#include <algorithm>

#include "app/settings_section.h"

CEventDetection::CEventDetection(int traceCapacity) {
  // A negative capacity becomes 0 here; cast directly, it would turn into a huge size.
  const std::size_t n = static_cast<std::size_t>(std::max(traceCapacity, 0));
  pi_trace_flag.assign(n, 0);
  pi_event_count.assign(n, 0);
  ppf_event_time.assign(n, {});
}

// Counts, event times and common events keep their values.
void CEventDetection::ClearTraceFlags() { std::fill(pi_trace_flag.begin(), pi_trace_flag.end(), 0); }

void CEventDetection::LoadSettings() {
  GetFamilyString("EVENT_DETECTION_CHANNEL_AND", EVENT_DETECTION_CHANNEL_AND);
  GetFamilyString("EVENT_DETECTION_CHANNEL_OR", EVENT_DETECTION_CHANNEL_OR);
  GetFamilyInt("EVENT_DETECTION_METHOD", EVENT_DETECTION_METHOD);
  GetFamilyInt("EVENT_DETECTION_MINIMUM_N_CHANNEL", EVENT_DETECTION_MINIMUM_N_CHANNEL);
  GetFamilyFloat("EVENT_DETECTION_RMS_RATIO", EVENT_DETECTION_RMS_RATIO);
  GetFamilyFloat("EVENT_DETECTION_TIME_WINDOW_1", EVENT_DETECTION_TIME_WINDOW_1);
  GetFamilyFloat("EVENT_DETECTION_TIME_WINDOW_2", EVENT_DETECTION_TIME_WINDOW_2);
}

// Key names and value types must match those in LoadSettings, or a saved setting is not found
// again.
void CEventDetection::SaveSettings() const {
  SetFamilyString("EVENT_DETECTION_CHANNEL_AND", EVENT_DETECTION_CHANNEL_AND);
  SetFamilyString("EVENT_DETECTION_CHANNEL_OR", EVENT_DETECTION_CHANNEL_OR);
  SetFamilyInt("EVENT_DETECTION_METHOD", EVENT_DETECTION_METHOD);
  SetFamilyInt("EVENT_DETECTION_MINIMUM_N_CHANNEL", EVENT_DETECTION_MINIMUM_N_CHANNEL);
  SetFamilyFloat("EVENT_DETECTION_RMS_RATIO", EVENT_DETECTION_RMS_RATIO);
  SetFamilyFloat("EVENT_DETECTION_TIME_WINDOW_1", EVENT_DETECTION_TIME_WINDOW_1);
  SetFamilyFloat("EVENT_DETECTION_TIME_WINDOW_2", EVENT_DETECTION_TIME_WINDOW_2);
}
