#include "processing/filters/median_filter.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <limits>
#include <vector>

#include "core/parallel/parallel_for.h"

namespace median_filter_detail {

constexpr float kNeverTaken = -100000.0f;

// The value of rank (Count - 1)/2 in descending order of rows[k][s .. s+3],
// k < Count, four samples at a time: the Rank + 1 largest values are kept
// in descending order, each value going in by compare-and-exchange (min and
// max), so top[Rank] ends as the value of that rank. False when a value of
// the four samples is -100000 or less or not a number (those samples take
// CMedian::Median, which leaves such values out).
template <int Count>
inline bool SelectFour(const float* const* rows, int s, float* out) {
  constexpr int kRank = (Count - 1) / 2;
  const __m128 floor = _mm_set1_ps(kNeverTaken);
  __m128 top[kRank + 1];
  for (__m128& t : top) t = _mm_set1_ps(-std::numeric_limits<float>::infinity());
  __m128 usable = _mm_castsi128_ps(_mm_set1_epi32(-1));
  for (int k = 0; k < Count; ++k) {
    __m128 x = _mm_loadu_ps(rows[k] + s);
    usable = _mm_and_ps(usable, _mm_cmpgt_ps(x, floor));
    for (int r = 0; r <= kRank; ++r) {
      const __m128 larger = _mm_max_ps(top[r], x);
      x = _mm_min_ps(top[r], x);
      top[r] = larger;
    }
  }
  if (_mm_movemask_ps(usable) != 0xF) return false;
  _mm_storeu_ps(out + s, top[kRank]);
  return true;
}

// output[s] for s < samples of the window of `count` rows.
template <int Count>
void SelectRow(const float* const* rows, float* output, int samples) {
  float window[Count];
  int s = 0;
  for (; s + 4 <= samples; s += 4) {
    if (SelectFour<Count>(rows, s, output)) continue;
    for (int j = s; j < s + 4; ++j) {
      for (int k = 0; k < Count; ++k) window[k] = rows[k][j];
      output[j] = CMedian::Median(window, Count);
    }
  }
  for (; s < samples; ++s) {
    for (int k = 0; k < Count; ++k) window[k] = rows[k][s];
    output[s] = CMedian::Median(window, Count);
  }
}

// The same for a window of any count.
void SelectRowValueByValue(const float* const* rows, int count, float* output, int samples) {
  std::vector<float> window(static_cast<std::size_t>(count));
  for (int s = 0; s < samples; ++s) {
    for (int k = 0; k < count; ++k) window[static_cast<std::size_t>(k)] = rows[k][s];
    output[s] = CMedian::Median(window.data(), count);
  }
}

// Windows of up to 9 traces four samples at a time, wider ones value by
// value.
void SelectRowOfCount(const float* const* rows, int count, float* output, int samples) {
  switch (count) {
    case 1: return SelectRow<1>(rows, output, samples);
    case 2: return SelectRow<2>(rows, output, samples);
    case 3: return SelectRow<3>(rows, output, samples);
    case 4: return SelectRow<4>(rows, output, samples);
    case 5: return SelectRow<5>(rows, output, samples);
    case 6: return SelectRow<6>(rows, output, samples);
    case 7: return SelectRow<7>(rows, output, samples);
    case 8: return SelectRow<8>(rows, output, samples);
    case 9: return SelectRow<9>(rows, output, samples);
    default: return SelectRowValueByValue(rows, count, output, samples);
  }
}

// Window of trace c: first index and count of the existing traces.
void WindowOf(int c, int m, int traces, int& first, int& last) {
  first = std::max(c - (m - 1) / 2, 0);
  last = std::min(c - (m - 1) / 2 + m - 1, traces - 1);
}

}  // namespace median_filter_detail

CMedian::CMedian() : CDialog(IDD, "Median filter") {
  BindEdit(IDC_TRACES, "# of trace (M) (Must be odd)", m_nTraces);
  AddControl(platform::IDOK, platform::ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, platform::ControlKind::Button, "Cancel");
}

float CMedian::Median(const float* values, int count) {
  using namespace median_filter_detail;
  if (count <= 0) return kNeverTaken;
  const int rank = (count - 1) / 2;
  float local[64];
  std::vector<float> heap;
  float* work = local;
  if (count > 64) {
    heap.resize(static_cast<std::size_t>(count));
    work = heap.data();
  }
  int usable = 0;
  for (int i = 0; i < count; ++i)
    if (values[i] > kNeverTaken) work[usable++] = values[i];
  if (usable <= rank) return kNeverTaken;
  std::nth_element(work, work + rank, work + usable, std::greater<float>());
  return work[rank];
}

void CMedian::MedianAcrossTraces(int traces, int m, float** input, float** output, int samples, int threads) {
  using namespace median_filter_detail;
  if (traces <= 0 || m <= 0 || samples <= 0) return;
  // Each output trace is its own step (the same result on any number of
  // cores); a chunk holds some 64 K samples at least.
  ParallelFor(traces, std::max(1, 65536 / samples), [&](int begin, int end) {
    for (int c = begin; c < end; ++c) {
      int first = 0, last = 0;
      WindowOf(c, m, traces, first, last);
      SelectRowOfCount(input + first, last - first + 1, output[c], samples);
    }
  }, threads);
}

void CMedian::MedianVelocityFilter(int traces, int m, float** input, float** output, int samples, float interval,
                                   const float* positions, float minVelocity, float maxVelocity, int steers,
                                   int weighting) {
  using namespace median_filter_detail;
  if (traces <= 0 || m <= 0 || samples <= 0 || steers < 2 || !(interval > 0.0f)) return;
  const float p1 = 1.0f / minVelocity, p2 = 1.0f / maxVelocity;  // ms per m
  const float step = (p2 - p1) / static_cast<float>(steers - 1);
  std::vector<float> window(static_cast<std::size_t>(m));
  std::vector<int> shift(static_cast<std::size_t>(m) * static_cast<std::size_t>(steers));
  for (int c = 0; c < traces; ++c) {
    int first = 0, last = 0;
    WindowOf(c, m, traces, first, last);
    // Sample offsets of every window trace for every steer.
    for (int v = 0; v < steers; ++v) {
      const float p = p1 + static_cast<float>(v) * step;
      for (int k = first; k <= last; ++k)
        shift[static_cast<std::size_t>(v) * m + (k - first)] =
            static_cast<int>((positions[k] - positions[c]) * p / interval);
    }
    for (int t = 0; t < samples; ++t) {
      int best = 0;
      float bestSemblance = 0.0f;
      for (int v = 0; v < steers; ++v) {
        double sum = 0.0, squares = 0.0;
        int n = 0;
        for (int k = first; k <= last; ++k) {
          const int j = t + shift[static_cast<std::size_t>(v) * m + (k - first)];
          if (j < 0 || j >= samples) continue;
          const double y = input[k][j];
          sum += y;
          squares += y * y;
          ++n;
        }
        const float semblance = squares > 0.0 ? static_cast<float>(sum * sum / n / squares) : 0.0f;
        if (semblance > bestSemblance) {
          bestSemblance = semblance;
          best = v;
        }
      }
      int n = 0;
      for (int k = first; k <= last; ++k) {
        const int j = t + shift[static_cast<std::size_t>(best) * m + (k - first)];
        if (j >= 0 && j < samples) window[n++] = input[k][j];
      }
      float value = Median(window.data(), n);
      if (weighting == 1) value *= bestSemblance;
      output[c][t] = value;
    }
  }
}

CDlgMedianFilter::CDlgMedianFilter() : CDialog(IDD, "Velocity filter(Median filter)") {
  BindEdit(IDC_MIN_VELOCITY, "Min. velocity (km/sec)", m_fMinVelocity);
  BindEdit(IDC_MAX_VELOCITY, "Max. velocity (km/sec)", m_fMaxVelocity);
  BindEdit(IDC_TRACES, "# of traces (M) (Must be odd)", m_nTraces);
  BindEdit(IDC_STEERS, "Number of slowness steers", m_nSteers);
  BindCheck(IDC_WEIGHTING, "Semblance weighting", m_iWeighting);
  AddControl(platform::IDOK, platform::ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, platform::ControlKind::Button, "Cancel");
}
