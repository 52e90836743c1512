#include "filelist/dialogs/file_list_small_dialogs.h"

#include "core/globals.h"

using platform::ControlKind;

namespace file_list_small_dialogs_detail {
void AddOkCancel(platform::CDialog& d) {
  d.AddControl(platform::IDOK, ControlKind::Button, "OK");
  d.AddControl(platform::IDCANCEL, ControlKind::Button, Tr("Cancel", "キャンセル"));
}
}  // namespace file_list_small_dialogs_detail

CDlgFileListProperty::CDlgFileListProperty() : CDialog(IDD, "Property") {
  // Each length with its unit beside it.
  AddControl(IDC_FIRST_SOURCE, ControlKind::Edit, "1st source");
  AddControl(IDC_UNIT0, ControlKind::Static);
  AddControl(IDC_SOURCE_INTERVAL, ControlKind::Edit, "Source interval");
  AddControl(IDC_UNIT1, ControlKind::Static);
  AddRadio(IDC_VARIABLE_RECEIVER, IDC_VARIABLE_RECEIVER, "Variable receiver");
  AddRadio(IDC_FIXED_RECEIVER, IDC_VARIABLE_RECEIVER, "Fixed receiver");
  AddControl(IDC_OFFSET, ControlKind::Edit, "Offset from source to 1st receiver");
  AddControl(IDC_UNIT1 + 1, ControlKind::Static);
  AddControl(IDC_FIRST_RECEIVER, ControlKind::Edit, "First receiver position");
  AddControl(IDC_UNIT1 + 2, ControlKind::Static);
  AddControl(IDC_RECEIVER_INTERVAL, ControlKind::Edit, "Receiver interval");
  AddControl(IDC_UNIT1 + 3, ControlKind::Static);
  file_list_small_dialogs_detail::AddOkCancel(*this);
}

bool CDlgFileListProperty::OnInitDialog() {
  SetDlgItemText(IDC_UNIT0, m_csUnit);
  for (int k = 0; k < 4; ++k) SetDlgItemText(IDC_UNIT1 + k, m_csUnit);
  ShowItem(IDC_FIRST_SOURCE, m_bShowSource != 0);
  ShowItem(IDC_SOURCE_INTERVAL, m_bShowSource != 0);
  ShowItem(IDC_UNIT0, m_bShowSource != 0);
  ShowItem(IDC_UNIT1, m_bShowSource != 0);
  return CDialog::OnInitDialog();
}

void CDlgFileListProperty::DoDataExchange(platform::CDataExchange* pDX) {
  DDX_Text(pDX, IDC_FIRST_SOURCE, m_fFirstSource);
  DDX_Text(pDX, IDC_SOURCE_INTERVAL, m_fSourceInterval);
  DDX_Radio(pDX, IDC_VARIABLE_RECEIVER, m_iReceiverMode);
  DDX_Text(pDX, IDC_OFFSET, m_fOffset);
  DDX_Text(pDX, IDC_FIRST_RECEIVER, m_fFirstReceiver);
  DDX_Text(pDX, IDC_RECEIVER_INTERVAL, m_fReceiverInterval);
}

CDlgNOfAux::CDlgNOfAux() : CDialog(IDD, "Number of auxiliary channels") {
  AddControl(IDC_AUXILIARY, ControlKind::Edit, "Number of auxiliary");
  file_list_small_dialogs_detail::AddOkCancel(*this);
}

void CDlgNOfAux::DoDataExchange(platform::CDataExchange* pDX) {
  DDX_Text(pDX, IDC_AUXILIARY, m_nAuxiliary);
  DDV_MinMaxInt(pDX, m_nAuxiliary, 0, 1000);
}

CDlgFileInformation::CDlgFileInformation() : CDialog(IDD, "Use information in file") {
  AddControl(IDC_HEADER_COORDINATES_NOTE, ControlKind::Static, "Check to use source and receiver coordinates in file headers");
  AddControl(IDC_SOURCE_POSITION, ControlKind::Check, "Source position");
  AddControl(IDC_RECEIVER_POSITION, ControlKind::Check, "Receiver position");
  file_list_small_dialogs_detail::AddOkCancel(*this);
}

void CDlgFileInformation::DoDataExchange(platform::CDataExchange* pDX) {
  DDX_Check(pDX, IDC_SOURCE_POSITION, m_bSourcePosition);
  DDX_Check(pDX, IDC_RECEIVER_POSITION, m_bReceiverPosition);
}

CDlgFileName::CDlgFileName() : CDialog(IDD, "File name option") {
  AddControl(IDC_PREFIX, ControlKind::Edit, "Prefix");
  AddControl(IDC_EXTENSION, ControlKind::Edit, "Extension");
  AddControl(IDC_DIGITS, ControlKind::Edit, "Number of digits");
  AddControl(IDC_USE_INFORMATION_GROUP, ControlKind::Group, "Use information in file");
  AddControl(IDC_SOURCE_POSITION, ControlKind::Check, "Source position");
  AddControl(IDC_RECEIVER_POSITION, ControlKind::Check, "Receiver position");
  file_list_small_dialogs_detail::AddOkCancel(*this);
}

void CDlgFileName::DoDataExchange(platform::CDataExchange* pDX) {
  DDX_Text(pDX, IDC_PREFIX, m_csPrefix);
  DDX_Text(pDX, IDC_EXTENSION, m_csExtension);
  DDX_Text(pDX, IDC_DIGITS, m_nDigits);
  DDV_MinMaxInt(pDX, m_nDigits, 0, 9);
  DDX_Check(pDX, IDC_SOURCE_POSITION, m_bSourcePosition);
  DDX_Check(pDX, IDC_RECEIVER_POSITION, m_bReceiverPosition);
}

CDlgFileTypeSelect::CDlgFileTypeSelect() : CDialog(IDD, "Select file type") {
  AddRadio(IDC_SEG2, IDC_SEG2, "SEG2");
  AddRadio(IDC_TARVEX, IDC_SEG2, "Tarvex series");
  AddRadio(IDC_EIGHT_HEADER, IDC_SEG2, "8 header file");
  AddRadio(IDC_UNKNOWN, IDC_SEG2, "Unknown");
  file_list_small_dialogs_detail::AddOkCancel(*this);
}

void CDlgFileTypeSelect::DoDataExchange(platform::CDataExchange* pDX) { DDX_Radio(pDX, IDC_SEG2, m_iType); }
