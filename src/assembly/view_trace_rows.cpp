// The view's per-trace members follow their traces: when rows of the trace
// store move (reorder, delete, keep a subset), each member kept per trace
// on the view moves in the same way; new traces get empty entries; the
// undo levels keep the members with their traces, so that Undo and Redo
// give them back with the traces they belong to. One list below names the
// members for all four.
#include <any>
#include <algorithm>
#include <type_traits>
#include <vector>

#include "app/view.h"
#include "core/trace_params.h"
#include "core/trace_rows.h"
#include "picking/amplitude/amp_read.h"
#include "processing/analysis/event_detection.h"

namespace view_trace_rows_detail {

// Every value the view keeps per trace: `visit` gets the list (nullptr
// while the object that owns it does not exist), the value of a trace
// without an entry, and whether a new trace takes that value.
template <class Visit>
void ForEachTraceValue(CMarlock95View& v, Visit&& visit) {
  CAmplitudeReadings* readings = v.m_AmplitudeReadings.get();
  visit(readings ? &readings->time : nullptr, 0.0f, true);
  visit(readings ? &readings->arrival : nullptr, 0.0f, true);
  visit(readings ? &readings->third : nullptr, 0.0f, true);
  visit(&v.m_pfTraceGain, 0.0f, true);
  // The tables name the receiver of each entry: entries move in pairs, and
  // an entry of a new trace keeps its receiver.
  visit(&v.m_pfTimeShiftPosition, 0.0f, false);
  visit(&v.m_pfTimeShiftMs, 0.0f, true);
  visit(&v.m_pfFlattenPosition, 0.0f, false);
  visit(&v.m_pfFlattenPick, kNoPick, true);
  visit(&v.m_pfPickValues, 0.0f, true);
  CEventDetection* events = v.m_pEventDetection.get();
  visit(events ? &events->m_piChannelEvents : nullptr, std::int32_t{0}, true);
  visit(events ? &events->m_ppfChannelTimes : nullptr, std::vector<float>(), true);
}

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
  d::ForEachTraceValue(*this, [&](auto* values, const auto& none, bool) {
    if (values) d::Reorder(*values, order, none);
  });
}

void CMarlock95View::ClearViewTraceValues(int first, int last) {
  namespace d = view_trace_rows_detail;
  d::ForEachTraceValue(*this, [&](auto* values, const auto& none, bool newTraceTakesNone) {
    if (values && newTraceTakesNone) d::Clear(*values, first, last, none);
  });
}

std::any CMarlock95View::SaveViewTraceValues() {
  std::vector<std::any> saved;
  view_trace_rows_detail::ForEachTraceValue(*this, [&](auto* values, const auto&, bool) {
    saved.push_back(values ? std::any(*values) : std::any());
  });
  return saved;
}

void CMarlock95View::RestoreViewTraceValues(const std::any& values) {
  const auto* saved = std::any_cast<std::vector<std::any>>(&values);
  if (!saved) return;
  std::size_t k = 0;
  view_trace_rows_detail::ForEachTraceValue(*this, [&](auto* values, const auto&, bool) {
    using List = std::remove_pointer_t<decltype(values)>;
    const std::any* slot = k < saved->size() ? &(*saved)[k] : nullptr;
    ++k;
    // A list whose owner did not exist when the values were saved keeps
    // what it holds.
    if (!values || !slot) return;
    if (const List* kept = std::any_cast<List>(slot)) *values = *kept;
  });
}
