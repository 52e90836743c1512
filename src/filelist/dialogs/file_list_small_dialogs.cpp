/*
 * Builds small modal dialogs by tying their controls to public members. A caller sets the members,
 * runs DoModal and uses the values only when it returns IDOK. The constructors make the controls,
 * and OnInitDialog of the property dialog fills in what depends on members set after construction.
 */
#include "filelist/dialogs/file_list_small_dialogs.h"

#include "core/globals.h"
#include "core/settings_exchange.h"

using platform::ControlKind;

namespace file_list_small_dialogs_detail {
void AddOkCancel(platform::CDialog& d) {
  d.AddControl(platform::IDOK, ControlKind::Button, "OK");
  d.AddControl(platform::IDCANCEL, ControlKind::Button, Tr("Cancel", "キャンセル"));
}
}  // namespace file_list_small_dialogs_detail

// The label of the unit beside each length stays empty here, because the caller sets m_csUnit only
// after construction.
CDlgFileListProperty::CDlgFileListProperty() : CDialog(IDD, "Property") {
  // Each length with its unit beside it.
  BindEdit(IDC_FIRST_SOURCE, "1st source", m_fFirstSource);
  AddControl(IDC_UNIT0, ControlKind::Static);
  BindEdit(IDC_SOURCE_INTERVAL, "Source interval", m_fSourceInterval);
  AddControl(IDC_UNIT1, ControlKind::Static);
  // The order of the entries gives the value of m_iReceiverMode, 0 for the first and 1 for the
  // second, so they must not be swapped.
  BindRadio({{IDC_VARIABLE_RECEIVER, "Variable receiver"}, {IDC_FIXED_RECEIVER, "Fixed receiver"}}, m_iReceiverMode);
  BindEdit(IDC_OFFSET, "Offset from source to 1st receiver", m_fOffset);
  AddControl(IDC_UNIT1 + 1, ControlKind::Static);
  BindEdit(IDC_FIRST_RECEIVER, "First receiver position", m_fFirstReceiver);
  AddControl(IDC_UNIT1 + 2, ControlKind::Static);
  BindEdit(IDC_RECEIVER_INTERVAL, "Receiver interval", m_fReceiverInterval);
  AddControl(IDC_UNIT1 + 3, ControlKind::Static);
  file_list_small_dialogs_detail::AddOkCancel(*this);
}

// The key is the name under which the value is stored, so changing its spelling would lose the
// saved interval.
void CDlgFileListProperty::ExchangeReceiverInterval(CSettingsExchange& x) {
  x.Float("m_receiver_inverval", m_fReceiverInterval);
}

bool CDlgFileListProperty::OnInitDialog() {
  SetDlgItemText(IDC_UNIT0, m_csUnit);
  // The unit labels after the first have the consecutive ids 1122 to 1125, so the three ids after
  // IDC_UNIT1 are taken although the enum does not name them.
  for (int k = 0; k < 4; ++k) SetDlgItemText(IDC_UNIT1 + k, m_csUnit);
  // Without sources, both source fields disappear together with their two unit labels.
  ShowItem(IDC_FIRST_SOURCE, m_bShowSource != 0);
  ShowItem(IDC_SOURCE_INTERVAL, m_bShowSource != 0);
  ShowItem(IDC_UNIT0, m_bShowSource != 0);
  ShowItem(IDC_UNIT1, m_bShowSource != 0);
  return CDialog::OnInitDialog();
}

CDlgNOfAux::CDlgNOfAux() : CDialog(IDD, "Number of auxiliary channels") {
  // The limit of 1000 is narrower than the 100000 that a single row of the file list accepts.
  BindEdit(IDC_AUXILIARY, "Number of auxiliary", m_nAuxiliary, 0, 1000);
  file_list_small_dialogs_detail::AddOkCancel(*this);
}

CDlgFileInformation::CDlgFileInformation() : CDialog(IDD, "Use information in file") {
  AddControl(IDC_HEADER_COORDINATES_NOTE, ControlKind::Static, "Check to use source and receiver coordinates in file headers");
  BindCheck(IDC_SOURCE_POSITION, "Source position", m_bSourcePosition);
  BindCheck(IDC_RECEIVER_POSITION, "Receiver position", m_bReceiverPosition);
  file_list_small_dialogs_detail::AddOkCancel(*this);
}

CDlgFileName::CDlgFileName() : CDialog(IDD, "File name option") {
  BindEdit(IDC_PREFIX, "Prefix", m_csPrefix);
  BindEdit(IDC_EXTENSION, "Extension", m_csExtension);
  BindEdit(IDC_DIGITS, "Number of digits", m_nDigits, 0, 9);
  AddControl(IDC_USE_INFORMATION_GROUP, ControlKind::Group, "Use information in file");
  BindCheck(IDC_SOURCE_POSITION, "Source position", m_bSourcePosition);
  BindCheck(IDC_RECEIVER_POSITION, "Receiver position", m_bReceiverPosition);
  file_list_small_dialogs_detail::AddOkCancel(*this);
}

CDlgFileTypeSelect::CDlgFileTypeSelect() : CDialog(IDD, "Select file type") {
  // m_iType starts at -1, which matches none of the choices; the order of the entries fixes their
  // values.
  BindRadio({{IDC_SEG2, "SEG2"},
             {IDC_TARVEX, "Tarvex series"},
             {IDC_EIGHT_HEADER, "8 header file"},
             {IDC_UNKNOWN, "Unknown"}},
            m_iType);
  file_list_small_dialogs_detail::AddOkCancel(*this);
}
