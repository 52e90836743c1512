/*
 * Resamples a phase velocity image from frequency to depth, and measures the arrival time of a
 * trace's energy in narrow frequency bands. The depth mapping first averages the image cells that
 * fall into each depth cell, then fills the gaps by looking back into a copy of the image. The
 * band analysis filters the trace once per band, uses SmoothedPeakTime for the envelope, and
 * divides the separation by the time of the envelope's peak.
 */
#include "surfacewave/active/depth_and_group_velocity.h"

#include <algorithm>
#include <cmath>

#include "core/utilities.h"
#include "processing/spectral/spectral_toolbox.h"

using platform::ControlKind;

CDlgVelocityDepthConversion::CDlgVelocityDepthConversion() : CDialog(IDD, "Velocity-depth conversion") {
  AddControl(IDC_DEPTH_LABEL, ControlKind::Static, "Depth");
  AddControl(IDC_DEPTH_FROM_LABEL, ControlKind::Static, "0m to");
  BindEdit(IDC_DEPTH, "", m_fDepth, 0.0f, 10000000.0f);
  AddControl(IDC_DEPTH_UNIT, ControlKind::Static, "m");
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
}

bool VelocityToDepth(int n, int samples, CHeader* headers, float** rows, float depthEnd) {
  if (n < 2 || samples < 1 || !(depthEnd > 0.0f)) return false;
  // Both steps are taken before the second pass, which overwrites the receiver fields: they hold
  // frequency times 100 on entry and depth in cm on return.
  const double dv = headers[0].f_sampling / 1000.0;
  const double df = (headers[n - 1].i_receiver - headers[0].i_receiver) / static_cast<double>(n - 1) / 100.0;
  const double dz = depthEnd / static_cast<double>(n - 1);
  const std::size_t cells = static_cast<std::size_t>(n) * samples;
  std::vector<double> sum(cells, 0.0);
  std::vector<int> count(cells, 0);
  std::vector<float> copy(cells);
  for (int i = 0; i < n; ++i) {
    const double f = headers[i].i_receiver / 100.0;
    for (int j = 0; j < samples; ++j) {
      // Copied before the frequency test, so that the gap filling below can also read the row at
      // frequency 0 after rows has been overwritten.
      copy[static_cast<std::size_t>(i) * samples + j] = rows[i][j];
      if (!(f > 0.0)) continue;  // no wavelength at frequency 0
      // Depth is a third of the wavelength: 300 m/s at 10 Hz is 30 m, hence 10 m deep, which is
      // row 10 when dz is 1 m.
      const double L = std::floor((j * dv / f) / 3.0 / dz);
      if (L < 0.0 || L >= n) continue;
      const std::size_t at = static_cast<std::size_t>(L) * samples + j;
      sum[at] += rows[i][j];
      ++count[at];
    }
  }
  for (int i = 0; i < n; ++i) {
    const double z = i * dz;
    headers[i].i_receiver = static_cast<int>(MetresToCm<double>(z) + 0.5);
    headers[i].f_receiver = static_cast<float>(headers[i].i_receiver);
    for (int j = 0; j < samples; ++j) {
      const std::size_t at = static_cast<std::size_t>(i) * samples + j;
      float value = 0.0f;
      if (count[at] > 0) {
        value = static_cast<float>(sum[at] / count[at]);
      } else if (z > 0.0 && df > 0.0) {
        // The inverse mapping: 300 m/s at 10 m depth asks for 10 Hz, row 20 when df is 0.5 Hz. Row
        // k is taken to be k * df, so the frequency axis must start at 0 with even steps.
        const double k = std::floor((j * dv / z / 3.0) / df);
        if (k >= 0.0 && k < n) value = copy[static_cast<std::size_t>(k) * samples + j];
      }
      rows[i][j] = value;
    }
  }
  return true;
}

float SmoothedPeakTime(int count, float dt, float* x, float* envelope) {
  if (count <= 0) return 0.0f;
  for (int j = 0; j < count; ++j) x[j] = std::fabs(x[j]);
  // The window is at least one sample, and the 1e9 cap keeps the conversion to int in range for a
  // tiny dt.
  const int w = std::max(1, static_cast<int>(std::min(FloorOfRatio(0.02, dt), 1e9)));
  int best = 0;
  for (int j = 0; j < count; ++j) {
    const int from = std::max(0, j - w / 2), to = std::min(count, j - w / 2 + w);
    float m = 0.0f;
    for (int i = from; i < to; ++i) m = std::max(m, x[i]);
    envelope[j] = m;
    // The strict comparison keeps the first sample of a plateau: a lone peak at sample 100 with w
    // = 10 fills 96 to 105 and gives 96.
    if (m > envelope[best]) best = j;
  }
  return dt * static_cast<float>(best);
}

std::vector<CGroupVelocityBand> GroupVelocityBands(const CHeader& header, const float* samples, float separation,
                                                   std::vector<std::vector<float>>& rows,
                                                   std::vector<CHeader>& headers) {
  std::vector<CGroupVelocityBand> bands;
  rows.clear();
  headers.clear();
  const int n = header.i_samples;
  const float dt = header.f_sampling / 1.0e6f;
  if (n <= 0 || !(dt > 0.0f)) return bands;
  for (int k = -8; k <= 21; ++k) {
    const float centre = std::pow(2.0f, k / 3.0f);
    const float low = std::pow(2.0f, (k - 0.5f) / 3.0f), high = std::pow(2.0f, (k + 0.5f) / 3.0f);
    // Stops once the lower edge reaches the sampling rate: at dt = 0.01 s (100 Hz) k = 20 starts
    // at 90.5 Hz and is kept, k = 21 at 114 Hz ends the loop.
    if (1.0f / dt <= low) break;
    const int b = static_cast<int>(bands.size());
    std::vector<float> band(samples, samples + n), envelope(static_cast<std::size_t>(n)), work;
    BandPassTrace(band.data(), header, 0.0f, 0.0f, 20.0f, 20.0f, low, high);
    work = band;
    // Only the envelope is wanted here; the peak time is taken below, after the envelope is
    // filtered. The work copy is needed because the call makes its input absolute, while band is
    // returned with its signs.
    SmoothedPeakTime(n, dt, work.data(), envelope.data());
    BandPassTrace(envelope.data(), header, 0.0f, 0.0f, 20.0f, 20.0f, 0.1f, high / 5.0f);
    const int peak = static_cast<int>(std::max_element(envelope.begin(), envelope.end()) - envelope.begin());
    const float t = peak * dt;
    CGroupVelocityBand r;
    r.centre = centre;
    r.time = t;
    r.velocity = t > 0.0f ? separation / t : 0.0f;
    bands.push_back(r);
    CHeader h = header;
    h.i_receiver = 200 * b;
    h.f_receiver = static_cast<float>(h.i_receiver);
    rows.push_back(std::move(band));
    headers.push_back(h);
    // Changed after the first push, so only the envelope's header carries component 2; both rows
    // of a band share one position.
    h.i_component = 2;
    rows.push_back(std::move(envelope));
    headers.push_back(h);
  }
  return bands;
}
