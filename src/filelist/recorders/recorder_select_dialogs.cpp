/*
 * Builds the controls of two choice dialogs in their constructors and moves values between screen
 * and members in DoDataExchange. The caller fills the members first, since OnInitDialog clamps
 * them and hides the lines that have no entry, and reads the choice from them afterwards. A change
 * of recorder or of page reads the screen into the members, alters them and writes them back.
 */
#include "filelist/recorders/recorder_select_dialogs.h"

#include <algorithm>

#include "core/globals.h"
#include "platform/text.h"

using platform::ControlKind;

namespace recorder_select_dialogs_detail {
void AddOkCancel(platform::CDialog& d) {
  d.AddControl(platform::IDOK, ControlKind::Button, "OK");
  d.AddControl(platform::IDCANCEL, ControlKind::Button, Tr("Cancel", "キャンセル"));
}
}  // namespace recorder_select_dialogs_detail

CDlgSelectMTOska::CDlgSelectMTOska() : CDialog(IDD, "Select seismograph") {
  AddRadio(IDC_ALL, IDC_ALL, "Read all seismographs ");
  for (int k = 0; k < kSlots; ++k) {
    AddRadio(IDC_ALL + 1 + k, IDC_ALL, platform::Format("%d", k + 1));
    AddControl(IDC_NAME + k, ControlKind::Edit).readOnly = true;
  }
  Table recorders;
  for (int k = 0; k < kSlots; ++k) recorders.rows.push_back({IDC_ALL + 1 + k, IDC_NAME + k});
  AddTable(std::move(recorders));
  AddControl(IDC_COMPONENT_GROUP, ControlKind::Group, "Componet to be read");
  AddRadio(IDC_COMPONENT, IDC_COMPONENT, "All (3 components)");
  AddRadio(IDC_COMPONENT + 1, IDC_COMPONENT, "X (H1)");
  AddRadio(IDC_COMPONENT + 2, IDC_COMPONENT, "Y (H2)");
  AddRadio(IDC_COMPONENT + 3, IDC_COMPONENT, "Z (V)");
  AddControl(IDC_SAVE_TEXT, ControlKind::Check, "Save all waveform data to an ASCII file");
  recorder_select_dialogs_detail::AddOkCancel(*this);
}

void CDlgSelectMTOska::ApplyComponentRule() {
  // A single chosen recorder hides the whole component choice, but m_iComponent keeps its value.
  if (m_iSelect != 0) {
    ShowItem(IDC_COMPONENT_GROUP, false);
    for (int k = 0; k < 4; ++k) ShowItem(IDC_COMPONENT + k, false);
    return;
  }
  // Shown again because an earlier choice of one recorder may have hidden the group.
  ShowItem(IDC_COMPONENT + 3, true);
  ShowItem(IDC_COMPONENT_GROUP, true);
  const bool oneChannel = m_iDataFormat == 1;
  for (int k = 0; k < 3; ++k) ShowItem(IDC_COMPONENT + k, !oneChannel);
  // Radios 0 to 2 are hidden now, so any other value would be a choice the user cannot see.
  if (oneChannel) m_iComponent = 3;
}

bool CDlgSelectMTOska::OnInitDialog() {
  m_iSelect = std::clamp(m_iSelect, 0, kSlots);
  for (int k = 0; k < kSlots; ++k) {
    const bool listed = k < m_nRecorders;
    ShowItem(IDC_ALL + 1 + k, listed);
    ShowItem(IDC_NAME + k, listed);
  }
  ApplyComponentRule();
  CDialog::OnInitDialog();
  SetFocusItem(platform::IDOK);
  return false;
}

void CDlgSelectMTOska::OnControlChanged(int id) {
  // Only the recorder radios, 1651 to 1663, decide what is visible; other controls need no
  // refresh.
  if (id < IDC_ALL || id > IDC_ALL + kSlots) return;
  UpdateData(true);
  ApplyComponentRule();
  UpdateData(false);
}

void CDlgSelectMTOska::DoDataExchange(platform::CDataExchange* pDX) {
  DDX_Radio(pDX, IDC_ALL, m_iSelect);
  // The bound keeps the index inside m_csNames when an import lists more than 12 recorders.
  for (int k = 0; k < std::min(m_nRecorders, static_cast<int>(kSlots)); ++k) DDX_Text(pDX, IDC_NAME + k, m_csNames[k]);
  DDX_Radio(pDX, IDC_COMPONENT, m_iComponent);
  DDX_Check(pDX, IDC_SAVE_TEXT, m_bSaveToText);
}

CDlgSelectTimetable::CDlgSelectTimetable() : CDialog(IDD, "Time tables") {
  for (int k = 0; k < kRowsPerPage; ++k) {
    AddRadio(IDC_ROW + k, IDC_ROW, platform::Format("%d", k + 1));
    AddControl(IDC_TEXT + k, ControlKind::Edit, k == 0 ? "Start time" : "").readOnly = true;
    AddControl(IDC_LENGTH + k, ControlKind::Edit, k == 0 ? "Data length(min.)" : "").readOnly = true;
  }
  Table rows;
  for (int k = 0; k < kRowsPerPage; ++k) rows.rows.push_back({IDC_ROW + k, IDC_TEXT + k, IDC_LENGTH + k});
  AddTable(std::move(rows));
  AddControl(IDC_NEXT, ControlKind::Button, "Next");
  AddControl(IDC_PREVIOUS, ControlKind::Button, "Previous");
  recorder_select_dialogs_detail::AddOkCancel(*this);
}

bool CDlgSelectTimetable::OnInitDialog() {
  m_nRows = std::clamp(m_nRows, 0, static_cast<int>(kMaxRows));
  for (int k = LinesShown(); k < kRowsPerPage; ++k) {
    ShowItem(IDC_ROW + k, false);
    ShowItem(IDC_TEXT + k, false);
    ShowItem(IDC_LENGTH + k, false);
  }
  CDialog::OnInitDialog();
  SetFocusItem(platform::IDOK);
  return false;
}

bool CDlgSelectTimetable::OnCommand(int id) {
  if (id != IDC_NEXT && id != IDC_PREVIOUS) return false;
  // The lines are read back into rows m_iOffset + k, so the offset may change only after this;
  // otherwise the texts of the old page would land in the rows of the new one.
  UpdateData(true);
  // The last page stays full: with 25 rows Next goes from 0 to 10 and then 15, and Previous from
  // 15 to 5 and then 0. With fewer than ten rows the outer max holds the offset at 0. The radio
  // keeps its position, so ChosenRow moves with the page.
  if (id == IDC_NEXT)
    m_iOffset = std::max(std::min(m_iOffset + kRowsPerPage, m_nRows - kRowsPerPage), 0);
  else
    m_iOffset = std::max(m_iOffset - kRowsPerPage, 0);
  UpdateData(false);
  return true;
}

void CDlgSelectTimetable::DoDataExchange(platform::CDataExchange* pDX) {
  const int lines = LinesShown();
  // Without rows nothing is exchanged and m_iSelected keeps its value.
  if (lines < 1) return;
  DDX_Radio(pDX, IDC_ROW, m_iSelected);
  for (int k = 0; k < lines; ++k) {
    const int row = std::min(m_iOffset + k, static_cast<int>(kMaxRows) - 1);
    DDX_Text(pDX, IDC_TEXT + k, m_csTexts[row]);
    DDX_Text(pDX, IDC_LENGTH + k, m_fLengths[row]);
  }
}
