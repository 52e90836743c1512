/*
 * Builds the dialog by binding its one edit field to m_fFrequency and adding the OK and Cancel
 * buttons.
 */
#include "processing/spectral/frequency_dialog.h"

using platform::ControlKind;

CDlgGetFrequency::CDlgGetFrequency() : CDialog(IDD, "Frequency") {
  BindEdit(IDC_FREQUENCY, "Enter center frequency ! (Hz)", m_fFrequency);
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
}
