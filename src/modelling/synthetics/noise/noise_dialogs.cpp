/*
 * Builds the three noise dialogs by tying their controls to member variables. The noise commands
 * read those members after DoModal returns IDOK. Only the noise levels are given limits here: band
 * edges, correlation length and deviation are bound without a range, and MakeCorrelatedNoise
 * checks the last two itself.
 */
#include "modelling/synthetics/noise/noise_dialogs.h"

#include "modelling/synthetics/dialog_fields.h"

using platform::ControlKind;

CDlgNoiseTimeDomain::CDlgNoiseTimeDomain() : CDialog(IDD, "Add noise in time domain") {
  BindSyntheticField(*this, IDC_LEVEL, "Noise level", "%", m_fLevel, 1.0f, 500.0f);
  AddSyntheticButtons(*this);
}

CDlgNoiseFreqDomain::CDlgNoiseFreqDomain() : CDialog(IDD, "Add noise in frequency domain") {
  BindSyntheticField(*this, IDC_LEVEL, "Noise level", "%", m_fLevel, 0.00001f, 100.0f);
  BindSyntheticField(*this, IDC_BAND_LOW, "Frequency", nullptr, m_fBandLow);
  BindSyntheticField(*this, IDC_BAND_HIGH, "to", "Hz", m_fBandHigh);
  AddSyntheticButtons(*this);
}

CDlgCorrelation::CDlgCorrelation() : CDialog(IDD, "Correlation function") {
  BindCheck(IDC_USE, "Use correlation function", m_bUse);
  BindSyntheticField(*this, IDC_LENGTH, "Correlation length", "msec", m_fLength);
  BindSyntheticField(*this, IDC_DEVIATION, "Standard deviation", nullptr, m_fDeviation);
  AddControl(IDC_FUNCTION_GROUP, ControlKind::Group, "Function");
  BindRadio(IDC_FIRST_FUNCTION, {"Gaussian", "Exponential", "under construction"}, m_iFunction);
  AddControl(IDC_FUNCTION_GROUP_END, ControlKind::Group, "");
  BindCheck(IDC_NORMALIZE, "Normalize correlation functions", m_bNormalize);
  AddSyntheticButtons(*this);
}

bool CDlgCorrelation::OnInitDialog() {
  const bool result = CDialog::OnInitDialog();
  // Hides the third function button, "under construction", which leaves Gaussian and Exponential
  // to choose from.
  ShowItem(IDC_FIRST_FUNCTION + 2, false);
  return result;
}
