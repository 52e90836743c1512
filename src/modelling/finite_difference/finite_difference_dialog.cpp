#include "modelling/finite_difference/finite_difference_dialog.h"

CDlgFiniteDifference::CDlgFiniteDifference() : CDialog(IDD, "Finite difference modeling") {
  using platform::ControlKind;
  AddControl(IDC_SAMPLING_TIME, ControlKind::Edit, "Sampling time = (ms)");
  AddControl(IDC_NUMBER_OF_SAMPLES, ControlKind::Edit, "Number of sample =");
  AddRadio(IDC_METHOD, IDC_METHOD, "2nd order");
  AddRadio(IDC_METHOD + 1, IDC_METHOD, "4th order");
  AddRadio(IDC_METHOD + 2, IDC_METHOD, "Pseudo spectral");
  AddRadio(IDC_METHOD + 3, IDC_METHOD, "Staggered");
  AddControl(IDC_SOURCE_FREQUENCY, ControlKind::Edit, "Source frequency = (Hz)");
  AddControl(IDC_SOURCE_LOCATION, ControlKind::Edit, "Source location = (m)");
  AddControl(IDC_SOURCE_DEPTH, ControlKind::Edit, "Source depth = (m)");
  AddControl(IDC_NON_REFLECTING, ControlKind::Check, "Non-reflecting condition");
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
}

void CDlgFiniteDifference::DoDataExchange(platform::CDataExchange* pDX) {
  using namespace platform;
  DDX_Text(pDX, IDC_SAMPLING_TIME, m_fSamplingTime);
  DDX_Text(pDX, IDC_NUMBER_OF_SAMPLES, m_nSamples);
  DDX_Radio(pDX, IDC_METHOD, m_iMethod);
  DDX_Text(pDX, IDC_SOURCE_FREQUENCY, m_fFrequency);
  DDX_Text(pDX, IDC_SOURCE_LOCATION, m_fSourceLocation);
  DDX_Text(pDX, IDC_SOURCE_DEPTH, m_fSourceDepth);
  DDX_Check(pDX, IDC_NON_REFLECTING, m_bNonReflecting);
}
