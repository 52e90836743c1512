// The view's per-trace members follow their traces: when rows of the trace
// store move (reorder, delete, keep a subset), each member kept per trace
// on the view moves in the same way; new traces get empty entries.
#include <algorithm>
#include <vector>

#include "app/view.h"
#include "core/trace_params.h"
#include "core/trace_rows.h"
#include "picking/amplitude/amp_read.h"
#include "processing/analysis/event_detection.h"

namespace view_trace_rows_detail {

// Entry j of the values takes entry order[j]; a list shorter than the order
// (made for fewer traces) is first lengthened with `none`. An empty list
// holds nothing yet.
template <class T>
void Reorder(std::vector<T>& values, const std::vector<int>& order, const T& none) {
  if (values.empty() || order.empty()) return;
  if (values.size() < order.size()) values.resize(order.size(), none);
  PermuteValues(values.data(), order);
}

template <class T>
void Clear(std::vector<T>& values, int first, int last, const T& none) {
  const int end = std::min(last, static_cast<int>(values.size()));
  for (int i = std::max(first, 0); i < end; ++i) values[static_cast<std::size_t>(i)] = none;
}

}  // namespace view_trace_rows_detail

void CMarlock95View::MoveViewTraceValues(const std::vector<int>& order, int /*kept*/) {
  namespace d = view_trace_rows_detail;
  d::Reorder(m_AmplitudeReadings->time, order, 0.0f);
  d::Reorder(m_AmplitudeReadings->arrival, order, 0.0f);
  d::Reorder(m_AmplitudeReadings->third, order, 0.0f);
  d::Reorder(m_pfTraceGain, order, 0.0f);
  // The tables name the receiver of each entry: entries move in pairs.
  d::Reorder(m_pfTimeShiftPosition, order, 0.0f);
  d::Reorder(m_pfTimeShiftMs, order, 0.0f);
  d::Reorder(m_pfFlattenPosition, order, 0.0f);
  d::Reorder(m_pfFlattenPick, order, kNoPick);
  d::Reorder(m_pfPickValues, order, 0.0f);
  if (m_pEventDetection) {
    d::Reorder(m_pEventDetection->m_piChannelEvents, order, std::int32_t{0});
    d::Reorder(m_pEventDetection->m_ppfChannelTimes, order, std::vector<float>());
  }
}

void CMarlock95View::ClearViewTraceValues(int first, int last) {
  namespace d = view_trace_rows_detail;
  d::Clear(m_AmplitudeReadings->time, first, last, 0.0f);
  d::Clear(m_AmplitudeReadings->arrival, first, last, 0.0f);
  d::Clear(m_AmplitudeReadings->third, first, last, 0.0f);
  d::Clear(m_pfTraceGain, first, last, 0.0f);
  d::Clear(m_pfTimeShiftMs, first, last, 0.0f);
  d::Clear(m_pfFlattenPick, first, last, kNoPick);
  d::Clear(m_pfPickValues, first, last, 0.0f);
  if (m_pEventDetection) {
    d::Clear(m_pEventDetection->m_piChannelEvents, first, last, std::int32_t{0});
    d::Clear(m_pEventDetection->m_ppfChannelTimes, first, last, std::vector<float>());
  }
}
