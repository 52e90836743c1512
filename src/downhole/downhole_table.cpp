/*
 * Keeps the picks of a downhole survey in fixed-capacity tables, gives them back to the shown
 * traces and derives cumulative times and trace shifts from them. Depth-wise storing first
 * rebuilds the sorted depth list, and the index in that list then addresses the pick and monitor
 * arrays. File-wise storing uses the file number as the row instead. Both layouts share m_T, m_D
 * and m_nRowPicks, so storing in one overwrites entries of the other.
 */
#include "downhole/downhole_table.h"

#include <algorithm>
#include <cmath>

#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "core/header.h"
#include "core/store/trace_store.h"
#include "platform/paths.h"

CDownholeTable* g_pDownholeTable = nullptr;

namespace downhole_table_detail {

inline float DepthOf(const CHeader& h) { return CmToMetres(h.i_receiver); }
inline bool SameDepth(float a, float b) { return std::fabs(a - b) < CDownholeTable::kDepthTolerance; }

// Moves the samples of a row by c: sample k takes sample k + c, or 0 outside.
void ShiftRow(float* row, int samples, int c) {
  // The shift works in place, so the loop direction matters: each source sample must be read
  // before it is overwritten. With samples 1 2 3 4 5, c = 2 runs upwards and gives 3 4 5 0 0; c =
  // -2 runs downwards and gives 0 0 1 2 3.
  if (c == 0 || samples <= 0) return;
  if (c > 0) {
    for (int k = 0; k < samples; ++k) row[k] = k + c < samples ? row[k + c] : 0.0f;
  } else {
    for (int k = samples - 1; k >= 0; --k) row[k] = k + c >= 0 ? row[k + c] : 0.0f;
  }
}

// Reading and writing both go through this one list, which keeps setting names and members paired.
// A new polarization setting needs only one line here.
void ExchangePolarization(CDownholeTable& t, CSettingsExchange& x) {
  x.Int("bRotateCommonAngle", t.m_bRotateCommonAngle);
  x.Int("bUseTimeWindow", t.m_bUseTimeWindow);
  x.Float("Polarization_WindowStart", t.m_fWindowStart);
  x.Float("Polarization_WindowEnd", t.m_fWindowEnd);
}

}  // namespace downhole_table_detail

CDownholeTable::CDownholeTable() : CDownholeTable(g_TraceStore.nMaxTraces) {}

CDownholeTable::CDownholeTable(int capacity) {
  EnsureCapacity(std::max(capacity, 1));
  m_iFirstRow = m_nCapacity;
  m_csBriscaPath = platform::JoinPath(platform::ProgramFolder(), "Brisca.exe");
  // The path in the program folder is the default handed to the lookup, so a stored setting takes
  // precedence over it.
  m_csBriscaPath = GetProfileString("general", kBriscaPathSetting, m_csBriscaPath);
  CSettingsSection settings;
  ReadSettings(settings, *this, downhole_table_detail::ExchangePolarization);
}

void CDownholeTable::SavePolarizationSettings() {
  CSettingsSection settings;
  WriteSettings(settings, *this, downhole_table_detail::ExchangePolarization);
}

void CDownholeTable::EnsureCapacity(int capacity) {
  if (capacity <= m_nCapacity) return;
  // Has to be evaluated before the capacity changes, because "no row used" is encoded as first row
  // equal to capacity. Growing an empty table from 100 to 200 must move the marker to 200; left at
  // 100, a first pick in row 150 would still give 100 as the first used row.
  const bool noneUsed = m_iFirstRow >= m_nCapacity;
  const auto n = static_cast<std::size_t>(capacity);
  for (auto* v : {&m_T, &m_D, &m_TSub, &m_DSub}) v->resize(n + 1, Row{});
  for (auto* v : {&m_nRowPicks, &m_bSubPicked, &m_bManualRotation}) v->resize(n, 0);
  for (auto* v : {&m_fMonitorLeft, &m_fMonitorRight, &m_fMonitorPWave, &m_fManualRotation}) v->resize(n, 0.0f);
  m_nCapacity = capacity;
  if (noneUsed) m_iFirstRow = capacity;
}

void CDownholeTable::SetDisplayMode(int mode) { m_iMode = mode; }

void CDownholeTable::ClearPicks() {
  for (auto* v : {&m_T, &m_D, &m_TSub, &m_DSub}) std::fill(v->begin(), v->end(), Row{});
  for (auto* v : {&m_nRowPicks, &m_bSubPicked, &m_bManualRotation}) std::fill(v->begin(), v->end(), 0);
  for (auto* v : {&m_fMonitorLeft, &m_fMonitorRight, &m_fMonitorPWave, &m_fManualRotation})
    std::fill(v->begin(), v->end(), 0.0f);
  m_fStaticLeft = m_fStaticRight = m_fStaticPWave = 0.0f;
  m_nDepth = m_nDepthSub = 0;
  // First row at the capacity and last row at 0 make an empty range, since the capacity is at
  // least 1. Later stores narrow it with min and max.
  m_iFirstRow = m_nCapacity;
  m_iLastRow = 0;
}

// Compares every element with its type's zero value. The depth counts matter too: a table whose
// depths were counted but never picked does not report itself as empty.
bool CDownholeTable::HoldsNoPicks() const {
  const auto none = [](const auto& v) { return std::all_of(v.begin(), v.end(), [](auto x) { return x == decltype(x){}; }); };
  return none(m_nRowPicks) && none(m_bSubPicked) && none(m_fMonitorLeft) && none(m_fMonitorRight) &&
         none(m_fMonitorPWave) && m_nDepth == 0 && m_nDepthSub == 0;
}

void CDownholeTable::MoveFileRows(const std::vector<int>& from) {
  // Copies are taken before clearing because source and target rows can overlap in either
  // direction. With from = {2, -1, 0}, row 0 takes old row 2, row 1 stays empty and row 2 takes
  // old row 0.
  const std::vector<Row> t = m_T, d = m_D;
  const std::vector<int> n = m_nRowPicks;
  ClearFileRows();
  const int rows = std::min<int>(static_cast<int>(from.size()), m_nCapacity);
  for (int j = 0; j < rows; ++j) {
    const int r = from[static_cast<std::size_t>(j)];
    // Rows without picks are skipped as well, so they don't widen the used range.
    if (r < 0 || r >= m_nCapacity || n[static_cast<std::size_t>(r)] < 1) continue;
    const auto u = static_cast<std::size_t>(j);
    m_T[u] = t[static_cast<std::size_t>(r)];
    m_D[u] = d[static_cast<std::size_t>(r)];
    m_nRowPicks[u] = n[static_cast<std::size_t>(r)];
    m_iFirstRow = std::min(m_iFirstRow, j);
    m_iLastRow = std::max(m_iLastRow, j);
  }
}

void CDownholeTable::ClearFileRows() {
  std::fill(m_T.begin(), m_T.end(), Row{});
  std::fill(m_D.begin(), m_D.end(), Row{});
  std::fill(m_nRowPicks.begin(), m_nRowPicks.end(), 0);
  m_iFirstRow = m_nCapacity;
  m_iLastRow = 0;
}

int CDownholeTable::FindInList(const std::vector<Row>& list, int count, float depth) {
  count = std::min<int>(count, static_cast<int>(list.size()));
  for (int j = 0; j < count; ++j)
    if (downhole_table_detail::SameDepth(list[static_cast<std::size_t>(j)][0], depth)) return j;
  return -1;
}

// On a miss both outputs keep the caller's values.
int CDownholeTable::FindDepth(float depth, int& iValue, float& fValue) const {
  const int j = FindInList(m_D, m_nDepth, depth);
  if (j < 0) return 0;
  iValue = m_bManualRotation[static_cast<std::size_t>(j)];
  fValue = m_fManualRotation[static_cast<std::size_t>(j)];
  return 1;
}

int CDownholeTable::CountDistinctDepths(int n, const CHeader* headers, int groupDownholeMode) {
  namespace d = downhole_table_detail;
  std::vector<float> depths;
  for (int i = 0; i < n && headers; ++i) {
    const float z = d::DepthOf(headers[i]);
    // Depths closer than 1 mm count as one, represented by the first one met. Receivers at 100,
    // 200, 100 and 300 cm give the list 1, 2, 3 m.
    if (std::none_of(depths.begin(), depths.end(), [z](float x) { return d::SameDepth(x, z); })) depths.push_back(z);
  }
  std::sort(depths.begin(), depths.end());
  // The cut comes after sorting, so when there are more depths than capacity the deepest ones are
  // dropped.
  const int count = std::min<int>(static_cast<int>(depths.size()), m_nCapacity);
  const bool vertical = m_iMode != 0 && m_iMode != 2 && groupDownholeMode != 0;
  std::vector<Row>& list = vertical ? m_DSub : m_D;
  for (int j = 0; j < count; ++j) list[static_cast<std::size_t>(j)][0] = depths[static_cast<std::size_t>(j)];
  (vertical ? m_nDepthSub : m_nDepth) = count;
  return count;
}

int CDownholeTable::StoreDepthPicks(const CHeader* headers, int n, const float* picks, int groupDownholeMode) {
  namespace d = downhole_table_detail;
  // Must run first: the loop below looks up each trace's depth in the list this call rebuilds.
  CountDistinctDepths(n, headers, groupDownholeMode);
  if (!headers || !picks) return 1;
  const bool vertical = m_iMode == 3 || m_iMode == 6;
  const std::vector<Row>& list = vertical ? m_DSub : m_D;
  const int count = vertical ? m_nDepthSub : m_nDepth;
  for (int i = 0; i < n; ++i) {
    // Written as a negated comparison so that NaN is skipped along with zero and the -0.001 that
    // marks an unpicked trace. When several picked traces share a depth, the last one wins.
    if (!(picks[i] > 0.0f)) continue;
    const float z = d::DepthOf(headers[i]);
    for (int j = 0; j < count; ++j) {
      const auto u = static_cast<std::size_t>(j);
      if (!d::SameDepth(list[u][0], z)) continue;
      if (m_iMode == 2 || groupDownholeMode == 0) {
        m_T[u][0] = picks[i];
        m_nRowPicks[u] = 1;
      } else if (m_iMode == 3) {
        m_TSub[u][0] = picks[i];
        m_bSubPicked[u] = 1;
      } else if (m_iMode == 4) {
        m_fMonitorLeft[u] = picks[i];
      } else if (m_iMode == 5) {
        m_fMonitorRight[u] = picks[i];
      } else if (m_iMode == 6) {
        m_fMonitorPWave[u] = picks[i];
      } else {
        m_T[u][0] = picks[i];
        m_nRowPicks[u] = 1;
      }
    }
  }
  return 1;
}

int CDownholeTable::GetDepthPicks(const CHeader* headers, int n, float* picks, int skipFlag) {
  namespace d = downhole_table_detail;
  if (!headers || !picks) return 0;
  for (int i = 0; i < n; ++i) picks[i] = -0.001f;
  const bool vertical = m_iMode == 3 || m_iMode == 6;
  const std::vector<Row>& list = vertical ? m_DSub : m_D;
  const int count = vertical ? m_nDepthSub : m_nDepth;
  int found = 0;
  bool assigned = false;
  float last = 0.0f;
  for (int i = 0; i < n; ++i) {
    const float z = d::DepthOf(headers[i]);
    // Only a trace deeper than the last one served gets a pick, so the traces are expected in
    // ascending depth. For depths 1, 1, 2, 2 m, traces 0 and 2 are served; a later trace back at 1
    // m would stay at -0.001.
    if (i > 0 && assigned && z < last + kDepthTolerance) continue;
    const int j = FindInList(list, count, z);
    if (j < 0) continue;
    const auto u = static_cast<std::size_t>(j);
    float v = -0.001f;
    switch (m_iMode) {
      case 3: v = m_TSub[u][0]; break;
      case 4: v = m_fMonitorLeft[u]; break;
      case 5: v = m_fMonitorRight[u]; break;
      case 6: v = m_fMonitorPWave[u]; break;
      case 2: v = m_T[u][0]; break;
      default: v = skipFlag ? -0.001f : m_T[u][0]; break;
    }
    picks[i] = v;
    assigned = true;
    last = z;
    // A listed depth that was never picked hands over its stored 0, which is not counted.
    if (v > 0.0f) ++found;
  }
  return found;
}

int CDownholeTable::StoreFilePicks(const CHeader* headers, int n, const float* picks, int row) {
  if (row < 0 || row >= m_nCapacity || !headers || !picks) return 0;
  const auto r = static_cast<std::size_t>(row);
  int stored = 0;
  // A file row holds five picks; further picked traces have no place.
  for (int i = 0; i < n && stored < kColumns; ++i) {
    if (!(picks[i] > 0.0f)) continue;
    m_T[r][static_cast<std::size_t>(stored)] = picks[i];
    m_D[r][static_cast<std::size_t>(stored)] = downhole_table_detail::DepthOf(headers[i]);
    ++stored;
  }
  // Columns beyond this count may still hold older values, so readers must stop at the count.
  // Storing no pick empties the row but leaves the used range as it is.
  m_nRowPicks[r] = stored;
  if (stored > 0) {
    m_iFirstRow = std::min(m_iFirstRow, row);
    m_iLastRow = std::max(m_iLastRow, row);
  }
  return 1;
}

int CDownholeTable::RestoreFilePicks(const CHeader* headers, int n, float* picks, int row) {
  namespace d = downhole_table_detail;
  if (!picks) return 0;
  for (int i = 0; i < n; ++i) picks[i] = -0.001f;
  if (row < 0 || row >= m_nCapacity || !headers) return 0;
  const auto r = static_cast<std::size_t>(row);
  int restored = 0;
  for (int c = 0; c < std::min(m_nRowPicks[r], kColumns); ++c) {
    for (int i = 0; i < n; ++i) {
      // Picks are matched by depth rather than trace position, so they survive a changed trace
      // order. The first trace at the depth receives the pick.
      if (!d::SameDepth(d::DepthOf(headers[i]), m_D[r][static_cast<std::size_t>(c)])) continue;
      picks[i] = m_T[r][static_cast<std::size_t>(c)];
      ++restored;
      break;
    }
  }
  return restored;
}

// Collects the distinct depths of all file rows, finds the time difference between neighbouring
// depths from rows that picked both, and sums the differences downwards. Rows with depths 1, 2 m
// at 10, 14 ms and 2, 3 m at 20, 23 ms give intervals 4 and 3, and times 3, 7, 10 ms. As a side
// effect m_nDepth becomes the number of depths found.
int CDownholeTable::CumulativeTimes(std::vector<float>& depths, std::vector<float>& times) {
  namespace d = downhole_table_detail;
  std::vector<float> list;
  const int last = std::min(m_iLastRow, m_nCapacity - 1);
  for (int r = m_iFirstRow; r <= last; ++r) {
    const auto u = static_cast<std::size_t>(r);
    for (int c = 0; c < std::min(m_nRowPicks[u], kColumns); ++c) {
      const float z = m_D[u][static_cast<std::size_t>(c)];
      if (std::none_of(list.begin(), list.end(), [z](float x) { return d::SameDepth(x, z); })) list.push_back(z);
    }
  }
  std::sort(list.begin(), list.end());
  const int count = std::min<int>(static_cast<int>(list.size()), m_nCapacity);
  m_nDepth = count;
  std::vector<float> interval(static_cast<std::size_t>(std::max(count, 1)), 0.0f);
  float smallest = 1e9f;
  for (int j = 0; j + 1 < count; ++j) {
    const float z0 = list[static_cast<std::size_t>(j)], z1 = list[static_cast<std::size_t>(j) + 1];
    for (int r = m_iFirstRow; r <= last; ++r) {
      const auto u = static_cast<std::size_t>(r);
      if (m_nRowPicks[u] < 2) continue;
      const Row& D = m_D[u];
      const float a = D[1] > D[0] ? D[0] : D[1];
      const float b = D[1] > D[0] ? D[1] : D[2];
      if (!d::SameDepth(a, z0) || !d::SameDepth(b, z1)) continue;
      // If several rows cover the same pair, the last one sets the interval, while the smallest
      // value is taken over all of them.
      interval[static_cast<std::size_t>(j)] = std::fabs(m_T[u][1] - m_T[u][0]);
      smallest = std::min(smallest, interval[static_cast<std::size_t>(j)]);
    }
  }
  // Without any matching pair there is no interval to start from: the
  // table starts at 0 rather than at the search's initial value.
  if (smallest >= 1e9f) smallest = 0.0f;
  depths.assign(static_cast<std::size_t>(count), 0.0f);
  times.assign(static_cast<std::size_t>(count), 0.0f);
  for (int k = 0; k < count; ++k) {
    const auto u = static_cast<std::size_t>(k);
    depths[u] = list[u];
    // The shallowest depth starts at the smallest interval. A gap that no row spans has interval
    // 0, so the time stays level across it.
    times[u] = k == 0 ? smallest : times[u - 1] + interval[u - 1];
  }
  return count;
}

int CDownholeTable::ShiftTraces(int n, const CHeader* headers, float** rows, int components, bool monitor) {
  namespace d = downhole_table_detail;
  if (!headers || !rows) return 0;
  int shifted = 0;
  for (int i = 0; i < n; ++i) {
    const CHeader& h = headers[i];
    // 0 left, 1 right, 2 vertical; -1 not shifted.
    int side = -1;
    // In the vertical-shot mode every trace counts as vertical, whatever its component. Otherwise
    // the component number picks the side, and a component count other than 2 or 4 leaves all
    // traces unshifted.
    if (m_iMode == 3) {
      side = 2;
    } else if (components == 4) {
      if (h.i_component == 1 || h.i_component == 2) side = 0;
      if (h.i_component == 3 || h.i_component == 4) side = 1;
    } else if (components == 2) {
      if (h.i_component == 1) side = 0;
      if (h.i_component == 2) side = 1;
    }
    if (side < 0) continue;
    float s = side == 0 ? m_fStaticLeft : side == 1 ? m_fStaticRight : m_fStaticPWave;
    if (monitor) {
      const int j = FindInList(m_D, m_nDepth, d::DepthOf(h));
      // A trace whose depth is not listed stays untouched; it does not get the static shift alone
      // either.
      if (j < 0) continue;
      const auto u = static_cast<std::size_t>(j);
      s += side == 0 ? m_fMonitorLeft[u] : side == 1 ? m_fMonitorRight[u] : m_fMonitorPWave[u];
    }
    if (!(h.f_sampling > 0.0f) || !rows[i]) continue;
    // Converts milliseconds to whole samples, rounding towards zero. A shift of 5 ms at f_sampling
    // 250 gives 5 / 250 * 1000 = 20, and the row then starts at its former sample 20.
    const double c = std::trunc(static_cast<double>(s) / h.f_sampling * 1000.0);
    int samples = std::max(h.i_samples, 0);
    if (g_TraceStore.nMaxSamples > 0) samples = std::min(samples, g_TraceStore.nMaxSamples + 1);
    // Converting an out-of-range double to int is undefined, hence the clamp first. The bound also
    // leaves room for adding the sample index in ShiftRow.
    const int cs = static_cast<int>(std::clamp(c, -1.0e9, 1.0e9));
    d::ShiftRow(rows[i], samples, cs);
    ++shifted;
  }
  return shifted;
}

int CDownholeTable::ApplyStaticShifts(int n, const CHeader* headers, float** rows, int components) {
  return ShiftTraces(n, headers, rows, components, false);
}

// The static shift is already part of this one, so running ApplyStaticShifts on the same rows as
// well would add it twice.
int CDownholeTable::ApplyMonitorShifts(int n, const CHeader* headers, float** rows, int components) {
  return ShiftTraces(n, headers, rows, components, true);
}
