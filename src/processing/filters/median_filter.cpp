#include "processing/filters/median_filter.h"

#include <algorithm>
#include <functional>
#include <vector>

CMedianSettings g_MedianSettings;

namespace median_filter_detail {

constexpr float kNeverTaken = -100000.0f;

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

void CMedian::MedianAcrossTraces(int traces, int m, float** input, float** output, int samples) {
  using namespace median_filter_detail;
  if (traces <= 0 || m <= 0 || samples <= 0) return;
  std::vector<float> window(static_cast<std::size_t>(m));
  for (int c = 0; c < traces; ++c) {
    int first = 0, last = 0;
    WindowOf(c, m, traces, first, last);
    for (int s = 0; s < samples; ++s) {
      int n = 0;
      for (int k = first; k <= last; ++k) window[n++] = input[k][s];
      output[c][s] = Median(window.data(), n);
    }
  }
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
