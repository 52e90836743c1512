#pragma once
// The program as the surface-wave tests drive it: the view over a trace
// store large enough for a one-frequency-per-bin array record, records
// made from formulas, and synthetic wavefields of plane waves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "processing/fft/fft_engine.h"
#include "support/view_harness.h"
#include "surfacewave/array/document_array.h"

namespace surfacewavetest {

// A reproducible generator of uniform numbers in [0, 1).
class Uniform {
 public:
  explicit Uniform(std::uint64_t seed) : m_state(seed * 2862933555777941757ULL + 3037000493ULL) {}
  double Next() {
    m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(m_state >> 11) / 9007199254740992.0;
  }

 private:
  std::uint64_t m_state;
};

struct Receiver {
  double x = 0.0, y = 0.0;
};

// Traces of receivers recording, in every bin b of 1 .. n/2 - 1 (n
// samples every dtUs), one plane wave of the velocity from its own random
// direction with its own random phase; bins of `bins` only when given.
// Row j is receiver j, n samples.
inline std::vector<std::vector<float>> PlaneWaveField(const std::vector<Receiver>& receivers, int n, double dtUs,
                                                      double velocity, std::uint64_t seed,
                                                      const std::vector<int>& bins = {}) {
  const int half = n / 2;
  const double df = 1.0 / (n * dtUs * 1e-6);
  const double pi = 3.141592653589793;
  std::vector<double> azimuth(static_cast<std::size_t>(half), 0.0), phase(azimuth.size(), 0.0);
  std::vector<char> on(azimuth.size(), bins.empty() ? 1 : 0);
  for (int b : bins) on[static_cast<std::size_t>(b)] = 1;
  Uniform u(seed);
  for (int b = 0; b < half; ++b) {
    azimuth[static_cast<std::size_t>(b)] = 2.0 * pi * u.Next();
    phase[static_cast<std::size_t>(b)] = 2.0 * pi * u.Next();
  }
  std::vector<std::vector<float>> rows;
  fft_engine::RealBuffer<double> buffer(n);
  for (const Receiver& r : receivers) {
    for (int b = 0; b <= half; ++b) buffer.re()[b] = buffer.im()[b] = 0.0;
    for (int b = 1; b < half; ++b) {
      if (!on[static_cast<std::size_t>(b)]) continue;
      const double k = 2.0 * pi * b * df / velocity;
      const double a = azimuth[static_cast<std::size_t>(b)];
      const double theta = phase[static_cast<std::size_t>(b)] - k * (r.x * std::cos(a) + r.y * std::sin(a));
      buffer.re()[b] = std::cos(theta);
      buffer.im()[b] = std::sin(theta);
    }
    buffer.Inverse();
    rows.emplace_back(buffer.in(), buffer.in() + n);
  }
  return rows;
}

// c(f) = 150 + 250 exp(-f / 10) m/s: the one dispersive mode of the
// synthetic records (oracle/make_phase_shift_references.py makes the same).
inline double DispersivePhaseVelocity(double f) { return 150.0 + 250.0 * std::exp(-f / 10.0); }

// One row of n samples every dt seconds per distance (m): every frequency
// bin b of 5..61 carries a cosine of amplitude 1 / (1 + b / 20) delayed by
// distance / c(f).
inline std::vector<std::vector<float>> DispersiveRows(const std::vector<double>& distances, int n, double dt) {
  const double pi = 3.141592653589793;
  std::vector<std::vector<float>> rows;
  std::vector<double> acc(static_cast<std::size_t>(n));
  for (double x : distances) {
    std::fill(acc.begin(), acc.end(), 0.0);
    for (int b = 5; b < 62; ++b) {
      const double f = b / (n * dt);
      const double amp = 1.0 / (1.0 + b / 20.0);
      const double delay = x / DispersivePhaseVelocity(f);
      for (int j = 0; j < n; ++j) acc[static_cast<std::size_t>(j)] += amp * std::cos(2.0 * pi * f * (j * dt - delay));
    }
    rows.emplace_back(acc.begin(), acc.end());
  }
  return rows;
}

class SurfaceWaveTest : public testsupport::ViewHarness {
 protected:
  void SetUp() override { OpenView(64, 8192); }
  void TearDown() override { DestroyView(); }

  // Installs traces of `samples` samples every dtUs microseconds, receivers
  // 1 m apart, samples from the function (trace, sample).
  void Load(int traces, int samples, float dtUs, const std::function<float(int, int)>& sample) {
    std::vector<CHeader> headers(static_cast<std::size_t>(traces));
    for (int i = 0; i < traces; ++i) {
      headers[i].i_channel = i + 1;
      headers[i].i_receiver = 100 * i;
      headers[i].f_receiver = 100.0f * i;
      headers[i].f_sampling = dtUs;
      headers[i].i_samples = samples;
      for (int j = 0; j < samples; ++j) g_TraceStore.ppData[i][j] = sample(i, j);
    }
    view->ReplaceRecordShown([&] { view->InstallReadTraces(traces, headers.data()); });
    g_TraceStore.nUndoSnapshots = 0;
    parameter.i_data_domain = kDomainTime;
    parameter.i_data_kind = kDataWaveform;
  }
  void LoadRows(const std::vector<std::vector<float>>& rows, float dtUs) {
    Load(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()), dtUs,
         [&rows](int i, int j) { return rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]; });
  }
  // Answers the next dialog of the template with edit texts, control values and a button.
  void Answer(int templateId, std::map<int, std::string> texts = {}, std::map<int, int> values = {},
              int button = platform::IDOK) {
    platform::DialogResponse r;
    r.templateId = templateId;
    r.texts = std::move(texts);
    r.values = std::move(values);
    r.button = button;
    ui().QueueDialog(r);
  }
  std::vector<std::string> DialogErrors() const { return ui().dialogErrors; }
};

}  // namespace surfacewavetest
