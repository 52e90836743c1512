#include "modelling/synthetics/noise/noise_dialogs.h"

#include "modelling/synthetics/dialog_fields.h"

using platform::CDataExchange;
using platform::ControlKind;

CDlgNoiseTimeDomain::CDlgNoiseTimeDomain() : CDialog(IDD, "Add noise in time domain") {
  AddSyntheticField(*this, IDC_LEVEL, "Noise level", "%");
  AddSyntheticButtons(*this);
}

void CDlgNoiseTimeDomain::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_LEVEL, m_fLevel);
  DDV_MinMaxFloat(pDX, m_fLevel, 1.0f, 500.0f);
}

CDlgNoiseFreqDomain::CDlgNoiseFreqDomain() : CDialog(IDD, "Add noise in frequency domain") {
  AddSyntheticField(*this, IDC_LEVEL, "Noise level", "%");
  AddSyntheticField(*this, IDC_BAND_LOW, "Frequency");
  AddSyntheticField(*this, IDC_BAND_HIGH, "to", "Hz");
  AddSyntheticButtons(*this);
}

void CDlgNoiseFreqDomain::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_LEVEL, m_fLevel);
  DDV_MinMaxFloat(pDX, m_fLevel, 0.00001f, 100.0f);
  DDX_Text(pDX, IDC_BAND_LOW, m_fBandLow);
  DDX_Text(pDX, IDC_BAND_HIGH, m_fBandHigh);
}

CDlgCorrelation::CDlgCorrelation() : CDialog(IDD, "Correlation function") {
  AddControl(IDC_USE, ControlKind::Check, "Use correlation function");
  AddSyntheticField(*this, IDC_LENGTH, "Correlation length", "msec");
  AddSyntheticField(*this, IDC_DEVIATION, "Standard deviation");
  AddControl(IDC_FUNCTION_GROUP, ControlKind::Group, "Function");
  AddRadio(IDC_FIRST_FUNCTION, IDC_FIRST_FUNCTION, "Gaussian");
  AddRadio(IDC_FIRST_FUNCTION + 1, IDC_FIRST_FUNCTION, "Exponential");
  AddRadio(IDC_FIRST_FUNCTION + 2, IDC_FIRST_FUNCTION, "under construction");
  AddControl(IDC_FUNCTION_GROUP_END, ControlKind::Group, "");
  AddControl(IDC_NORMALIZE, ControlKind::Check, "Normalize correlation functions");
  AddSyntheticButtons(*this);
}

bool CDlgCorrelation::OnInitDialog() {
  const bool result = CDialog::OnInitDialog();
  ShowItem(IDC_FIRST_FUNCTION + 2, false);
  return result;
}

void CDlgCorrelation::DoDataExchange(CDataExchange* pDX) {
  DDX_Check(pDX, IDC_USE, m_bUse);
  DDX_Text(pDX, IDC_LENGTH, m_fLength);
  DDX_Text(pDX, IDC_DEVIATION, m_fDeviation);
  DDX_Radio(pDX, IDC_FIRST_FUNCTION, m_iFunction);
  DDX_Check(pDX, IDC_NORMALIZE, m_bNormalize);
}
