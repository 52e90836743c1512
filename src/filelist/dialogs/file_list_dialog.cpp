/*
 * Edits a copy of a file group's records, one page at a time. LoadFromGroup fills m_records and
 * the parallel m_marks, ShowPage moves the rows from m_nFirst on into the row buffers and
 * controls, and StorePage brings the controls back into the records. The handlers for paging,
 * set-up and deletion call StorePage first, give up when it fails, then change the records or
 * m_nFirst and end in ShowPage, which would overwrite edits not yet stored. SaveToGroup carries
 * the result back to the group and leaves the copy empty.
 */
#include "filelist/dialogs/file_list_dialog.h"

#include <algorithm>
#include <cstdio>

#include "core/globals.h"
#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "filelist/dialogs/file_list_small_dialogs.h"
#include "filelist/group/file_list.h"
#include "filelist/lists/list_file_writer.h"
#include "platform/files/file.h"
#include "platform/text.h"
#include "platform/ui.h"

using platform::ControlKind;

// Each row control's id is its column's base plus the row number. The bases leave room for exactly
// ten rows in places: L in row 9 is 1470 and R in row 0 is 1471, so a larger kRows would make ids
// collide.
CDlgFileList::CDlgFileList() : CDialog(IDD, "File list") {
  AddControl(IDC_FILE_COUNT, ControlKind::Edit, "Number of files").readOnly = true;
  AddControl(IDC_TITLE_SIDE, ControlKind::Static, "Source direction");
  AddControl(IDC_TITLE_SOURCE, ControlKind::Static);
  AddControl(IDC_TITLE_FIRST_RECEIVER, ControlKind::Static);
  AddControl(IDC_TITLE_INTERVAL, ControlKind::Static);
  AddControl(IDC_TITLE_AUXILIARY, ControlKind::Static, "# of aux.");
  for (int k = 0; k < kRows; ++k) {
    AddControl(IDC_INDEX + k, ControlKind::Edit, "Index").readOnly = true;
    AddControl(IDC_MARK + k, ControlKind::Check, "Edit");
    AddControl(IDC_ID + k, ControlKind::Edit, "ID").readOnly = true;
    // The three radios of a row name the L button as their group, so a choice clears the others in
    // its own row and leaves the other rows alone.
    AddRadio(IDC_SIDE_L + k, IDC_SIDE_L + k, "L");
    AddRadio(IDC_SIDE_R + k, IDC_SIDE_L + k, "R");
    AddRadio(IDC_SIDE_P + k, IDC_SIDE_L + k, "P");
    AddControl(IDC_SOURCE + k, ControlKind::Edit, "Source");
    AddControl(IDC_FIRST_RECEIVER + k, ControlKind::Edit, "1st receiver");
    AddControl(IDC_INTERVAL + k, ControlKind::Edit, "Receiver int.");
    AddControl(IDC_AUXILIARY + k, ControlKind::Edit, "# of aux.");
  }
  // One file per row, under the titles of its columns.
  Table table;
  // One title entry per column, in the same order as the ids pushed for each row below. The zeros
  // leave index, mark and ID without a title control, and L, R and P share one.
  table.titles = {0, 0, 0, IDC_TITLE_SIDE, IDC_TITLE_SIDE, IDC_TITLE_SIDE, IDC_TITLE_SOURCE, IDC_TITLE_FIRST_RECEIVER,
                  IDC_TITLE_INTERVAL, IDC_TITLE_AUXILIARY};
  for (int k = 0; k < kRows; ++k)
    table.rows.push_back({IDC_INDEX + k, IDC_MARK + k, IDC_ID + k, IDC_SIDE_L + k, IDC_SIDE_R + k, IDC_SIDE_P + k,
                          IDC_SOURCE + k, IDC_FIRST_RECEIVER + k, IDC_INTERVAL + k, IDC_AUXILIARY + k});
  AddTable(std::move(table));
  AddControl(IDC_NEXT, ControlKind::Button, "Next");
  AddControl(IDC_BACK, ControlKind::Button, "Back");
  AddControl(IDC_SET_UP, ControlKind::Button, "Set up");
  AddControl(IDC_SET_AUXILIARY, ControlKind::Button, "Set # of aux.");
  AddControl(IDC_DELETE, ControlKind::Button, "Delete");
  AddControl(IDC_EXPORT, ControlKind::Button, "Export");
  AddControl(IDC_IMPORT, ControlKind::Button, "Import");
  AddControl(IDC_APPLY_SOURCE, ControlKind::Check, "Apply source coordinates from file header");
  AddControl(IDC_APPLY_RECEIVER, ControlKind::Check, "Apply receiver coordinates from file header");
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, Tr("Cancel", "キャンセル"));
}

// The mode fields and flags are copied before ShowPage runs, because ShowRows picks the visible
// columns from them and the exchange shows the two check boxes.
void CDlgFileList::LoadFromGroup(CFileGroup& group, const std::string& unit) {
  // A negative count gives an empty list, and one above the group's capacity is cut to it, so the
  // copy loop stays within the group's records.
  const int n = std::clamp(group.nFiles, 0, CFileGroup::kMaxFiles);
  // The rows carry their files' identities, by which the values kept per
  // file follow them when the list is saved.
  group.GiveRecordsKeys();
  m_records.clear();
  m_records.reserve(static_cast<std::size_t>(std::max(n, static_cast<int>(kRows))));
  for (int i = 0; i < n; ++i) m_records.push_back(group.Record(i));
  // m_marks keeps one entry per record at the same index; code that changes the number of records
  // must resize it too.
  m_marks.assign(static_cast<std::size_t>(n), 0);
  const int row = std::clamp(group.iCurrentFileType, 0, CFileGroup::kFileTypes - 1);
  m_bApplySource = group.apply_source_position[row];
  m_bApplyReceiver = group.apply_receiver_position[row];
  processing_mode = group.processing_mode;
  n_source_component = group.n_source_component;
  bAnalyzePWaveTogether = group.bAnalyzePWaveTogether;
  m_csUnit = unit;
  const char* u = unit.c_str();
  SetDlgItemText(IDC_TITLE_SOURCE, platform::Format(processing_mode == kDownholeProcessing ? Tr("Depth (%s)", "深度(%s)")
                                                                         : Tr("Source (%s)", "起振点(%s)"),
                                                    u));
  SetDlgItemText(IDC_TITLE_FIRST_RECEIVER, platform::Format(Tr("1st receiver (%s)", "最初の受振点(%s)"), u));
  SetDlgItemText(IDC_TITLE_INTERVAL, platform::Format(Tr("Receiver int. (%s)", "受振点間隔(%s)"), u));
  m_nFirst = 0;
  ShowPage();
}

// The flags go to the row of the group's current file type, so that type must be the same as at
// LoadFromGroup for them to return to where they came from. The dialog must be loaded again before
// it can be used again.
int CDlgFileList::SaveToGroup(CFileGroup& group) {
  const int row = std::clamp(group.iCurrentFileType, 0, CFileGroup::kFileTypes - 1);
  group.apply_source_position[row] = m_bApplySource;
  group.apply_receiver_position[row] = m_bApplyReceiver;
  const int n = std::min(Count(), static_cast<int>(CFileGroup::kMaxFiles));
  {
    // The rows kept, deleted, inserted and moved in the dialog: the values
    // kept per file follow their files.
    CFileListMove move(group);
    // The move object exists before the first record is overwritten and ends its scope after
    // nFiles is set, so its lifetime spans the whole change of the list.
    for (int i = 0; i < n; ++i) group.Record(i) = m_records[static_cast<std::size_t>(i)];
    group.nFiles = n;
  }
  // Swapping with an empty vector releases the memory, which clear() would keep as capacity.
  std::vector<CGroupFileRecord>().swap(m_records);
  m_marks.clear();
  return n;
}

// Visibility of the titles and the geometry controls depends on the mode alone, so it is set once
// here; the rows also depend on the page and are left to ShowRows.
bool CDlgFileList::OnInitDialog() {
  const bool downhole = processing_mode == kDownholeProcessing;
  for (int id : {static_cast<int>(IDC_TITLE_FIRST_RECEIVER), static_cast<int>(IDC_TITLE_INTERVAL),
                 static_cast<int>(IDC_TITLE_AUXILIARY), static_cast<int>(IDC_APPLY_SOURCE),
                 static_cast<int>(IDC_APPLY_RECEIVER), static_cast<int>(IDC_SET_UP),
                 static_cast<int>(IDC_SET_AUXILIARY)})
    ShowItem(id, !downhole);
  ShowItem(IDC_TITLE_SIDE, downhole && n_source_component == 2);
  ShowRows();
  return CDialog::OnInitDialog();
}

void CDlgFileList::ShowRows() {
  const bool downhole = processing_mode == kDownholeProcessing;
  const bool sides = downhole && n_source_component == 2;
  for (int k = 0; k < kRows; ++k) {
    // With ten files or more the paging keeps all ten rows filled, so every row shows. With 4
    // files, rows 0 to 3 show and the rest are hidden.
    const bool inList = m_nFirst + k < Count() || Count() >= kRows;
    for (int id : {IDC_INDEX, IDC_MARK, IDC_ID, IDC_SOURCE}) ShowItem(id + k, inList);
    for (int id : {IDC_FIRST_RECEIVER, IDC_INTERVAL, IDC_AUXILIARY}) ShowItem(id + k, inList && !downhole);
    ShowItem(IDC_SIDE_L + k, inList && sides);
    ShowItem(IDC_SIDE_R + k, inList && sides);
    // The P choice needs the P wave to be analyzed together with the two sides; otherwise a row
    // offers L and R.
    ShowItem(IDC_SIDE_P + k, inList && sides && bAnalyzePWaveTogether == 1);
  }
}

// Serves both directions, controls to buffers and back. Hidden rows are exchanged as well, which
// works because ShowPage fills them with plain numbers that convert and pass the range check.
void CDlgFileList::DoDataExchange(platform::CDataExchange* pDX) {
  DDX_Text(pDX, IDC_FILE_COUNT, m_nFiles);
  for (int k = 0; k < kRows; ++k) {
    DDX_Text(pDX, IDC_INDEX + k, m_rowIndex[k]);
    DDX_Check(pDX, IDC_MARK + k, m_rowMark[k]);
    DDX_Text(pDX, IDC_ID + k, m_rowId[k]);
    DDX_Radio(pDX, IDC_SIDE_L + k, m_rowSide[k]);
    DDX_Text(pDX, IDC_SOURCE + k, m_rowSource[k]);
    DDX_Text(pDX, IDC_FIRST_RECEIVER + k, m_rowFirst[k]);
    DDX_Text(pDX, IDC_INTERVAL + k, m_rowInterval[k]);
    DDX_Text(pDX, IDC_AUXILIARY + k, m_rowAuxiliary[k]);
    // The range check directly follows the exchange of the field it checks, so a failure refers to
    // that field.
    DDV_MinMaxInt(pDX, m_rowAuxiliary[k], 0, 100000);
  }
  DDX_Check(pDX, IDC_APPLY_SOURCE, m_bApplySource);
  DDX_Check(pDX, IDC_APPLY_RECEIVER, m_bApplyReceiver);
}

// Copies records into the row buffers before UpdateData(false) sends these to the controls. Rows
// past the end of the list get neutral values, so nothing remains from the page shown before.
void CDlgFileList::ShowPage() {
  m_nFiles = Count();
  for (int k = 0; k < kRows; ++k) {
    const int i = m_nFirst + k;
    if (i < Count()) {
      const CGroupFileRecord& r = m_records[static_cast<std::size_t>(i)];
      m_rowIndex[k] = i;
      m_rowMark[k] = m_marks[static_cast<std::size_t>(i)];
      m_rowId[k] = r.id;
      // The radio group has the choices 0 to 2. An out-of-range value is shown as the nearest of
      // them, and the next StorePage writes that value into the record.
      m_rowSide[k] = std::clamp(r.i_source_component, 0, 2);
      m_rowSource[k] = r.shot_distance;
      m_rowFirst[k] = r.first_receiver;
      m_rowInterval[k] = r.receiver_interval;
      m_rowAuxiliary[k] = r.number_of_auxiliary;
    } else {
      m_rowIndex[k] = i;
      m_rowMark[k] = 0;
      m_rowId[k] = -1;
      m_rowSide[k] = 0;
      m_rowSource[k] = m_rowFirst[k] = m_rowInterval[k] = 0.0f;
      m_rowAuxiliary[k] = 0;
    }
  }
  UpdateData(false);
  ShowRows();
}

// When a field fails to convert or is out of range, the function returns before any record or mark
// is touched, so callers can simply stop and leave the page on screen.
bool CDlgFileList::StorePage() {
  if (!UpdateData(true)) return false;
  for (int k = 0; k < kRows; ++k) {
    const int i = m_nFirst + k;
    if (i >= Count()) break;
    CGroupFileRecord& r = m_records[static_cast<std::size_t>(i)];
    m_marks[static_cast<std::size_t>(i)] = m_rowMark[k];
    // A negative value means that no radio of the row is chosen; the record then keeps its side.
    if (m_rowSide[k] >= 0) r.i_source_component = m_rowSide[k];
    r.shot_distance = m_rowSource[k];
    r.first_receiver = m_rowFirst[k];
    r.receiver_interval = m_rowInterval[k];
    r.number_of_auxiliary = m_rowAuxiliary[k];
  }
  return true;
}

void CDlgFileList::OnOK() {
  if (StorePage()) EndDialog(platform::IDOK);
}

bool CDlgFileList::OnCommand(int id) {
  switch (id) {
    case IDC_NEXT: OnNext(); return true;
    case IDC_BACK: OnBack(); return true;
    case IDC_SET_UP: OnSetUp(); return true;
    case IDC_SET_AUXILIARY: OnSetAuxiliary(); return true;
    case IDC_DELETE: OnDelete(); return true;
    case IDC_EXPORT:
    case IDC_IMPORT: {
      platform::FileDialogSpec spec;
      spec.filter = "Text file(*.*)|*.*||";
      spec.initialName = "*.*";
      if (id == IDC_EXPORT) {
        // The edits of the page are stored before the path is asked for, so a bad field stops the
        // export early. The command still counts as handled and returns true.
        if (!StorePage()) return true;
        if (auto path = platform::GetUi().GetSaveFileName(spec)) ExportList(*path);
      } else if (auto path = platform::GetUi().GetOpenFileName(spec)) {
        // Import stores the page too, since ImportList ends in ShowPage and keeps the old record
        // for each line it refuses.
        if (StorePage()) ImportList(*path);
      }
      return true;
    }
    default: return false;
  }
}

void CDlgFileList::OnNext() {
  if (!StorePage()) return;
  // The last page is a full one where possible. With 25 files the page starts run 0, 10, 15; with
  // fewer than ten files Count() - kRows is negative and the start stays 0.
  m_nFirst = std::max(std::min(m_nFirst + kRows, Count() - kRows), 0);
  ShowPage();
}

void CDlgFileList::OnBack() {
  if (!StorePage()) return;
  // Going back from 15 gives 5 and then 0, so the pages need not match those seen on the way
  // forward.
  m_nFirst = std::max(m_nFirst - kRows, 0);
  ShowPage();
}

// Rewrites the geometry of all files, not just the shown page, and counts only accepted runs in
// m_nSetUps.
void CDlgFileList::OnSetUp() {
  if (!StorePage()) return;
  CDlgFileListProperty dlg;
  CSettingsSection settings;
  // One lambda serves both reading and writing, so the two use the same keys. Only the two
  // intervals are kept; the other values start from the dialog's defaults.
  const auto exchange = [&](CSettingsExchange& x) {
    x.Float("m_source_inverval", dlg.m_fSourceInterval);
    dlg.ExchangeReceiverInterval(x);
  };
  ReadSettings(settings, exchange);
  dlg.m_csUnit = m_csUnit;
  // Proposes a fixed receiver spread for fewer than 50 files and a moving one from 50 on; the user
  // can still change it.
  dlg.m_iReceiverMode = Count() < 50 ? 1 : 0;
  if (dlg.DoModal() != platform::IDOK) return;
  WriteSettings(settings, exchange);
  for (int i = 0; i < Count(); ++i) {
    CGroupFileRecord& r = m_records[static_cast<std::size_t>(i)];
    // The source must be set before the first receiver, which is derived from it in variable mode.
    // With first source -0.5, interval 2 and offset 0.5, file 3 gets source 5.5 and first receiver
    // 6.0.
    r.shot_distance = dlg.m_fFirstSource + static_cast<float>(i) * dlg.m_fSourceInterval;
    r.receiver_interval = dlg.m_fReceiverInterval;
    r.first_receiver = dlg.m_iReceiverMode == 1 ? dlg.m_fFirstReceiver : r.shot_distance + dlg.m_fOffset;
  }
  ShowPage();
  ++m_nSetUps;
}

void CDlgFileList::OnSetAuxiliary() {
  if (!StorePage()) return;
  CDlgNOfAux dlg;
  if (dlg.DoModal() != platform::IDOK) return;
  for (CGroupFileRecord& r : m_records) r.number_of_auxiliary = dlg.m_nAuxiliary;
  ShowPage();
}

// Marks on other pages count as well, since StorePage keeps them when the page changes. The
// remaining records keep their order.
void CDlgFileList::OnDelete() {
  if (!StorePage()) return;
  std::vector<CGroupFileRecord> kept;
  for (int i = 0; i < Count(); ++i)
    if (m_marks[static_cast<std::size_t>(i)] == 0) kept.push_back(m_records[static_cast<std::size_t>(i)]);
  m_records.swap(kept);
  m_marks.assign(m_records.size(), 0);
  // Moves the page back when the list has become too short for it. If 8 of 25 files go while the
  // page starts at 15, 17 remain and it starts at 7.
  m_nFirst = std::max(std::min(m_nFirst, Count() - kRows), 0);
  ShowPage();
}

int CDlgFileList::ExportList(const std::string& path) {
  std::string text;
  for (const CGroupFileRecord& r : m_records) text += r.PrintLine();
  std::string error;
  if (WriteListFile(path, text, &error)) return 1;
  platform::AfxMessageBox(platform::Format("%s\n\n%s", Tr("The file cannot be saved.", "ファイルを保存できません。"),
                                           error.c_str()));
  return 0;
}

// Line i of the text belongs to record i. Good lines are taken even when others fail, and lines
// beyond the number of records are ignored; 1 means that every record was read.
int CDlgFileList::ImportList(const std::string& path) {
  std::string text;
  if (!platform::ReadWholeFile(path, text)) return 0;
  std::vector<int> bad;
  std::size_t at = 0;
  for (int i = 0; i < Count(); ++i) {
    std::string line;
    // Once the text is used up, the remaining records get an empty line. A last line without a
    // newline runs to the end of the text.
    if (at < text.size()) {
      const std::size_t end = text.find('\n', at);
      line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
      at = end == std::string::npos ? text.size() : end + 1;
    }
    // The line is scanned into a copy, so a line that fails halfway or gives a negative auxiliary
    // count leaves the record as it was.
    CGroupFileRecord r = m_records[static_cast<std::size_t>(i)];
    if (r.ScanLine(line) && r.number_of_auxiliary >= 0)
      m_records[static_cast<std::size_t>(i)] = r;
    else
      bad.push_back(i + 1);
  }
  if (!bad.empty()) {
    std::string lines;
    // At most 20 line numbers are listed, so a wholly unsuitable file does not make an endless
    // message. They count from 1, while the Index column counts from 0.
    for (std::size_t k = 0; k < std::min<std::size_t>(bad.size(), 20); ++k) lines += platform::Format(" %d", bad[k]);
    if (bad.size() > 20) lines += " ...";
    platform::AfxMessageBox(platform::Format("Error in reading file\n\n%s:%s", Tr("lines", "行"), lines.c_str()));
  }
  ShowPage();
  return bad.empty() ? 1 : 0;
}
