// The synthetic shot gathers: "Diffraction", "VSP", "Reflection(Dipping
// structure)" and "Horizontal 2-layer model".
#include "modelling/synthetics/traveltimes/shot_gathers.h"

#include <cmath>

#include "core/globals.h"
#include "app/view.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "modelling/synthetics/traveltimes/shot_gather_dialogs.h"
#include "modelling/synthetics/synthetic_record.h"
#include "processing/wavelets/wavelet.h"
#include "picking/common/trace_set.h"
#include "picking/theoretical_traveltime_services.h"
#include "picking/traveltime/theoretical_traveltime.h"
#include "core/commands/marlock95_functions.h"
#include "processing/wavelets/wavelet.h"

namespace shot_gathers_detail {

// The values every shot-gather dialog has, checked; false after a message.
bool CheckShotDialog(const CDlgSyntheticShot& dlg, bool withVelocity) {
  if (!CheckSyntheticRecord(dlg.m_nTraces, dlg.m_nSamples, dlg.m_fSamplingTime)) return false;
  if (!CheckPositive(dlg.m_fFrequency, Tr("Frequency", "周波数"))) return false;
  if (withVelocity && !CheckPositive(dlg.m_fVelocity, Tr("Velocity", "速度"))) return false;
  // The farthest receiver is at traces x interval; one interval more is checked, so 24 traces at 1
  // m are tested as 25 m. The product is taken in double, and the limit matters because headers
  // store positions as int centimetres.
  return CheckFinite({dlg.m_fInterval, dlg.m_fSource}) &&
         CheckPositions({static_cast<double>(dlg.m_fInterval) * (dlg.m_nTraces + 1), dlg.m_fSource});
}

// The model's velocity is not copied: it acts only through the traveltime callback.
CShotGatherLayout LayoutOf(const CDlgSyntheticShot& dlg, int waveletType) {
  CShotGatherLayout layout;
  layout.traces = dlg.m_nTraces;
  layout.samples = dlg.m_nSamples;
  layout.dtMs = dlg.m_fSamplingTime;
  layout.interval = dlg.m_fInterval;
  layout.source = dlg.m_fSource;
  layout.includeDirect = dlg.m_bIncludeDirect;
  layout.waveletType = waveletType;
  layout.frequency = dlg.m_fFrequency;
  return layout;
}

// The gather of a model with one velocity: its dialog preset with the
// migration velocity, the checks of its values (its own two included), the
// record, and the velocity kept for the next run. `times` gives the
// traveltimes of the receiver at x from the dialog's values.
template <typename Dialog, typename Times>
int MakeOneVelocityGather(CMarlock95View& view, Dialog& dlg, int waveletType, float Dialog::*own1, float Dialog::*own2,
                          Times times) {
  dlg.m_fVelocity = view.MIGRATION_VELOCITY;
  // The order relies on short-circuiting: values are checked only after OK, and the first failing
  // check ends the run. The model's own two values need only be finite, so zero or negative ones
  // pass here.
  if (dlg.DoModal() != platform::IDOK || !CheckShotDialog(dlg, true) || !CheckFinite({dlg.*own1, dlg.*own2})) return 0;
  if (!MakeShotGatherRecord(&view, LayoutOf(dlg, waveletType),
                            [&](float x) { return ShotEventsOf(times(dlg, x)); }))
    return 0;
  // Reached only when the record was made, so a cancelled run leaves the view's velocity alone.
  // The caller's dlg is a reference and still holds the entered values, which the VSP case reads
  // afterwards.
  view.MIGRATION_VELOCITY = dlg.m_fVelocity;
  return 1;
}

}  // namespace shot_gathers_detail

// onlyAfterDirect keeps its default of true, which is what lets a reflection time of -1 mean "no
// event".
CShotTraceEvents ShotEventsOf(const CShotTraveltimes& t) {
  CShotTraceEvents e;
  e.direct = t.direct;
  e.directPath = t.directPath;
  e.count = 1;
  e.time[0] = t.event;
  e.path[0] = t.eventPath;
  return e;
}

bool MakeShotGatherRecord(CMarlock95View* view, const CShotGatherLayout& layout,
                          const std::function<CShotTraceEvents(float x)>& events) {
  const int n = layout.traces, m = layout.samples;
  const float dt = layout.dtMs;
  // One wavelet serves all traces; only onset and path length change from trace to trace.
  const CSyntheticWavelet w(layout.waveletType, m + 1, layout.frequency, dt);
  // The interval is cut to whole centimetres once and then multiplied, which keeps header
  // positions evenly spaced. The traveltimes use the unrounded metres in x.
  const int intervalCm = static_cast<int>(MetresToCm(layout.interval));
  const int sourceCm = static_cast<int>(MetresToCm(layout.source));
  const bool done = MakeSyntheticTraces(view, n, [&](int i) {
    // The first receiver stands one interval from the origin, not at 0: an interval of 2 m gives
    // 2, 4, 6 m.
    const float x = static_cast<float>(i + 1) * layout.interval;
    const CShotTraceEvents e = events(x);
    float* row = g_TraceStore.ppData[i];
    // One of the two branches has to run before AddEvent, because the row may still hold samples
    // of an earlier record.
    if (layout.includeDirect)
      PutFirstEvent(row, m, w, OnsetIndex(e.direct, dt, m), EventPath(e.directPath));
    else
      ClearRow(row, m);
    // The k < 2 bound protects the two-element arrays should count be set higher.
    for (int k = 0; k < e.count && k < 2; ++k) {
      // Written as a negation so that equal times and a NaN are skipped as well. The test applies
      // even when the direct wave itself is not drawn.
      if (e.onlyAfterDirect && !(e.direct < e.time[k])) continue;
      AddEvent(row, m, w, OnsetIndex(e.time[k], dt, m), EventPath(e.path[k]));
    }
    g_TraceStore.pHeaders[i] = SyntheticHeader(i + 1, (i + 1) * intervalCm, sourceCm, dt, m);
  });
  if (!done) return false;
  FinishSyntheticRecord(view, n, m, dt, 0.0f, static_cast<float>(n - 1) * layout.interval);
  return true;
}

// Model 0 is the diffractor, 1 the VSP, 2 the dipping reflector and 3 the two layers; another
// number does nothing. Returns 1 only when a new record was made.
int CMarlock95Functions::MakeShotGather(int model) {
  using namespace shot_gathers_detail;
  if (!m_pView) return 0;
  CMarlock95View& view = *m_pView;
  switch (model) {
    case 0: {
      CDlgDiffraction dlg;
      // The diffraction gather always uses the Ricker wavelet, whereas the other models take the
      // wavelet selected in g_iWavelet.
      return MakeOneVelocityGather(view, dlg, kWaveletRicker, &CDlgDiffraction::m_fDistance,
                                   &CDlgDiffraction::m_fDepth, [](const CDlgDiffraction& d, float x) {
                                     return CDlgDiffraction::DiffractionTraveltimes(d.m_fSource, x, d.m_fDistance,
                                                                                    d.m_fDepth, d.m_fVelocity);
                                   });
    }
    case 1: {
      CDlgReflection dlg;
      // Set before the dialog opens, so 200 Hz replaces the class default of 100 Hz as the preset.
      dlg.m_fFrequency = 200.0f;
      dlg.m_fDistance = view.m_fVspDistance;
      dlg.m_fAngle = view.m_fVspAngle;
      if (!MakeOneVelocityGather(view, dlg, g_iWavelet, &CDlgReflection::m_fDistance, &CDlgReflection::m_fAngle,
                                 [](const CDlgReflection& d, float x) {
                                   return CDlgReflection::ReflectionTraveltimes(d.m_fSource, x, d.m_fDistance,
                                                                                d.m_fAngle, d.m_fVelocity);
                                 }))
        return 0;
      // Distance and angle are remembered only after success; a cancelled or rejected dialog
      // leaves the earlier presets.
      view.m_fVspDistance = dlg.m_fDistance;
      view.m_fVspAngle = dlg.m_fAngle;
      return 1;
    }
    case 2: {
      // Depth and angle are not stored in the view, so each run offers the class defaults of 30 m
      // and 0 degrees again.
      CDlgReflection2 dlg;
      dlg.m_fFrequency = 200.0f;
      return MakeOneVelocityGather(view, dlg, g_iWavelet, &CDlgReflection2::m_fDepth, &CDlgReflection2::m_fAngle,
                                   [](const CDlgReflection2& d, float x) {
                                     return CDlgReflection2::ReflectionTraveltimes(d.m_fSource, x, d.m_fDepth,
                                                                                   d.m_fAngle, d.m_fVelocity);
                                   });
    }
    case 3: {
      CDlgHorizontal2Layer dlg;
      dlg.m_fFrequency = 200.0f;
      // Preset from the theoretical-traveltime model of the picking display.
      CTheoreticalTraveltime& live = *view.m_pTheoreticalTraveltime;
      dlg.m_fVelocity1 = live.V1;
      dlg.m_fVelocity2 = live.V2;
      dlg.m_fDepth = live.D;
      // The shared check is told to skip m_fVelocity, which has no field in this dialog; v1 and v2
      // are tested in its place.
      if (dlg.DoModal() != platform::IDOK || !CheckShotDialog(dlg, false) ||
          !CheckPositive(dlg.m_fVelocity1, "Velocity(v1)") || !CheckPositive(dlg.m_fVelocity2, "Velocity(v2)") ||
          !CheckFinite({dlg.m_fDepth}))
        return 0;
      // A separate copy feeds the computation, so the live picking model stays unchanged if the
      // user cancels while traces are being made.
      CTwoLayerModelValues model;
      model.V1 = dlg.m_fVelocity1;
      model.V2 = dlg.m_fVelocity2;
      model.D = dlg.m_fDepth;
      const float s = dlg.m_fSource;
      if (!MakeShotGatherRecord(m_pView, LayoutOf(dlg, g_iWavelet), [&](float x) {
            const CTwoLayerTraveltimes t = ComputeTwoLayerTraveltimes(model, s, x);
            CShotTraceEvents e;
            e.direct = t.direct;
            e.directPath = t.offset;
            e.count = 2;
            e.time[0] = t.headWave;
            e.path[0] = t.headWavePath;
            e.time[1] = t.reflection;
            e.path[1] = t.reflectionPath;
            // A head wave may overtake the direct wave, so the order test has to be off. For v1 =
            // 0.3, v2 = 1.5 and depth 5 m this happens beyond about 12.2 m; with the default of
            // true those far traces would lose their first arrival.
            e.onlyAfterDirect = false;
            return e;
          }))
        return 0;
      // The model takes the values (and keeps them in the settings); the
      // curves it shows are those of the new record.
      live.V1 = model.V1;
      live.V2 = model.V2;
      live.D = model.D;
      live.SaveSettings();
      // Has to follow both the new record and the new model values, since the curves are computed
      // for the current trace count. Nothing is computed if no curves existed before.
      if (live.computed == 1 && (live.nCurves == 3 || live.mode == 1)) live.ComputeAll(picking_traces::Count());
      return 1;
    }
    default: return 0;
  }
}
