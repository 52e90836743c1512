/*
 * Computes tau-p energy spectra over a grid of velocities or slownesses. TaupSpectrumOfGather
 * turns one gather into a spectrum scaled to a peak of 1; TaupSpectraOfFileList reads the gather
 * of each source in the file group, calls it and stores the result as one output trace with a
 * header. The grid comes from the TAUP_V settings, and constantVelocity decides whether its values
 * are velocities or slownesses.
 */
#include "surfacewave/taup/taup_spectra.h"

#include <algorithm>
#include <cmath>

#include "core/header.h"
#include "core/store/trace_store.h"
#include "core/group/file_group.h"
#include "processing/transforms/taup.h"
#include "processing/transforms/taup_record.h"

int TaupSpectrumOfGather(const float* const* rows, const CHeader* headers, int count, int samples,
                         const CTaupSettings& settings, std::vector<float>& out, std::vector<float>& axis,
                         int constantVelocity) {
  const float start = settings.TAUP_V_START, pitch = settings.TAUP_V_PITCH;
  const int b = TaupCount(start, settings.TAUP_V_END, pitch);
  out.assign(static_cast<std::size_t>(std::max(b, 0)), 0.0f);
  axis.assign(out.size(), 0.0f);
  if (b < 1) return 0;
  for (int r = 0; r < b; ++r) {
    const float value = start + pitch * static_cast<float>(r);
    // The axis is in velocity either way: slownesses 0, 0.5 and 1 become 0, 2 and 1, where 0
    // stands in for the infinite velocity.
    axis[r] = constantVelocity == 1 ? value : (value != 0.0f ? 1.0f / value : 0.0f);
  }
  const float dt = count > 0 && headers ? headers[0].f_sampling / 1000.0f : 0.0f;
  CTaupRecord record(rows, headers, count, samples, dt);
  // With no usable traces or sampling the grid size is still returned, with a filled axis and an
  // all-zero spectrum.
  if (record.traces < 1 || !(dt > 0.0f)) return b;
  // Done before stacking so that strong traces do not outweigh weak ones.
  record.NormalizeEachTrace();
  const CTaupLines lines(TaupSlownesses(start, pitch, b, constantVelocity), record.offsets, record.dt,
                         record.samples);
  std::vector<double> energies(static_cast<std::size_t>(b), 0.0);
  TaupRowEnergies(lines, record.rows.data(), settings.TAUP_I_STACK_MENU, energies.data(), {});
  const double largest = *std::max_element(energies.begin(), energies.end());
  if (largest > 0.0)
    for (int r = 0; r < b; ++r) out[r] = static_cast<float>(energies[r] / largest);
  return b;
}

int TaupSpectraOfFileList(const CTaupSettings& settings, float** rows, CHeader* headers,
                          int constantVelocity, const std::function<bool(int source)>& progress) {
  const int sources = std::max(g_FileGroup.n_souurce, 0);
  const int samples = std::max(g_TraceStore.nMaxSamples, 0);
  // The gathers are read into rows of the run's own.
  const int most = std::clamp(g_FileGroup.MaxTracesPerSource(), 1, std::max(g_TraceStore.nMaxTraces, 1));
  std::vector<float> block(static_cast<std::size_t>(most) * (samples + 1), 0.0f);
  std::vector<float*> gather(static_cast<std::size_t>(most));
  for (int i = 0; i < most; ++i) gather[i] = block.data() + static_cast<std::size_t>(i) * (samples + 1);
  std::vector<CHeader> gatherHeaders(static_cast<std::size_t>(most));
  std::vector<float> spectrum, axis;
  const bool velocity = constantVelocity == 1;
  for (int s = 0; s < sources; ++s) {
    // Stopping returns -1, but the rows and headers of earlier sources are already written.
    if (progress && !progress(s)) return -1;
    const int n = std::clamp(g_FileGroup.GetSourceGatherInOffsetRange(gather.data(), gatherHeaders.data(), s,
                                                                settings.fMinimumOffset, settings.fMaximumOffset,
                                                                most),
                             0, most);
    const int b = TaupSpectrumOfGather(gather.data(), gatherHeaders.data(), n, samples, settings, spectrum, axis,
                                       constantVelocity);
    // A grid longer than nMaxSamples is cut at its upper end, so each output row needs room for
    // nMaxSamples values at most.
    const int kept = std::min(b, samples);
    std::copy(spectrum.begin(), spectrum.begin() + kept, rows[s]);
    CHeader h;
    h.i_channel = s;
    // Midpoint of the first and last receiver in whole units: 1000 and 2500 give 1750.
    h.i_receiver = n > 0 ? (gatherHeaders[0].i_receiver + gatherHeaders[n - 1].i_receiver) / 2 : 0;
    h.f_receiver = static_cast<float>(h.i_receiver);
    h.i_source = 0;
    h.i_gain = 10;
    h.i_component = 1;
    h.f_delay = 0.0f;
    h.i_samples = kept;
    // A velocity pitch of 0.0025 becomes 2500, a slowness pitch of 0.01 becomes 10.
    h.f_sampling = settings.TAUP_V_PITCH * (velocity ? 1.0e6f : 1.0e3f);
    headers[s] = h;
  }
  return sources;
}

// Picks the finest of the steps 0.0025, 0.005 and 0.01 whose grid from 0 to end fits the capacity.
// For end 5 and capacity 1500, 0.0025 needs about 2001 points and 0.005 about 1001, so 0.005 is
// returned; 0.01 is the coarsest step whatever the capacity.
float TaupVelocityPitch(float end, int capacity) {
  float pitch = 0.0025f;
  if (static_cast<float>(capacity) < 1.0f + std::floor(std::fabs(end) / pitch)) pitch = 0.005f;
  if (static_cast<float>(capacity) < std::floor(std::fabs(end) / pitch) + 1.0f) pitch *= 2.0f;
  return pitch;
}
