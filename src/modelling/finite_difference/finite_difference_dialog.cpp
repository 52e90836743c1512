/*
 * Ties each control of the modelling dialog to a member, which the caller fills before DoModal and
 * reads after OK. No ranges are checked here; the caller does that.
 */
#include "modelling/finite_difference/finite_difference_dialog.h"

CDlgFiniteDifference::CDlgFiniteDifference() : CDialog(IDD, "Finite difference modeling") {
  using platform::ControlKind;
  BindEdit(IDC_SAMPLING_TIME, "Sampling time = (ms)", m_fSamplingTime);
  BindEdit(IDC_NUMBER_OF_SAMPLES, "Number of sample =", m_nSamples);
  // The order of the labels fixes the method number, 0 to 3, that the caller passes to the
  // propagator.
  BindRadio(IDC_METHOD, {"2nd order", "4th order", "Pseudo spectral", "Staggered"}, m_iMethod);
  BindEdit(IDC_SOURCE_FREQUENCY, "Source frequency = (Hz)", m_fFrequency);
  BindEdit(IDC_SOURCE_LOCATION, "Source location = (m)", m_fSourceLocation);
  BindEdit(IDC_SOURCE_DEPTH, "Source depth = (m)", m_fSourceDepth);
  BindCheck(IDC_NON_REFLECTING, "Non-reflecting condition", m_bNonReflecting);
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
}
