/*
 * Lays out and runs a dialog of eight rows, each with a radio button, a sample count and a
 * duration, plus a pair of radio buttons for the block mode. The caller fills the public members
 * before DoModal and reads m_iChoice and m_iBlockMode after OK; DoDataExchange ties those members
 * to the controls. A click on either mode button shows or hides the eight rows at once.
 */
#include "filelist/imports/fft_samples_dialog.h"

#include "core/globals.h"

using platform::ControlKind;

CDlgNumberOfFFTSample::CDlgNumberOfFFTSample() : CDialog(IDD, "Number of FFT samples") {
  AddControl(IDC_SAMPLES, ControlKind::Edit, "Number of data in a trace =").readOnly = true;
  AddControl(IDC_DATA_LENGTH, ControlKind::Edit, "Data length =").readOnly = true;
  AddControl(IDC_SECONDS, ControlKind::Static, "sec");
  AddRadio(IDC_DIVIDING, IDC_DIVIDING, "Block dividing");
  AddRadio(IDC_NO_DIVIDING, IDC_DIVIDING, "No block dividing");
  AddControl(IDC_GROUP, ControlKind::Group, "Number of FFT samples");
  for (int k = 0; k < kChoices; ++k) {
    // The ids of the eight buttons are not consecutive, so each names kChoiceIds[0] as its group,
    // the id DDX_Radio is given below.
    AddRadio(kChoiceIds[k], kChoiceIds[0], "");
    AddControl(kCountIds[k], ControlKind::Edit).readOnly = true;
    AddControl(kDurationIds[k], ControlKind::Edit).readOnly = true;
    AddControl(IDC_CHOICE_SECONDS + k, ControlKind::Static, "sec");
  }
  Table choices;
  for (int k = 0; k < kChoices; ++k)
    choices.rows.push_back({kChoiceIds[k], kCountIds[k], kDurationIds[k], IDC_CHOICE_SECONDS + k});
  AddTable(std::move(choices));
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, Tr("Cancel", "キャンセル"));
}

bool CDlgNumberOfFFTSample::OnInitDialog() {
  CDialog::OnInitDialog();
  for (int id : {IDC_SAMPLES, IDC_DATA_LENGTH, IDC_SECONDS}) ShowItem(id, m_bShowLength != 0);
  ShowItem(IDC_DIVIDING, m_bShowBlockMode != 0);
  ShowItem(IDC_NO_DIVIDING, m_bShowBlockMode != 0);
  UpdateBlockControls();
  return true;
}

void CDlgNumberOfFFTSample::UpdateBlockControls() {
  // Brings the members up to date first; otherwise m_iBlockMode would still hold the mode from
  // before the click.
  UpdateData(true);
  const bool show = m_iBlockMode != 1;
  ShowItem(IDC_GROUP, show);
  for (int k = 0; k < kChoices; ++k)
    for (int id : {kChoiceIds[k], kCountIds[k], kDurationIds[k], IDC_CHOICE_SECONDS + k}) ShowItem(id, show);
}

void CDlgNumberOfFFTSample::OnControlChanged(int id) {
  if (id == IDC_DIVIDING || id == IDC_NO_DIVIDING) UpdateBlockControls();
}

void CDlgNumberOfFFTSample::DoDataExchange(platform::CDataExchange* pDX) {
  DDX_Text(pDX, IDC_DATA_LENGTH, m_fDataLength);
  DDX_Text(pDX, IDC_SAMPLES, m_nSamplesPerTrace);
  for (int k = 0; k < kChoices; ++k) {
    DDX_Text(pDX, kDurationIds[k], m_fDurations[k]);
    DDX_Text(pDX, kCountIds[k], m_csCounts[k]);
  }
  DDX_Radio(pDX, kChoiceIds[0], m_iChoice);
  // 0 means block dividing and 1 none, the reverse of the *dividing flag that ChooseBlockLength
  // hands back.
  DDX_Radio(pDX, IDC_DIVIDING, m_iBlockMode);
}
