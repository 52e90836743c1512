/*
 * Offers a wavelet dialog and fills amplitude spectra for two of its types. The dialog refuses
 * unusable input in DoDataExchange, while MakeSourceSpectrum works from its arguments alone and
 * does not read the globals defined here.
 */
#include "modelling/wavelets/source_wavelet.h"

#include <cmath>

using namespace platform;

float g_sourceWaveletFrequency = 0.0f;
int g_sourceWaveletType = 5;

CDlgWavelet::CDlgWavelet() : CDialog(IDD, "Wavelet") {
  AddControl(IDC_FREQUENCY, ControlKind::Edit, "Frequency");
  AddControl(2001, ControlKind::Static, "Hz");
  const char* const types[kTypes] = {"0",  "1", "2", "3", "4", "5:Ricker wavelet", "6", "7", "8:Delta function",
                                     "9", "10"};
  for (int k = 0; k < kTypes; ++k) AddRadio(IDC_TYPE_FIRST + k, IDC_TYPE_FIRST, types[k]);
  AddControl(IDOK, ControlKind::Button, "OK");
  AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}

void CDlgWavelet::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_FREQUENCY, m_fFrequency);
  // The lower limit keeps out zero, by which the type 5 spectrum would divide.
  DDV_MinMaxFloat(pDX, m_fFrequency, 1.0e-6f, 1.0e6f);
  DDX_Radio(pDX, IDC_TYPE_FIRST, m_iType);
  // Refuses the initial -1, so a type must be picked.
  if (pDX->m_bSaveAndValidate && !pDX->m_bFailed && (m_iType < 0 || m_iType >= kTypes))
    pDX->Fail(IDC_TYPE_FIRST, "Please choose a wavelet.");
}

void MakeSourceSpectrum(int type, int, int n, float* out, float f0, float, float, float, float df) {
  if (type != 5 && type != 8) return;
  const float kRoot = 2.0f / std::sqrt(3.14159265f);
  for (int i = 0; i < n; ++i) {
    const float f = static_cast<float>(i) * df;
    // The upper half is zeroed: for n = 8, indices 0 to 3 are filled.
    if (i >= n / 2)
      out[i] = 0.0f;
    else if (type == 5)
      out[i] = kRoot * (f * f / (f0 * f0 * f0)) * std::exp(-f * f / (f0 * f0));
    else
      out[i] = std::exp(-0.02f * f);
  }
}
