#include "processing/spectral/frequency_dialog.h"

using platform::ControlKind;

CDlgGetFrequency::CDlgGetFrequency() : CDialog(IDD, "Frequency") {
  AddControl(IDC_FREQUENCY, ControlKind::Edit, "Enter center frequency ! (Hz)");
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
}

void CDlgGetFrequency::DoDataExchange(platform::CDataExchange* pDX) {
  platform::DDX_Text(pDX, IDC_FREQUENCY, m_fFrequency);
}
