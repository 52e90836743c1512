// The phase velocity-frequency transformation of the traces in memory: the
// phase-shift method for shot records and CMP gathers, the SPAC method for
// coherences (or a linear-array record turned into its 1-D SPAC first).
#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "app/record_install.h"
#include "app/view.h"
#include "core/arrays.h"
#include "core/globals.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_maxima.h"
#include "core/store/trace_store.h"
#include "core/utilities.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/command_progress.h"
#include "core/commands/command_transaction.h"
#include "processing/spectral/spectral_toolbox.h"
#include "surfacewave/active/phase_shift_image.h"
#include "surfacewave/params/phase_velocity_dialog.h"
#include "surfacewave/passive_common.h"
#include "surfacewave/spac/spac_kernels.h"
#include "surfacewave/surface_wave_params.h"

namespace phase_velocity_transform_detail {

// The velocity count V of the grid, or -1 (with a message) when the grid
// cannot be stepped.
int VelocityCount(const CSurfaceWaveParams& p) {
  if (!(p.PV_INTERVAL > 0.0f) || !std::isfinite(p.PV_INTERVAL) || !(p.PV_END > p.fVelocityStart)) {
    platform::AfxMessageBox("The phase-velocity interval must be larger than 0 and the end above the start.");
    return -1;
  }
  const double v = FloorOfRatio(static_cast<double>(p.PV_END) - p.fVelocityStart, p.PV_INTERVAL);
  return static_cast<int>(std::min(v, 1e9));
}

// The decimation that brings E frequencies within the trace capacity.
int Decimation(int E, int capacity) {
  int d = 1;
  while (d < 64 && E / d > capacity) d *= 2;
  return d;
}

void WarnDecimation(int d, int showDialog) {
  if (d > 1 && showDialog == 1)
    platform::AfxMessageBox(platform::Format("Warning : Frequency sampling is reduced %d times.\n", d));
}

// Writes an image of F frequency traces of V samples (image[k x V + i]) into
// the trace store with the layout chosen by iYAxis, and the matching headers.
void InstallImage(CMarlock95View* view, const std::vector<float>& image, int F, int V, int E, double df, int d,
                  const CSurfaceWaveParams& p) {
  CTraceStore& s = g_TraceStore;
  const bool perFrequency = p.iYAxis != 0;
  const int traces = perFrequency ? F : V;
  const int samples = perFrequency ? V : F;
  for (int t = 0; t < traces; ++t) {
    float* row = s.ppData[t];
    for (int j = 0; j < samples; ++j)
      row[j] = perFrequency ? image[static_cast<std::size_t>(t) * V + j] : image[static_cast<std::size_t>(j) * V + t];
    CHeader& h = s.pHeaders[t];
    h.i_channel = t + 1;
    h.i_component = 1;
    h.i_samples = samples;
    if (perFrequency) {
      const double f = t * df * d;
      h.f_receiver = static_cast<float>(f * 100.0);
      h.i_receiver = static_cast<int>(std::lround(f * 100.0));
      h.f_sampling = p.PV_INTERVAL * 1.0e6f;
    } else {
      const double v = (t * static_cast<double>(p.PV_INTERVAL) + p.fVelocityStart) * 1000.0;
      h.f_receiver = static_cast<float>(v * 100.0);
      h.i_receiver = static_cast<int>(std::lround(v * 100.0));
      h.f_sampling = static_cast<float>(df * 1000.0);
    }
  }
  (void)E;
  parameter.i_max_samples = samples;
  parameter.f_sampling_ms = perFrequency ? p.PV_INTERVAL * 1000.0f : static_cast<float>(df * 1000.0);
  parameter.f_max_amplitude = MaxAbsAmplitudes(traces, parameter.pf_max_amplitude, s.ppData, samples);
  // The image is the record shown: nothing of the traces stays with its rows.
  HandOverMadeSet(view, parameter, traces);
}

// True when the traces taken lie on both sides of their sources (each
// trace's own source position): a split spread.
bool SourceInsideSpread(const CHeader* headers, const std::vector<int>& taken) {
  bool before = false, after = false;
  for (int i : taken) {
    before = before || headers[i].i_receiver < headers[i].i_source;
    after = after || headers[i].i_receiver > headers[i].i_source;
  }
  return before && after;
}

}  // namespace phase_velocity_transform_detail

void CPhaseVelocity::MeasureSpacings(int count, const CHeader* headers, CSurfaceWaveParams& p) {
  if (count < 2 || !headers) return;
  auto x = [headers](int i) { return CmToMetres(headers[i].i_receiver); };
  p.fSpacingMin = std::fabs(x(1) - x(0));
  p.fDistanceMax = std::fabs(x(count - 1) - x(0));
  // Every pair among the first n - 1 traces (the last one counted above).
  for (int i = 0; i < count - 1; ++i)
    for (int j = 0; j < count - 1; ++j) {
      if (i == j) continue;
      const float d = std::fabs(x(i) - x(j));
      if (d <= 0.0f) continue;
      p.fSpacingMin = std::min(p.fSpacingMin, d);
      p.fDistanceMax = std::max(p.fDistanceMax, d);
    }
}

int CPhaseVelocity::SpreadDirection(int count, const CHeader* headers, float** rows, int samples) {
  if (count < 2) return 0;
  const float first = CmToMetres(headers[0].i_receiver), last = CmToMetres(headers[count - 1].i_receiver);
  // Headers that place the receivers place the source too, at 0 m as
  // anywhere else.
  if (first != last) {
    const float source = CmToMetres(headers[0].i_source);
    const float middle = 0.5f * (first + last);
    // Distances are counted from the end of the spread next to the source.
    return (last >= first) == (source >= middle) ? 1 : 0;
  }
  return PeakAbsolute(rows[count - 2], samples) > PeakAbsolute(rows[0], samples) ? 1 : 0;
}

int CPhaseVelocity::Transform(CMarlock95View* view, CSurfaceWaveParams& p, int showDialog, int fixedForward,
                              int* decimation) {
  const int count = TracesInMemory();
  if (decimation) *decimation = 0;
  if (count < 1 || !g_TraceStore.pHeaders) return 0;
  const CHeader* headers = g_TraceStore.pHeaders;
  if (fixedForward == 1 || p.iMode == 1)
    p.PV_DIRECTION = 0;
  else
    p.PV_DIRECTION = SpreadDirection(count, headers, g_TraceStore.ppData, parameter.i_max_samples);
  if (showDialog == 1 && EditParameters(p) != 1) return 0;
  if (phase_velocity_transform_detail::VelocityCount(p) < 0) return 0;
  // Coherences (and a SPAC choice) take the SPAC path; the mark of a CCA
  // image does not.
  if (p.iMethod == 1 || parameter.i_data_kind != kDataWaveform) {
    p.fSpacingMin = count > 1 ? CmToMetres<double>(std::fabs(headers[1].i_receiver - headers[0].i_receiver)) : 0.0f;
    p.fDistanceMax = CmToMetres<double>(std::fabs(headers[count - 1].i_receiver - headers[0].i_receiver));
    return SpacTransform(view, p, showDialog, decimation);
  }
  MeasureSpacings(count, headers, p);
  return PhaseShiftTransform(view, p, showDialog, decimation);
}

int CPhaseVelocity::PhaseShiftTransform(CMarlock95View* view, CSurfaceWaveParams& p, int showDialog,
                                        int* decimation) {
  using namespace phase_velocity_transform_detail;
  CTraceStore& s = g_TraceStore;
  const int count = TracesInMemory();
  const int samples = std::clamp(parameter.i_max_samples, 0, s.nMaxSamples);
  const float dtMs = parameter.f_sampling_ms;
  if (samples < 2 || !(dtMs > 0.0f)) {
    platform::AfxMessageBox("The record has no samples to transform.");
    return 0;
  }
  const int N = PhaseShiftFftLength(samples, p.nResolution);
  const double df = 1000.0 / (static_cast<double>(N) * dtMs);
  // The traces taken: every nTraceSkip-th, alive, inside the offset window.
  std::vector<int> taken;
  const int skip = std::max(p.nTraceSkip, 1);
  for (int i = 0; i < count; i += skip) {
    const CHeader& h = s.pHeaders[i];
    const float offset =
        p.iMode == 1 ? CmToMetres(h.i_receiver) : CmToMetres<double>(std::fabs(h.i_receiver - h.i_source));
    if (PeakAbsolute(s.ppData[i], samples) <= 1e-16f) continue;
    if (offset < p.fOffsetMin || offset > p.fOffsetMax) continue;
    taken.push_back(i);
  }
  const int M = static_cast<int>(taken.size());
  if (M == 0) {
    platform::AfxMessageBox("No trace lies in the offset range of the transformation.");
    return 0;
  }
  const int V = std::min(VelocityCount(p), s.nMaxSamples);
  // Frequencies up to F_END, never beyond the Nyquist frequency.
  const double fEnd = std::max(0.0, static_cast<double>(p.F_END) - p.fFrequencyStart);
  const int E = std::min(static_cast<int>(std::floor(fEnd / df)) + 1, N / 2 + 1);
  const int d = p.iYAxis != 0 ? Decimation(E, s.nMaxTraces) : 1;
  int F = E / d;
  // The image never leaves the trace store.
  if (p.iYAxis != 0) {
    F = std::min(F, s.nMaxTraces);
  } else {
    F = std::min(F, s.nMaxSamples);
  }
  const int Vout = p.iYAxis != 0 ? V : std::min(V, s.nMaxTraces);
  if (F < 1 || Vout < 1) {
    platform::AfxMessageBox("The frequency or phase-velocity range of the image is empty.");
    return 0;
  }
  WarnDecimation(d, showDialog);

  // Spectra of the taken traces, in work buffers of their own.
  CCommandProgress progress(m_bOwnCommand == 1 ? view : nullptr, M + 1);
  std::vector<std::complex<double>> spectra(static_cast<std::size_t>(M) * F);
  std::vector<double> re(static_cast<std::size_t>(N)), im(static_cast<std::size_t>(N));
  std::vector<double> position(static_cast<std::size_t>(M));
  for (int m = 0; m < M; ++m) {
    const int i = taken[static_cast<std::size_t>(m)];
    if (N > 2048)
      progress.DrawText(platform::Format(" Calculating Fourier spectrum : trace = %d %d", m + 1, M + 1));
    TraceToComplexScaled(i, samples, N, s.ppData, re.data(), im.data());
    Fft(re.data(), im.data(), N, 0, 0);
    for (int k = 0; k < F; ++k) {
      const std::size_t bin = static_cast<std::size_t>(k) * d;
      std::complex<double> u(re[bin], im[bin]);
      spectra[static_cast<std::size_t>(m) * F + k] = p.bNormalize == 1 ? UnitMagnitude(u) : u;
    }
    position[static_cast<std::size_t>(m)] = CmToMetres<double>(s.pHeaders[i].i_receiver);
    if (m_bOwnCommand == 1 && !progress.Step()) return 0;
  }
  // Distances along the spread from its end next to the source; when the
  // headers place the source inside the spread (a split spread, traces on
  // both sides of it), each trace's distance from its source, so that the
  // waves running either way stack alike: counted from one end, the traces
  // beyond the source would put the ridge far off.
  const bool split = p.iMode != 1 && SourceInsideSpread(s.pHeaders, taken);
  std::vector<double> distance(static_cast<std::size_t>(M));
  for (int m = 0; m < M; ++m) {
    const double x = position[static_cast<std::size_t>(m)];
    const double source = CmToMetres<double>(s.pHeaders[taken[static_cast<std::size_t>(m)]].i_source);
    distance[static_cast<std::size_t>(m)] =
        split                   ? std::fabs(x - source)
        : p.PV_DIRECTION == 1   ? std::fabs(position[static_cast<std::size_t>(M - 1)] - x)
                                : std::fabs(x - position[0]);
  }
  // The spread's length the image resolves is that of the distances used.
  if (split) {
    const auto [shortest, longest] = std::minmax_element(distance.begin(), distance.end());
    p.fDistanceMax = static_cast<float>(*longest - *shortest);
  }
  CPhaseShiftGrid grid;
  grid.nVelocities = Vout;
  grid.nFrequencies = F;
  grid.velocityStart = p.fVelocityStart * 1000.0;
  grid.velocityStep = p.PV_INTERVAL * 1000.0;
  grid.frequencyStep = df * d;
  std::vector<float> image(static_cast<std::size_t>(F) * Vout);
  StackPhaseShift(M, distance.data(), spectra.data(), grid, image.data(), ViewThreads(view));
  if (m_bOwnCommand == 1 && !progress.Step()) return 0;

  CCommandTransaction transaction;
  if (m_bOwnCommand == 1) transaction.Begin();
  InstallImage(view, image, F, Vout, E, df, d, p);
  if (decimation) *decimation = d;
  return N;
}

int CPhaseVelocity::SpacTransform(CMarlock95View* view, CSurfaceWaveParams& p, int showDialog, int* decimation) {
  using namespace phase_velocity_transform_detail;
  (void)view;
  CTraceStore& s = g_TraceStore;
  const int count = TracesInMemory();
  const int samples = std::clamp(parameter.i_max_samples, 0, s.nMaxSamples);
  if (count < 1 || samples < 2) return 0;
  CWorkRows coherence, imaginary;
  if (!coherence.Allocate(count, samples + 1) || !imaginary.Allocate(count, samples + 1)) {
    platform::AfxMessageBox("Not enough memory for the SPAC method.");
    return 0;
  }
  for (int i = 0; i < count; ++i) std::copy(s.ppData[i], s.ppData[i] + samples, coherence[i]);
  std::vector<CHeader> headers(s.pHeaders, s.pHeaders + count);
  double df = 0.0;
  int result = 0;
  if (parameter.i_data_kind != kDataWaveform) {
    df = headers[0].f_sampling / 1000.0;
    result = headers[0].i_samples;
  } else {
    result = CalculateSpac1D(count, samples, coherence.Rows(), imaginary.Rows(), headers.data(), p.nResolution);
    df = 1000.0 / (static_cast<double>(result) * parameter.f_sampling_ms);
  }
  if (!(df > 0.0) || result <= 0) {
    platform::AfxMessageBox("The coherences have no frequency step.");
    return 0;
  }
  const int V = std::min(VelocityCount(p), s.nMaxSamples);
  // Frequencies within the coherence samples held.
  int E = static_cast<int>(std::floor(std::max(0.0, static_cast<double>(p.F_END) - p.fFrequencyStart) / df));
  E = std::min(E, samples);
  const int d = Decimation(E, s.nMaxTraces);
  const int F = std::min(E / d, s.nMaxTraces);
  if (F < 1 || V < 1) {
    platform::AfxMessageBox("The frequency or phase-velocity range of the image is empty.");
    return 0;
  }
  WarnDecimation(d, showDialog);
  std::vector<float> image(static_cast<std::size_t>(F) * V);
  for (int k = 0; k < F; ++k) {
    const int bin = k * d;
    const float f = static_cast<float>(bin * df);
    for (int i = 0; i < V; ++i) {
      const float v = static_cast<float>((i * static_cast<double>(p.PV_INTERVAL) + p.fVelocityStart) * 1000.0);
      image[static_cast<std::size_t>(k) * V + i] =
          CoherenceFitQuality(count, bin, f, coherence.Rows(), headers.data(), v, p.iSpacDimension, p.fWaveNumberLimit);
    }
  }
  CCommandTransaction transaction;
  if (m_bOwnCommand == 1) transaction.Begin();
  CSurfaceWaveParams layout = p;
  layout.iYAxis = 1;
  InstallImage(view, image, F, V, E, df, d, layout);
  if (decimation) *decimation = d;
  return result;
}
