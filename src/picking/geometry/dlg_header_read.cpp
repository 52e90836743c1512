/*
 * Edits trace header values in memory, one vector per column, through a sliding window of eight
 * rows. SetColumns fills the vectors, DoDataExchange moves the visible rows between vectors and
 * edit fields, and GetColumns writes the vectors into the caller's headers and arrays. m_iFirstRow
 * and m_nTraces decide which entries the window touches, so paging stores the fields first, then
 * moves and redraws. Nothing reaches the caller's headers until GetColumns is called, which is why
 * the caller has to test m_bResult first.
 */
#include "picking/geometry/dlg_header_read.h"

#include <algorithm>
#include <string>

#include "core/header.h"
#include "formats/common/position_limits.h"

using namespace platform;

namespace dlg_header_read_detail {

const char* const kTitles[CDlgHeaderRead::kColumns] = {
    "No.", "Rec. dist.(cm)", "Source dist.(cm)", "Gain", "Comp.", "Delay (msec)", "Sampling (micro -sec)",
    "Data -length", "First arrival (msec)", "Amplitude used in plotting", "Time shift (msec)"};

template <typename T>
void Resize(std::vector<T>& v, int size) {
  v.assign(static_cast<std::size_t>(size), T{});
}

}  // namespace dlg_header_read_detail

CDlgHeaderRead::CDlgHeaderRead(int capacity, int maxSamples)
    : CDialog(IDD, "Header information"), m_nMaxSamples(maxSamples) {
  using namespace dlg_header_read_detail;
  // The spare rows let SetColumns clear a whole page behind the last trace even when the table is
  // full: capacity 24 gives 32 entries, and with 24 traces the entries 24 to 31 are zeroed.
  const int size = std::max(capacity, 0) + kRows;
  for (auto* v : {&m_channel, &m_receiver, &m_source, &m_gain, &m_component, &m_samples}) Resize(*v, size);
  for (auto* v : {&m_delayMs, &m_sampling, &m_pick, &m_scale, &m_shift}) Resize(*v, size);
  AddControl(IDC_STATIC, ControlKind::Group, "Trace header");
  for (int c = 0; c < kColumns; ++c) AddControl(IDC_COLUMN_TITLE + c, ControlKind::Static, kTitles[c]);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) AddControl(CellId(r, c), ControlKind::Edit);
  Table table;
  for (int c = 0; c < kColumns; ++c) table.titles.push_back(IDC_COLUMN_TITLE + c);
  for (int r = 0; r < kRows; ++r) {
    table.rows.emplace_back();
    for (int c = 0; c < kColumns; ++c) table.rows.back().push_back(CellId(r, c));
  }
  AddTable(std::move(table));
  AddControl(IDC_TRACE_COUNT, ControlKind::Edit, "# of traces").readOnly = true;
  AddControl(IDC_BACK, ControlKind::Button, "Back");
  AddControl(IDC_NEXT, ControlKind::Button, "Next");
  AddControl(IDC_INITIALIZE_SHIFTS, ControlKind::Button, "Initialize ");
  AddControl(IDC_INITIALIZE_PICKS, ControlKind::Button, "Initialize first arrival");
  AddControl(IDC_INITIALIZE_SCALES, ControlKind::Button, "Initialize amplitude");
  AddControl(IDOK, ControlKind::Button, "OK");
  AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}

void CDlgHeaderRead::SetColumns(int n, const CHeader* headers, int recordedChannel, const float* picks,
                                const float* scales, const float* shifts) {
  const int size = static_cast<int>(m_channel.size());
  // More rows than the constructor made room for are cut off here, and a negative count becomes
  // zero.
  m_nTraces = std::clamp(n, 0, size - kRows);
  m_delayMsShown.assign(static_cast<std::size_t>(size), 0.0f);
  for (int i = 0; i < m_nTraces + kRows; ++i) {
    const bool row = i < m_nTraces;
    const CHeader h = row ? headers[i] : CHeader();
    m_channel[i] = row ? (recordedChannel == 1 ? h.i_recorded_channel : h.i_channel) : 0;
    m_receiver[i] = row ? h.i_receiver : 0;
    m_source[i] = row ? h.i_source : 0;
    m_gain[i] = row ? h.i_gain : 0;
    m_component[i] = row ? h.i_component : 0;
    // Microseconds become milliseconds for display. The second copy stays as shown, so GetColumns
    // can tell an edited delay from an untouched one.
    m_delayMs[i] = m_delayMsShown[i] = row ? h.f_delay / 1000.0f : 0.0f;
    m_sampling[i] = row ? h.f_sampling : 0.0f;
    m_samples[i] = row ? h.i_samples : 0;
    // The three value arrays may be null; their column then shows zeros.
    m_pick[i] = row && picks ? picks[i] : 0.0f;
    m_scale[i] = row && scales ? scales[i] : 0.0f;
    m_shift[i] = row && shifts ? shifts[i] : 0.0f;
  }
}

void CDlgHeaderRead::GetColumns(int n, CHeader* headers, int recordedChannel, float* picks, float* scales,
                                float* shifts) const {
  // A larger n than was loaded is cut to the loaded rows, so headers beyond them stay as they are.
  n = std::min(n, m_nTraces);
  for (int i = 0; i < n; ++i) {
    CHeader& h = headers[i];
    (recordedChannel == 1 ? h.i_recorded_channel : h.i_channel) = m_channel[i];
    // The float position is replaced only when the integer was edited. An untouched row keeps an
    // f_receiver that differs from its integer.
    if (h.i_receiver != m_receiver[i]) {
      h.i_receiver = m_receiver[i];
      h.f_receiver = static_cast<float>(m_receiver[i]);
    }
    h.i_source = m_source[i];
    h.i_gain = m_gain[i];
    h.i_component = m_component[i];
    if (m_delayMs[i] != m_delayMsShown[i]) h.f_delay = m_delayMs[i] * 1000.0f;
    h.f_sampling = m_sampling[i];
    h.i_samples = m_samples[i];
    if (picks) picks[i] = m_pick[i];
    if (scales) scales[i] = m_scale[i];
    if (shifts) shifts[i] = m_shift[i];
  }
}

void CDlgHeaderRead::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_TRACE_COUNT, m_nTraces);
  for (int r = 0; r < kRows; ++r) {
    const int i = m_iFirstRow + r;
    // Rows behind the last trace take no part in the exchange in either direction, so their hidden
    // cells are neither read nor checked.
    if (i >= m_nTraces) break;
    DDX_Text(pDX, CellId(r, kChannel), m_channel[i]);
    DDX_Text(pDX, CellId(r, kReceiver), m_receiver[i]);
    DDX_Text(pDX, CellId(r, kSource), m_source[i]);
    DDX_Text(pDX, CellId(r, kGain), m_gain[i]);
    DDX_Text(pDX, CellId(r, kComponent), m_component[i]);
    DDX_Text(pDX, CellId(r, kDelay), m_delayMs[i]);
    // The check looks at the variable, so it has to follow the DDX_Text that has just put the
    // typed value there.
    DDV_MinMaxFloat(pDX, m_delayMs[i], -1.0e9f, 1.0e9f);
    DDX_Text(pDX, CellId(r, kSampling), m_sampling[i]);
    DDV_MinMaxFloat(pDX, m_sampling[i], 1.0e-3f, 1.0e9f);
    DDX_Text(pDX, CellId(r, kSamples), m_samples[i]);
    DDV_MinMaxInt(pDX, m_samples[i], 1, m_nMaxSamples);
    DDX_Text(pDX, CellId(r, kPick), m_pick[i]);
    DDX_Text(pDX, CellId(r, kScale), m_scale[i]);
    DDX_Text(pDX, CellId(r, kShift), m_shift[i]);
    DDV_MinMaxFloat(pDX, m_shift[i], -1.0e9f, 1.0e9f);
  }
}

void CDlgHeaderRead::ShowPage() {
  // With fewer than eight traces the surplus rows are hidden; the fields are then refilled from
  // the vectors.
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) ShowItem(CellId(r, c), m_iFirstRow + r < m_nTraces);
  UpdateData(false);
}

bool CDlgHeaderRead::OnInitDialog() {
  m_iFirstRow = 0;
  ShowPage();
  return true;
}

void CDlgHeaderRead::OnOK() {
  // A refused value leaves the dialog open and m_bResult untouched.
  if (!UpdateData(true)) return;
  m_bResult = 1;
  EndDialog(IDOK);
}

void CDlgHeaderRead::OnCancel() {
  m_bResult = 0;
  EndDialog(IDCANCEL);
}

bool CDlgHeaderRead::OnCommand(int id) {
  if (id != IDC_NEXT && id != IDC_BACK && id != IDC_INITIALIZE_SHIFTS && id != IDC_INITIALIZE_PICKS &&
      id != IDC_INITIALIZE_SCALES)
    return false;
  // Every button first keeps what the page shows; a value the page
  // refuses keeps the page as it is.
  if (!UpdateData(true)) return true;
  const int n = m_nTraces;
  switch (id) {
    // Next stops where the last page is still full. With 20 traces the first row goes 0, 8, 12 and
    // stays at 12; Back from there goes 4, then 0. Below nine traces it stays at 0.
    case IDC_NEXT: m_iFirstRow = std::max(0, std::min(m_iFirstRow + kRows, n - kRows)); break;
    case IDC_BACK: m_iFirstRow = std::max(0, m_iFirstRow - kRows); break;
    // The three initialize buttons act on all loaded traces, not just the visible page. Shifts and
    // picks become 0, scales become 1.
    case IDC_INITIALIZE_SHIFTS: std::fill_n(m_shift.begin(), n, 0.0f); break;
    case IDC_INITIALIZE_PICKS: std::fill_n(m_pick.begin(), n, 0.0f); break;
    case IDC_INITIALIZE_SCALES: std::fill_n(m_scale.begin(), n, 1.0f); break;
    default: break;
  }
  ShowPage();
  return true;
}
