/*
 * Looks up one trace's record in the global strong-motion data set through a single helper, whose
 * null result covers an unused data set, so the callers fall back to a neutral value.
 */
#include "formats/strong_motion/strong_motion_traces.h"

#include "formats/strong_motion/strong_motion_data_set.h"
#include "formats/strong_motion/strong_motion_records.h"
#include "platform/text.h"

namespace strong_motion_traces_detail {

const CStrongGroundMotionTraceHeader* RecordOf(int trace) {
  return StrongMotionInUse() ? g_pStrongMotion->Record(trace) : nullptr;
}

}  // namespace strong_motion_traces_detail

// The in-use test must come first, since it guards the pointer; only an answer of exactly 1 counts
// as inside.
bool StrongMotionTraceInAngleWindow(int trace) {
  return !StrongMotionInUse() || g_pStrongMotion->IsInAngleWindow(trace) == 1;
}

float StrongMotionTimeOffset(int trace) {
  const CStrongGroundMotionTraceHeader* r = strong_motion_traces_detail::RecordOf(trace);
  return r ? r->f_time_offset : 0.0f;
}

std::string StrongMotionStationLabel(int trace) {
  const CStrongGroundMotionTraceHeader* r = strong_motion_traces_detail::RecordOf(trace);
  return r ? platform::Format("%s : %s", SmText(r->sz_station_code).c_str(), SmText(r->sz_component_label).c_str())
           : std::string();
}
