/*
 * Shows the positions of up to kSlots recorders and the distances between them in a read-only
 * table. The constructor creates controls for the full number of slots; SetRecorders stores the
 * positions and computes coordinates and spacings, and has to run before the dialog opens.
 * OnInitDialog then hides the unused controls and DoDataExchange writes the texts. Both rely on
 * the same triangular layout, in which spacing columns run from the last recorder backwards.
 */
#include "filelist/recorders/recorder_geometry_dialog.h"

#include <algorithm>
#include <cmath>

#include "core/geo/geo_tools.h"
#include "platform/text.h"

using platform::ControlKind;

CDlgShowMTOskaGeometry::CDlgShowMTOskaGeometry() : CDialog(IDD, "MTOska Geometry") {
  BindEdit(IDC_SAMPLES, "Number of sampless = ", m_nSamples).readOnly = true;
  BindEdit(IDC_TRACES, "Number of traces = ", m_nTraces).readOnly = true;
  BindEdit(IDC_RECORDERS, "Number of seismographs = ", m_nRecorders).readOnly = true;
  for (int i = 0; i < kSlots; ++i) {
    AddControl(IDC_NUMBER + i, ControlKind::Edit).readOnly = true;
    AddControl(IDC_LATITUDE + i, ControlKind::Edit, i == 0 ? "Latitude" : "").readOnly = true;
    AddControl(IDC_LONGITUDE + i, ControlKind::Edit, i == 0 ? "Longitude" : "").readOnly = true;
    AddControl(IDC_X + i, ControlKind::Edit, i == 0 ? "X (m)" : "").readOnly = true;
    AddControl(IDC_Y + i, ControlKind::Edit, i == 0 ? "Y (m)" : "").readOnly = true;
  }
  for (int c = 0; c < kSlots - 1; ++c) AddControl(IDC_COLUMN + c, ControlKind::Static);
  AddControl(IDC_SPACINGS_TITLE, ControlKind::Static, "Spacings (m)");
  // Row i has one edit fewer than the row above it, as each pair appears once. The ids 10 * i + c
  // stay distinct while a row has at most ten spacing columns.
  for (int i = 0; i < kSlots - 1; ++i)
    for (int c = 0; c < kSlots - 1 - i; ++c) AddControl(IDC_SPACING + 10 * i + c, ControlKind::Edit).readOnly = true;
  // A recorder per row: its number and position, then its spacings to the
  // recorders after it, under the numbers of those recorders.
  Table table;
  table.headings = {0, 0, 0, 0, 0};
  table.titles = {0, 0, 0, 0, 0};
  for (int c = 0; c < kSlots - 1; ++c) {
    table.headings.push_back(IDC_SPACINGS_TITLE);
    table.titles.push_back(IDC_COLUMN + c);
  }
  for (int i = 0; i < kSlots; ++i) {
    std::vector<int> row = {IDC_NUMBER + i, IDC_LATITUDE + i, IDC_LONGITUDE + i, IDC_X + i, IDC_Y + i};
    // A 0 fills the places of the triangle without an edit, so that all rows have the same length.
    for (int c = 0; c < kSlots - 1; ++c) row.push_back(i < kSlots - 1 && c < kSlots - 1 - i ? IDC_SPACING + 10 * i + c : 0);
    table.rows.push_back(std::move(row));
  }
  AddTable(std::move(table));
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
}

void CDlgShowMTOskaGeometry::SetRecorders(int count, const int* numbers, const double* latitudes,
                                          const double* longitudes) {
  // Recorders beyond kSlots are dropped and a negative count shows none; the three arrays must
  // hold at least this many entries.
  m_nShown = std::clamp(count, 0, static_cast<int>(kSlots));
  CGeoTools geo;
  for (int i = 0; i < m_nShown; ++i) {
    m_iNumber[i] = numbers[i];
    m_dLatitude[i] = latitudes[i];
    m_dLongitude[i] = longitudes[i];
    geo.LatLongToUtm(latitudes[i], longitudes[i], latitudes[i], longitudes[i], &m_dX[i], &m_dY[i]);
  }
  // Only pairs i < j are filled, so readers of m_fSpacing must keep that order.
  for (int i = 0; i < m_nShown; ++i)
    for (int j = i + 1; j < m_nShown; ++j)
      m_fSpacing[i][j] = static_cast<float>(
          std::sqrt((m_dY[i] - m_dY[j]) * (m_dY[i] - m_dY[j]) + (m_dX[i] - m_dX[j]) * (m_dX[i] - m_dX[j])));
}

bool CDlgShowMTOskaGeometry::OnInitDialog() {
  const int n = std::clamp(m_nShown, 0, static_cast<int>(kSlots));
  for (int i = 0; i < kSlots; ++i) {
    const bool row = i < n;
    for (int id : {IDC_NUMBER, IDC_LATITUDE, IDC_LONGITUDE, IDC_X, IDC_Y}) ShowItem(id + i, row);
  }
  // n recorders need n - 1 columns, because the first is never the later one of a pair.
  for (int c = 0; c < kSlots - 1; ++c) ShowItem(IDC_COLUMN + c, c < n - 1);
  // Only the edits of existing pairs i < j are shown.
  for (int i = 0; i < kSlots - 1; ++i)
    for (int c = 0; c < kSlots - 1 - i; ++c) ShowItem(IDC_SPACING + 10 * i + c, i < n && c < n - 1 - i);
  ShowItem(platform::IDCANCEL, false);
  return CDialog::OnInitDialog();
}

void CDlgShowMTOskaGeometry::DoDataExchange(platform::CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Returns after the base class had its turn, so the bound counts still take part in both
  // directions.
  if (pDX->m_bSaveAndValidate) return;  // everything else is shown only
  const int n = std::clamp(m_nShown, 0, static_cast<int>(kSlots));
  for (int i = 0; i < n; ++i) {
    m_csNumber[i] = platform::Format("%d", m_iNumber[i]);
    m_csLatitude[i] = platform::Format("%.6f", m_dLatitude[i]);
    m_csLongitude[i] = platform::Format("%.6f", m_dLongitude[i]);
    m_csX[i] = platform::Format("%.2f", m_dX[i]);
    m_csY[i] = platform::Format("%.2f", m_dY[i]);
    DDX_Text(pDX, IDC_NUMBER + i, m_csNumber[i]);
    DDX_Text(pDX, IDC_LATITUDE + i, m_csLatitude[i]);
    DDX_Text(pDX, IDC_LONGITUDE + i, m_csLongitude[i]);
    DDX_Text(pDX, IDC_X + i, m_csX[i]);
    DDX_Text(pDX, IDC_Y + i, m_csY[i]);
  }
  // With four recorders numbered 1 to 4 the columns are headed 4, 3, 2. This order keeps each
  // row's edits at the left without holes.
  for (int c = 0; c + 1 < n; ++c) SetDlgItemText(IDC_COLUMN + c, platform::Format("%d", m_iNumber[n - 1 - c]));
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) {
      std::string text = platform::Format("%.2f", m_fSpacing[i][j]);
      // The column n - 1 - j matches the headings: with n = 4 the pair (0, 3) goes to column 0 and
      // (0, 1) to column 2. As j > i, it stays below n - 1 - i, the number of edits shown in row
      // i.
      DDX_Text(pDX, IDC_SPACING + 10 * i + (n - 1 - j), text);
    }
}
