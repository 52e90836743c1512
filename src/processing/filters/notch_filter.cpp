#include "processing/filters/notch_filter.h"

#include <algorithm>
#include <cmath>

#include "processing/spectral/fft_engine.h"

CDlgNotchFilter::CDlgNotchFilter() : CDialog(IDD, "Notch filter") {
  using platform::ControlKind;
  AddControl(IDC_VARIABLE_FREQUENCY_GROUP, ControlKind::Group, "Variable frequency");
  AddRadio(IDC_MODE, IDC_MODE, "Automatic");
  AddRadio(IDC_MODE_50, IDC_MODE, "50Hz");
  AddRadio(IDC_MODE_60, IDC_MODE, "60Hz");
  AddRadio(IDC_MODE_OPTIONAL, IDC_MODE, "Optional");
  AddControl(IDC_HARMONICS, ControlKind::Edit, "Number of harmonics =");
  AddControl(IDC_COARSE, ControlKind::Check, "Coarse sampling");
  AddControl(IDC_NON_LINEAR_LSM_GROUP, ControlKind::Group, "Non-linear LSM");
  AddControl(IDC_ALPHA, ControlKind::Edit, "Alpha");
  AddControl(IDC_BETA, ControlKind::Edit, "Beta");
  AddControl(IDC_ITERATION, ControlKind::Edit, "Iteration");
  AddControl(IDC_COMMON_FREQUENCY, ControlKind::Check, "Common frequency");
  AddControl(IDC_FREQUENCY, ControlKind::Edit, "Initial frequency =");
  AddControl(IDC_USE_FIRST_ARRIVAL, ControlKind::Check, "Use data before first arrival");
  AddControl(IDC_FIXED_FREQUENCY_GROUP, ControlKind::Group, "Fixed frequency");
  AddControl(IDC_FIXED_FREQUENCY, ControlKind::Edit, "Frequency =");
  AddControl(IDC_PHASES, ControlKind::Edit, "Number of phases = (Default is 12)").visible = false;
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
}

void CDlgNotchFilter::DoDataExchange(platform::CDataExchange* pDX) {
  platform::DDX_Radio(pDX, IDC_MODE, m_iNotch);
  platform::DDX_Text(pDX, IDC_HARMONICS, m_nHarmonics);
  platform::DDV_MinMaxInt(pDX, m_nHarmonics, 1, 100);
  platform::DDX_Check(pDX, IDC_COARSE, m_iCoarse);
  platform::DDX_Text(pDX, IDC_ALPHA, m_dAlpha);
  platform::DDX_Text(pDX, IDC_BETA, m_dBeta);
  platform::DDX_Text(pDX, IDC_ITERATION, m_nIteration);
  platform::DDX_Check(pDX, IDC_COMMON_FREQUENCY, m_iCommonFrequency);
  platform::DDX_Text(pDX, IDC_FREQUENCY, m_fFrequency);
  platform::DDX_Check(pDX, IDC_USE_FIRST_ARRIVAL, m_iUseFirstArrival);
  platform::DDX_Text(pDX, IDC_FIXED_FREQUENCY, m_fFixedFrequency);
  platform::DDX_Text(pDX, IDC_PHASES, m_nPhase);
}

CDlgNotchFilter2::CDlgNotchFilter2() : CDialog(IDD, "Notch filter") {
  using platform::ControlKind;
  AddRadio(IDC_CHOICE, IDC_CHOICE, "50Hz");
  AddRadio(IDC_CHOICE_60, IDC_CHOICE, "60Hz");
  AddRadio(IDC_CHOICE_OTHER, IDC_CHOICE, "Other frequency");
  AddControl(IDC_FREQUENCY, ControlKind::Edit, "Hz");
  AddControl(IDC_HARMONICS, ControlKind::Check, "Delete harmonic components");
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
}

void CDlgNotchFilter2::DoDataExchange(platform::CDataExchange* pDX) {
  platform::DDX_Radio(pDX, IDC_CHOICE, m_iChoice);
  platform::DDX_Text(pDX, IDC_FREQUENCY, m_fFrequency);
  platform::DDX_Check(pDX, IDC_HARMONICS, m_iHarmonics);
}

std::vector<int> NotchBins(float f, float df, int nfft, bool harmonics) {
  std::vector<int> bins;
  const int half = nfft / 2;
  if (!(df > 0.0f) || !(f > 0.0f) || !std::isfinite(f)) return bins;
  const double k = std::floor(static_cast<double>(f) / df);
  if (k < 1.0 || k + 1.0 > half) return bins;
  // A bin b of the full spectrum as its non-negative frequency.
  auto add = [&](long b) {
    if (b > half) b = nfft - b;
    if (b >= 0 && b <= half) bins.push_back(static_cast<int>(b));
  };
  add(static_cast<long>(k));
  add(static_cast<long>(k) + 1);
  if (harmonics) {
    for (int j = 2; j < 100; ++j) {
      const double m = std::floor(static_cast<double>(f) * j / df);
      if (m > half) break;
      add(static_cast<long>(m));
      add(static_cast<long>(m) + 1);
    }
  }
  std::sort(bins.begin(), bins.end());
  bins.erase(std::unique(bins.begin(), bins.end()), bins.end());
  return bins;
}

void NotchTrace(float* samples, int n, fft_engine::RealBuffer<double>& work, const std::vector<int>& bins) {
  const int nfft = work.size();
  if (n <= 0 || nfft < 2 || n > nfft) return;
  double* in = work.in();
  for (int j = 0; j < n; ++j) in[j] = samples[j];
  std::fill(in + n, in + nfft, 0.0);
  work.Forward();
  for (int b : bins) {
    work.re()[b] = 0.0;
    work.im()[b] = 0.0;
  }
  work.Inverse();
  const double scale = 1.0 / nfft;
  for (int j = 0; j < n; ++j) samples[j] = static_cast<float>(in[j] * scale);
}
