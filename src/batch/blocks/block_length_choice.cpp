/*
 * Offers the eight block lengths of a record as radio buttons labelled with their durations, and
 * turns the user's pick into a sample count. ChooseBlockLength fills the dialog's fields before
 * DoModal; OnInitDialog writes the labels from them, and the choice read back goes through the
 * same LengthOf, so label and result agree.
 */
#include "batch/blocks/block_length_choice.h"

#include "app/settings_section.h"
#include "platform/text.h"
#include "platform/ui.h"

CDlgNumberOfFFTSample::CDlgNumberOfFFTSample() : CDialog(IDD, "Number of FFT samples") {
  for (int i = 0; i < 8; ++i) AddRadio(IDC_LENGTH_FIRST + i, IDC_LENGTH_FIRST, "");
  AddControl(IDC_DATA_COUNT, platform::ControlKind::Static, "Number of data in a trace =");
  AddControl(IDC_DATA_LENGTH, platform::ControlKind::Static, "Data length =");
  AddRadio(IDC_DIVIDING, IDC_DIVIDING, "Block dividing");
  AddRadio(IDC_NO_DIVIDING, IDC_DIVIDING, "No block dividing");
  AddControl(platform::IDOK, platform::ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, platform::ControlKind::Button, "Cancel");
}

// Integer division drops the remainder: of 1000 samples, choice 4 gives 1000 / 8 = 125 and choice
// 3 gives 1000 / 16 = 62.
int CDlgNumberOfFFTSample::LengthOf(int choice) const { return m_nSamples / (1 << (7 - choice)); }

bool CDlgNumberOfFFTSample::OnInitDialog() {
  for (int i = 0; i < 8; ++i)
    Item(IDC_LENGTH_FIRST + i).label =
        platform::Format("%d (%g s)", LengthOf(i), LengthOf(i) * static_cast<double>(m_fInterval) / 1000000.0);
  Item(IDC_DATA_COUNT).label = platform::Format("Number of data in a trace = %d", m_nSamples);
  Item(IDC_DATA_LENGTH).label =
      platform::Format("Data length = %g s", m_nSamples * static_cast<double>(m_fInterval) / 1000000.0);
  const bool result = CDialog::OnInitDialog();
  ShowItem(IDC_DATA_COUNT, m_bShowLength == 1);
  ShowItem(IDC_DATA_LENGTH, m_bShowLength == 1);
  ShowItem(IDC_DIVIDING, m_bOfferNoDividing == 1);
  ShowItem(IDC_NO_DIVIDING, m_bOfferNoDividing == 1);
  // Applies the hiding rule to the opening state; the id serves only to pass the handler's first
  // test.
  OnControlChanged(IDC_DIVIDING);
  return result;
}

// Without the dividing buttons the lengths stay visible, even when the stored setting has preset
// "No block dividing".
void CDlgNumberOfFFTSample::OnControlChanged(int id) {
  if (id != IDC_DIVIDING && id != IDC_NO_DIVIDING) return;
  // "No block dividing" hides the eight lengths.
  const bool dividing = m_bOfferNoDividing != 1 || IsDlgButtonChecked(IDC_NO_DIVIDING) != 1;
  for (int i = 0; i < 8; ++i) ShowItem(IDC_LENGTH_FIRST + i, dividing);
}

void CDlgNumberOfFFTSample::DoDataExchange(platform::CDataExchange* pDX) {
  platform::DDX_Radio(pDX, IDC_LENGTH_FIRST, m_iChoice);
  platform::DDX_Radio(pDX, IDC_DIVIDING, m_iDividing);
}

int ChooseBlockLength(int n, float interval, int showLength, int previous, int* dividing) {
  CDlgNumberOfFFTSample dlg;
  dlg.m_nSamples = n;
  dlg.m_fInterval = interval;
  dlg.m_bShowLength = showLength;
  dlg.m_bOfferNoDividing = dividing ? 1 : 0;
  dlg.m_iChoice = n >= 1 ? 4 : 0;
  if (previous > 0)
    for (int i = 0; i < 8; ++i)
      if (dlg.LengthOf(i) == previous) dlg.m_iChoice = i;
  CSettingsSection settings;
  int stored = 0;
  settings.GetInt("bBlockDividing", stored);
  dlg.m_iDividing = stored == 1 ? 1 : 0;
  if (dlg.DoModal() != platform::IDOK) return -1;
  if (dividing) {
    // The two values run opposite ways: button 0 (divide) gives *dividing = 1. Cancel has already
    // returned, leaving both setting and *dividing untouched.
    settings.PutInt("bBlockDividing", dlg.m_iDividing == 1 ? 1 : 0);
    *dividing = dlg.m_iDividing == 1 ? 0 : 1;
  }
  // Keeps the shift in LengthOf within 0 to 7 bits.
  if (dlg.m_iChoice < 0 || dlg.m_iChoice > 7) return -1;
  return dlg.LengthOf(dlg.m_iChoice);
}
