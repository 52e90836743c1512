/*
 * Provides three dialogs around a procedure step: a confirmation, an editor for the ID and
 * geometry values, and a choice of what to do with earlier results. The editor keeps its values in
 * members and copies them to and from the controls with UpdateData around each action. Buttons and
 * the Enter key meet in RunRow, while m_iRow holds the marked row and m_iActive the row Enter
 * would run, or -1 when Enter accepts the dialog. Stepping back changes the file count at once, so
 * the editor remembers the count it started with for Cancel.
 */
#include "acquisition/procedures/step_dialogs.h"

#include <algorithm>

#include "acquisition/procedures/geometry_entry_dialogs.h"
#include "filelist/group/file_list.h"
#include "platform/types.h"

using platform::ControlKind;

CDlgStepConfirmation::CDlgStepConfirmation() : CDialog(IDD, "Procedure step confirmation") {
  AddControl(IDC_TEXT, ControlKind::Static, "Ready to proceed?");
  AddControl(platform::IDOK, ControlKind::Button, "Yes");
  AddControl(IDC_BACK, ControlKind::Button, "Back");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
}

// Returns 1 to proceed, -1 to go back and 0 to cancel. The Back value is stored by OnCommand
// before the dialog ends, so it is the one result left untouched here; any other way of closing
// counts as cancel.
int CDlgStepConfirmation::Ask() {
  m_iResult = 0;
  const int r = DoModal();
  if (r == platform::IDOK) m_iResult = 1;
  else if (r != IDC_BACK) m_iResult = 0;
  return m_iResult;
}

bool CDlgStepConfirmation::OnCommand(int id) {
  if (id != IDC_BACK) return false;
  m_iResult = -1;
  EndDialog(IDC_BACK);
  return true;
}

// Enter means Yes and Escape means Cancel without a look at which button has the focus.
bool CDlgStepConfirmation::OnKeyDown(int vk) {
  if (vk == platform::VK_RETURN) OnOK();
  else if (vk == platform::VK_ESCAPE) OnCancel();
  else return false;
  return true;
}

void CDlgStepConfirmation::OnOK() {
  m_iResult = 1;
  EndDialog(platform::IDOK);
}

void CDlgStepConfirmation::OnCancel() {
  m_iResult = 0;
  EndDialog(platform::IDCANCEL);
}

CDlgEditStep::CDlgEditStep() : CDialog(IDD, "Geometry setup") {
  // The six marks form one radio group, so their index is the row number used throughout. Their
  // own text is empty because separate controls name the rows.
  for (int r = 0; r < 6; ++r) AddRadio(IDC_ROW_FIRST + r, IDC_ROW_FIRST, "");
  AddControl(IDC_BACK, ControlKind::Button, "Back source, receivers and ID");
  AddControl(IDC_ROW_NAME_FIRST + 1, ControlKind::Static, "ID");
  AddControl(IDC_ID, ControlKind::Edit, "ID");
  AddControl(IDC_SET_ID, ControlKind::Button, "Setup ID");
  AddControl(IDC_ROW_NAME_FIRST + 2, ControlKind::Static, "Source");
  AddControl(IDC_SOURCE, ControlKind::Edit, "Source");
  AddControl(IDC_SET_SOURCE, ControlKind::Button, "Setup source location");
  AddControl(IDC_ROW_NAME_FIRST + 3, ControlKind::Static, "Source interval");
  AddControl(IDC_INTERVAL, ControlKind::Edit, "Source interval");
  AddControl(IDC_SET_INTERVAL, ControlKind::Button, "Setup source interval");
  AddControl(IDC_ROW_NAME_FIRST + 4, ControlKind::Static, "Present first receiver");
  AddControl(IDC_RECEIVER, ControlKind::Edit, "Present first receiver");
  AddControl(IDC_SET_RECEIVER, ControlKind::Button, "Setup receiver location");
  AddControl(IDC_ROW_NAME_FIRST + 5, ControlKind::Static, "Move receivers");
  AddRadio(IDC_MOVE_FIRST, IDC_MOVE_FIRST, "Fixed");
  AddRadio(IDC_MOVE_FIRST + 1, IDC_MOVE_FIRST, "Move with receivers");
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
  // Each row beside its mark: its name, its value and its button, under no
  // column titles.
  AddControl(IDC_NO_TITLE, ControlKind::Static).visible = false;
  Table rows;
  // Four columns, each titled by the same hidden, empty control.
  rows.titles.assign(4, IDC_NO_TITLE);
  // Row 0 has only a button; the zeros stand for its absent name and value.
  rows.rows.push_back({IDC_ROW_FIRST, 0, 0, IDC_BACK});
  rows.rows.push_back({IDC_ROW_FIRST + 1, IDC_ROW_NAME_FIRST + 1, IDC_ID, IDC_SET_ID});
  rows.rows.push_back({IDC_ROW_FIRST + 2, IDC_ROW_NAME_FIRST + 2, IDC_SOURCE, IDC_SET_SOURCE});
  rows.rows.push_back({IDC_ROW_FIRST + 3, IDC_ROW_NAME_FIRST + 3, IDC_INTERVAL, IDC_SET_INTERVAL});
  rows.rows.push_back({IDC_ROW_FIRST + 4, IDC_ROW_NAME_FIRST + 4, IDC_RECEIVER, IDC_SET_RECEIVER});
  // Row 5 has no edit field or button, so its two radio buttons fill those cells.
  rows.rows.push_back({IDC_ROW_FIRST + 5, IDC_ROW_NAME_FIRST + 5, IDC_MOVE_FIRST, IDC_MOVE_FIRST + 1});
  AddTable(std::move(rows));
}

void CDlgEditStep::DoDataExchange(platform::CDataExchange* pDX) {
  platform::DDX_Radio(pDX, IDC_ROW_FIRST, m_iRow);
  platform::DDX_Text(pDX, IDC_ID, m_nID);
  // Limits the ID to 0 to 9999 right after it is read. The handlers test the result of UpdateData
  // and do nothing with a row when it fails.
  platform::DDV_MinMaxInt(pDX, m_nID, 0, 9999);
  platform::DDX_Text(pDX, IDC_SOURCE, m_fSource);
  platform::DDX_Text(pDX, IDC_INTERVAL, m_fInterval);
  platform::DDX_Text(pDX, IDC_RECEIVER, m_fReceiver);
  platform::DDX_Radio(pDX, IDC_MOVE_FIRST, m_iMove);
}

namespace step_dialogs_detail {

// Both tables are indexed by row 0 to 4 and must keep the same order. Row 5 has no entry and is
// treated separately.
constexpr int kRowButtons[] = {CDlgEditStep::IDC_BACK, CDlgEditStep::IDC_SET_ID, CDlgEditStep::IDC_SET_SOURCE,
                               CDlgEditStep::IDC_SET_INTERVAL, CDlgEditStep::IDC_SET_RECEIVER};
constexpr int kRowValues[] = {0, CDlgEditStep::IDC_ID, CDlgEditStep::IDC_SOURCE, CDlgEditStep::IDC_INTERVAL,
                              CDlgEditStep::IDC_RECEIVER};

}  // namespace step_dialogs_detail

// Returns false because the focus has been set here, on the button of row 0.
bool CDlgEditStep::OnInitDialog() {
  m_iRow = 0;
  m_iActive = 0;
  m_nFilesAtStart = g_FileGroup.nFiles;
  UpdateData(false);
  m_focus.Set(*this, IDC_BACK);
  return false;
}

// Finds the row of a mark, name, value or button: the third name control, the interval field and
// its button all give 3. Names start at offset 1, as row 0 has none. Other controls, such as OK,
// give -1.
int CDlgEditStep::RowOfControl(int id) {
  using namespace step_dialogs_detail;
  if (id >= IDC_ROW_FIRST && id < IDC_ROW_FIRST + 6) return id - IDC_ROW_FIRST;
  if (id > IDC_ROW_NAME_FIRST && id < IDC_ROW_NAME_FIRST + 6) return id - IDC_ROW_NAME_FIRST;
  if (id == IDC_MOVE_FIRST || id == IDC_MOVE_FIRST + 1) return 5;
  for (int row = 0; row < 5; ++row)
    if (id == kRowButtons[row] || (id != 0 && id == kRowValues[row])) return row;
  return -1;
}

// Makes the marked row follow a focus change by the user. On OK or Cancel the mark stays where it
// was, but no row is active any more.
void CDlgEditStep::FollowUserFocus() {
  const int focus = m_focus.TakeUserMove(*this);
  if (focus == 0) return;
  const int row = RowOfControl(focus);
  if (row >= 0) {
    m_iRow = row;
    m_iActive = row;
  } else if (focus == platform::IDOK || focus == platform::IDCANCEL) {
    m_iActive = -1;
  }
}

void CDlgEditStep::OnControlChanged(int id) {
  if (id < IDC_ROW_FIRST || id >= IDC_ROW_FIRST + 6 || !UpdateData(true)) return;
  m_iActive = m_iRow;
  // The result is dropped because the new row is already known from the mark.
  m_focus.TakeUserMove(*this);
}

void CDlgEditStep::OnCancel() {
  // The back action took the file group's last file away at once: it comes back.
  if (g_FileGroup.nFiles < m_nFilesAtStart) g_FileGroup.nFiles = m_nFilesAtStart;
  CDialog::OnCancel();
}

// With ID 12, source 10 and interval 2 this gives ID 11 and source 8; the first receiver moves
// back by 2 as well if it moves with the source. The file count and the ID stop at 0. Unlike the
// file count, the ID and positions change only in this dialog's members.
void CDlgEditStep::StepBack() {
  CFileList& g = g_FileList;
  g.nFiles = std::max(0, g.nFiles - 1);
  m_nID = std::max(0, m_nID - 1);
  m_fSource -= m_fInterval;
  if (m_iMove == 1) m_fReceiver -= m_fInterval;
}

void CDlgEditStep::RunRow(int row) {
  switch (row) {
    case 0:
      StepBack();
      break;
    case 1: {
      CDlgSetID dialog(m_nID);
      if (dialog.DoModal() == platform::IDOK) m_nID = dialog.Value();
      break;
    }
    case 2:
    case 3:
    case 4: {
      // The reference lets one dialog call serve three members; Cancel leaves the chosen one as it
      // was.
      float& value = row == 2 ? m_fSource : row == 3 ? m_fInterval : m_fReceiver;
      CDlgSetPosition dialog(value);
      if (dialog.DoModal() == platform::IDOK) value = dialog.Value();
      break;
    }
    default:
      break;
  }
}

bool CDlgEditStep::OnCommand(int id) {
  using namespace step_dialogs_detail;
  for (int row = 0; row < 5; ++row)
    if (id == kRowButtons[row]) {
      // Typed values are read first, or the UpdateData(false) below would overwrite them with the
      // old ones. If a value is refused the row is not run.
      if (!UpdateData(true)) return true;
      RunRow(row);
      UpdateData(false);
      return true;
    }
  return false;
}

bool CDlgEditStep::OnKeyDown(int vk) {
  using namespace step_dialogs_detail;
  if (!UpdateData(true)) return true;
  // Must come before the switch, so that the key acts on the row the user has just moved to.
  FollowUserFocus();
  switch (vk) {
    case platform::VK_UP:
    case platform::VK_DOWN:
      // The ends do not wrap: Up on row 0 stays there, and Down stops at row 5.
      m_iRow = std::clamp(m_iRow + (vk == platform::VK_UP ? -1 : 1), 0, 5);
      m_iActive = m_iRow;
      if (m_iRow < 5) m_focus.Set(*this, kRowButtons[m_iRow]);
      break;
    case platform::VK_LEFT:
    case platform::VK_RIGHT:
      // Only row 5 takes a value from the arrows; on the others these keys change nothing.
      if (m_iRow == 5) m_iMove = vk == platform::VK_LEFT ? 0 : 1;
      break;
    case platform::VK_RETURN:
      // The first Enter runs the active row and moves to OK, the second accepts. Row 5 has nothing
      // to run, so there Enter only moves on.
      if (m_iActive < 0) {
        OnOK();
        return true;
      }
      if (m_iActive < 5) RunRow(m_iActive);
      m_iActive = -1;
      m_focus.Set(*this, platform::IDOK);
      break;
    case platform::VK_ESCAPE:
      OnCancel();
      return true;
    default:
      // Returns before the values are written back, leaving the key to the normal handling.
      return false;
  }
  UpdateData(false);
  return true;
}

CDlgStartProcedure::CDlgStartProcedure(int hasDatafile, int hasResultfile, int hasModel)
    : CDialog(IDD, "Show analysis result"),
      m_bHasDatafile(hasDatafile),
      m_bHasResultfile(hasResultfile),
      m_bHasModel(hasModel) {
  AddRadio(IDC_CHOICE_FIRST + kShowCurves, IDC_CHOICE_FIRST, "Show dispersion curve");
  AddRadio(IDC_CHOICE_FIRST + kShowModel, IDC_CHOICE_FIRST, "Show S-velocity model");
  AddRadio(IDC_CHOICE_FIRST + kStartAgain, IDC_CHOICE_FIRST, "Start analysis again");
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
}

void CDlgStartProcedure::DoDataExchange(platform::CDataExchange* pDX) {
  platform::DDX_Radio(pDX, IDC_CHOICE_FIRST, m_iChoice);
}

// The second test overrides the first: without data and result files the choice is to start again,
// even if a model exists and its button stays visible. With a data file but no model the curves
// are preselected. Both tests precede the base call so that it works with the final choice.
bool CDlgStartProcedure::OnInitDialog() {
  if (m_bHasModel != 1) {
    Item(IDC_CHOICE_FIRST + kShowModel).visible = false;
    m_iChoice = kShowCurves;
  }
  if (m_bHasDatafile != 1 && m_bHasResultfile != 1) {
    Item(IDC_CHOICE_FIRST + kShowCurves).visible = false;
    m_iChoice = kStartAgain;
  }
  return CDialog::OnInitDialog();
}
