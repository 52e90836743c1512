#include "downhole/polarization.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_rows.h"
#include "core/store/trace_store.h"
#include "downhole/downhole_table.h"
#include "downhole/rotation.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace polarization_detail {

struct Window {
  int use = 0;
  float start = 0.0f;
  float end = 0.0f;
};

// The window of a depth: around the later pick of its traces when there is
// one and the window is switched on; off without a pick or when it ends
// before it starts.
Window WindowAround(const CDownholeTable& table, float pick) {
  Window w;
  if (pick > 0.0f) {
    w.use = table.m_bUseTimeWindow;
    w.start = pick + table.m_fWindowStart;
    w.end = pick + table.m_fWindowEnd;
  }
  if (w.end < w.start) w.use = 0;
  return w;
}

// The manual angle of a depth (radians); false when none is set.
bool ManualAngle(const CDownholeTable& table, const CHeader& h, float& radians) {
  int flag = 0;
  float degrees = 0.0f;
  if (table.FindDepth(CmToMetres(h.i_receiver), flag, degrees) != 1 || flag != 1) return false;
  radians = degrees * downhole_rotation::kPi / 180.0f;
  return true;
}

float LaterPick(int a, int b) {
  const float* p = parameter.pf_pick;
  if (!p) return 0.0f;
  return std::max(p[a], p[b]);
}

}  // namespace polarization_detail


int SortComponentsPerReceiver(float** traces, CHeader* headers, int count, int maxTraces, int maxSamples) {
  if (!traces || !headers || count <= 0) return 0;
  count = std::min(count, maxTraces);
  std::vector<int> order(static_cast<std::size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  int groups = 0;
  for (int first = 0; first < count;) {
    int end = first + 1;
    while (end < count && headers[end].i_receiver == headers[first].i_receiver) ++end;
    ++groups;
    std::stable_sort(order.begin() + first, order.begin() + end,
                     [&](int a, int b) { return headers[a].i_component < headers[b].i_component; });
    first = end;
  }
  if (std::is_sorted(order.begin(), order.end())) return groups;
  // The traces in memory move whole, with every value of them.
  if (traces == g_TraceStore.ppData && headers == g_TraceStore.pHeaders) {
    MoveTraceRows(order, count);
    return groups;
  }
  PermuteRows(traces, order, std::vector<int>(order.size(), std::max(maxSamples + 1, 1)));
  PermuteValues(headers, order);
  return groups;
}

int RotateTracePairs(int interactive, CDownholeTable& table) {
  namespace d = polarization_detail;
  CTraceStore& s = g_TraceStore;
  const int count = parameter.i_number_of_traces;
  // The pairs are rotated in place: the first trace of each then holds its
  // maximum component.
  std::vector<int> firsts;
  for (int i = 1; i < count;) {
    if (s.pHeaders[i].i_receiver != s.pHeaders[i - 1].i_receiver) {
      ++i;
      continue;
    }
    float manual = 0.0f;
    const bool given = d::ManualAngle(table, s.pHeaders[i - 1], manual);
    const d::Window w = d::WindowAround(table, d::LaterPick(i - 1, i));
    RotatePair(s.pHeaders[i - 1], s.pHeaders[i], s.ppData[i - 1], s.ppData[i], nullptr, nullptr, given ? 1 : 0, manual,
               w.use, w.start, w.end);
    firsts.push_back(i - 1);
    i += 2;
  }
  if (firsts.empty()) return 0;
  bool keepMaximum = true;
  if (interactive)
    keepMaximum = platform::AfxMessageBox("Do you want to keep only maximum amplitude waveform ? \n\n (if No, both "
                                          "maximum and minimum waveform data will be shown.",
                                          platform::MB_YESNO) == platform::IDYES;
  if (keepMaximum) {
    // The first trace of each pair (its maximum component) is kept, whole.
    const int k = static_cast<int>(firsts.size());
    MoveTraceRows(firsts, count);
    for (int j = 0; j < k; ++j) s.pHeaders[j].i_component = 1;
    parameter.i_number_of_traces = k;
  }
  return 1;
}

int PolarizeDownhole4(int interactive, CDownholeTable& table) {
  namespace d = polarization_detail;
  CTraceStore& s = g_TraceStore;
  const int count = parameter.i_number_of_traces;
  std::vector<float> angles;
  int groups = 0;
  for (int i = 0; i + 3 < count; i += 4) {
    CHeader* h = s.pHeaders + i;
    if (h[1].i_receiver != h[0].i_receiver || h[2].i_receiver != h[0].i_receiver ||
        h[3].i_receiver != h[0].i_receiver) {
      platform::AfxMessageBox("Error : Number of traces in same depth is not equal to 4");
      return 0;
    }
    float manual = 0.0f;
    const bool given = d::ManualAngle(table, h[0], manual);
    const d::Window w = d::WindowAround(table, d::LaterPick(i, i + 1));
    float* x1 = s.ppData[i];
    float* y1 = s.ppData[i + 1];
    float* x2 = s.ppData[i + 2];
    float* y2 = s.ppData[i + 3];
    float angle = 0.0f;
    if (table.m_bRotateCommonAngle == 1) {
      angle = RotateTwoPairsCommonAngle(h[0], h[1], h[2], h[3], x1, y1, x2, y2, nullptr, nullptr, nullptr, nullptr,
                                        given ? 1 : 0, manual, groups, w.use, w.start, w.end);
    } else {
      // Each shot's own angle; the left shot's is the one reported.
      angle = RotatePair(h[0], h[1], x1, y1, nullptr, nullptr, given ? 1 : 0, manual, w.use, w.start, w.end);
      RotatePair(h[2], h[3], x2, y2, nullptr, nullptr, given ? 1 : 0, manual, w.use, w.start, w.end);
    }
    angles.push_back(angle * 180.0f / downhole_rotation::kPi);
    ++groups;
  }
  if (groups == 0) return 0;
  // Group k's maximum components (traces 4k and 4k + 2) become traces 2k and
  // 2k + 1, whole.
  std::vector<int> kept;
  for (int k = 0; k < groups; ++k) {
    kept.push_back(4 * k);
    kept.push_back(4 * k + 2);
  }
  MoveTraceRows(kept, count);
  for (int k = 0; k < groups; ++k) {
    s.pHeaders[2 * k].i_component = 1;
    s.pHeaders[2 * k + 1].i_component = 2;
  }
  parameter.i_number_of_traces = 2 * groups;
  if (interactive && groups == 1)
    platform::AfxMessageBox(platform::Format("Rotated angle = %f degree", static_cast<double>(angles[0])));
  if (interactive && groups == 2)
    platform::AfxMessageBox(platform::Format("Rotated angle = %f and %f degree", static_cast<double>(angles[0]),
                                             static_cast<double>(angles[1])));
  return 1;
}
