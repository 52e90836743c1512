/*
 * Builds the two hum-removal dialogs and does the arithmetic of the frequency-domain notch.
 * NotchBins turns a frequency into a list of spectral bins; NotchTrace transforms a trace, zeroes
 * those bins and transforms it back. The list holds only for the frequency step and transform
 * length it was made with, so its nfft must equal the size of the work buffer given to NotchTrace.
 */
#include "processing/filters/notch_filter.h"

#include <algorithm>
#include <cmath>

#include "processing/fft/fft_engine.h"

CDlgNotchFilter::CDlgNotchFilter() : CDialog(IDD, "Notch filter") {
  using platform::ControlKind;
  AddControl(IDC_VARIABLE_FREQUENCY_GROUP, ControlKind::Group, "Variable frequency");
  // The order of the buttons gives the value of m_iNotch, 0 for Automatic to 3 for Optional.
  BindRadio({{IDC_MODE, "Automatic"}, {IDC_MODE_50, "50Hz"}, {IDC_MODE_60, "60Hz"}, {IDC_MODE_OPTIONAL, "Optional"}},
            m_iNotch);
  BindEdit(IDC_HARMONICS, "Number of harmonics =", m_nHarmonics, 1, 100);
  BindCheck(IDC_COARSE, "Coarse sampling", m_iCoarse);
  AddControl(IDC_NON_LINEAR_LSM_GROUP, ControlKind::Group, "Non-linear LSM");
  BindEdit(IDC_ALPHA, "Alpha", m_dAlpha);
  BindEdit(IDC_BETA, "Beta", m_dBeta);
  BindEdit(IDC_ITERATION, "Iteration", m_nIteration);
  BindCheck(IDC_COMMON_FREQUENCY, "Common frequency", m_iCommonFrequency);
  BindEdit(IDC_FREQUENCY, "Initial frequency =", m_fFrequency);
  BindCheck(IDC_USE_FIRST_ARRIVAL, "Use data before first arrival", m_iUseFirstArrival);
  AddControl(IDC_FIXED_FREQUENCY_GROUP, ControlKind::Group, "Fixed frequency");
  BindEdit(IDC_FIXED_FREQUENCY, "Frequency =", m_fFixedFrequency);
  BindEdit(IDC_PHASES, "Number of phases = (Default is 12)", m_nPhase).visible = false;
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
}

CDlgNotchFilter2::CDlgNotchFilter2() : CDialog(IDD, "Notch filter") {
  using platform::ControlKind;
  BindRadio({{IDC_CHOICE, "50Hz"}, {IDC_CHOICE_60, "60Hz"}, {IDC_CHOICE_OTHER, "Other frequency"}}, m_iChoice);
  BindEdit(IDC_FREQUENCY, "Hz", m_fFrequency);
  BindCheck(IDC_HARMONICS, "Delete harmonic components", m_iHarmonics);
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
}

std::vector<int> NotchBins(float f, float df, int nfft, bool harmonics) {
  std::vector<int> bins;
  const int half = nfft / 2;
  // The negated comparisons turn away NaN as well as zero and negative values.
  if (!(df > 0.0f) || !(f > 0.0f) || !std::isfinite(f)) return bins;
  const double k = std::floor(static_cast<double>(f) / df);
  // Tested while k is still a double, so a huge quotient never reaches the cast to long.
  if (k < 1.0 || k + 1.0 > half) return bins;
  // A bin b of the full spectrum as its non-negative frequency.
  auto add = [&](long b) {
    // Reached when a harmonic falls on the last bin: with nfft = 64, m = 32 gives m + 1 = 33,
    // which folds to 31.
    if (b > half) b = nfft - b;
    if (b >= 0 && b <= half) bins.push_back(static_cast<int>(b));
  };
  add(static_cast<long>(k));
  add(static_cast<long>(k) + 1);
  if (harmonics) {
    for (int j = 2; j < 100; ++j) {
      // Taken from f itself, not from k, so the rounding does not grow with j: f = 50, df = 4
      // gives k = 12, but 25 for j = 2.
      const double m = std::floor(static_cast<double>(f) * j / df);
      if (m > half) break;
      add(static_cast<long>(m));
      add(static_cast<long>(m) + 1);
    }
  }
  // Neighbouring harmonics can share a bin: f = 5, df = 4 gives 1, 2 and then 2, 3.
  std::sort(bins.begin(), bins.end());
  bins.erase(std::unique(bins.begin(), bins.end()), bins.end());
  return bins;
}

void NotchTrace(float* samples, int n, fft_engine::RealBuffer<double>& work, const std::vector<int>& bins) {
  const int nfft = work.size();
  if (n <= 0 || nfft < 2 || n > nfft) return;
  double* in = work.in();
  for (int j = 0; j < n; ++j) in[j] = samples[j];
  // Clears what an earlier trace left in the buffer.
  std::fill(in + n, in + nfft, 0.0);
  work.Forward();
  for (int b : bins) {
    work.re()[b] = 0.0;
    work.im()[b] = 0.0;
  }
  work.Inverse();
  // The forward and inverse transforms together multiply by nfft.
  const double scale = 1.0 / nfft;
  for (int j = 0; j < n; ++j) samples[j] = static_cast<float>(in[j] * scale);
}
