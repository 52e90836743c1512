#pragma once
// "Migration velocity": the one-field dialog that the constant-velocity
// migrations and the CDP stacks show to ask for the medium velocity (km/s),
// and the constant-velocity Kirchhoff migration of a zero-offset
// (post-stack) section that it carries.
//
// Migrate sums, for every output sample (trace i, time t0 = j dt), the
// input samples along the diffraction hyperbola of that point:
//   t = sqrt(t0^2 + 4 d^2 / v^2), d = |x_k - x_i| for every input trace k,
//   weighted by the obliquity t0 / t and the spreading sqrt(1 / (v t)) (both
//   1 where t <= 0.0001 s), the input sample at truncate(t / dt) when it lies
//   within the record. Single precision throughout; no anti-alias filter,
//   no taper, no aperture limit.
// The output traces are computed independently on every core (the shared
// pool, core/parallel/parallel_for.h); each output sample adds its terms in the order
// of the input traces, so the result is the same on one core and on many.
#include <functional>

#include "core/parallel/parallel_for.h"
#include "platform/dialog.h"

class CKirchhoff : public platform::CDialog {
 public:
  enum { IDD = 192, IDC_VELOCITY = 1120, IDC_VELOCITY_UNIT = 1381 };
  CKirchhoff();

  float m_fVelocity = 3.0f;  // km/s

  // Migrates nTraces rows of nSamples samples in place: v in m/s, dt in s,
  // x the receiver positions in m. `progress(done, total)` is called on
  // the calling thread after each block of output traces (done of total)
  // and may return false to cancel. Returns true when the traces
  // were migrated; false (the traces as they were) after a cancel or for
  // arguments it cannot use (no trace, no sample, v or dt not above 0).
  // Runs on `threads` threads (every core by default), with the same result
  // on one.
  bool Migrate(float** traces, float v, float dt, const float* x, int nTraces, int nSamples,
               const std::function<bool(int done, int total)>& progress = nullptr, int threads = kEveryCore);
};
