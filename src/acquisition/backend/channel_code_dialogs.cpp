// The per-channel code dialogs: gains one by one, all gains at once, and
// the holds. The codes go into the back-end at every key or click, and
// Cancel puts back the codes the dialog started with.
#include <algorithm>

#include "acquisition/backend/option_dialogs.h"
#include "platform/text.h"

using platform::CDataExchange;
using platform::ControlKind;

// Each entry of columnIds is the first of kMaxRows consecutive control ids, so row i of a column
// is first + i. A row's code buttons form one radio group led by the first column's button of that
// row; the markers form a single group down the rows, so one channel is marked at a time. With no
// columns the inner loop never runs, which keeps front() from being called on an empty vector.
CChannelCodeDialog::CChannelCodeDialog(int templateId, std::string caption, std::vector<int> columnIds, int markerId)
    : CDialog(templateId, std::move(caption)), m_columnIds(std::move(columnIds)), m_markerId(markerId) {
  for (int i = 0; i < kMaxRows; ++i) {
    for (int first : m_columnIds) AddRadio(first + i, m_columnIds.front() + i, "");
    if (m_markerId) AddRadio(m_markerId + i, m_markerId, platform::Format("%d", i + 1));
  }
  // A channel per row: its marker, then its codes.
  if (!m_columnIds.empty()) {
    Table table;
    for (int i = 0; i < kMaxRows; ++i) {
      std::vector<int> row;
      if (m_markerId) row.push_back(m_markerId + i);
      for (int first : m_columnIds) row.push_back(first + i);
      table.rows.push_back(std::move(row));
    }
    AddTable(std::move(table));
  }
}

int CChannelCodeDialog::Rows() const { return std::clamp(m_nChannels, 0, kMaxRows); }

bool CChannelCodeDialog::OnInitDialog() {
  const int rows = Rows();
  for (int i = 0; i < kMaxRows; ++i) {
    // The starting byte is kept before it is clamped, so Cancel can put back even a code above
    // m_iMaxCode, while the controls work with the clamped one.
    const int code = m_pCodes && i < rows ? m_pCodes[i] : m_iCode[i];
    m_initial[i] = static_cast<unsigned char>(code);
    m_iCode[i] = std::clamp(code, 0, m_iMaxCode);
    for (int first : m_columnIds) ShowItem(first + i, i < rows);
    if (m_markerId) ShowItem(m_markerId + i, i < rows);
  }
  m_iRow = std::clamp(m_iRow, 0, std::max(rows - 1, 0));
  const bool ok = CDialog::OnInitDialog();
  if (m_markerId) SetFocusItem(m_markerId + m_iRow);
  return ok;
}

void CChannelCodeDialog::DoDataExchange(CDataExchange* pDX) {
  if (m_columnIds.empty()) return;
  for (int i = 0; i < kMaxRows; ++i) {
    int code = m_iCode[i];
    platform::DDX_Radio(pDX, m_columnIds.front() + i, code);
    if (code >= 0) m_iCode[i] = code;  // a row with no button checked keeps its code
  }
  if (m_markerId) {
    int row = m_iRow;
    platform::DDX_Radio(pDX, m_markerId, row);
    if (row >= 0) m_iRow = row;
  }
}

void CChannelCodeDialog::WriteCodes() {
  if (m_pCodes)
    for (int i = 0; i < Rows(); ++i) m_pCodes[i] = static_cast<unsigned char>(std::clamp(m_iCode[i], 0, m_iMaxCode));
  if (m_onChange) m_onChange();
}

void CChannelCodeDialog::TakeControls() {
  UpdateData(true);
  WriteCodes();
}

bool CChannelCodeDialog::Changed() const {
  for (int i = 0; i < Rows(); ++i)
    if (m_iCode[i] != m_initial[i]) return true;
  return false;
}

void CChannelCodeDialog::StepRow(int delta) {
  if (Rows() == 0) return;
  int& code = m_iCode[std::clamp(m_iRow, 0, Rows() - 1)];
  code = std::clamp(code + delta, 0, m_iMaxCode);
}

void CChannelCodeDialog::StepAll(int delta) {
  for (int i = 0; i < Rows(); ++i) m_iCode[i] = std::clamp(m_iCode[i] + delta, 0, m_iMaxCode);
}

// Subtracts the first id of the column or marker range the id falls in, so first + 5 is row 5. The
// ranges end at Rows(), not kMaxRows: a control of a hidden row gives -1.
int CChannelCodeDialog::RowOfControl(int id) const {
  for (int first : m_columnIds)
    if (id >= first && id < first + Rows()) return id - first;
  if (m_markerId && id >= m_markerId && id < m_markerId + Rows()) return id - m_markerId;
  return -1;
}

bool CChannelCodeDialog::OnKeyDown(int vk) {
  if (vk != platform::VK_UP && vk != platform::VK_DOWN && vk != platform::VK_LEFT && vk != platform::VK_RIGHT)
    return false;
  // The controls are read before the row moves, because UpdateData(false) below rewrites them from
  // m_iCode and m_iRow and would undo a click not yet taken.
  TakeControls();
  // The keys act on the channel whose control has the focus (a click, Tab).
  if (const int row = RowOfControl(FocusItem()); row >= 0) m_iRow = row;
  if (vk == platform::VK_UP) m_iRow = std::max(m_iRow - 1, 0);
  else if (vk == platform::VK_DOWN) m_iRow = std::min(m_iRow + 1, std::max(Rows() - 1, 0));
  else StepRow(vk == platform::VK_LEFT ? -1 : 1);
  UpdateData(false);
  if (m_markerId) SetFocusItem(m_markerId + m_iRow);
  WriteCodes();
  RefreshWindow();
  return true;
}

void CChannelCodeDialog::OnControlChanged(int id) {
  // The codes reach the back-end before the marker moves. A click on a marker has already set
  // m_iRow here, so it returns below without another exchange.
  TakeControls();
  // A code clicked in a row marks that channel.
  const int row = RowOfControl(id);
  if (row < 0 || row == m_iRow) return;
  m_iRow = row;
  UpdateData(false);
}

void CChannelCodeDialog::OnOK() {
  if (!UpdateData(true)) return;
  WriteCodes();
  EndDialog(platform::IDOK);
}

void CChannelCodeDialog::OnCancel() {
  if (m_pCodes) {
    // m_initial holds the unclamped starting bytes. The callback runs after the copy, so whoever
    // listens finds the restored codes.
    std::copy_n(m_initial, Rows(), m_pCodes);
    if (m_onChange) m_onChange();
  }
  EndDialog(platform::IDCANCEL);
}

// ---------------------------------------------------------------------------

CDlgGain::CDlgGain() : CChannelCodeDialog(IDD, "Gain", {IDC_CODE0, IDC_CODE1, IDC_CODE2, IDC_CODE3}, IDC_MARKER) {
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
}

bool CDlgGain::OnInitDialog() {
  static const char* const kPlain[4] = {"*16", "*64", "*256", "*1024"};
  static const char* const kXP24[4] = {"*4", "*32", "*256", "*1024"};
  const char* const* labels = m_bXP24 && !m_bNetworked ? kXP24 : kPlain;
  // The top code must be set before the base call, which clamps the stored codes to it. The
  // networked case wins over m_bXP24: its codes are 0 and 1, *16 and *64.
  m_iMaxCode = m_bNetworked ? 1 : m_bXP24 ? 2 : 3;
  for (int i = 0; i < kMaxRows; ++i)
    for (int c = 0; c < 4; ++c) Item(m_columnIds[static_cast<std::size_t>(c)] + i).label = labels[c];
  const bool ok = CChannelCodeDialog::OnInitDialog();
  for (int i = 0; i < kMaxRows; ++i) {
    // Hiding follows the base call, because that shows the controls of every column for the rows
    // in use. A networked recorder loses columns 2 and 3; otherwise m_bXP24 keeps *1024 visible
    // but disabled.
    for (int c = 2; c < 4 && m_bNetworked; ++c) ShowItem(m_columnIds[static_cast<std::size_t>(c)] + i, false);
    if (m_bXP24 && !m_bNetworked) EnableItem(IDC_CODE3 + i, false);
  }
  return ok;
}

// No columns and no marker: the base adds no radios and its data exchange returns at once, so
// UpdateData cannot overwrite the codes that StepAll changes.
CDlgGain2::CDlgGain2() : CChannelCodeDialog(IDD, "Gain2 (All)", {}, 0) {
  AddControl(IDC_UP_ALL, ControlKind::Button, "Up all channels (Up key)");
  AddControl(IDC_DOWN_ALL, ControlKind::Button, "Down all channels (Down key)");
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
}

bool CDlgGain2::OnCommand(int id) {
  if (id != IDC_UP_ALL && id != IDC_DOWN_ALL) return false;
  // Codes stop at the limits one by one, so differences can be lost: with a top code of 3, codes 2
  // and 3 go up to 3 and 3, then down to 2 and 2.
  StepAll(id == IDC_UP_ALL ? 1 : -1);
  WriteCodes();
  return true;
}

bool CDlgGain2::OnKeyDown(int vk) {
  if (vk == platform::VK_UP) return OnCommand(IDC_UP_ALL);
  if (vk == platform::VK_DOWN) return OnCommand(IDC_DOWN_ALL);
  return false;
}

CDlgHold::CDlgHold() : CChannelCodeDialog(IDD, "Hold", {IDC_OFF, IDC_ON}, IDC_MARKER) {
  for (int i = 0; i < kMaxRows; ++i) {
    Item(IDC_OFF + i).label = "Off";
    Item(IDC_ON + i).label = "On";
  }
  m_iMaxCode = 1;
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
}
