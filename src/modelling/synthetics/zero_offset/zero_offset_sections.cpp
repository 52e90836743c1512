// Zero-offset (coincident source and receiver) sections for the migration
// commands: point diffractors, dipping reflector segments with the image
// their migration should give, a curved reflector with a buried focus, and
// a single impulse. Trace i stands at x_i along the line; the paths are
// two-way.
#include <cmath>

#include "core/globals.h"
#include "app/view.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "modelling/synthetics/zero_offset/reflector_models.h"
#include "modelling/synthetics/synthetic_record.h"
#include "core/commands/marlock95_functions.h"
#include "processing/wavelets/wavelet.h"
#include "modelling/synthetics/zero_offset/zero_offset_dialogs.h"
#include "processing/wavelets/wavelet.h"

namespace zero_offset_sections_detail {

// The fixed layout of the dipping and curved reflector sections.
constexpr int kReflectorTraces = 301;
// 1024 samples of 0.1 ms span 102.4 ms. At 4 km/s, which is 4 m/ms, that holds two-way paths up to
// about 409 m, enough for the dipping model's deepest image point: 188 m at x = 74, or 94 ms.
constexpr int kReflectorSamples = 1024;
constexpr float kReflectorSamplingMs = 0.1f;
constexpr float kReflectorVelocity = 4.0f;  // km/s

// Headers of a section with traces every `spacing` metres from x = spacing,
// then the finishing step.
void FinishZeroOffsetSection(CMarlock95View* view, int n, int m, float dt, float spacing) {
  // Header positions are whole centimetres: a spacing of 1 m gives 100, so the trace at index 300
  // stands at 30100.
  const int spacingCm = static_cast<int>(MetresToCm(spacing));
  for (int i = 0; i < n; ++i) g_TraceStore.pHeaders[i] = SyntheticHeader(i + 1, (i + 1) * spacingCm, 0, dt, m);
  FinishSyntheticRecord(view, n, m, dt, 0.0f, static_cast<float>(n - 1) * spacing);
}

}  // namespace zero_offset_sections_detail

// Sums the echoes of two point diffractors in each trace. Returns 1 once the section is finished,
// and 0 on Cancel, on refused values or when the traces cannot be made.
int CMarlock95Functions::MakeZeroOffsetDiffractions() {
  using namespace zero_offset_sections_detail;
  CDlg0OffsetDiffraction dlg;
  if (dlg.DoModal() != platform::IDOK) return 0;
  const int n = dlg.m_nTraces, m = dlg.m_nSamples;
  const float dt = dlg.m_fSamplingTime, v = dlg.m_fVelocity, dx = dlg.m_fInterval;
  // The checks come before the wavelet and traces are made, since both are sized from these
  // values. The position check covers one spacing beyond the last trace, which stands at n * dx.
  if (!CheckSyntheticRecord(n, m, dt) || !CheckPositive(dlg.m_fFrequency, Tr("Frequency", "周波数")) ||
      !CheckPositive(v, Tr("Velocity", "速度")) ||
      !CheckFinite({dx, dlg.m_fDistance1, dlg.m_fDepth1, dlg.m_fDistance2, dlg.m_fDepth2}) ||
      !CheckPositions({static_cast<double>(dx) * (n + 1)}))
    return 0;
  const CSyntheticWavelet w(kWaveletRicker, m + 1, dlg.m_fFrequency, dt);
  // Down and back along the straight line to the point. With the defaults, the trace at x = 80 is
  // right above diffractor 1: 2 * 20 = 40 m, and at 3 m/ms about 13.3 ms.
  auto path = [](float xd, float zd, float x) { return 2.0f * std::sqrt(zd * zd + (xd - x) * (xd - x)); };
  if (!MakeSyntheticTraces(m_pView, n, [&](int i) {
        const float x = static_cast<float>(i + 1) * dx;
        const float d1 = path(dlg.m_fDistance1, dlg.m_fDepth1, x), d2 = path(dlg.m_fDistance2, dlg.m_fDepth2, x);
        float* row = g_TraceStore.ppData[i];
        // The row is not cleared here, so the first event has to be put before the second is
        // added.
        PutFirstEvent(row, m, w, OnsetIndex(d1 / v, dt, m), EventPath(d1));
        AddEvent(row, m, w, OnsetIndex(d2 / v, dt, m), EventPath(d2));
      }))
    return 0;
  FinishZeroOffsetSection(m_pView, n, m, dt, dx);
  // Hands the modelled velocity to the view, so that a migration can use the one that fits this
  // section.
  if (m_pView) m_pView->MIGRATION_VELOCITY = v;
  return 1;
}

// With desiredMigration set, draws the image a migration should give, one event per trace at the
// depth right below it. Otherwise draws the unmigrated section, where the four segments each send
// an event to each trace.
int CMarlock95Functions::MakeDippingReflectorSection(int desiredMigration) {
  using namespace zero_offset_sections_detail;
  const int n = kReflectorTraces, m = kReflectorSamples;
  const float dt = kReflectorSamplingMs;
  const double v = kReflectorVelocity;
  if (!CheckSyntheticRecord(n, m, dt)) return 0;
  // The image uses the Ricker wavelet whatever is chosen; the unmigrated section follows the
  // current wavelet type.
  const CSyntheticWavelet w(desiredMigration ? kWaveletRicker : g_iWavelet, m + 1, 200.0f, dt);
  if (!MakeSyntheticTraces(m_pView, n, [&](int i) {
        const double x = i + 1;
        float* row = g_TraceStore.ppData[i];
        if (desiredMigration) {
          // At x = 100 the depth is 120 m, so the event belongs at 240 / 4 = 60 ms. In the
          // unmigrated section segment 2 arrives there from its upper end (75, 95), at about 49.1
          // ms.
          const double d = 2.0 * DippingReflectorDepth(x);
          PutFirstEvent(row, m, w, OnsetIndex(d / v, dt, m), EventPath(static_cast<float>(d)));
          return;
        }
        // A segment whose perpendicular misses still contributes through its nearer end, which
        // acts as a diffractor.
        for (int segment = 1; segment <= 4; ++segment) {
          const double d = DippingSegmentTwoWayPath(segment, x);
          const int onset = OnsetIndex(d / v, dt, m);
          if (segment == 1)
            PutFirstEvent(row, m, w, onset, EventPath(static_cast<float>(d)));
          else
            AddEvent(row, m, w, onset, EventPath(static_cast<float>(d)));
        }
      }))
    return 0;
  FinishZeroOffsetSection(m_pView, n, m, dt, 1.0f);
  if (m_pView) m_pView->MIGRATION_VELOCITY = kReflectorVelocity;
  return 1;
}

// Draws one event for each stationary distance to the curved reflector, so a trace above the
// buried focus can carry several branches.
int CMarlock95Functions::MakeComplexStructureSection() {
  using namespace zero_offset_sections_detail;
  const int n = kReflectorTraces, m = kReflectorSamples;
  const float dt = kReflectorSamplingMs;
  const double v = kReflectorVelocity;
  if (!CheckSyntheticRecord(n, m, dt)) return 0;
  const CSyntheticWavelet w(kWaveletRicker, m + 1, 500.0f, dt);
  if (!MakeSyntheticTraces(m_pView, n, [&](int i) {
        float* row = g_TraceStore.ppData[i];
        // The number of branches varies and may be zero, so the row is cleared first and events
        // are only added.
        ClearRow(row, m);
        double r[10];
        // The limit passed must not exceed the size of r. The distances are one-way: 80 m at x =
        // 30 becomes 160 m and 40 ms.
        const int count = CurvedReflectorStationaryDistances(i + 1, r, 10);
        for (int s = 0; s < count; ++s) {
          const double d = 2.0 * r[s];
          const int onset = OnsetIndex(d / v, dt, m);
          // Branches with onset index 0 are left out.
          if (onset != 0) AddEvent(row, m, w, onset, EventPath(static_cast<float>(d)), 1.0f);
        }
      }))
    return 0;
  FinishZeroOffsetSection(m_pView, n, m, dt, 1.0f);
  if (m_pView) m_pView->MIGRATION_VELOCITY = kReflectorVelocity;
  return 1;
}

// Makes a section that is zero except for one wavelet, the input for seeing a migration's impulse
// response.
int CMarlock95Functions::MakeImpulseSection() {
  using namespace zero_offset_sections_detail;
  CDlgImpulse dlg;
  if (dlg.DoModal() != platform::IDOK) return 0;
  const int n = dlg.m_nTraces, m = dlg.m_nSamples;
  const float dt = dlg.m_fSamplingTime;
  if (!CheckSyntheticRecord(n, m, dt) || !CheckPositive(dlg.m_fFrequency, Tr("Frequency", "周波数"))) return 0;
  const CSyntheticWavelet w(kWaveletRicker, m + 1, dlg.m_fFrequency, dt);
  // Index 100 is the 101st trace; onset 200 is 20 ms at the default sampling.
  constexpr int kImpulseTrace = 100, kImpulseOnset = 200;
  if (!MakeSyntheticTraces(m_pView, n, [&](int i) {
        float* row = g_TraceStore.ppData[i];
        ClearRow(row, m);
        // With 200 samples or fewer, or 100 traces or fewer, no event is drawn and the section
        // stays zero.
        if (i == kImpulseTrace && kImpulseOnset < m) AddEvent(row, m, w, kImpulseOnset, 1.0f);
      }))
    return 0;
  FinishZeroOffsetSection(m_pView, n, m, dt, 1.0f);
  return 1;
}
