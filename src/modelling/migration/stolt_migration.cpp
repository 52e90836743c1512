// Stolt migration. The section is real, so its spectrum is kept for the
// non-negative frequencies only (N + 1 of the L = 2N columns), in single
// precision: the time transforms are real-to-complex, the mapping runs over
// half the bins (a negative frequency the interpolation reaches is the
// conjugate of the opposite wavenumber's positive one), and each trace's
// depth samples are the first N of a complex-to-real transform of L points.
// This gives the real part of the full inverse.
#include "modelling/migration/stolt_migration.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <cstdio>
#include <string>
#include <vector>

#include "app/view.h"
#include "core/parallel/parallel_for.h"
#include "core/status_text.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "modelling/migration/depth_section.h"
#include "modelling/migration/migration_velocity_services.h"
#include "modelling/migration/section_spectrum.h"
#include "modelling/migration/stolt_mapping.h"
#include "platform/ui.h"
#include "core/commands/command_progress.h"
#include "core/commands/command_transaction.h"
#include "core/commands/marlock95_functions.h"
#include "processing/spectral/spectral_toolbox.h"

CStoltSizes StoltSizesOf(int traces, int samples) {
  CStoltSizes z;
  z.N = NextPowerOfTwo(std::max(samples, 1), 1);
  z.L = 2 * z.N;
  z.M = 256;
  while (z.M < traces) z.M *= 2;
  return z;
}

bool StoltMigrate(const float* const* rows, int traces, int samples, float dx, float dtMs, float vKmS,
                  float* const* out, int outSamples, const std::function<bool()>& proceed, int threads) {
  if (traces < 1 || samples < 1 || !rows || !out) return true;
  auto goOn = [&] { return !proceed || proceed(); };
  const CStoltSizes z = StoltSizesOf(traces, samples);
  const int N = z.N, L = z.L, M = z.M;
  CSectionSpectrumF s(threads);
  s.Forward(rows, traces, std::min(samples, N), L, M);
  if (!goOn()) return false;

  // The mapping of each pair of opposite wavenumbers.
  const float dk = 1000.0f / (dx * static_cast<float>(M));
  const float df = 1000.0f / (dtMs * static_cast<float>(L));
  const float a = (vKmS / 2.0f) * dk / df;
  ParallelFor(M / 2 + 1, 4, [&](int begin, int end) {
    for (int m = begin; m < end; ++m) MapStoltPair(s.Row(m), s.Row((M - m) % M), m < M / 2 ? m : m - M, a, N);
  }, threads);
  if (!goOn()) return false;
  // The first N samples of every trace: depth i v dt / 2.
  s.Inverse(traces, std::min(outSamples, N), out);
  return true;
}

int MigrateFkStolt(CMarlock95View* view, float* velocity) {
  CTraceStore& store = g_TraceStore;
  const int traces = std::min(parameter.i_number_of_traces, store.nMaxTraces);
  if (traces < 2 || !store.pHeaders) {
    platform::AfxMessageBox("F-K migration needs a section of at least two traces.");
    return 0;
  }
  const float dx = CmToMetres(store.pHeaders[1].i_receiver - store.pHeaders[0].i_receiver);
  const float dtMs = parameter.f_sampling_ms;
  if (dx == 0.0f || !(dtMs > 0.0f)) {
    platform::AfxMessageBox("F-K migration needs traces at distinct receiver positions and a sampling interval.");
    return 0;
  }
  float v = *velocity;
  if (!AskMigrationVelocity(&v)) return 0;
  *velocity = v;

  const int samples = std::clamp(parameter.i_max_samples, 1, store.nMaxSamples);
  const CStoltSizes z = StoltSizesOf(traces, samples);
  // The result keeps as many of its N samples as the rows hold.
  const int outSamples = std::min(z.N, store.nMaxSamples);
  CCommandTransaction transaction;
  transaction.Begin();
  ClearSamplesBeyondTraceLengths(traces, samples);
  if (view) view->DrawModellingText(kStatusTextOrigin.x, kStatusTextOrigin.y, " Forward Fourier transform ");
  // The transforms read every trace before the first result is written.
  CCommandProgress progress(view, 3);
  int phase = 0;
  const bool done = StoltMigrate(store.ppData, traces, samples, dx, dtMs, v, store.ppData, outSamples, [&] {
    if (++phase == 2 && view) view->DrawModellingText(kStatusTextOrigin.x, kStatusTextOrigin.y, " Inverse Fourier transform ");
    return progress.Step();
  }, ViewThreads(view));
  if (!done) {
    transaction.Rollback();
    if (view) view->Invalidate();
    return 0;
  }

  // A depth section: sample i lies at i v dtMs / 2 metres.
  const float dz = v * dtMs / 2.0f;
  for (int k = 0; k < traces; ++k) {
    store.pHeaders[k].i_samples = outSamples;
    store.pHeaders[k].f_sampling = dz * 1000.0f;
  }
  parameter.i_max_samples = outSamples;
  parameter.i_samples_shown = std::min(parameter.i_samples_shown, outSamples);
  parameter.f_sampling_ms = dz;
  parameter.f_time_start = 0.0f;
  parameter.f_time_end = outSamples * dz;
  CMarlock95Functions(view).UpdateMaxAmplitudes();
  store.bDataModified = 1;
  return 1;
}
