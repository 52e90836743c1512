/*
 * Flattens reflections by shifting samples earlier according to source-receiver distance, then
 * sums the corrected traces into one. Correction overwrites the rows in place, so it has to run
 * before the summation.
 */
#include "processing/time/nmo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/arrays.h"
#include "core/header.h"

CNmo::CNmo() : CDialog(IDD, "NMO correction") {
  BindEdit(IDC_VELOCITY, "Velocity (km/sec)", m_fVelocity, 0.00001f, 100000.0f);
  AddControl(platform::IDOK, platform::ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, platform::ControlKind::Button, "Cancel");
}

void CNmo::NmoCorrectTrace(int n, float v, float x, float* samples, float dtMs) {
  if (n <= 0 || !(v > 0.0f) || !(dtMs > 0.0f)) return;
  const float dt = dtMs / 1000.0f;
  for (int i = 0; i < n; ++i) {
    const float t0 = static_cast<float>(i + 1) * dt;
    const float a = x / (1000.0f * v * t0);
    const float moveout = (std::sqrt(a * a + 1.0f) - 1.0f) * t0 / dt;
    // The comparison comes before the cast because a float too large for long has no defined
    // conversion. With v = 3, x = 300 and dtMs = 1, index 99 has t0 = 0.1 and a = 1, so moveout is
    // about 41.4 and s = 41.
    const long s = moveout < static_cast<float>(n) ? static_cast<long>(moveout) : n;
    // The shift is never negative, so increasing i reads only samples not yet overwritten.
    samples[i] = i + s < n ? samples[i + s] : 0.0f;
  }
}

void CNmo::ApplyNmoCorrection(int count, CHeader* headers, float** rows, float v) {
  for (int t = 0; t < count; ++t) {
    const CHeader& h = headers[t];
    const float x = std::fabs(CmToMetres(h.i_receiver) - CmToMetres(h.i_source));
    NmoCorrectTrace(h.i_samples, v, x, rows[t], h.f_sampling / 1000.0f);
  }
}

CHeader* CNmo::StackCdpGather(CHeader* result, int count, const CHeader* first, float** rows, float* out,
                              int normalize) {
  const int n = first->i_samples;
  std::fill(out, out + std::max(n, 0), 0.0f);
  for (int t = 0; t < count; ++t) {
    float w = 1.0f;
    if (normalize == 1) {
      w = PeakAbsolute(rows[t], n);
      // An all-zero trace would otherwise divide 0 by 0.
      if (w == 0.0f) w = 1.0f;
    }
    for (int i = 0; i < n; ++i) out[i] += rows[t][i] / w;
  }
  *result = *first;
  result->i_receiver = (first->i_source + first->i_receiver) / 2;
  return result;
}
