#include "processing/gain/agc.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

CAgc::CAgc() : CDialog(IDD, "AGC") {
  using platform::ControlKind;
  BindEdit(IDC_GAIN, "Critical Gain (db)", m_fCriticalGain);
  AddControl(IDC_LOW_PASS_FILTER_GROUP, ControlKind::Group, "Low-pass filter");
  BindEdit(IDC_HIGH_CUT, "Hi-cut freq. (Hz)", m_fHighCut);
  BindEdit(IDC_SLOPE, "Cut off (db/oct)", m_fSlope);
  BindCheck(IDC_NORMALIZE, "Normalize trace", m_iNormalize);
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
}

void CAgc::GainCurve(double* values, float criticalGainDb, int n) {
  double a = 0.0;
  for (int j = 0; j < n; ++j) a = std::max(a, values[j]);
  const double c = std::pow(10.0, criticalGainDb / 20.0);
  for (int j = 0; j < n; ++j) {
    const double d = values[j] > 0.0 ? a / values[j] : 1e6;
    values[j] = d < c ? d : 1.0;
  }
}

namespace agc_detail {

// The sliding window of rectified samples, kept sorted ascending, the
// places after the values filled with +infinity so that they are counted
// four at a time (a place is found by counting the values below a value;
// no value is ever below +infinity, and rectified samples are never NaN:
// the records' samples are finite).
class SortedWindow {
 public:
  SortedWindow() { std::fill(m_values, m_values + kRoom, std::numeric_limits<float>::infinity()); }
  void Insert(float v) {
    const int at = Position(v);
    std::copy_backward(m_values + at, m_values + m_count, m_values + m_count + 1);
    m_values[at] = v;
    ++m_count;
  }
  void Remove(float v) {
    const int at = Position(v);  // the first value equal to v
    std::copy(m_values + at + 1, m_values + m_count, m_values + at);
    --m_count;
    m_values[m_count] = std::numeric_limits<float>::infinity();
  }
  // One value equal to `old` replaced by v: only the values between the two
  // places move, by one place.
  void Replace(float old, float v) {
    if (m_count > 48) {  // long windows: two block moves are faster
      Remove(old);
      Insert(v);
      return;
    }
    const int from = Position(old);
    const int to = Position(v);  // counting old, if it is below v
    // A few values at most: moved one by one (a call to move them would
    // cost more).
    if (to > from) {
      for (int i = from; i + 1 < to; ++i) m_values[i] = m_values[i + 1];
      m_values[to - 1] = v;
    } else {
      for (int i = from; i > to; --i) m_values[i] = m_values[i - 1];
      m_values[to] = v;
    }
  }
  // The ((count - 1)/2 + 1)-th largest.
  float Median() const { return m_values[m_count - 1 - (m_count - 1) / 2]; }

 private:
  static constexpr int kRoom = (CAgc::kMaxWindow + 1 + 3) / 4 * 4;
  // The number of values below v: by halving for long windows, else
  // counted four at a time.
  int Position(float v) const {
    if (m_count > 48) return static_cast<int>(std::lower_bound(m_values, m_values + m_count, v) - m_values);
    const int blocks = (m_count + 3) / 4;
    int below = 0;
#if defined(__SSE2__)
    // The count of a block's mask by a table (no population-count
    // instruction on every x86-64 processor).
    static constexpr int kBelow[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
    const __m128 value = _mm_set1_ps(v);
    for (int b = 0; b < blocks; ++b)
      below += kBelow[_mm_movemask_ps(_mm_cmplt_ps(_mm_loadu_ps(m_values + 4 * b), value))];
#else
    for (int i = 0; i < 4 * blocks; ++i) below += m_values[i] < v ? 1 : 0;
#endif
    return below;
  }
  float m_values[kRoom];
  int m_count = 0;
};

template <typename T>
void InstantaneousAgc(T* x, int w, int n, float criticalGainDb) {
  if (n <= 0) return;
  w = std::clamp(w, 1, CAgc::kMaxWindow);
  const float c = static_cast<float>(std::pow(10.0, criticalGainDb / 20.0));
  float e = 0.0f;
  std::vector<float> rectified(static_cast<std::size_t>(n)), gain(rectified.size());
  for (int k = 0; k < n; ++k) {
    rectified[k] = static_cast<float>(std::fabs(x[k]));
    e = std::max(e, rectified[k]);
  }
  SortedWindow window;
  // The window of sample k is k - w/2 .. k - w/2 + w - 1, cut to the trace.
  const int back = w / 2;
  for (int j = 0; j <= std::min(w - 1 - back, n - 1); ++j) window.Insert(rectified[j]);
  for (int k = 0; k < n; ++k) {
    if (k > 0) {
      const int leaving = k - 1 - back, entering = k - back + w - 1;
      if (leaving >= 0 && entering < n) {
        window.Replace(rectified[leaving], rectified[entering]);
      } else {
        if (leaving >= 0) window.Remove(rectified[leaving]);
        if (entering < n) window.Insert(rectified[entering]);
      }
    }
    const float h = e / window.Median();
    gain[k] = h < c ? h : 1.0f;
  }
  for (int k = 0; k < n; ++k) {
    const float g = k > 0 && k < n - 1 ? (gain[k - 1] + 2.0f * gain[k] + gain[k + 1]) / 4.0f : gain[k];
    x[k] = static_cast<T>(x[k] * g);
  }
}

}  // namespace agc_detail

void CAgc::ApplyInstantaneousAgc(float* samples, int windowSamples, int n, float criticalGainDb) {
  agc_detail::InstantaneousAgc(samples, windowSamples, n, criticalGainDb);
}

CDlgInstantaneousAgc::CDlgInstantaneousAgc() : CDialog(IDD, "Instantaneous AGC") {
  using platform::ControlKind;
  BindEdit(IDC_WINDOW, "Window length = (msec)", m_fWindow, 0.0f, 100000.0f);
  BindCheck(IDC_NORMALIZE, "Normalize trace ", m_iNormalize);
  BindEdit(IDC_GAIN, "Critical Gain = (db)", m_fCriticalGain, 1.0f, 1000.0f);
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
}

CDlgSetupDimensionSize::CDlgSetupDimensionSize() : CDialog(IDD, "Setup dimension size") {
  BindEdit(IDC_SAMPLES, "Maximum samples", m_nSamples);
  BindEdit(IDC_TRACES, "Maximum traces", m_nTraces);
  AddControl(platform::IDOK, platform::ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, platform::ControlKind::Button, "Cancel");
}
