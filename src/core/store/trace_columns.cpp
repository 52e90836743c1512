/*
 * Keeps the registry of living trace columns and runs store-wide changes over it. Constructors add
 * a column and destructors remove it, so a change reaches the columns alive at that moment. The
 * default level moves are built from each column's own SwapLevels and CopyLevel.
 */
#include "core/store/trace_columns.h"

#include <algorithm>
#include <new>

#include "core/arrays.h"
#include "core/header.h"

namespace trace_columns_detail {

std::vector<CTraceColumn*>& Registry() {
  // Made on first use, so a column that is a static object can register whatever the
  // initialisation order.
  static std::vector<CTraceColumn*> columns;
  return columns;
}

}  // namespace trace_columns_detail

CTraceColumn::CTraceColumn(std::string name) : m_name(std::move(name)) {
  trace_columns_detail::Registry().push_back(this);
}

CTraceColumn::~CTraceColumn() {
  auto& columns = trace_columns_detail::Registry();
  columns.erase(std::remove(columns.begin(), columns.end(), this), columns.end());
}

void CTraceColumn::RotateLevels(int a, int b, int c, bool moveC) {
  // With a, b, c holding 1, 2, 3, the result is 2, 3, 1 with moveC and 2, 2, 1 without.
  if (moveC) {
    SwapLevels(a, b);  // a holds b's values, b those of a
    SwapLevels(b, c);  // b holds c's values, c those of a
    return;
  }
  SwapLevels(a, c);  // c holds a's values
  CopyLevel(b, a);   // a takes b's, b keeps its own
}

void CTraceColumn::PushLevels(int from, int to, int next) {
  // The swap comes first, because the copy overwrites level to; what next held is lost.
  SwapLevels(to, next);  // next holds to's values
  CopyLevel(from, to);
}

std::vector<const CTraceColumn*> TraceColumns() {
  const std::vector<CTraceColumn*>& columns = trace_columns_detail::Registry();
  return {columns.begin(), columns.end()};
}

void ChangeEveryColumn(const std::function<void(CTraceColumn&)>& change) {
  try {
    for (CTraceColumn* column : trace_columns_detail::Registry()) change(*column);
  } catch (const std::bad_alloc&) {
    ExitOutOfMemory("the values of the traces");
  }
}

void AppendValue(std::string& out, const CHeader& h) {
  for (std::int32_t v : {h.i_channel, h.i_receiver, h.i_source, h.i_gain, h.i_component, h.i_samples,
                         h.i_recorded_channel})
    AppendValue(out, v);
  for (float v : {h.f_delay, h.f_sampling, h.f_receiver}) AppendValue(out, v);
}

void AppendValue(std::string& out, const CHeaderXY& h) {
  AppendValue(out, static_cast<const CHeader&>(h));
  for (float v : {h.f_x, h.f_y, h.f_latitude, h.f_longitude}) AppendValue(out, v);
}
