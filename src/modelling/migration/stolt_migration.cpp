// Stolt migration. The section is real, so its spectrum is kept for the
// non-negative frequencies only (N + 1 of the L = 2N columns): the time
// transforms are real-to-complex, the mapping runs over half the bins, and
// the output, which takes every second of the L time samples, comes from a
// spectrum folded to N/2 + 1 columns and one complex-to-real transform of N
// points per trace. This gives exactly the real part of the full inverse.
#include "modelling/migration/stolt_migration.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <cstdio>
#include <string>
#include <vector>

#include "app/view.h"
#include "core/parallel_for.h"
#include "core/trace_params.h"
#include "core/trace_store.h"
#include "modelling/migration/depth_section.h"
#include "modelling/migration/migration_velocity_services.h"
#include "modelling/migration/section_spectrum.h"
#include "modelling/migration/stolt_mapping.h"
#include "modelling/transform_buffers.h"
#include "platform/ui.h"
#include "core/commands/command_progress.h"
#include "core/commands/command_transaction.h"
#include "core/commands/marlock95_functions.h"
#include "processing/spectral/spectral_toolbox.h"

namespace stolt_migration_detail {

constexpr float kPiSingle = 3.1415927f;
using Complex = std::complex<double>;

}  // namespace stolt_migration_detail

CStoltSizes StoltSizesOf(int traces, int samples) {
  CStoltSizes z;
  z.N = NextPowerOfTwo(std::max(samples, 1), 1);
  z.L = 2 * z.N;
  z.M = 256;
  while (z.M < traces) z.M *= 2;
  return z;
}

bool StoltMigrate(const float* const* rows, int traces, int samples, float dx, float dtMs, float vKmS,
                  float* const* out, int outSamples, const std::function<bool()>& proceed) {
  using namespace stolt_migration_detail;
  if (traces < 1 || samples < 1 || !rows || !out) return true;
  auto goOn = [&] { return !proceed || proceed(); };
  const CStoltSizes z = StoltSizesOf(traces, samples);
  const int N = z.N, L = z.L, M = z.M, H = N + 1;
  const int inSamples = std::min(samples, N);
  CSectionSpectrum s(M, H);
  TransformTracesInTime(s, rows, traces, inSamples, L);
  if (!goOn()) return false;
  TransformColumns(s, H, -1);
  if (!goOn()) return false;

  // Stolt mapping of each pair of opposite wavenumbers, then the fold of
  // the spectrum for the every-second-sample output.
  const float dk = 1000.0f / (dx * static_cast<float>(M));
  const float df = 1000.0f / (dtMs * static_cast<float>(L));
  const float bPi = kPiSingle * dk, cPi = kPiSingle * df, d = vKmS / 2.0f;
  ParallelFor(M / 2 + 1, 4, [&](int begin, int end) {
    thread_local std::vector<Complex> source, mapped[2];
    source.resize(static_cast<std::size_t>(H));
    for (std::vector<Complex>& v : mapped) v.resize(static_cast<std::size_t>(H));
    for (int m = begin; m < end; ++m) {
      const int rowOf[2] = {m, (M - m) % M};
      for (int side = 0; side < 2; ++side) {
        const int r = rowOf[side];
        const int k = r < M / 2 ? r : r - M;
        for (int t = 0; t < H; ++t) source[t] = Complex(s.Re(r)[t], s.Im(r)[t]);
        for (int t = 0; t < H; ++t) {
          const CStoltSource src = StoltSourceOf(k, t, bPi, cPi, d, L);
          mapped[side][t] = src.inside ? source[src.column] * static_cast<double>(src.scale) : Complex();
        }
      }
      // The frequency N stands for itself and for -N: only its Hermitian
      // part reaches the real output.
      const Complex a = mapped[0][N], b = mapped[1][N];
      mapped[0][N] = 0.5 * (a + std::conj(b));
      mapped[1][N] = 0.5 * (b + std::conj(a));
      for (int side = 0; side < 2; ++side) {
        const int r = rowOf[side];
        const std::vector<Complex>& own = mapped[side];
        const std::vector<Complex>& opposite = mapped[1 - side];
        for (int t = 0; t <= N / 2; ++t) {
          const Complex g = own[t] + std::conj(opposite[N - t]);
          s.Re(r)[t] = g.real();
          s.Im(r)[t] = g.imag();
        }
      }
    }
  });
  if (!goOn()) return false;
  TransformColumns(s, N / 2 + 1, +1);
  if (!goOn()) return false;

  // Every second time sample of each trace.
  const double scale = 1.0 / (static_cast<double>(L) * M);
  const int written = std::min(outSamples, N);
  ParallelFor(traces, 8, [&](int begin, int end) {
    fft_engine::RealBuffer<double>& b = ThreadRealBuffer(N);
    for (int k = begin; k < end; ++k) {
      std::copy_n(s.Re(k), N / 2 + 1, b.re());
      std::copy_n(s.Im(k), N / 2 + 1, b.im());
      b.Inverse();
      for (int i = 0; i < written; ++i) out[k][i] = static_cast<float>(b.in()[i] * scale);
    }
  });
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
  if (view) view->DrawModellingText(10, -18, " Forward Fourier transform ");
  // The transforms read every trace before the first result is written.
  CCommandProgress progress(view, 5);
  int phase = 0;
  const bool done = StoltMigrate(store.ppData, traces, samples, dx, dtMs, v, store.ppData, outSamples, [&] {
    if (++phase == 3 && view) view->DrawModellingText(10, -18, " Inverse Fourier transform ");
    return progress.Step();
  });
  if (!done) {
    transaction.Rollback();
    if (view) view->Invalidate();
    return 0;
  }

  // A depth section: sample i lies at 2 i dtMs metres.
  const float dz = 2.0f * dtMs;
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
