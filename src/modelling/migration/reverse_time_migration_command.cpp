#include "modelling/migration/reverse_time_migration_command.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <utility>

#include "app/view.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "display/plots/model_grids.h"
#include "modelling/finite_difference/reverse_time_migration.h"
#include "modelling/finite_difference/stability.h"
#include "modelling/finite_difference/wave_propagator.h"
#include "modelling/migration/depth_section.h"
#include "platform/ui.h"
#include "core/commands/command_progress.h"
#include "core/commands/command_transaction.h"


namespace reverse_time_migration_command_detail {

// The grid of a migration and why it cannot run (empty when it can).
struct CReverseTimeGrid {
  int Gx = 0, Gz = 0;        // columns and rows of the section
  int offset = 0;            // cells of the pseudo-spectral border
  float dx = 0.0f, dt = 0.0f;  // grid step (m) and time step (s)
  int K = 0, S = 0;          // stop index and number of steps
  int outTraces = 0;
  std::string refusal;
};

// printf into a string.
__attribute__((format(printf, 1, 2))) std::string Printed(const char* format, ...) {
  char text[320];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

CReverseTimeGrid GridOf(const CReverseTimeMigration& d, int traces, int samples, float dtMs) {
  CReverseTimeGrid g;
  auto refuse = [&](std::string message) {
    g.refusal = std::move(message);
    return g;
  };
  if (!(d.m_fVelocity > 0.0f) || !std::isfinite(d.m_fVelocity)) return refuse("The velocity must be positive.");
  if (!(d.m_fDX > 0.0f) || !std::isfinite(d.m_fDX)) return refuse("DX (the trace spacing) must be positive.");
  if (!(d.m_fStopTime >= 0.0f) || !std::isfinite(d.m_fStopTime)) return refuse("The stop time must not be negative.");
  if (d.m_nNX < 1 || d.m_nNX > traces)
    return refuse(Printed("NX must be between 1 and %d, the number of traces.", traces));
  if (d.m_nStartSampling < 1 || d.m_nStartSampling > samples)
    return refuse(Printed("Start sampling must be between 1 and %d, the number of samples.", samples));
  // The staggered grid carries particle velocities that traces injected
  // as pressure at the surface do not drive.
  if (d.m_iMethod == CReverseTimeMigration::kStaggeredGrid)
    return refuse("Reverse time migration runs with the 2nd order, 4th order or Pseudo spectral method.");
  const int tf = d.m_nTimeFactor, sf = d.m_nSpaceFactor;
  g.Gx = sf * d.m_nNX;
  g.Gz = sf * std::max(d.m_nNY, 0);
  if (g.Gx < 4 || g.Gz < 4)
    return refuse(Printed("The grid has %d x %d points: it needs at least 4 in each direction (NY x Space direction by).", g.Gx,
                  g.Gz));
  g.offset = d.m_iMethod == CReverseTimeMigration::kPseudoSpectral ? kSpectralGridOffset : 0;
  const long long points = static_cast<long long>(g.Gx + 2 * g.offset + 1) * (g.Gz + 2 * g.offset + 1);
  if (points > kMaxReverseTimeGridPoints)
    return refuse(Printed("The grid of %d x %d points is too large: at most %lld points.", g.Gx, g.Gz,
                  kMaxReverseTimeGridPoints));
  if (g.Gz > g_TraceStore.nMaxSamples)
    return refuse(Printed("NY x Space direction by = %d depth points: a trace holds at most %d.", g.Gz,
                  g_TraceStore.nMaxSamples));
  g.outTraces = d.m_bImplicitInterpolation == 1 ? g.Gx : d.m_nNX;
  const int capacity = std::min(g_TraceStore.nMaxTraces, parameter.i_capacity);
  if (g.outTraces > capacity) return refuse(Printed("The section of %d traces does not fit the trace memory of %d.", g.outTraces, capacity));
  const double stop = std::floor(static_cast<double>(d.m_fStopTime) / dtMs);
  g.K = tf * static_cast<int>(std::min(stop, 1e9));
  g.S = tf * d.m_nStartSampling - g.K;
  if (g.S < 1) return refuse(Printed("The stop time must lie before the start sample (%g ms).", d.m_nStartSampling * dtMs));
  g.dx = d.m_fDX / sf;
  g.dt = dtMs / 1000.0f / tf;
  g.refusal = UnstableStepMessage(d.m_iMethod, d.m_fVelocity * 500.0f, g.dt, g.dx);
  return g;
}

// Sample `index` of trace k, 0 outside the trace.
float TraceSample(int k, int index, int samples) {
  return index >= 0 && index < samples ? g_TraceStore.ppData[k][index] : 0.0f;
}

}  // namespace reverse_time_migration_command_detail

int MigrateReverseTime(CMarlock95View* view, float* velocity) {
  using namespace reverse_time_migration_command_detail;
  CTraceStore& store = g_TraceStore;
  const int traces = std::min({parameter.i_number_of_traces, store.nMaxTraces, parameter.i_capacity});
  const int samples = std::clamp(parameter.i_max_samples, 0, store.nMaxSamples);
  const float dtMs = parameter.f_sampling_ms;
  if (traces < 1 || samples < 1 || !(dtMs > 0.0f) || !store.pHeaders) {
    platform::AfxMessageBox("Reverse time migration needs a section in memory.");
    return 0;
  }
  // The view keeps the factors from run to run; without a view they start anew.
  CReverseTimeMigrationDefaults unkept;
  CReverseTimeMigrationDefaults& defaults = view ? view->m_ReverseTimeMigrationDefaults : unkept;
  CReverseTimeMigration dlg;
  dlg.m_nStartSampling = samples;
  dlg.m_nNX = traces;
  dlg.m_nNY = static_cast<int>(0.7 * traces);
  dlg.m_fVelocity = velocity ? *velocity : 0.0f;
  // The stop time is the time the sources of the section fire, the delay of
  // its wavelets' peaks (5 ms for the 200 Hz Ricker of the dipping-reflector
  // section): the field stepped back to it images each reflector where the
  // delayed wavelet left it. Sections whose events start at their own times
  // image at their depths with 0, as every other migration images them.
  dlg.m_fStopTime = 0.0f;
  dlg.m_fDX = traces > 1 ? CmToMetres(std::abs(store.pHeaders[1].i_receiver - store.pHeaders[0].i_receiver)) : 0.0f;
  dlg.m_nTimeFactor = defaults.nTimeFactor;
  dlg.m_nSpaceFactor = defaults.nSpaceFactor;
  dlg.m_bImplicitInterpolation = defaults.bImplicitInterpolation;
  dlg.m_iMethod = CReverseTimeMigration::kFourthOrder;
  if (dlg.DoModal() != platform::IDOK) return 0;
  dlg.m_iMethod = std::clamp(dlg.m_iMethod, 0, 3);
  const CReverseTimeGrid g = GridOf(dlg, traces, samples, dtMs);
  if (!g.refusal.empty()) {
    platform::AfxMessageBox(g.refusal);
    return 0;
  }

  CCommandTransaction transaction;
  transaction.Begin();
  defaults.nTimeFactor = dlg.m_nTimeFactor;
  defaults.nSpaceFactor = dlg.m_nSpaceFactor;
  defaults.bImplicitInterpolation = dlg.m_bImplicitInterpolation;
  if (velocity) *velocity = dlg.m_fVelocity;

  // Half the velocity everywhere (m/s).
  const int columns = g.Gx + 2 * g.offset, rows = g.Gz + 2 * g.offset;
  CModelGrid half;
  half.Resize(columns, rows, g.dx);
  std::fill(half.values.begin(), half.values.end(), dlg.m_fVelocity * 500.0f);
  CWavePropagator propagator(ViewThreads(view));
  propagator.Start(dlg.m_iMethod, half, nullptr, columns, rows, g.dx, g.dt);

  if (view) view->DrawModellingText(10, -10, "Reverse time migration 計算中");
  const int tf = dlg.m_nTimeFactor, sf = dlg.m_nSpaceFactor, start = dlg.m_nStartSampling;
  CCommandProgress progress(view, g.S);
  char text[64];
  // The section enters at the top of the grid, last sample first.
  const auto inject = [&](int L) {
    const int M = (L + 1) / tf;
    const int level = CWavePropagator::CurrentLevel(L);
    for (int i = 0; i < g.Gx; i += sf) {
      const int k = i / sf;
      float value = TraceSample(k, start - M, samples);
      if (L % tf != 0) value = 0.5f * (value + TraceSample(k, start - M - 1, samples));
      propagator.p.At(level, g.offset + i, g.offset) = value;
    }
    std::snprintf(text, sizeof text, "Sample  =%d / %d   ", L, g.S);
    if (view) view->DrawModellingText(10, -60, text);
  };
  if (!propagator.Run(1, g.S, inject, [&](int) { return progress.Step(); })) {
    transaction.Rollback();
    if (view) view->Invalidate();
    return 0;
  }
  if (view) view->DrawModellingText(10, -10, "End of migration");

  // The field at the stop time is the section: one trace per column (or per
  // input trace), one sample per grid row. Step L receives sample start - 1
  // - L on its current level, so after the last step the level two steps
  // back (the last step's old level) holds the time of sample K, the stop
  // time; the last step's new level lies two steps past it, deeper by v dt.
  const int last = CWavePropagator::OldLevel(g.S);
  const int step = dlg.m_bImplicitInterpolation == 1 ? 1 : sf;
  const int firstReceiver = store.pHeaders[0].i_receiver;
  const float spacingCm = MetresToCm(dlg.m_bImplicitInterpolation == 1 ? g.dx : dlg.m_fDX);
  for (int j = 0; j < g.outTraces; ++j) {
    for (int k = 0; k < g.Gz; ++k)
      store.ppData[j][k] = static_cast<float>(propagator.p.At(last, g.offset + j * step, g.offset + k));
    SetMadeTraceHeader(store.pHeaders[j], j + 1, firstReceiver + static_cast<int>(j * spacingCm), 0);
  }
  FinishDepthSection(view, g.outTraces, g.Gz, g.dx, false, true);
  return 1;
}
