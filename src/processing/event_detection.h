#pragma once
// The events detected in the traces by Option > Processing > Event
// detection: per trace the detected events, and the events common to
// several channels. The view keeps the object once the detection ran.
#include <cstdint>
#include <string>
#include <vector>

class CEventDetection {
 public:
  explicit CEventDetection(int traceCapacity = 0);

  // Sets the per-trace flags to 0.
  void ClearTraceFlags();
  // Family values of the detection settings.
  void LoadSettings();
  void SaveSettings() const;

  std::vector<std::int32_t> pi_trace_flag;         // per trace
  std::vector<std::int32_t> pi_event_count;        // per trace
  std::vector<std::vector<float>> ppf_event_time;  // per trace, seconds
  std::int32_t i_common_events = 0;
  std::vector<float> pf_common_time;               // seconds

  std::string EVENT_DETECTION_CHANNEL_AND;
  std::string EVENT_DETECTION_CHANNEL_OR;
  std::int32_t EVENT_DETECTION_METHOD = 0;
  std::int32_t EVENT_DETECTION_MINIMUM_N_CHANNEL = 1;
  float EVENT_DETECTION_RMS_RATIO = 3.0f;
  float EVENT_DETECTION_TIME_WINDOW_1 = 0.1f;
  float EVENT_DETECTION_TIME_WINDOW_2 = 1.0f;
};
